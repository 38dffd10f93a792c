// The ends of a classic match on the real controller: the gold of the normal finish, finishing
// on twos, the one-card penalty, the instant win and an announced Sâm, applied to the seats and
// the wallet; ranks; the results at the seats; the results board with its double-gold offer and
// the rewarded video; the interstitial cadence; the reports to the profile and the missions.
#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "platform/ad_service.hpp"
#include "platform/audio_device.hpp"
#include "services/ads_controller.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/player_info_controller.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_config.hpp"
#include "table_fixture.hpp"

namespace {

using table_test::CardProblem;

// Plays hand-picked matches to their end on the real table and compares the gold at the seats, the
// wallet and the results board with amounts worked out by hand. A test enters a table, fixes the
// hands and the leading seat, then plays the deciding card; the settlement is already booked when
// that play returns. Result stamps and the board come later, so the tests advance the clock about
// 3 seconds for the stamps and 7 for the board. The offer tests add a fake ad service, which has
// to be installed before the app boots and refilled after a shown ad.
constexpr int64_t kRich = 100'000'000;

// Reads the results the way a player sees them, through labels, sprites and active flags of the
// scene, next to the raw gold of seats and wallet. The offer tests below build on the same
// helpers.
class TableSettlementTest : public table_test::TableTest {
 protected:
  // Bots rich enough that no loss meets the gold floor.
  void MakeBotsRich() {
    // Seat 0 is left out because its gold comes from the wallet, which Enter sets. Seats without a
    // player are skipped.
    for (int s = 1; s < 4; ++s) {
      if (SamPlayer* p = table().Player(s)) p->g_lGold = kRich;
    }
  }
  std::array<int64_t, 4> Golds() {
    // An empty seat keeps −1 in both snapshots, so the difference between two calls is 0 for it.
    std::array<int64_t, 4> g{-1, -1, -1, -1};
    for (int s = 0; s < 4; ++s) {
      if (const SamPlayer* p = table().Player(s)) g[s] = p->g_lGold;
    }
    // The local player's entry is taken from the wallet, not from the seat's copy, so a settlement
    // that reaches the seat but not the wallet shows up as a wrong difference.
    g[0] = Singleton<PlayerRole>::Instance().GetGold();
    return g;
  }
  // Rows are numbered by rank, so Row0 belongs to the best result and not to seat 0. A hidden row
  // is still found, which lets the tests check that it is inactive.
  engine::Node* Row(int rank) {
    return table().TableNode()->Find("BoardResult/Base/Rows/Row" + std::to_string(rank));
  }
  std::string RowGold(int rank) {
    return Row(rank)->FindComponent<engine::Label>("Gold/Label")->text();
  }
  // A hidden stamp reads as an empty string whatever sprite name it carries; the same convention
  // holds for SeatResult.
  std::string RowSprite(int rank) {
    auto* spr = Row(rank)->FindComponent<engine::Sprite>("Result");
    return spr->node()->active() ? spr->sprite_name : "";
  }
  std::string RowName(int rank) { return Row(rank)->FindComponent<engine::Label>("Name")->text(); }
  bool OfferShown(int rank) { return Row(rank)->Find("Offer")->active(); }
  // The cards the row shows and which of them are marked.
  std::pair<std::vector<int>, std::vector<int>> RowCards(int rank) {
    std::vector<int> cards, marked;
    engine::Node* holder = Row(rank)->Find("Cards");
    if (!holder->active()) return {};
    // The board keeps the cards of its rows in one list, so a card belongs to this row only if its
    // parent is the row's own holder. The result keeps the order of that list.
    for (const auto& v : table().Board().CardViews()) {
      if (v->m_Transform->parent() != holder) continue;
      cards.push_back(v->GetValue());
      if (v->m_Transform->Find("Mark")->active()) marked.push_back(v->GetValue());
    }
    return {cards, marked};
  }
  std::string SeatResult(int seat) {
    engine::Sprite* spr = table().ClassicWidgets().m_ResultSpr[seat];
    return spr->node()->active() ? spr->sprite_name : "";
  }
  // A normal match from `hands` in which `winner` leads its last card `last`.
  void FinishWith(const std::array<std::vector<uint8_t>, 4>& hands, int winner,
                  std::initializer_list<uint8_t> last) {
    MakeBotsRich();
    // The hands must be in place before the last card is led. The winner's hand should hold only
    // that card, or the match goes on and the state check below fails.
    SetUpPlay(hands, winner);
    Play(last);
    // A failed ASSERT leaves only this helper and not the test that called it, so later failures
    // in the same test may just follow from this one.
    ASSERT_EQ(table().TableState(), SamController::STATE_FINISH_MATCH);
  }
  void CloseBoard() {
    ASSERT_TRUE(table().BoardShown());
    table().Board().CloseButton()->Click();
    // Closing does not bring the next match at once. 2.5 seconds cover the time in which bots that
    // went broke walk off and are replaced.
    Advance(2.5);
    ASSERT_EQ(table().TableState(), SamController::STATE_NEW_MATCH);
  }
};

// ------------------------------------------------------------------ the gold of a finish

TEST_F(TableSettlementTest, NormalFinishesPayTheirSurchargesToTheSeatsAndTheWallet) {
  struct Case {
    const char* what;
    std::array<std::vector<uint8_t>, 4> hands;
    int winner;
    std::vector<uint8_t> last;
    // Counted in stakes and multiplied by 1000 in the checks. The four values add up to zero, as
    // the winner receives exactly what the losers pay: 3 + 5 + 20 = 28 in the first case.
    std::array<int64_t, 4> stakes;  // expected changes
    std::array<const char*, 4> sprites;
    int penaltySeat = -1;
  };
  // A card byte is 13 × suit + rank, where rank 0 is an Ace, 1 a two and 2 a three. So 15 is a
  // three, 40 = 3 × 13 + 1 is a two, and 6, 19, 32 and 45 are the four sevens. In the second case
  // seat 2 pays 7 for its cards and 45 in surcharges, 52 together. In the third the winner pays 10
  // − 3 = 7 and 10 − 5 = 5, and nothing to the seat with ten cards.
  const std::vector<Case> cases = {
      {"3, 5 and 10 cards: the ten also pay for never playing",
       {{{2, 3, 4}, {15}, {18, 19, 20, 21, 22}, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}}},
       1,
       {15},
       {-3, 28, -5, -20},
       {"txt_thua", "txt_thang", "txt_thua", "txt_thuacong"}},
      {"two twos and four sevens among seven cards",
       {{{2}, {15}, {1, 14, 6, 19, 32, 45, 9}, {28}}},
       1,
       {15},
       {-1, 54, -52, -1},
       {"txt_thua", "txt_thang", "txt_thua", "txt_thua"}},
      {"going out on a two: the winner pays stake × (10 − cards left)",
       {{{2, 3, 4}, {40}, {18, 19, 20, 21, 22}, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}}},
       1,
       {40},
       {7, -12, 5, 0},
       {"txt_thang", "txt_thua", "txt_thang", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(Config::MODE_FULL);
    SamController& t = table();
    // The bots get their gold before the snapshot is taken. FinishWith sets the same amount again,
    // which changes nothing, so the differences below hold only the settlement.
    MakeBotsRich();
    const auto before = Golds();
    FinishWith(c.hands, c.winner, {c.last[0]});
    EXPECT_EQ(t.State().m_Winner, c.winner);
    EXPECT_FALSE(t.State().m_bMatchPlaying);
    // The default of −1 tells a stored 0 apart from a value that was never written.
    EXPECT_EQ(platform::Prefs::GetInt("sam_imp", -1), 0);
    const auto after = Golds();
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(t.Player(s)->g_lGoldChange, c.stakes[s] * 1000) << "seat " << s;
      EXPECT_EQ(after[s] - before[s], c.stakes[s] * 1000) << "seat " << s;
    }
    Advance(3.1);
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(SeatResult(s), c.sprites[s]) << "seat " << s;
      // A change of zero is neither a win nor a loss: seat 3 of the third case gets no stamp and
      // shows neither label.
      const bool win = c.stakes[s] > 0, loss = c.stakes[s] < 0;
      EXPECT_EQ(t.ClassicWidgets().m_WinLabelGO[s]->active(), win) << s;
      EXPECT_EQ(t.ClassicWidgets().m_LoseLabelGO[s]->active(), loss) << s;
      if (win || loss) {
        engine::Node* label =
            (win ? t.ClassicWidgets().m_WinLabelGO : t.ClassicWidgets().m_LoseLabelGO)[s];
        // Amounts are written with a dot between thousands, so 28 stakes of 1000 read "+28.000".
        // The whole number of stakes lets the test append ".000" itself.
        EXPECT_EQ(label->Get<engine::Label>()->text(),
                  (win ? "+" : "-") + std::to_string(std::abs(c.stakes[s])) + ".000");
        // Seats 0 and 2 start right of their 200-wide result stamp's overhang over 100.
        const float x = SamConfig::Layout().seats[s].gold_label.x;
        EXPECT_EQ(label->position.x, s == 0 || s == 2 ? x + 50.f : x) << s;
      }
    }
  }
}

TEST_F(TableSettlementTest, TheWarnedWinnersPayerLosesEverybodysShareAndShowsDenLang) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  // Seat 1 warned with a single 4 (byte 3) and goes out; seat 2 held an Ace and last played a
  // three: it pays the 2 + 2 + 1 stakes of every loser; seats 0 and 3 pay nothing.
  MakeBotsRich();
  SetUpPlay({{{5, 6}, {9}, {2, 13}, {41}}}, 1);
  // The warning and the last plays are written after SetUpPlay and before the final Play, because
  // the penalty is decided while that play is settled.
  EditState([&](match::MatchState& m) {
    m.m_CardCheckPenaltyOne = 3;
    m.seats[1].g_bNotifyOne = true;
    m.seats[2].g_LastCardFight = 2;
    m.seats[3].g_LastCardFight = match::LAST_FIGHT_PASS;
  });
  const auto before = Golds();
  Play({9});
  const auto after = Golds();
  // Seat 0 holds two cards, seat 2 two and seat 3 one, so five stakes of 1000 move from seat 2 to
  // seat 1 and the other two seats stay at zero.
  const std::array<int64_t, 4> expected{0, 5000, -5000, 0};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(t.Player(s)->g_lGoldChange, expected[s]) << s;
    EXPECT_EQ(after[s] - before[s], expected[s]) << s;
  }
  EXPECT_TRUE(SeatOf(2).g_bPenaltyByOne);
  Advance(3.1);
  EXPECT_EQ(SeatResult(2), "txt_denlang");
  EXPECT_EQ(SeatResult(0), "");
  EXPECT_EQ(SeatResult(3), "");
  EXPECT_FALSE(t.ClassicWidgets().m_LoseLabelGO[0]->active());
  // Together with the 3.1 seconds above this makes 7.1, by which time the board of a normal finish
  // is up.
  Advance(4);
  // Ranks: the winner, the two who pay nothing, the payer last with its cards shown.
  ASSERT_TRUE(t.BoardShown());
  EXPECT_EQ(RowGold(0), "+5.000");
  EXPECT_EQ(RowGold(1), "0");
  EXPECT_EQ(RowSprite(1), "");
  EXPECT_EQ(RowGold(2), "0");
  EXPECT_EQ(RowGold(3), "-5.000");
  EXPECT_EQ(RowSprite(3), "txt_denlang");
  EXPECT_EQ(RowCards(3).first, (std::vector<int>{2, 13}));
}

TEST_F(TableSettlementTest, InstantWinAgainstTwoBotsTakesTwentyStakesPlusTheirTwos) {
  Enter(Config::MODE_3PLAYER);
  SamController& t = table();
  MakeBotsRich();
  // Seat 0 holds a ten-card straight (three to Queen); seat 1 two twos; seat 2 nothing.
  SetUpPlay({{{2, 3, 4, 5, 6, 33, 34, 35, 36, 37},
              {0, 1, 7, 12, 13, 14, 20, 25, 45, 47},
              {11, 15, 16, 24, 29, 30, 38, 42, 43, 44},
              {}}},
            0);
  const int64_t special = DailyMissionManager::TYPE_WIN_SPECIAL;
  const auto before = Golds();
  // No card is played here: the hands are already set, and ending the deal is what detects the
  // instant win and settles it.
  t.FinishDealCard();
  ASSERT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
  EXPECT_EQ(t.State().m_WinnerSpecial, 0);
  EXPECT_EQ(t.State().m_Winner, 0);
  EXPECT_EQ(t.State().m_WinnerType, SamController::FINISH_SANH_RONG);
  const auto after = Golds();
  // Both losers pay 20 stakes, and the two twos of seat 1 add 30. That gives 50 and 20 stakes, 70
  // for the winner.
  const std::array<int64_t, 3> expected{70000, -50000, -20000};
  for (int s = 0; s < 3; ++s) EXPECT_EQ(after[s] - before[s], expected[s]) << s;
  // The instant win is the local player's: the missions count it.
  const DailyMissionItem* m = Singleton<DailyMissionManager>::Instance().FindMission(7);
  EXPECT_EQ(m->g_Type, special);
  EXPECT_EQ(m->g_Status, DailyMissionManager::STATUS_CLAIM_REWARD);
  // Cards after 0.75 s, the banner 0.9 s later; the board after 8 s.
  Advance(0.8);
  // Three seats with ten cards each, laid open at 0.8 seconds while the banner is still hidden.
  EXPECT_EQ(t.ShowViews().size(), 30u);
  EXPECT_FALSE(t.Widgets().m_BannerGO->active());
  Advance(1.0);
  EXPECT_TRUE(t.Widgets().m_BannerGO->active());
  EXPECT_EQ(t.Widgets().m_BannerGO->Get<engine::Sprite>()->sprite_name, "txt_special_sanhrong");
  Advance(6.0);
  // The clock stands at 0.8 + 1.0 + 6.0 = 7.8 seconds, just short of the board; the next half
  // second passes the 8.
  EXPECT_FALSE(t.BoardShown());
  Advance(0.5);
  ASSERT_TRUE(t.BoardShown());
  EXPECT_EQ(RowGold(0), "+70.000");
  EXPECT_EQ(RowGold(1), "-20.000");
  EXPECT_EQ(RowGold(2), "-50.000");
  // The two twos are marked on the board.
  EXPECT_EQ(RowCards(2).second, (std::vector<int>{14, 1}));
  // Three seats fill rows 0 to 2, so the fourth row stays hidden.
  EXPECT_FALSE(Row(3)->active());
}

TEST_F(TableSettlementTest, TiedLosersTakeTheRanksTheExchangeSortLeaves) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  // The three losers hold five cards each, none of them a two, so they tie at −5 stakes and only
  // the sort decides their order.
  FinishWith({{{2, 3, 4, 5, 7}, {15, 16, 17, 18, 20}, {28}, {41, 42, 43, 44, 46}}}, 2, {28});
  // An exchange sort that also swaps equal values ends in this order: seats 0 1 2 3 become 1 0 2
  // 3, then 2 0 1 3, 2 1 0 3, 2 3 0 1 and at last 2 3 1 0. A stable sort would give 2 0 1 3 and
  // break these ranks.
  EXPECT_EQ(t.Player(2)->g_Rank, 0);
  EXPECT_EQ(t.Player(3)->g_Rank, 1);
  EXPECT_EQ(t.Player(1)->g_Rank, 2);
  EXPECT_EQ(t.Player(0)->g_Rank, 3);
  // Listed by rank, so the index matches the board row; the local player, last among the tied
  // seats, closes the list.
  const std::array<std::string, 4> names{t.Seat(2)->g_Name, t.Seat(3)->g_Name, t.Seat(1)->g_Name,
                                         "Bạn"};
  Advance(7.1);
  ASSERT_TRUE(t.BoardShown());
  for (int r = 0; r < 4; ++r) EXPECT_EQ(RowName(r), names[r]) << r;
  EXPECT_EQ(RowGold(0), "+15.000");
  EXPECT_EQ(RowSprite(0), "txt_thang");
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(RowGold(r), "-5.000");
    EXPECT_EQ(RowSprite(r), "txt_thua");
    EXPECT_EQ(RowCards(r).first.size(), 5u) << r;
  }
  // The board cards sit at 36 × k − 100 within the row, at the board's scale.
  std::vector<float> xs;
  for (const auto& v : t.Board().CardViews()) {
    if (v->m_Transform->parent() == Row(3)->Find("Cards")) xs.push_back(v->m_Transform->position.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{-100.f, -64.f, -28.f, 8.f, 44.f}));
  EXPECT_FLOAT_EQ(t.Board().CardViews().front()->m_Transform->scale.x, 0.78f);
  // The table is cleared behind the board.
  EXPECT_TRUE(t.ShowViews().empty());
  EXPECT_EQ(CardProblem(t), "");
  CloseBoard();
  EXPECT_TRUE(t.Widgets().m_BtnStart->node()->active());
  // Closing also drops the board's own card views, so the next board starts without leftovers.
  EXPECT_TRUE(t.Board().CardViews().empty());
}

TEST_F(TableSettlementTest, ALoserShortOfGoldEndsAtZeroTheWinnerIsPaidInFull) {
  Enter(Config::MODE_FULL, 16000);
  SamController& t = table();
  MakeBotsRich();
  // Seat 0 still holds ten cards and owes 20 stakes of 1000, but has only 16000.
  SetUpPlay({{{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {15}, {18}, {28}}}, 1);
  const auto before = Golds();
  Play({15});
  const auto after = Golds();
  // The recorded change keeps the full debt of 20000, while wallet and seat stop at zero. The
  // winner still gets 20 + 1 + 1 = 22 stakes, so 4000 more is paid out than was collected.
  EXPECT_EQ(t.Player(0)->g_lGoldChange, -20000);
  EXPECT_EQ(after[0], 0);
  EXPECT_EQ(t.Player(0)->g_lGold, 0);
  EXPECT_EQ(after[1] - before[1], 22000);
  // What the board and the label show is what the wallet lost.
  Advance(3.1);
  EXPECT_EQ(t.ClassicWidgets().m_LoseLabelGO[0]->Get<engine::Label>()->text(), "-16.000");
  Advance(4);
  EXPECT_EQ(RowGold(3), "-16.000");
  EXPECT_EQ(RowSprite(3), "txt_thuacong");
}

TEST_F(TableSettlementTest, GoldBoughtAfterTheSeatWasFilledIsNotCountedAsWon) {
  Enter(Config::MODE_FULL, 16000);
  SamController& t = table();
  // The purchase raises the wallet to 66000 after the seat was filled with 16000. Three cards left
  // cost 3000, which leaves 63000. Comparing with the 16000 would show a win of 47000 on the board
  // instead of the loss of 3000.
  Singleton<PlayerRole>::Instance().UpdateGold(50000, true);  // a purchase at the table
  FinishWith({{{2, 3, 4}, {15}, {18}, {28}}}, 1, {15});
  EXPECT_EQ(Singleton<PlayerRole>::Instance().GetGold(), 63000);
  EXPECT_EQ(t.Player(0)->g_lGold, 63000);
  Advance(7.1);
  EXPECT_EQ(RowName(3), "Bạn");
  EXPECT_EQ(RowGold(3), "-3.000");
}

// ------------------------------------------------------------------ the announced match

TEST_F(TableSettlementTest, TheSeatThatBeatsTheAnnouncerWinsTheMatchAndLeadsTheNextOne) {
  Enter(Config::MODE_FULL, 1'000'000);
  SamController& t = table();
  MakeBotsRich();
  SetUpPlay({{{4, 5}, {2, 3, 28}, {30, 31}, {41, 42}}}, 1);
  EditState([&](match::MatchState& m) { m.m_MatchMode = SamController::MATCH_NOTIFY_SAM; });
  EditState([&](match::MatchState& m) { m.m_PlayerIdNotifySam = 1; });
  // A different winner is put in beforehand, so the later check for seat 2 proves that the finish
  // writes the field and does not leave an old value standing.
  EditState([&](match::MatchState& m) { m.m_Winner = 3; });
  Play({2});
  // Byte 30 is a five and beats the three just led. Seat 2 still holds a card, yet the match ends
  // here, because beating the announcer decides it.
  Play({30});  // seat 2 beats the announcer
  ASSERT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
  EXPECT_EQ(t.State().m_Winner, 2);
  Advance(3.1);
  EXPECT_EQ(SeatResult(1), "txt_thuasam");
  EXPECT_EQ(SeatResult(2), "txt_thang");
  Advance(4);
  EXPECT_EQ(RowSprite(3), "txt_thuasam");
  CloseBoard();
  t.OnStartBtn();
  // The deal takes time on the table's clock, so the test runs until the announcing phase is
  // reached, for at most 5 seconds.
  ASSERT_TRUE(RunUntil([&] { return t.TableState() == SamController::STATE_NOTIFY_SAM; }, 5));
  t.OnCancelSamBtn();
  // The local player declines through the button and the bots directly in the state. With everyone
  // out, a single frame is enough to move on to play, and the turn shows who leads.
  EditState([&](match::MatchState& m) {
    for (int s = 1; s < 4; ++s) match::Decline(m, s);
  });
  Step(1.0 / 60);
  ASSERT_EQ(t.TableState(), SamController::STATE_FIGHT_CARD);
  EXPECT_EQ(t.State().m_FightTurn, 2);
}

TEST_F(TableSettlementTest, AKeptSamShowsThangSamAtTheSeatAndOnTheBoard) {
  Enter(Config::MODE_SOLO, 1'000'000);
  SamController& t = table();
  MakeBotsRich();
  SetUpPlay({{{4, 5}, {}, {2, 9}, {}}}, 2);
  EditState([&](match::MatchState& m) { m.m_MatchMode = SamController::MATCH_NOTIFY_SAM; });
  EditState([&](match::MatchState& m) { m.m_PlayerIdNotifySam = 2; });
  // The announcer leads a three, the local player passes, and the ten is the announcer's last
  // card. Nobody has beaten it, so the announcement is kept.
  Play({2});
  Pass();
  Play({9});
  ASSERT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
  Advance(3.1);
  EXPECT_EQ(SeatResult(2), "txt_thangsam");
  EXPECT_EQ(SeatResult(0), "txt_thua");
  Advance(4);
  EXPECT_EQ(RowSprite(0), "txt_thangsam");
  EXPECT_EQ(RowGold(0), "+20.000");
  EXPECT_EQ(RowGold(1), "-20.000");
  // Two seats: the empty seats' rows stay hidden.
  EXPECT_FALSE(Row(2)->active());
  EXPECT_FALSE(Row(3)->active());
}

// ------------------------------------------------------------------ reports

TEST_F(TableSettlementTest, EachFinishIsReportedOnceToTheProfileWithTheModesExperience) {
  Enter(Config::MODE_FULL);
  PlayerInfoController& profile = Singleton<PlayerInfoController>::Instance();
  // Remembered before the match, so the checks count only what this test adds.
  const int matches = profile.g_NumberMatch, wins = profile.g_NumberMatchWin;
  const int level = profile.g_Level, exp = profile.g_Exp;
  FinishWith({{{15}, {2, 3, 4}, {18}, {28}}}, 0, {15});
  EXPECT_EQ(profile.g_NumberMatch, matches + 1);
  EXPECT_EQ(profile.g_NumberMatchWin, wins + 1);
  // Left over are 3 + 1 + 1 cards, worth five stakes of 1000.
  EXPECT_EQ(profile.g_BestWin, 5000);
  // A win at four seats is worth 5 experience, a loss 1; level 1 leaves at 10.
  ASSERT_EQ(level, 1);
  ASSERT_EQ(exp, 0);
  EXPECT_EQ(profile.g_Exp, 5);
  // A bot's win: one match, no win, one experience; the missions count the match only.
  const int64_t played = Singleton<DailyMissionManager>::Instance().FindMission(4)->g_CurValue;
  const int64_t won = Singleton<DailyMissionManager>::Instance().FindMission(2)->g_CurValue;
  Advance(7.1);
  CloseBoard();
  FinishWith({{{2, 3}, {15}, {18}, {28}}}, 1, {15});
  EXPECT_EQ(profile.g_NumberMatch, matches + 2);
  EXPECT_EQ(profile.g_NumberMatchWin, wins + 1);
  EXPECT_EQ(profile.g_Exp, 6);
  EXPECT_EQ(Singleton<DailyMissionManager>::Instance().FindMission(4)->g_CurValue, played + 1);
  EXPECT_EQ(Singleton<DailyMissionManager>::Instance().FindMission(2)->g_CurValue, won);
}

// ------------------------------------------------------------------ double gold and ads

class TableOfferTest : public TableSettlementTest {
 protected:
  // Boots on the fake ad service after `launches` earlier launches, with a video and an
  // interstitial loaded.
  void EnterLaunched(int launches, int mode, int64_t gold = 1'000'000'000) {
    // The launch count and the fake service must be ready before Enter, which boots the app. Each
    // boot installs a new fake, so fake_ always points to the one in use.
    platform::Prefs::SetInt("count_launch", launches);
    before_boot_ = [this] { fake_ = &platform::Ads::InstallFake(); };
    Enter(mode, gold);
    LoadAds();
  }
  void LoadAds() {
    // Runs until no load is pending, so an ad of each requested format is ready to be shown.
    // Showing an ad uses it up; tests that need another call this again.
    while (fake_->PendingLoads(platform::AdFormat::kRewarded) > 0) {
      fake_->CompleteLoad(platform::AdFormat::kRewarded, true);
    }
    while (fake_->PendingLoads(platform::AdFormat::kInterstitial) > 0) {
      fake_->CompleteLoad(platform::AdFormat::kInterstitial, true);
    }
  }
  std::string Toast() { return ToastUI::instance->Showing() ? ToastUI::instance->Text() : ""; }
  platform::FakeAdService* fake_ = nullptr;
};

TEST_F(TableOfferTest, OfferedOnlyToTheLocalWinnerOfTenThousandToHalfAMillionAfterTheFirstLaunch) {
  struct Case {
    const char* what;
    int launches;
    int bet;
    int winner;
    bool offer;
  };
  const Case cases[] = {
      {"second launch, 26 stakes of 1000", 1, 1000, 0, true},
      {"first launch", 0, 1000, 0, false},
      {"26 stakes of 50000 are above half a million", 1, 50000, 0, false},
      {"a bot has the best change", 1, 1000, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stake is read from the preferences on entering, so it has to be stored first.
    platform::Prefs::SetInt("tb_sam", c.bet);
    EnterLaunched(c.launches, Config::MODE_FULL);
    SamController& t = table();
    ASSERT_EQ(t.Bet(), c.bet);
    // The first case leaves an offer behind, so this also checks that it does not carry over into
    // the next table.
    EXPECT_EQ(t.Board().OfferGold(), 0) << "a table entered afresh offers nothing";
    std::array<std::vector<uint8_t>, 4> hands{
        {{2, 3, 4}, {18, 19, 20, 21, 22}, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}, {41}}};
    // The winner's hand is replaced by a single three. With seat 0 as winner the others pay 5 + 20
    // + 1 = 26 stakes: 26000 at a stake of 1000, but 1300000 at 50000, which is above the limit.
    hands[c.winner] = {15};
    FinishWith(hands, c.winner, {15});
    Advance(7.1);
    ASSERT_TRUE(t.BoardShown());
    EXPECT_EQ(OfferShown(0), c.offer);
    for (int r = 1; r < 4; ++r) EXPECT_FALSE(OfferShown(r));
    if (c.offer) {
      EXPECT_EQ(t.Board().OfferGold(), 26000);
      // The diamonds vary between one and two, so the label is compared with the offered number
      // and not with a fixed text.
      EXPECT_TRUE(t.Board().OfferDiamonds() == 1 || t.Board().OfferDiamonds() == 2);
      EXPECT_FALSE(Row(0)->Find("Offer/X2Gold")->active()) << "the win shows its amount once";
      EXPECT_EQ(Row(0)->FindComponent<engine::Label>("Offer/X2Diamond")->text(),
                "+" + std::to_string(t.Board().OfferDiamonds()));
    } else {
      EXPECT_EQ(t.Board().OfferGold(), 0);
    }
  }
}

TEST_F(TableOfferTest, TheBoardFitsItsSeatsShowsLossesInRedAndKeepsALongRowInsideItsFrame) {
  EnterLaunched(1, Config::MODE_SOLO);
  SamController& t = table();
  FinishWith({{{15}, {}, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}, {}}}, 0, {15});
  Advance(7.1);
  ASSERT_TRUE(t.BoardShown());
  // Compares world rectangles with a tolerance of 0.01, so float rounding at a shared edge does
  // not count as sticking out.
  const auto inside = [](const engine::Rect& in, const engine::Rect& out) {
    return in.left >= out.left - 0.01f && in.right <= out.right + 0.01f &&
           in.bottom >= out.bottom - 0.01f && in.top <= out.top + 0.01f;
  };
  // Two seats, two rows: the frame closes around them and the button under them.
  const engine::Rect frame = t.TableNode()->Find("BoardResult/Base")->WorldRect();
  EXPECT_LT(frame.top - frame.bottom, 640.f - 2 * 110.f + 0.01f);
  EXPECT_FALSE(Row(2)->active());
  EXPECT_TRUE(inside(Row(0)->WorldRect(), frame));
  EXPECT_TRUE(inside(Row(1)->WorldRect(), frame));
  const engine::Rect button = t.Board().ContinueButton()->node()->WorldRect();
  EXPECT_TRUE(inside(button, frame));
  EXPECT_LE(button.top, Row(1)->WorldRect().bottom);
  // The loss in the table's red, the win in its gold.
  EXPECT_EQ(Row(0)->Find("Gold/Label")->color, t.ClassicWidgets().m_WinLabelGO[0]->color);
  EXPECT_EQ(Row(1)->Find("Gold/Label")->color, t.ClassicWidgets().m_LoseLabelGO[0]->color);
  EXPECT_NE(t.ClassicWidgets().m_WinLabelGO[0]->color, t.ClassicWidgets().m_LoseLabelGO[0]->color);
  // Ten cards left: the row closes up and every card stays inside the row.
  ASSERT_EQ(RowCards(1).first.size(), 10u);
  // The winner has no cards left, so every view on the board belongs to the loser's row and needs
  // no filter.
  for (const auto& v : t.Board().CardViews()) {
    EXPECT_TRUE(inside(v->m_Transform->WorldRect(), Row(1)->WorldRect()));
  }

  // During the video cool-down the double-gold button only clicks: no video, no toast.
  Config::WAITTING_TIME_FOR_ADS = 5.f;
  // The sound counter is the proof that the click arrived, since nothing else changes.
  const int sounds = platform::AudioDevice::Get().effects_played();
  Row(0)->FindComponent<engine::Button>("Offer/BtnX2")->Click();
  EXPECT_EQ(platform::AudioDevice::Get().effects_played(), sounds + 1);
  EXPECT_EQ(fake_->shown(), nullptr);
  EXPECT_EQ(Toast(), "");
  EXPECT_TRUE(OfferShown(0));
}

TEST_F(TableOfferTest, AWatchedVideoDoublesTheWinAndAddsItsDiamondsAFailedOneKeepsTheOffer) {
  EnterLaunched(1, Config::MODE_SOLO);
  SamController& t = table();
  FinishWith({{{15}, {}, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}, {}}}, 0, {15});
  Advance(7.1);
  ASSERT_TRUE(OfferShown(0));
  const int64_t gain = t.Board().OfferGold();
  // Ten cards that were never played cost 20 stakes of 1000.
  EXPECT_EQ(gain, 20000);
  auto* x2 = Row(0)->FindComponent<engine::Button>("Offer/BtnX2");

  // Closed early: the toast, nothing granted, the offer stays.
  const int64_t gold = Singleton<PlayerRole>::Instance().GetGold();
  x2->Click();
  ASSERT_NE(fake_->shown(), nullptr);
  // Closed without EarnReward, which is how the fake stands for a viewer who leaves early.
  fake_->Close();
  Advance(0.5);
  EXPECT_EQ(Toast(), "Bạn chưa hoàn thành video quảng cáo!");
  EXPECT_TRUE(OfferShown(0));
  EXPECT_EQ(Singleton<PlayerRole>::Instance().GetGold(), gold);
  EXPECT_EQ(t.Board().OfferGold(), gain);

  // Watched: twice the win on the board, the gold at the seat and in the wallet, the diamonds.
  LoadAds();
  // Clears the cool-down, during which the button would do nothing but click.
  Config::WAITTING_TIME_FOR_ADS = 0.f;
  const int diamonds = Singleton<PlayerRole>::Instance().GetDiamond();
  // Read before the click, because the offer is set back to zero once it is granted.
  const int bonus = t.Board().OfferDiamonds();
  x2->Click();
  ASSERT_NE(fake_->shown(), nullptr);
  // The reward has to be earned before the video closes; closing first would count as leaving
  // early.
  fake_->EarnReward();
  fake_->Close();
  Advance(0.5);
  EXPECT_FALSE(OfferShown(0));
  EXPECT_EQ(RowGold(0), "+40.000");
  // The win itself was paid at the finish, so the wallet grows by one more gain only, while the
  // row shows 2 × 20000.
  EXPECT_EQ(Singleton<PlayerRole>::Instance().GetGold(), gold + gain);
  EXPECT_EQ(t.Player(0)->g_lGold, gold + gain);
  EXPECT_EQ(Singleton<PlayerRole>::Instance().GetDiamond(), diamonds + bonus);
  EXPECT_EQ(t.Board().OfferGold(), 0);
  EXPECT_EQ(t.Board().OfferDiamonds(), 0);
  EXPECT_GT(Config::WAITTING_TIME_FOR_ADS, 0.f);
}

TEST_F(TableOfferTest, EveryThirdClosedBoardShowsAnInterstitialFromTheSecondLaunchOn) {
  for (int launches : {1, 0}) {
    SCOPED_TRACE(launches);
    EnterLaunched(launches, Config::MODE_SOLO);
    SamController& t = table();
    std::vector<bool> shown;
    for (int board = 1; board <= 6; ++board) {
      // Counting shows before and after the board catches an interstitial even if it is no longer
      // open when checked.
      const int shows = fake_->shows();
      FinishWith({{{2, 3}, {}, {28}, {}}}, 2, {28});
      Advance(7.1);
      CloseBoard();
      shown.push_back(fake_->shows() > shows);
      // An open ad is closed and a new one loaded, so the next board could show one again and a
      // false entry comes from the cadence, not from an empty stock.
      if (fake_->shown()) fake_->Close();
      LoadAds();
    }
    // The closed boards are counted on the first launch too, although no ad is shown there. The
    // value is 6 and not 12 in the second pass, as entering again starts the count afresh.
    EXPECT_EQ(Singleton<PlayerRole>::Instance().g_CountNumberMatchForShowAds, 6);
    if (launches == 1) {
      EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
    } else {
      EXPECT_EQ(shown, std::vector<bool>(6, false));
    }
    EXPECT_EQ(CardProblem(t), "");
  }
}

}  // namespace
