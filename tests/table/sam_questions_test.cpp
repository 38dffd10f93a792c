// The side questions: bet units, payouts, labels and the test of each question on a hand.
#include "table/sam_questions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/card_notation.hpp"

namespace {

// The span only points into `h`, so the hand has to stay alive until the question is answered.
bool Answer(int id, const char* hand) {
  const CardList h = Hand(hand);
  return SamQuestions::CheckWinQuestionBet(id, std::span<const uint8_t>(h.data(), h.size()));
}

TEST(SamQuestionsTest, BetUnits) {
  struct Case {
    int64_t gold;
    int bet;
    int unit;
  };
  // The unit follows from how many stakes the gold covers: 1000000 / 1000 is 1000 stakes and gives
  // 50, while one gold less already drops to 20. Below 50 stakes it is 1, and a stake of zero must
  // also give 1.
  const Case cases[] = {{1000000, 1000, 50}, {999999, 1000, 20}, {500000, 1000, 20},
                        {200000, 1000, 10},  {100000, 1000, 5},  {50000, 1000, 2},
                        {49999, 1000, 1},    {0, 1000, 1},       {1000, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SamQuestions::GetBetRatio(c.gold, c.bet), c.unit) << c.gold << " at " << c.bet;
  }
  // 1000000 gold at 1000: the small bet is 50 stakes, the large one 250.
  const int unit = SamQuestions::GetBetRatio(1000000, 1000);
  EXPECT_EQ(unit * 1000, 50000);
  EXPECT_EQ(SamQuestions::LARGE_BET_FACTOR * unit * 1000, 250000);
}

TEST(SamQuestionsTest, Payouts) {
  // Question 7 has a ratio of 100, so 5000 pays 500000. At 2.5 a bet of 1001 comes to 2502.5, and
  // the half is dropped.
  EXPECT_EQ(SamQuestions::Payout(SamQuestions::Get(7).m_QuestionRatio, 5000), 500000);
  EXPECT_EQ(SamQuestions::Payout(2.5f, 1001), 2502);  // truncated
  EXPECT_EQ(SamQuestions::Payout(2.5f, 0), 0);
}

TEST(SamQuestionsTest, LabelsCarryTheRatioInBold) {
  EXPECT_EQ(SamQuestions::QuestionLabel(0), "Bài của bạn ván sau có một lá 2? [b](1 : 2.5)[/b]");
  EXPECT_EQ(SamQuestions::QuestionLabel(7), "Bài của bạn ván sau có Tứ Quý? [b](1 : 100)[/b]");
  EXPECT_EQ(SamQuestions::QuestionLabel(1), "Bài của bạn ván sau có hai lá 2? [b](1 : 6)[/b]");
  // The set merges equal texts, so a size of 12 also shows that no two of those questions read the
  // same.
  std::set<std::string> texts;
  for (const auto& q : SamQuestions::InitQuestions()) texts.insert(q.m_strQuestionContent);
  EXPECT_EQ(texts.size(), 12u);
}

TEST(SamQuestionsTest, EachQuestionOnAHand) {
  struct Case {
    int id;
    const char* hand;
    bool yes;
  };
  // Rows sharing an id mostly differ in a card or two, and that change decides the answer. Counts
  // are exact: question 2 accepts three twos but not four, and question 6 does the same with aces.
  // Suits matter too: question 3 accepts 2h but not 2d, and question 11 accepts Kh Kd but not Kh
  // Kc. In question 5, 7c in place of 7d leaves four red cards against six black.
  const Case cases[] = {
      {0, "2h 3d 4c 5s 6h 7d 8c 9s 10h Jd", true},
      {0, "2h 2d 4c 5s 6h 7d 8c 9s 10h Jd", false},  // two twos lose question 0
      {1, "2h 2d 4c 5s 6h 7d 8c 9s 10h Jd", true},
      {2, "2h 2d 2c 5s 6h 7d 8c 9s 10h Jd", true},
      {2, "2h 2d 2c 2s 6h 7d 8c 9s 10h Jd", false},
      {3, "2h 3d 4c 5s 6h 7d 8c 9s 10h Jd", true},
      {3, "2d 3d 4c 5s 6h 7d 8c 9s 10h Jd", false},
      {4, "3s 4c 5s 6h 7d 8c 9s 10h Jd Qd", true},
      {5, "3h 4h 5h 6h 7d 8c 9s 10s Jc Qc", true},  // five red, five black
      {5, "3h 4h 5h 6h 7c 8c 9s 10s Jc Qc", false},
      {6, "Ah Ad Ac 5s 6h 7d 8c 9s 10h Jd", true},
      {6, "Ah Ad Ac As 6h 7d 8c 9s 10h Jd", false},
      {7, "9h 9d 9c 9s 6h 7d 8c 10s Jh Qd", true},
      {7, "9h 9d 9c 5s 6h 7d 8c 10s Jh Qd", false},
      {8, "Ad 3d 4c 5s 6h 7d 8c 9s 10h Jd", true},
      {8, "Ac As 4c 5s 6h 7d 8c 9s 10h Jd", false},
      {9, "2h 3d 4c 5s 6h 7d 8c 9s 10h Jd", true},
      {9, "As 3d 4c 5s 6h 7d 8c 9s 10h Jd", false},
      {10, "Ks As 2s 5s 6h 7d 8c 9s 10h Jd", true},
      {10, "Ks As 3s 5s 6h 7d 8c 9s 10h Jd", false},
      {11, "Kh Kd 3s 5s 6h 7d 8c 9s 10h Jd", true},
      {11, "Kh Kc 3s 5s 6h 7d 8c 9s 10h Jd", false},
  };
  // The id and hand in the message identify a failing row, since the loop goes on after a failure.
  for (const Case& c : cases) EXPECT_EQ(Answer(c.id, c.hand), c.yes) << c.id << ": " << c.hand;
}

}  // namespace
