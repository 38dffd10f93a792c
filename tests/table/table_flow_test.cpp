// The classic table's flow on the real controller: deals, first turns, rounds, blocks, the
// one-card warning, the Sâm phase and its settlement, the buttons, refused bot plays, the
// layout of played and remaining cards, and leaving the table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/random.hpp"
#include "engine/scheduler.hpp"
#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "services/global_controller.hpp"
#include "services/scene_object_manager.hpp"
#include "services/shop_panel_ui.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_card.hpp"
#include "table/sam_config.hpp"
#include "table_fixture.hpp"

namespace {

using table_test::CardProblem;

class TableFlowTest : public table_test::TableTest {
 protected:
  // Four seats after a deal, the Sâm phase over and the local player to lead.
  SamController& LocalLeads() {
    Enter(Config::MODE_FULL);
    StartToNotifySam();
    EditState([&](match::MatchState& m) { m.m_Winner = 0; });
    table().FinishNotifySam();
    return table();
  }
};

bool Has(const CardList& list, uint8_t c) {
  return list.contains(c);
}

int CountFaces(const CardList& hand, std::initializer_list<int> faces) {
  int n = 0;
  for (uint8_t c : hand) {
    for (int f : faces) n += CardFace(c) == f;
  }
  return n;
}

// ------------------------------------------------------------------ the deal

TEST_F(TableFlowTest, FirstFiveDealsOfADayAreControlledUnlessTheStakeIsAbove100000) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  auto controlled = [&] {
    // Only the controlled deal always gives seat 0 the two of hearts and another two.
    return Has(t.Hand(0), 1) && CountFaces(t.Hand(0), {1}) >= 2;
  };
  auto deal = [&] {
    t.ResetMatch();
    t.DealCard();
  };
  for (int i = 1; i <= 5; ++i) {
    deal();
    EXPECT_TRUE(controlled()) << "deal " << i;
    EXPECT_EQ(platform::Prefs::GetInt("count_control_deal_card", 0), i);
  }
  // Later deals are plain unless the streak without a two asks for help.
  int plainTwoOfHearts = 0;
  for (int i = 0; i < 60; ++i) {
    t.SetNoTwoStreak(0);
    deal();
    plainTwoOfHearts += controlled();
  }
  EXPECT_LT(plainTwoOfHearts, 20);
  // Two or more matches without a two: always helped; one: two times in three.
  int helped = 0;
  for (int i = 0; i < 150; ++i) {
    t.SetNoTwoStreak(2 + i % 3);
    deal();
    EXPECT_TRUE(controlled());
    t.SetNoTwoStreak(1);
    deal();
    helped += controlled();
  }
  EXPECT_GT(helped, 150 * 0.55);
  EXPECT_LT(helped, 150 * 0.78);
  // Help up to a stake of 100000 included, none at all above it.
  const struct {
    int bet;
    bool helped;
  } stakes[] = {{100000, true}, {500000, false}, {1000000, false}};
  for (const auto& stake : stakes) {
    t.ChangeBet(stake.bet);
    role.g_CountMatchForControlDealCard = 0;
    int controlledDeals = 0;
    for (int i = 0; i < 60; ++i) {
      t.SetNoTwoStreak(3);
      deal();
      controlledDeals += controlled();
    }
    if (stake.helped) {
      EXPECT_EQ(controlledDeals, 60) << stake.bet;
    } else {
      EXPECT_LT(controlledDeals, 20) << stake.bet;
    }
  }
}

TEST_F(TableFlowTest, StreakWithoutATwoCountsTheTwoOfSpadesAsNoTwo) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  Singleton<PlayerRole>::Instance().g_CountMatchForControlDealCard = 100;
  int sawOnlySpades = 0;
  for (int i = 0; i < 200; ++i) {
    const int before = i % 2;
    t.SetNoTwoStreak(before);
    t.ResetMatch();
    t.DealCard();
    const CardList& hand = t.Hand(0);
    const bool anotherTwo = Has(hand, 1) || Has(hand, 14) || Has(hand, 27);
    if (Has(hand, 40) && !anotherTwo) ++sawOnlySpades;
    EXPECT_EQ(t.CountMatchNotCardTwo(), anotherTwo ? 0 : before + 1);
  }
  EXPECT_GT(sawOnlySpades, 0);
}

TEST_F(TableFlowTest, DealAnimatesForTwoPointTwoSecondsThenOpensTheSamPhase) {
  Enter(Config::MODE_SOLO);
  SamController& t = table();
  PressStart();
  EXPECT_EQ(t.TableState(), SamController::STATE_DEAL_CARD);
  EXPECT_TRUE(t.State().m_bMatchPlaying);
  EXPECT_FALSE(t.Widgets().m_BtnBackToLobby->interactable);
  EXPECT_FALSE(t.Widgets().m_BtnStart->node()->active());
  // One card to each seat every 0.18 s, each landing 0.2 s after it leaves: 0.85 s in, cards
  // 0 to 3 have landed and the fifth is in the air.
  Advance(0.85);
  int landed = 0;
  for (const auto& card : t.HandViews()) landed += card->m_Transform->active();
  EXPECT_EQ(landed, 4);
  EXPECT_EQ(t.Widgets().m_LBCardCount[2]->text(), "4");
  Advance(1.3);
  EXPECT_EQ(t.TableState(), SamController::STATE_DEAL_CARD);
  Advance(0.1);
  EXPECT_EQ(t.TableState(), SamController::STATE_NOTIFY_SAM);
  // Hand views at -380 + 88 i, y -206, scale 1.2: ten cards span -380 to 412.
  ASSERT_EQ(t.HandViews().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const engine::Node* n = t.HandViews()[static_cast<size_t>(i)]->m_Transform;
    EXPECT_TRUE(n->active());
    EXPECT_FLOAT_EQ(n->position.x, -380.f + 88.f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(n->position.y, -206.f);
    EXPECT_FLOAT_EQ(n->scale.x, 1.2f);
  }
  EXPECT_TRUE(t.EffectViews().empty());
  // The bot (seat 2 in this mode) shows its stack with its count; every seat sits to play.
  EXPECT_FALSE(t.Occupied(1));
  EXPECT_FALSE(t.Occupied(3));
  EXPECT_TRUE(t.OpponentStack(2)->m_Transform->active());
  EXPECT_EQ(t.Widgets().m_LBCardCount[2]->text(), "10");
  EXPECT_EQ(t.Seat(0)->m_Transform->position, (engine::Vec2{-520.f, -204.f}));
  EXPECT_EQ(t.Seat(2)->m_Transform->position, (engine::Vec2{100.f, 280.f}));
  EXPECT_EQ(CardProblem(t), "");
}

// ------------------------------------------------------------------ the Sâm phase

TEST_F(TableFlowTest, CountdownShowsTenInTheFirstFrameAndOneInTheLastSecond) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  StartToNotifySam();
  ASSERT_EQ(t.TableState(), SamController::STATE_NOTIFY_SAM);
  // Keep the bots from ending the phase early.
  for (int s = 1; s < 4; ++s)
    EditState([&](match::MatchState& m) { m.seats[s].g_fTimeNotifySam = 100.f; });
  // Each text and the phase time that had passed when it first showed.
  std::vector<std::string> shown;
  std::vector<float> since;
  while (t.TableState() == SamController::STATE_NOTIFY_SAM) {
    Step(1.0 / 60.0);
    if (t.TableState() != SamController::STATE_NOTIFY_SAM) break;
    const std::string text = t.Widgets().m_LBNotifySamTime->text();
    if (shown.empty() || shown.back() != text) {
      shown.push_back(text);
      since.push_back(SamController::MAX_TIME_NOTIFY_SAM - t.State().m_fTimeNotifySam);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
  // A whole second each: 9 shows once one second has passed, 1 for the last second.
  for (size_t i = 1; i < since.size(); ++i) {
    EXPECT_GE(since[i], static_cast<float>(i)) << shown[i];
    EXPECT_LT(since[i], static_cast<float>(i) + 1.f / 60.f + 1e-3f) << shown[i];
  }
  EXPECT_EQ(t.State().m_MatchMode, SamController::MATCH_NORMAL);
  EXPECT_FALSE(t.Widgets().m_NotifySamGO->active());
}

TEST_F(TableFlowTest, AllDeclinedStartsPlayWhenTheLastBotAnswers) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  StartToNotifySam();
  // Bots that decline: plain hands without a Sâm.
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnCancelSam"})"), "");
  EXPECT_TRUE(SeatOf(0).g_bCanceledSam);
  EXPECT_FALSE(t.Widgets().m_BtCancelSam->node()->active());
  EXPECT_FALSE(t.Widgets().m_BtNotifySam->node()->active());
  float latest = 0.f;
  for (int s = 1; s < 4; ++s) {
    EXPECT_GE(SeatOf(s).g_fTimeNotifySam, 0.9f);
    EXPECT_LE(SeatOf(s).g_fTimeNotifySam, 1.9f);
    latest = std::max(latest, SeatOf(s).g_fTimeNotifySam);
  }
  EXPECT_EQ(t.Widgets().m_StatusGO[0]->FindComponent<engine::Label>("Text")->text(), "HỦY SÂM");
  ASSERT_TRUE(RunUntil([&] { return t.TableState() != SamController::STATE_NOTIFY_SAM; }, 3));
  if (t.State().m_MatchMode == SamController::MATCH_NORMAL) {
    EXPECT_LT(10.f - t.State().m_fTimeNotifySam, latest + 0.2f + 0.1f);
  }
}

TEST_F(TableFlowTest, LocalAnnouncementLeadsAndStopsTheBots) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  StartToNotifySam();
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnNotifySam"})"), "");
  EXPECT_EQ(t.TableState(), SamController::STATE_FIGHT_CARD);
  EXPECT_EQ(t.State().m_MatchMode, SamController::MATCH_NOTIFY_SAM);
  EXPECT_EQ(t.State().m_PlayerIdNotifySam, 0);
  EXPECT_EQ(t.State().m_FightTurn, 0);
  EXPECT_TRUE(t.Widgets().m_BtnFight->node()->active());
  EXPECT_FALSE(t.Widgets().m_BtnPass->node()->active());  // a lead
  EXPECT_FALSE(t.Widgets().m_BtNotifySam->node()->active());
  EXPECT_EQ(t.Widgets().m_StatusGO[0]->FindComponent<engine::Label>("Text")->text(), "BÁO SÂM");
  // The status shows about 1.7 s.
  Advance(1.65);
  EXPECT_TRUE(t.Widgets().m_StatusGO[0]->active());
  Advance(0.1);
  EXPECT_FALSE(t.Widgets().m_StatusGO[0]->active());
  for (int s = 1; s < 4; ++s) EXPECT_FALSE(SeatOf(s).g_bNotifiedSam);
}

TEST_F(TableFlowTest, BotAnnouncementTakesTheLeadAndHidesTheLocalButtons) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  StartToNotifySam();
  // Scattered singles: declines.
  EditState([&](match::MatchState& m) { SetHand(m, 1, {0, 14, 28, 42, 5, 19, 33, 47, 10, 24}); });
  t.BotNotifySam(1);
  EXPECT_TRUE(SeatOf(1).g_bCanceledSam);
  // A hand the bot logic announces: a straight from 3 to Q.
  EditState([&](match::MatchState& m) { SetHand(m, 3, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}); });
  t.BotNotifySam(3);
  EXPECT_EQ(t.State().m_PlayerIdNotifySam, 3);
  EXPECT_EQ(t.State().m_MatchMode, SamController::MATCH_NOTIFY_SAM);
  EXPECT_EQ(t.TableState(), SamController::STATE_FIGHT_CARD);
  EXPECT_EQ(t.State().m_FightTurn, 3);
  EXPECT_FALSE(t.Widgets().m_BtNotifySam->node()->active());
  EXPECT_FALSE(t.Widgets().m_BtCancelSam->node()->active());
  // The local buttons no longer do anything.
  t.OnNotifySamBtn();
  EXPECT_EQ(t.State().m_PlayerIdNotifySam, 3);
}

// ------------------------------------------------------------------ turns and rounds

TEST_F(TableFlowTest, FirstTurnGoesToThePreviousWinnerElseARandomSeat) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  StartToNotifySam();
  ASSERT_EQ(t.TableState(), SamController::STATE_NOTIFY_SAM);
  std::set<int> firsts;
  for (int seed = 0; seed < 40; ++seed) {
    engine::Random::Get().Seed(static_cast<uint64_t>(seed));
    EditState([&](match::MatchState& m) { m.m_Winner = -1; });
    t.FinishNotifySam();
    firsts.insert(t.State().m_FightTurn);
  }
  EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3}));
  EditState([&](match::MatchState& m) { m.m_Winner = 3; });
  t.FinishNotifySam();
  EXPECT_EQ(t.State().m_FightTurn, 3);
  EXPECT_EQ(t.State().m_PlayerIdLastBlock, -1);
  EXPECT_TRUE(t.Seat(3)->TimeBarShown());
  EXPECT_GE(t.BotThinkTime(), 0.5f);
  EXPECT_LE(t.BotThinkTime(), 1.0f);
  // The previous match's winner, through a whole match played by autoplay.
  Enter(Config::MODE_3PLAYER);
  SamController& next = table();
  ASSERT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
  PressStart();
  ASSERT_TRUE(
      RunUntil([&] { return next.TableState() == SamController::STATE_NEW_MATCH; }, 200, 0.1));
  const int winner = next.State().m_Winner;
  ASSERT_NE(winner, -1);
  ASSERT_TRUE(RunUntil([&] { return next.Widgets().m_BtnStart->node()->active(); }, 5, 0.1));
  PressStart();
  ASSERT_TRUE(
      RunUntil([&] { return next.TableState() >= SamController::STATE_FIGHT_CARD; }, 20, 0.1));
  if (next.State().m_MatchMode == SamController::MATCH_NORMAL &&
      next.State().m_WinnerSpecial == -1) {
    EXPECT_EQ(next.State().m_FightTurn, winner);
  }
}

TEST_F(TableFlowTest, RoundReturnsToTheLastPlayerWhoLeadsAgain) {
  Enter(Config::MODE_FULL);
  SetUpPlay({{{1, 2, 3}, {15, 16, 17, 30}, {28, 29, 33}, {41, 42, 44}}}, 1);
  SamController& t = table();
  // The cards in no hand count as played before this round.
  const int playedBefore = t.State().m_ListCardPlayed.size();
  Play({15});  // seat 1 leads the three of diamonds
  EXPECT_EQ(t.State().m_FightTurn, 2);
  Pass();
  Pass();
  Pass();  // 2, 3 and 0 pass: back to seat 1
  EXPECT_EQ(t.State().m_FightTurn, 1);
  EXPECT_EQ(t.State().m_PlayerIdLastBlock, -1);
  EXPECT_EQ(t.State().m_CurSingleCardOnTable, NO_CARD);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(SeatOf(s).g_PlayState, match::PLAY_NORMAL);
  EXPECT_TRUE(t.FightViews().empty());
  EXPECT_EQ(t.State().m_ListCardPlayed.size(), playedBefore + 1);
  EXPECT_EQ(t.State().m_ListCardPlayed.back(), 15);
  // A pass by the only seat still able to play ends the round at the last player.
  Play({16});  // seat 1 leads a four
  Play({33});  // seat 2 answers with an eight
  EXPECT_EQ(t.State().m_FightTurn, 3);
  Pass();  // 3
  Pass();  // 0
  EXPECT_EQ(t.State().m_FightTurn, 1);
  Pass();  // 1 passes: seat 2 made the last play
  EXPECT_EQ(t.State().m_FightTurn, 2);
  EXPECT_EQ(t.State().m_PlayerIdLastBlock, -1);
  EXPECT_EQ(SeatOf(1).g_LastCardFight, match::LAST_FIGHT_PASS);
}

TEST_F(TableFlowTest, PlayingTheLastCardEndsTheMatchAtOnce) {
  Enter(Config::MODE_3PLAYER);
  SetUpPlay({{{1, 2}, {15}, {28, 29}, {}}}, 1);
  SamController& t = table();
  Play({15});
  EXPECT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
  EXPECT_FALSE(t.State().m_bMatchPlaying);
  EXPECT_EQ(t.State().m_Winner, 1);
  EXPECT_TRUE(t.Widgets().m_BtnBackToLobby->interactable);
  EXPECT_EQ(platform::Prefs::GetInt("sam_imp", -1), 0);
  // The remaining cards are laid out, then the results board; closing it offers the next match.
  Advance(2);
  EXPECT_EQ(t.ShowViews().size(), 4u);
  Advance(6);
  ASSERT_TRUE(t.BoardShown());
  EXPECT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnContinue"})"), "");
  EXPECT_FALSE(t.BoardShown());
  Advance(2);
  EXPECT_EQ(t.TableState(), SamController::STATE_NEW_MATCH);
  EXPECT_TRUE(t.Widgets().m_BtnStart->node()->active());
  EXPECT_EQ(CardProblem(t), "");
}

// ------------------------------------------------------------------ blocks

TEST_F(TableFlowTest, BlocksArePaidAtRoundEndByTheSeatThatWasBlocked) {
  Enter(Config::MODE_FULL, 100000);
  SamController& t = table();
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  // A two, blocked by four sevens, blocked by four nines: the last blocker takes 2 × 15 stakes
  // from the seat it blocked (whose 10000 gold does not cover it); the seat of the two pays
  // nothing.
  SetUpPlay({{{1, 3, 4}, {6, 19, 32, 45, 10}, {8, 21, 34, 47, 11}, {2, 16, 30}}}, 0);
  t.Player(1)->g_lGold = 10000;
  const int64_t gold2 = t.Player(2)->g_lGold;
  Play({1});
  Play({6, 19, 32, 45});
  EXPECT_EQ(t.State().m_PenaltyBlockState, SamController::BLOCK_TWO_BY_FOUR_KIND);
  Play({8, 21, 34, 47});
  EXPECT_EQ(t.State().m_PenaltyBlockState, SamController::BLOCK_FOUR_KIND_BY_FOUR_KIND);
  EXPECT_EQ(t.State().m_ListSpecialSetFighted.size(), 3u);
  Pass();                                  // 3
  Pass();                                  // 0
  EXPECT_EQ(t.Player(2)->g_lGold, gold2);  // nothing paid before the round ends
  Pass();                                  // 1: the round ends at seat 2
  EXPECT_EQ(t.State().m_FightTurn, 2);
  EXPECT_EQ(t.Player(2)->g_lGold, gold2 + 30000);
  EXPECT_EQ(t.Player(1)->g_lGold, 0);
  EXPECT_EQ(role.GetGold(), 100000);
  EXPECT_TRUE(t.State().m_ListSpecialSetFighted.empty());
  EXPECT_TRUE(t.ClassicWidgets().m_WinLabelGO[2]->active());
  EXPECT_EQ(t.ClassicWidgets().m_WinLabelGO[2]->Get<engine::Label>()->text(), "+30.000");
  EXPECT_EQ(t.ClassicWidgets().m_LoseLabelGO[1]->Get<engine::Label>()->text(), "-30.000");
  Advance(2.6);  // hidden 2 s after their 0.5 s move
  EXPECT_FALSE(t.ClassicWidgets().m_WinLabelGO[2]->active());

  // The local player's two blocked: the wallet pays 15 stakes at the round end.
  SetUpPlay({{{1, 3, 4}, {6, 19, 32, 45, 10}, {9, 11}, {2, 16}}}, 0);
  const int64_t gold1 = t.Player(1)->g_lGold;
  const int64_t wallet = role.GetGold();
  Play({1});
  Play({6, 19, 32, 45});
  Pass();
  Pass();
  Pass();
  EXPECT_EQ(role.GetGold(), wallet - 15000);
  EXPECT_EQ(t.Player(1)->g_lGold, gold1 + 15000);
  // The local seat's label rises beside its avatar, over a raised hand card and clear of it.
  Advance(0.5);
  const engine::Node* lose = t.ClassicWidgets().m_LoseLabelGO[0];
  const engine::Vec2 seat = SamConfig::Layout(Config::MODE_FULL).seats[0].playing;
  const float ring = 150.f * 0.8f / 2.f;  // the timer ring around the avatar
  EXPECT_GT(lose->position.x, seat.x + ring);
  const float raisedTop = SamConfig::POS_Y_INIT_CARDINHAND + 20.f + 106.f * 1.2f / 2.f;
  EXPECT_GT(lose->position.y - lose->size.y / 2.f, raisedTop);
}

TEST_F(TableFlowTest, UnansweredTwosAndFourKindsCostNothing) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  struct Case {
    std::array<std::vector<uint8_t>, 4> hands;
    std::vector<uint8_t> lead;  // then every other seat passes
  };
  const std::vector<Case> cases = {
      {{{{1, 3}, {6, 19, 32, 45, 2}, {9, 10}, {16, 17}}}, {1}},               // a lone two
      {{{{6, 19, 32, 45, 3}, {2, 16}, {9, 10}, {17, 18}}}, {6, 19, 32, 45}},  // a lone four
      {{{{1, 14, 3}, {6, 19, 32, 45, 2}, {9, 10}, {17, 18}}}, {1, 14}},       // a pair of twos
  };
  for (const Case& c : cases) {
    SetUpPlay(c.hands, 0);
    std::array<int64_t, 4> before{};
    for (int s = 1; s < 4; ++s) before[s] = t.Player(s)->g_lGold;
    const int64_t wallet = Singleton<PlayerRole>::Instance().GetGold();
    const CardList lead(std::span<const uint8_t>(c.lead.data(), c.lead.size()));
    ASSERT_EQ(t.DoCheckFightCard(std::span<const uint8_t>(lead.data(), lead.size())),
              SamController::FIGHT_GRANTED);
    t.DoPlayerFightGranted(std::span<const uint8_t>(lead.data(), lead.size()));
    t.FindNextFightTurn();
    if (c.lead.size() == 2) {  // four sevens cannot answer a pair of twos
      const CardList four{6, 19, 32, 45};
      EXPECT_NE(t.DoCheckFightCard(std::span<const uint8_t>(four.data(), four.size())),
                SamController::FIGHT_GRANTED);
    }
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(t.State().m_PlayerIdLastBlock, -1);
    EXPECT_EQ(Singleton<PlayerRole>::Instance().GetGold(), wallet);
    for (int s = 1; s < 4; ++s) EXPECT_EQ(t.Player(s)->g_lGold, before[s]);
  }
}

// ------------------------------------------------------------------ the one-card warning

TEST_F(TableFlowTest, StatusLabelsHoldThenStepAway) {
  struct Case {
    const char* text;
    int seat;
    double hold;  // before the 0.1 s step that hides it
  };
  for (const Case& c : {Case{"Bỏ lượt", 2, 1.0}, Case{"BÁO 1", 1, 1.2}, Case{"HỦY SÂM", 0, 1.2}}) {
    Enter(Config::MODE_FULL);
    SamController& t = table();
    if (c.seat == 0) {
      StartToNotifySam();
      for (int s = 1; s < 4; ++s)
        EditState([&](match::MatchState& m) { m.seats[s].g_fTimeNotifySam = 100.f; });
      t.OnCancelSamBtn();
      for (int s = 1; s < 4; ++s)
        EditState([&](match::MatchState& m) { m.seats[s].g_fTimeNotifySam = 100.f; });
    } else {
      // Seat 1 leads and keeps one card, seat 2 passes; the turn then waits at the local seat.
      SetUpPlay({{{40, 41}, {3, 9}, {28, 29}, {42, 43}}}, 1);
      Play({3});
      if (c.seat == 2) Pass();
    }
    engine::Node* slot = t.Widgets().m_StatusGO[c.seat];
    ASSERT_EQ(slot->FindComponent<engine::Label>("Text")->text(), c.text);
    Advance(c.hold + 0.05);
    EXPECT_TRUE(slot->active()) << c.text;
    Advance(0.1);
    EXPECT_FALSE(slot->active()) << c.text;
  }
}

TEST_F(TableFlowTest, OneCardWarningOnlyForALeadAndWithdrawnByAPass) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  SetUpPlay({{{2, 5}, {3, 9}, {28, 29, 30}, {41, 46}}}, 1);
  Play({3});  // seat 1 leads and keeps one card
  EXPECT_TRUE(SeatOf(1).g_bNotifyOne);
  EXPECT_EQ(t.State().m_CardCheckPenaltyOne, 3);
  EXPECT_EQ(t.Widgets().m_StatusGO[1]->FindComponent<engine::Label>("Text")->text(), "BÁO 1");
  Play({30});  // seat 2 follows (not a lead), keeps two
  Play({46});  // seat 3 follows and keeps one: no warning
  EXPECT_FALSE(SeatOf(3).g_bNotifyOne);
  Pass();  // 0
  EXPECT_EQ(t.State().m_FightTurn, 1);
  Pass();  // 1 passes: its warning goes
  EXPECT_FALSE(SeatOf(1).g_bNotifyOne);
  EXPECT_EQ(SeatOf(1).g_LastCardFight, match::LAST_FIGHT_PASS);
  // A pair lead that leaves one card warns, and records no card.
  SetUpPlay({{{2, 15, 5}, {9, 10}, {28, 29, 30}, {41, 42}}}, 0);
  Play({2, 15});
  EXPECT_TRUE(SeatOf(0).g_bNotifyOne);
  EXPECT_EQ(t.State().m_CardCheckPenaltyOne, NO_CARD);
  EXPECT_EQ(SeatOf(0).g_LastCardFight, match::LAST_FIGHT_SET);
  EXPECT_EQ(t.DoFindPlayerPenaltyByOne(), -1);
}

TEST_F(TableFlowTest, SeatThatPaysForEverybodyHeldABetterCardAndDidNotPlayIt) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  // Seat 1 warned with a single 4 (byte 3). Seat 2 then led… its highest card (an Ace) beats
  // the 4 and its latest single was lower: it qualifies; seat 3 passed holding only lower cards.
  const struct {
    std::vector<uint8_t> hand2;
    uint8_t last2;
    int pays;
  } cases[] = {
      {{2, 13}, 2, 2},
      {{2, 13}, match::LAST_FIGHT_PASS, 2},
      {{2, 13}, 13, -1},  // played its best: no longer
      {{2, 16}, 2, -1},   // its best, a 4 too, does not beat the warned 4
      {{2, 16}, match::LAST_FIGHT_PASS, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seat 2 last played " << int(c.last2));
    SetUpPlay({{{5, 6}, {3, 9}, c.hand2, {41}}}, 1);
    EditState([&](match::MatchState& m) {
      m.m_CardCheckPenaltyOne = 3;
      m.seats[1].g_bNotifyOne = true;
      m.seats[2].g_LastCardFight = c.last2;
      m.seats[3].g_LastCardFight = match::LAST_FIGHT_PASS;
      m.seats[0].g_LastCardFight = NO_CARD;
    });
    EXPECT_EQ(t.DoFindPlayerPenaltyByOne(), c.pays);
  }
  EditState([&](match::MatchState& m) { m.m_CardCheckPenaltyOne = NO_CARD; });
  EXPECT_EQ(t.DoFindPlayerPenaltyByOne(), -1);
}

// ------------------------------------------------------------------ the announced match

TEST_F(TableFlowTest, AnnouncedSamFailsAtTheFirstBeatAndPaysEveryOpponent) {
  // Seat 2 beats the announcer's lead, keeping a card or with its last one: a failure either way.
  for (const std::vector<uint8_t>& beater : {std::vector<uint8_t>{30, 31}, {30}}) {
    Enter(Config::MODE_FULL, 1'000'000);
    SamController& t = table();
    SetUpPlay({{{4, 5}, {2, 3, 28}, beater, {41, 42}}}, 1);
    EditState([&](match::MatchState& m) { m.m_MatchMode = SamController::MATCH_NOTIFY_SAM; });
    EditState([&](match::MatchState& m) { m.m_PlayerIdNotifySam = 1; });
    std::array<int64_t, 4> before{Singleton<PlayerRole>::Instance().GetGold(), t.Player(1)->g_lGold,
                                  t.Player(2)->g_lGold, t.Player(3)->g_lGold};
    EditState([&](match::MatchState& m) { m.m_Winner = 3; });
    Play({2});
    EXPECT_EQ(t.TableState(), SamController::STATE_FIGHT_CARD);
    Play({30});
    EXPECT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH);
    EXPECT_FALSE(t.State().m_bMatchPlaying);
    EXPECT_EQ(t.Player(1)->g_lGoldChange, -60000) << beater.size();
    for (int s : {0, 2, 3}) EXPECT_EQ(t.Player(s)->g_lGoldChange, 20000) << s;
    EXPECT_EQ(Singleton<PlayerRole>::Instance().GetGold(), before[0] + 20000);
    EXPECT_EQ(t.Player(1)->g_lGold, std::max<int64_t>(0, before[1] - 60000));
    EXPECT_EQ(t.Player(2)->g_lGold, before[2] + 20000);
    EXPECT_EQ(t.State().m_Winner, 2);  // the seat that beat the announcer
  }
}

TEST_F(TableFlowTest, AnnouncedSamPaysByModeAndFailsWhenItEndsOnTwos) {
  struct Case {
    int mode;
    std::array<std::vector<uint8_t>, 4> hands;
    std::vector<uint8_t> last;  // the announcer's last play, after a lead of 2 (a three)
    int64_t announcerChange, othersChange;
  };
  const std::vector<Case> cases = {
      {Config::MODE_FULL, {{{4, 5}, {2, 9}, {30}, {41}}}, {9}, 60, -20},
      {Config::MODE_SOLO, {{{4, 5}, {}, {2, 9}, {}}}, {9}, 20, -20},
      {Config::MODE_3PLAYER, {{{4, 5}, {2, 1}, {30}, {}}}, {1}, -40, 20},         // a single two
      {Config::MODE_FULL, {{{4, 5}, {2, 1, 14}, {30}, {41}}}, {1, 14}, -60, 20},  // a pair of twos
  };
  for (const Case& c : cases) {
    Enter(c.mode, 1'000'000);
    SamController& t = table();
    const int announcer = c.mode == Config::MODE_SOLO ? 2 : 1;
    SetUpPlay(c.hands, announcer);
    EditState([&](match::MatchState& m) { m.m_MatchMode = SamController::MATCH_NOTIFY_SAM; });
    EditState([&](match::MatchState& m) { m.m_PlayerIdNotifySam = announcer; });
    Play({2});
    while (t.State().m_FightTurn != announcer) Pass();
    const CardList last(std::span<const uint8_t>(c.last.data(), c.last.size()));
    ASSERT_EQ(t.DoCheckFightCard(std::span<const uint8_t>(last.data(), last.size())),
              SamController::FIGHT_GRANTED);
    t.DoPlayerFightGranted(std::span<const uint8_t>(last.data(), last.size()));
    t.FindNextFightTurn();
    ASSERT_EQ(t.TableState(), SamController::STATE_FINISH_MATCH) << c.mode;
    EXPECT_EQ(t.State().m_Winner, announcer);
    for (int s = 0; s < 4; ++s) {
      if (!t.Occupied(s)) continue;
      EXPECT_EQ(t.Player(s)->g_lGoldChange,
                (s == announcer ? c.announcerChange : c.othersChange) * 1000)
          << "mode " << c.mode << ", seat " << s;
    }
  }
}

// ------------------------------------------------------------------ the local player's buttons

TEST_F(TableFlowTest, FightNeedsASelectionTheCheckAcceptsAndTheLocalTurn) {
  SamController& t = LocalLeads();
  ASSERT_EQ(t.State().m_FightTurn, 0);
  EXPECT_FALSE(t.Widgets().m_BtnPass->node()->active());
  t.OnPassBtn();  // a pass at a lead is ignored
  EXPECT_EQ(t.State().m_FightTurn, 0);
  t.OnFightBtn();
  EXPECT_EQ(ToastUI::instance->Text(), "Bạn chưa chọn lá bài để đánh!");
  // Two cards of different ranks that make no set: refused, the selection stays.
  CardView* a = t.HandViews()[0].get();
  CardView* b = t.HandViews()[9].get();
  ASSERT_NE(CardRank(a->GetValue()), CardRank(b->GetValue()));
  a->OnClickBtn();
  b->OnClickBtn();
  t.HandViews()[0]->g_bCheckSuggestion = false;
  t.HandViews()[9]->g_bCheckSuggestion = false;
  for (auto& v : t.HandViews()) {
    if (v.get() != a && v.get() != b && v->OnSelected()) v->OnClickBtn();
  }
  t.OnFightBtn();
  EXPECT_EQ(ToastUI::instance->Text(), "Bài đánh không hợp lệ!");
  EXPECT_TRUE(a->OnSelected());
  EXPECT_TRUE(b->OnSelected());
  EXPECT_EQ(t.Hand(0).size(), 10);
  // A selected card rises 20 above the hand line.
  Advance(0.2);
  EXPECT_FLOAT_EQ(a->m_Transform->position.y, -186.f);
  // One card is a play; it moves to the table at seat 0's place, the hand closes up.
  b->OnClickBtn();
  const uint8_t played = a->GetValue();
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnFight"})"), "");
  EXPECT_EQ(t.Hand(0).size(), 9);
  EXPECT_EQ(t.State().m_CurSingleCardOnTable, played);
  EXPECT_FALSE(t.Widgets().m_BtnFight->node()->active());
  EXPECT_EQ(t.State().m_FightTurn, 1);
  Advance(0.3);
  ASSERT_EQ(t.FightViews().size(), 1u);
  EXPECT_EQ(t.FightViews()[0]->m_Transform->position, (engine::Vec2{-140.f, -70.f}));
  EXPECT_FLOAT_EQ(t.FightViews()[0]->m_Transform->scale.x, 0.86f);
  for (size_t i = 0; i < t.HandViews().size(); ++i) {
    EXPECT_FLOAT_EQ(t.HandViews()[i]->m_Transform->position.x, -380.f + 88.f * i);
  }
  // Pressing fight while a bot is to play does nothing.
  t.HandViews()[0]->OnClickBtn();
  t.OnFightBtn();
  EXPECT_EQ(t.Hand(0).size(), 9);
}

TEST_F(TableFlowTest, LocalTurnTimerRunsGreenToRedThenBlinksAndNothingIsPlayedForThePlayer) {
  SamController& t = LocalLeads();
  ASSERT_EQ(t.State().m_FightTurn, 0);
  engine::Node* bar = t.Seat(0)->m_Transform->Find("TimeBar");
  engine::Node* dot = t.Seat(0)->m_Transform->Find("TimeBar/Dot");
  ASSERT_TRUE(bar && dot);
  const auto* fill = bar->Get<engine::Sprite>();
  EXPECT_TRUE(bar->active());
  EXPECT_FLOAT_EQ(fill->fill_amount, 1.f);
  EXPECT_FALSE(dot->active());
  struct Case {
    double until;  // seconds of the turn
    float fill, red, green;
  };
  double now = 0;
  for (const Case& c : {Case{2.5, 0.75f, 0.5f, 1.f}, Case{7.5, 0.25f, 1.f, 0.5f}}) {
    Advance(c.until - now);
    now = c.until;
    EXPECT_NEAR(fill->fill_amount, c.fill, 0.01f) << c.until;
    EXPECT_NEAR(bar->color.r, c.red, 0.01f) << c.until;
    EXPECT_NEAR(bar->color.g, c.green, 0.01f) << c.until;
    EXPECT_EQ(bar->color.b, 0.f);
    EXPECT_FALSE(dot->active());
  }
  Advance(60);
  EXPECT_TRUE(dot->active());
  EXPECT_EQ(t.State().m_FightTurn, 0);
  EXPECT_EQ(t.Hand(0).size(), 10);
  EXPECT_TRUE(t.Widgets().m_BtnFight->node()->active());
}

TEST_F(TableFlowTest, HintArrowShowsWhenNothingInTheHandBeatsTheTable) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  StartToNotifySam();
  t.FinishNotifySam();
  SetUpPlay({{{2, 3}, {1, 9}, {28, 29, 30}, {41, 42}}}, 1);
  Play({1});  // a two: seat 0's threes and fours cannot answer it
  Pass();
  Pass();
  ASSERT_EQ(t.State().m_FightTurn, 0);
  EXPECT_TRUE(t.Widgets().m_BtnPass->node()->active());
  EXPECT_TRUE(t.Widgets().m_HintArrow->active());
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnPass"})"), "");
  EXPECT_EQ(t.State().m_FightTurn, 1);  // back to the two: the round ends
  EXPECT_EQ(t.State().m_PlayerIdLastBlock, -1);
  EXPECT_FALSE(t.Widgets().m_HintArrow->active());
}

TEST_F(TableFlowTest, TappingACardAsksForASuggestionOnTheLocalTurn) {
  SamController& t = LocalLeads();
  // A hand with a straight 3-4-5: tapping the 3 at a lead selects a straight through it.
  std::array<std::vector<uint8_t>, 4> hands;
  for (int s = 1; s < 4; ++s) hands[s].assign(t.Hand(s).begin(), t.Hand(s).end());
  hands[0] = {2, 16, 30, 8, 10};
  SetUpPlay(hands, 0);
  ASSERT_EQ(Run(R"({"cmd":"click","node":"Hand/Card2"})"), "");
  Step(1.0 / 60.0);
  int selected = 0;
  for (auto& v : t.HandViews()) selected += v->OnSelected();
  EXPECT_EQ(selected, 3);
}

// ------------------------------------------------------------------ refused bot plays

TEST_F(TableFlowTest, RefusedBotPlayIsLoggedThenTheBotPassesOrLeadsItsLowestCard) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  // A table set whose kind does not match its cards: the bots answer the straight they see,
  // the check refuses it against the recorded kind.
  SetUpPlay({{{40, 41}, {4, 5, 6, 7, 8}, {30, 31}, {42, 43}}}, 1);
  EditState([&](match::MatchState& m) {
    m.m_PlayerIdLastBlock = m.currentPlayerBlockCard = 0;
    m.m_CurrentSetOnTable = SamCardSet(CardList{2, 3, 17}, SamCardSet::PAIR);
  });
  const CardList answer = t.ChooseBotPlay(1);
  ASSERT_FALSE(answer.empty());
  test_support::LogCapture log;
  t.OnBotFight();
  EXPECT_TRUE(log.Contains(" ------------- "));
  EXPECT_TRUE(log.Contains("BOT đánh không hợp lệ! : 1"));
  EXPECT_TRUE(log.Contains("BOT card : 4 - 5 - 6 - 7 - 8 - "));
  EXPECT_TRUE(log.Contains("FIGHT card : "));
  EXPECT_TRUE(log.Contains("CARD IN TABLE card : 2 - 3 - 17 - "));
  EXPECT_EQ(SeatOf(1).g_PlayState, match::PLAY_SKIP);  // it passed
  EXPECT_EQ(t.Hand(1).size(), 5);
  EXPECT_EQ(t.State().m_FightTurn, 2);
  // At a lead a bot that has nothing to propose plays its lowest card: here a bot that did not
  // announce, leading in an announced match.
  SetUpPlay({{{40, 41}, {4, 5, 6}, {30, 31}, {42, 43}}}, 2);
  EditState([&](match::MatchState& m) {
    m.m_MatchMode = SamController::MATCH_NOTIFY_SAM;
    m.m_PlayerIdNotifySam = 1;
  });
  t.OnBotFight();
  EXPECT_EQ(t.Hand(2).size(), 1);
  EXPECT_EQ(t.State().m_CurSingleCardOnTable, 30);  // its lowest card, the five of clubs
  EXPECT_EQ(t.State().m_FightTurn, 3);
}

// ------------------------------------------------------------------ layout

TEST_F(TableFlowTest, PlayedCardsSitAtTheSeatPlacesWithTheOneBotOffsets) {
  Enter(Config::MODE_SOLO);
  SamController& t = table();
  SetUpPlay({{{2, 3, 4, 5, 40}, {}, {28, 29, 30, 36}, {}}}, 2);
  t.OnBotFight();  // the bot leads from its stack
  Advance(0.3);
  ASSERT_FALSE(t.FightViews().empty());
  const size_t botCards = t.FightViews().size();
  for (size_t k = 0; k < botCards; ++k) {
    EXPECT_EQ(t.FightViews()[k]->m_Transform->position,
              (engine::Vec2{-140.f + 48.f * static_cast<float>(k), 140.f - 20.f}));
    EXPECT_FLOAT_EQ(t.FightViews()[k]->m_Transform->scale.x, 0.86f);
    EXPECT_TRUE(t.FightViews()[k]->IsHighlight());
  }
  EXPECT_EQ(t.Widgets().m_LBCardCount[2]->text(), std::to_string(4 - botCards));
  // The local player answers through its hand: the earlier cards dim, its own sit 30 higher.
  ASSERT_EQ(t.State().m_FightTurn, 0);
  t.ResetMatch();  // fresh views of a hand the local player can answer with
  SetUpPlay({{{2, 3, 4, 5, 40}, {}, {28, 36}, {}}}, 2);
  t.OnBotFight();  // two singles: it leads one of them
  ASSERT_FALSE(t.State().m_CurrentSetOnTable);
  t.HandViews().back()->OnClickBtn();  // the two of spades beats any single card
  t.HandViews().back()->g_bCheckSuggestion = false;
  t.OnFightBtn();
  Advance(0.3);
  ASSERT_EQ(t.FightViews().size(), 2u);
  EXPECT_FALSE(t.FightViews()[0]->IsHighlight());
  EXPECT_EQ(t.FightViews()[1]->m_Transform->position, (engine::Vec2{-140.f, -100.f + 30.f}));
}

TEST_F(TableFlowTest, RemainingCardsAreLaidOutFromTheSeatPlaces) {
  Enter(Config::MODE_FULL);
  SamController& t = table();
  SetUpPlay({{{2, 3, 4}, {5, 6, 7, 8}, {28, 29}, {41, 42, 43, 44, 45}}}, 1);
  t.ShowCardRemainWhenFinish(0.f);
  Advance(1.5);
  std::map<int, std::vector<float>> xs;
  for (const auto& v : t.ShowViews()) {
    const uint8_t c = v->GetValue();
    const int seat = c <= 4 ? 0 : c <= 8 ? 1 : c <= 29 ? 2 : 3;
    xs[seat].push_back(v->m_Transform->position.x);
  }
  EXPECT_EQ(xs[1], (std::vector<float>{350.f, 390.f, 430.f, 470.f}));  // the row ends at 470
  EXPECT_EQ(xs[3], (std::vector<float>{-470.f, -430.f, -390.f, -350.f, -310.f}));
  EXPECT_EQ(xs[0], (std::vector<float>{-40.f, 0.f, 40.f}));  // centred
  EXPECT_EQ(xs[2], (std::vector<float>{-20.f, 20.f}));
  for (const auto& v : t.ShowViews()) {
    EXPECT_FLOAT_EQ(v->m_Transform->scale.x, 0.86f);
    EXPECT_EQ(v->m_Transform->Find("Face")->color, engine::Color::Gray(0.9f));
  }
}

// ------------------------------------------------------------------ entering and leaving

TEST_F(TableFlowTest, StartWithoutFifteenStakesOpensTheShopOnItsGoldPage) {
  platform::Prefs::SetInt("Aid", 1);  // the one-time aid was given long ago
  Enter(Config::MODE_FULL, 14999);
  SamController& t = table();
  ShopPanelUI& shop = *GlobalController::instance->m_ShopPanel;
  EXPECT_FALSE(shop.Showing());
  PressStart();
  EXPECT_EQ(t.TableState(), SamController::STATE_NEW_MATCH);
  EXPECT_TRUE(shop.Showing());
  EXPECT_TRUE(shop.ShowingGoldPage());
  EXPECT_EQ(platform::Prefs::GetInt("count_control_deal_card", 0), 0);
  Singleton<PlayerRole>::Instance().UpdateGold(1, false);
  t.OnStartBtn();
  EXPECT_EQ(t.TableState(), SamController::STATE_DEAL_CARD);
}

TEST_F(TableFlowTest, GoToGameSamAndBackToTheLobby) {
  Enter(Config::MODE_3PLAYER);
  SamController& t = table();
  auto d = Dump();
  EXPECT_EQ(d["state"], "__SAM__");
  EXPECT_EQ(d["audio"]["music"], "");
  EXPECT_EQ(d["controller"]["table_state"], "STATE_NEW_MATCH");
  EXPECT_EQ(d["controller"]["table_mode"], Config::MODE_3PLAYER);
  EXPECT_TRUE(d["controller"]["seats"][3].is_null());
  EXPECT_TRUE(Singleton<SceneObjectManager>::Instance().g_NormalBackgroundGO->active());
  EXPECT_EQ(t.Widgets().m_BtnStart->node()->position, (engine::Vec2{150.f, -80.f}));
  EXPECT_EQ(t.ClassicWidgets().m_BtnChooseTableBet->position, (engine::Vec2{-150.f, -80.f}));
  // A match leaves no pending action behind when the table is torn down.
  Advance(0.1);
  const size_t idle = engine::Scheduler::Get().PendingCount();
  PressStart();
  EXPECT_FALSE(t.Widgets().m_BtnBackToLobby->interactable);
  EXPECT_NE(Run(R"({"cmd":"click","node":"BtnBackToLobby"})"), "");
  Advance(1);
  t.Destroy();
  Advance(0.1);
  EXPECT_LE(engine::Scheduler::Get().PendingCount(), idle);
  Advance(5);
  EXPECT_EQ(t.TableNode(), nullptr);
  // Built again, back in the lobby through its button.
  t.Init();
  EXPECT_EQ(t.State().m_Winner, -1);
  EXPECT_EQ(t.CountMatchNotCardTwo(), 0);
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnBackToLobby"})"), "");
  EXPECT_EQ(app().main().m_GameState, GameState::HALL);
  EXPECT_TRUE(Dump()["controller"].empty());
  EXPECT_EQ(Dump()["audio"]["music"], "background");
}

TEST_F(TableFlowTest, AutoplayCommandNeedsOnOrOff) {
  Enter(Config::MODE_SOLO);
  EXPECT_NE(Run(R"({"cmd":"autoplay"})").find("autoplay needs"), std::string::npos);
  EXPECT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
  EXPECT_TRUE(table().Autoplay());
  EXPECT_NE(Run(R"({"cmd":"goto","mode":"nowhere"})").find("goto needs"), std::string::npos);
}

}  // namespace
