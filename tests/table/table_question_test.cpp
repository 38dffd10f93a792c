// The side questions on the real table: the bet units, the panel coming and going during play,
// betting, the settlement against the next hand and its answer, and a bet lost with the table.
#include <gtest/gtest.h>

#include <set>

#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_questions.hpp"
#include "table_fixture.hpp"

namespace {

class TableQuestionTest : public table_test::TableTest {
 protected:
  // Four seats in play, the local player to lead (so play waits for it).
  void InPlay(int64_t gold = 1'000'000'000) {
    Enter(Config::MODE_FULL, gold);
    StartToNotifySam();
    EditState([&](match::MatchState& m) { m.m_Winner = 0; });
    table().FinishNotifySam();
  }
  engine::Node* Panel() { return table().Question().QuestionNode(); }
  engine::Node* Answer() { return table().Question().AnswerNode(); }
  bool Chosen(const char* button) {
    return Panel()->Find(std::string(button) + "/Chosen")->active();
  }
  int64_t Gold() { return Singleton<PlayerRole>::Instance().GetGold(); }
  void Click(const char* node) {
    ASSERT_EQ(Run(R"({"cmd":"click","node":")" + std::string(node) + "\"}"), "") << node;
  }
};

TEST_F(TableQuestionTest, BetUnitsFollowTheWalletAtTheStake) {
  struct Case {
    int64_t gold;
    int64_t small, large;
  };
  // At the stake of 1000: 1000, 500, 200, 100 and 50 stakes held make the unit 50, 20, 10, 5, 2.
  const Case cases[] = {{1'000'000, 50'000, 250'000}, {999'999, 20'000, 100'000},
                        {200'000, 10'000, 50'000},    {100'000, 5'000, 25'000},
                        {50'000, 2'000, 10'000},      {49'999, 1'000, 5'000}};
  Enter(Config::MODE_FULL, 1'000'000);
  ASSERT_EQ(table().Bet(), 1000);
  for (const Case& c : cases) {
    Singleton<PlayerRole>::Instance().UpdateGold(c.gold - Gold(), false);
    EXPECT_EQ(table().Question().QuestionBet(0), c.small) << c.gold;
    EXPECT_EQ(table().Question().QuestionBet(1), c.large) << c.gold;
  }
}

TEST_F(TableQuestionTest, AQuestionShowsForFifteenSecondsThenWaitsFiveForTheNext) {
  InPlay();
  // The first question comes 10 to 12 s after the deal.
  ASSERT_FALSE(RunUntil([&] { return Panel()->active(); }, 9.9));
  ASSERT_TRUE(RunUntil([&] { return table().Question().Showing(); }, 2.2));
  const int first = table().Question().QuestionId();
  ASSERT_GE(first, 0);
  EXPECT_EQ(table().Question().QuestionText()->text(), SamQuestions::QuestionLabel(first));
  EXPECT_EQ(Panel()->FindComponent<engine::Label>("BtnBet1/Label")->text(), "50K");
  EXPECT_EQ(Panel()->FindComponent<engine::Label>("BtnBet2/Label")->text(), "250K");
  EXPECT_FALSE(Chosen("BtnBet1"));
  Step(0.7);
  EXPECT_EQ(Panel()->position, table().Question().ShownAt());
  // Gone after 15 s, hidden 120 lower once it has slid out.
  EXPECT_FALSE(RunUntil([&] { return !table().Question().Showing(); }, 14.2));
  ASSERT_TRUE(RunUntil([&] { return table().Question().Hiding(); }, 0.2));
  Step(0.7);
  EXPECT_FALSE(Panel()->active());
  EXPECT_EQ(Panel()->position.y, table().Question().ShownAt().y - 120.f);
  // A different question 5 s later.
  EXPECT_FALSE(RunUntil([&] { return table().Question().Showing(); }, 4.1));
  ASSERT_TRUE(RunUntil([&] { return table().Question().Showing(); }, 0.4));
  EXPECT_NE(table().Question().QuestionId(), first);
  // Never the same question twice in a row.
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    const int before = table().Question().QuestionId();
    table().Question().ShowQuestion();
    EXPECT_NE(table().Question().QuestionId(), before);
    seen.insert(table().Question().QuestionId());
  }
  EXPECT_GT(seen.size(), 6u);
  // Outside play no question is shown.
  table().Question().ForceHideQuestion();
  table().OnNewMatch(0.f);
  table().Question().ShowQuestion();
  EXPECT_FALSE(Panel()->active());
}

TEST_F(TableQuestionTest, ABetIsPaidAtOnceAndHoldsThePanelTenSecondsLonger) {
  InPlay(1'000'000);
  table().Question().ShowQuestion();
  const float left = table().Question().ShowTimeLeft();
  Click("Question/QuestionPanel/BtnBet2");
  EXPECT_EQ(table().Question().PendingBet(), 250'000);
  EXPECT_EQ(Gold(), 750'000);
  EXPECT_EQ(table().Player(0)->g_lGold, 750'000);
  EXPECT_TRUE(Chosen("BtnBet2"));
  EXPECT_FALSE(Chosen("BtnBet1"));
  EXPECT_FLOAT_EQ(table().Question().ShowTimeLeft(), left + 10.f);
  // One bet at a time, and no new question while it is pending.
  Click("Question/QuestionPanel/BtnBet1");
  EXPECT_EQ(Gold(), 750'000);
  EXPECT_TRUE(Chosen("BtnBet2"));
  table().Question().ForceHideQuestion();
  table().Question().ShowQuestion();
  EXPECT_FALSE(table().Question().Showing());
  EXPECT_EQ(table().Question().PendingBet(), 250'000);
}

TEST_F(TableQuestionTest, ABetTheWalletCannotCoverIsRefused) {
  // 3000 gold at the stake of 1000: the large bet of 5000 is more than the wallet holds.
  InPlay(20'000);
  Singleton<PlayerRole>::Instance().UpdateGold(3'000 - Gold(), false);
  table().Question().ShowQuestion();
  Click("Question/QuestionPanel/BtnBet2");
  EXPECT_EQ(table().Question().PendingBet(), 0);
  EXPECT_EQ(Gold(), 3'000);
  EXPECT_EQ(ToastUI::instance->Text(), "Rất tiếc, bạn không đủ 5.000");
  Click("Question/QuestionPanel/BtnBet1");
  EXPECT_EQ(table().Question().PendingBet(), 1'000);
  EXPECT_EQ(Gold(), 2'000);
}

TEST_F(TableQuestionTest, TheNextHandSettlesTheBet) {
  struct Case {
    int question;
    int64_t bet;
    std::vector<uint8_t> hand;
    bool correct;
    int64_t paid;
    const char* win;  // the amount shown
  };
  const Case cases[] = {
      {7, 5'000, {6, 19, 32, 45, 0, 2, 3, 4, 8, 9}, true, 500'000, "+500.000"},  // four sevens, 1 :
                                                                                 // 100
      {0, 1'000, {1, 14, 2, 3, 4, 5, 6, 7, 8, 9}, false, 0, ""},           // two twos: not one
      {3, 1'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 5'000, "+5.000"},  // the two of hearts
  };
  InPlay(1'000'000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    Answer()->SetActive(false);
    EditState([&](match::MatchState& m) {
      CardList& hand = m.seats[0].g_ListCards;
      hand.clear();
      for (uint8_t card : c.hand) hand.push_back(card);
      SortCard(std::span<uint8_t>(hand.data(), hand.size()));
    });
    table().Question().SetPendingBet(c.question, c.bet);
    const int64_t before = Gold();
    table().Question().CalculateQuestionResult();
    EXPECT_EQ(table().Question().PendingBet(), 0);
    EXPECT_EQ(table().Question().QuestionId(), -1);
    Step(0.12);
    EXPECT_EQ(Gold(), before + c.paid);
    ASSERT_TRUE(Answer()->active());
    EXPECT_EQ(Answer()->Find("Correct")->active(), c.correct);
    EXPECT_EQ(Answer()->Find("Wrong")->active(), !c.correct);
    EXPECT_EQ(Answer()->FindComponent<engine::Label>("Text")->text(),
              SamQuestions::Get(c.question).m_strAnswerContent);
    auto* win = Answer()->Find("Win");
    EXPECT_EQ(win->active(), c.paid > 0);
    if (c.paid > 0) {
      EXPECT_EQ(win->Get<engine::Label>()->text(), c.win);
    }
    // A correct answer stays 10 s, a wrong one 6 s.
    const double hold = c.correct ? 10.0 : 6.0;
    EXPECT_FALSE(RunUntil([&] { return !Answer()->active(); }, hold - 0.2));
    EXPECT_TRUE(RunUntil([&] { return !Answer()->active(); }, 1.0));
  }
}

// A bet survives the end of its match: the next deal settles it, and the next question waits
// 18 s after that deal.
TEST_F(TableQuestionTest, ABetPlacedInOneMatchIsSettledAtTheNextDeal) {
  Enter(Config::MODE_FULL);
  table().Question().SetPendingBet(9, 1'000);  // no Ace
  PressStart();
  ASSERT_TRUE(RunUntil([&] { return table().TableState() == SamController::STATE_NOTIFY_SAM; }, 5));
  EXPECT_EQ(table().Question().PendingBet(), 0);
  ASSERT_TRUE(RunUntil([&] { return Answer()->active(); }, 0.2));
  EditState([&](match::MatchState& m) { m.m_Winner = 0; });
  table().FinishNotifySam();
  EXPECT_FALSE(RunUntil([&] { return table().Question().Showing(); }, 17.7));
  EXPECT_TRUE(RunUntil([&] { return table().Question().Showing(); }, 0.5));
}

TEST_F(TableQuestionTest, TheEndOfAMatchHidesTheQuestionAndKeepsTheBet) {
  InPlay(1'000'000);
  table().Question().ShowQuestion();
  Click("Question/QuestionPanel/BtnBet1");
  table().ShowCardRemainWhenFinish(0.f);
  Step(0.02);
  EXPECT_FALSE(Panel()->active());
  EXPECT_FALSE(table().Question().Showing());
  EXPECT_FALSE(table().Question().Hiding());
  EXPECT_EQ(table().Question().PendingBet(), 50'000);
}

TEST_F(TableQuestionTest, LeavingTheTableLosesAPendingBet) {
  InPlay(1'000'000);
  table().Question().ShowQuestion();
  Click("Question/QuestionPanel/BtnBet1");
  ASSERT_EQ(Gold(), 950'000);
  table().OnBackToLobby();
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
  EXPECT_EQ(table().Question().PendingBet(), 0);
  EXPECT_EQ(table().Question().QuestionId(), -1);
  EXPECT_EQ(Gold(), 950'000);
}

}  // namespace

namespace {

// The documented side-question script: a question in play, a large bet on it, and its answer
// after the next deal.
TEST_F(TableQuestionTest, TheQuestionScript) {
  const auto run = RunSeededScript("table_question.jsonl");
  ASSERT_EQ(run.dumps.size(), 3u);
  const auto q = [&](size_t i) { return run.dumps[i]["controller"]["question"]; };
  EXPECT_TRUE(q(0)["panel"]);
  EXPECT_GE(q(0)["id"], 0);
  EXPECT_EQ(q(1)["bet_gold"], q(0)["bets"][1]);
  EXPECT_EQ(run.dumps[1]["wallet"]["gold"].get<int64_t>(),
            run.dumps[0]["wallet"]["gold"].get<int64_t>() - q(0)["bets"][1].get<int64_t>());
  EXPECT_EQ(q(2)["bet_gold"], 0);
  EXPECT_TRUE(q(2)["answer"]);
  EXPECT_EQ(run.dumps[2]["controller"]["table_state"], "STATE_NOTIFY_SAM");
}

}  // namespace
