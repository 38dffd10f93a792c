// The letter event through the real game: its clock, ticket points, the reward table, the pick
// game (and its survival across a cut-off run), the collection and phrases, and the panel,
// widget and button that show them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "event/event_letter_collection_get_ticket_ui.hpp"
#include "event/event_letter_collection_panel_ui.hpp"
#include "event/global_event_letter_collection.hpp"
#include "platform/clock.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "services/config.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/player_role.hpp"
#include "services/shop_panel_ui.hpp"
#include "services/time_util.hpp"
#include "support/fresh_app.hpp"
#include "support/game_process.hpp"
#include "support/headless_app.hpp"

namespace {

using C = EventLetterCollectionController;
using platform::Prefs;
using L = LetterItem;

// The accessors look their object up on every call instead of keeping it, so a test that starts
// the game again midway goes on with the objects of the new run. Holder() and Panel() dereference
// the running game's instance, so they may be called only after a boot.
class EventTest : public test_support::HeadlessApp {
 protected:
  // Boots with the device clock at `time` (local) on the day the fixture's clock starts.
  void BootAt(const std::string& time, bool keep_store = false) {
    // The hook is kept in a member and runs later from inside Boot, so it copies `time` instead of
    // referring to it. A failing ASSERT_TRUE returns only from this lambda: the failure is
    // recorded, but BootAt itself carries on.
    before_boot_ = [time] {
      ASSERT_TRUE(platform::Clocks::GetFake()->SetDeviceLocal("2026-03-10T" + time));
    };
    // Tests that write Prefs before booting pass keep_store = true, so the game loads what they
    // stored. With the default the event has no earlier deadline to restore and aligns itself to
    // the time of day.
    Boot(keep_store);
    // Cleared so that a later start in the same test, such as the Relaunch(600) of the restart
    // test, does not set the clock back to `time`.
    before_boot_ = nullptr;
    Advance(0.1);  // into the lobby
  }
  static C& Event() { return Singleton<C>::Instance(); }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
  static GlobalEventLetterCollection& Holder() { return *GlobalEventLetterCollection::instance; }
  static EventLetterCollectionPanelUI& Panel() { return *Holder().m_EventLetterCollectionPanel; }
  // Coarse frames: the event's clock only needs the time to pass.
  void Pass(double seconds) { driver_->Advance(seconds, 0.5); }
  static void GiveTickets(int n) { Wallet().UpdateTicketLetterCollection(n); }
  // Reduces the letters to their ids in the order given, so two layouts can be compared with ==
  // including the order.
  static std::vector<int> Ids(const std::vector<LetterItem>& items) {
    std::vector<int> ids;
    for (const LetterItem& l : items) ids.push_back(l.ID);
    return ids;
  }
  // Turns the next unturned cells until `n` are turned.
  static void TurnTo(int n) {
    // The count is read again on each pass, so cells turned earlier are included. With cell 4
    // already turned, TurnTo(5) turns 0, 1, 2 and 3 and stops. It goes straight to the controller,
    // past the panel, so no time has to be advanced between cells.
    for (int i = 0; i < C::NUMBER_CELL && Event().g_NumberCellOpen < n; ++i) {
      if (!Event().IsCellOpened(i)) {
        ASSERT_TRUE(Event().OpenCell(i));
      }
    }
  }
};

// ------------------------------------------------------------------ the clock

TEST_F(EventTest, AFirstStartAlignsTheEventToTheTimeOfDay) {
  // `left` is the number of seconds until the state given here ends.
  struct Case {
    const char* time;
    EventLCState state;
    double left;
  };
  // The event runs from 06:00 to midnight and waits in between. At 05:00 one hour of waiting is
  // left (3600 s), at 07:00 seventeen hours of running (61200 s), at midnight six hours of waiting
  // (21600 s) and at 23:59 one minute of running.
  for (const Case& c : {Case{"05:00:00", EventLCState::Waitting, 3600},
                        Case{"07:00:00", EventLCState::Running, 61200},
                        Case{"00:00:00", EventLCState::Waitting, 21600},
                        Case{"23:59:00", EventLCState::Running, 60}}) {
    SCOPED_TRACE(c.time);
    // Each case boots on an empty store; a deadline kept from the case before would be restored
    // instead of being worked out from the time of day.
    BootAt(c.time);
    EXPECT_EQ(Event().eventState, c.state);
    EXPECT_NEAR(Event().TimeLeft(), c.left, 1.0);
    // Running and waiting store their deadlines under separate keys, so the key to read follows
    // from the expected state. The stamp is the moment the state ends, and its distance from now
    // must agree with TimeLeft().
    const char* key = c.state == EventLCState::Running ? C::KEY_TIMESTAMP_EVENT_LC
                                                       : C::KEY_TIMESTAMP_WAIT_EVENT_LC;
    EXPECT_NEAR(
        (TimeUtil::ReadTimeStamp(key, TimeUtil::FirstTime()) - TimeUtil::Now()).TotalSeconds(),
        c.left, 1.0);
    EXPECT_EQ(Holder().ButtonShown(), c.state == EventLCState::Running);
  }
}

TEST_F(EventTest, AtFiveTheEventWaitsAnHourThenRunsEighteenHoursThenWaitsSix) {
  BootAt("05:00:00");
  int switches = 0;
  // The callback holds a reference to `switches`. Declared after the counter, the subscription is
  // destroyed before it, so the callback cannot outlive what it counts into.
  engine::Subscription sub(C::OnNotifyChangeEventState, std::function<void()>([&] { ++switches; }));
  // 3599 s stops just short of the hour's end at 06:00 and the two seconds that follow step over
  // it, so the pair pins the moment of the switch from both sides.
  Pass(3599);
  EXPECT_EQ(Event().eventState, EventLCState::Waitting);
  Pass(2);
  ASSERT_EQ(Event().eventState, EventLCState::Running);
  EXPECT_EQ(switches, 1);
  EXPECT_NEAR(Event().fTimerRunningEvent, 64800, 2.0);
  EXPECT_TRUE(Holder().ButtonShown());
  // Eighteen hours are 64800 s. A little of the period has already gone by, so three seconds less
  // still ends inside it, and the four seconds after that cross midnight.
  Pass(64800 - 3);
  EXPECT_EQ(Event().eventState, EventLCState::Running);
  Pass(4);
  EXPECT_EQ(Event().eventState, EventLCState::Waitting);
  EXPECT_NEAR(Event().fTimerWaittingEvent, 21600, 2.0);
  EXPECT_EQ(switches, 2);
  EXPECT_FALSE(Holder().ButtonShown());
}

TEST_F(EventTest, ARestartWithinTheRunningPeriodKeepsStateTimeAndCollection) {
  BootAt("10:00:00");
  Event().AddCollectionLetterId(L::ID_S);
  Event().AddCollectionLetterId(L::ID_M);
  // At 10:00 about fourteen hours, 50400 s, are left. After 600 s with the game closed about 49800
  // s must be left, which holds only if the timer is rebuilt from the stored deadline; a period
  // started over would show 64800 s.
  const double left = Event().fTimerRunningEvent;
  Relaunch(600);
  Advance(0.1);
  EXPECT_EQ(Event().eventState, EventLCState::Running);
  EXPECT_NEAR(Event().fTimerRunningEvent, left - 600, 2.0);
  EXPECT_EQ(Event().g_CollectionLetterIds, (std::vector<uint8_t>{L::ID_S, L::ID_M}));
}

TEST_F(EventTest, EverySwitchEmptiesTheCollectionAndResetsThePhrasesButNotTheTickets) {
  BootAt("23:59:00");
  // S, AA and M are all the letters phrase 2 needs, so its reward is ready but not yet claimed.
  // The switch is expected to take even that away.
  for (uint8_t id : {L::ID_S, L::ID_AA, L::ID_M}) Event().AddCollectionLetterId(id);
  ASSERT_EQ(Event().g_PhraseStatus[2], C::STATUS_CLAIM_REWARD);
  Event().AddTicketPoint(5);
  GiveTickets(2);
  Pass(61);
  ASSERT_EQ(Event().eventState, EventLCState::Waitting);
  EXPECT_TRUE(Event().g_CollectionLetterIds.empty());
  // The fallback "?" tells a stored empty string from a missing key: the switch has to write the
  // empty collection, or a restart would bring the old letters back.
  EXPECT_EQ(Prefs::GetString(C::KEY_LETTER_COLLECTION, "?"), "");
  // In the stored text 0 is a reward ready to claim, 1 a phrase not yet complete and 2 a claimed
  // one, with one entry for each of the six phrases.
  EXPECT_EQ(Prefs::GetString(C::KEY_PHRASE_STATUS, ""), "1#1#1#1#1#1");
  EXPECT_EQ(Event().g_TicketPoint, 5);
  EXPECT_EQ(Wallet().GetTicketLetterCollection(), 2);
}

TEST_F(EventTest, TheSwitchToWaitingClosesTheOpenPanelAndHidesTheButton) {
  BootAt("23:59:00");
  // Run returns an empty string when the command worked and a message when it did not. The same
  // command is therefore expected to give "" here, and some text once the event is waiting.
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  ASSERT_TRUE(Holder().PanelShowing());
  Pass(61);
  EXPECT_FALSE(Holder().PanelShowing());
  EXPECT_FALSE(Holder().ButtonShown());
  EXPECT_NE(Run(R"({"cmd":"open","panel":"event"})"), "");
}

// ------------------------------------------------------------------ ticket points

TEST_F(EventTest, TicketPointsByGameAndMode) {
  BootAt("10:00:00");
  struct Case {
    int game, mode, points;
  };
  // The classic table pays 2, 3 or 4 points by its mode and nothing for modes 0 and 4. The
  // climbing tower pays 1 in both modes tried, including mode 0 which pays nothing at the classic
  // table. The league and the unknown game 99 pay nothing.
  for (const Case& c : {Case{Config::GAME_ID_SAM, Config::MODE_SOLO, 2},
                        {Config::GAME_ID_SAM, Config::MODE_3PLAYER, 3},
                        {Config::GAME_ID_SAM, Config::MODE_FULL, 4},
                        {Config::GAME_ID_SAM, 0, 0},
                        {Config::GAME_ID_SAM, 4, 0},
                        {Config::GAME_ID_SAM_CLIMBING_TOWER, 0, 1},
                        {Config::GAME_ID_SAM_CLIMBING_TOWER, Config::MODE_FULL, 1},
                        {Config::GAME_ID_SAM_LEAGUE, Config::MODE_FULL, 0},
                        {99, Config::MODE_FULL, 0}}) {
    SCOPED_TRACE(testing::Message() << "game " << c.game << " mode " << c.mode);
    // Set back to 0 so that the total after the call is exactly what this case earned, with
    // nothing added up from earlier cases.
    Event().g_TicketPoint = 0;
    int published = 0;
    engine::Subscription sub(C::OnNotifyChangeTicketPoint,
                             std::function<void(bool)>([&](bool) { ++published; }));
    Event().HandleAddTicketPoint(c.game, c.mode);
    EXPECT_EQ(Event().g_TicketPoint, c.points);
    // A call that earns nothing must not publish either, so listeners such as the widget are not
    // set going for no points.
    EXPECT_EQ(published, c.points > 0 ? 1 : 0);
  }
}

TEST_F(EventTest, FourPointsOnTenMakeATicketAndTwoLeftAndTheWidgetShowsTheFullBarFirst) {
  // Written before the boot, which then keeps the store: the game has to load the 10 points
  // itself.
  Prefs::SetInt(C::KEY_TICKET_POINT, 10);
  BootAt("10:00:00", true);
  ASSERT_EQ(Event().g_TicketPoint, 10);
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
  auto& widget = *Holder().m_EventLetterCollectionGetTicketPanel;
  ASSERT_TRUE(widget.Shown());
  EXPECT_EQ(widget.Text(), "10 / 12");
  std::vector<bool> published;
  engine::Subscription sub(C::OnNotifyChangeTicketPoint,
                           std::function<void(bool)>([&](bool f) { published.push_back(f); }));
  // 10 and 4 make 14. A ticket costs 12 points, so one ticket goes to the wallet and 2 points
  // remain. The published flag is true when a ticket was made, and comparing the whole vector also
  // proves there was a single notification.
  Event().HandleAddTicketPoint(Config::GAME_ID_SAM, Config::MODE_FULL);
  EXPECT_EQ(Event().g_TicketPoint, 2);
  EXPECT_EQ(Prefs::GetInt(C::KEY_TICKET_POINT, -1), 2);
  EXPECT_EQ(Wallet().GetTicketLetterCollection(), 1);
  EXPECT_EQ(published, std::vector<bool>{true});
  // The widget waits 3 s, shows the full bar, the ticket flies 1 s later, then the points left.
  Advance(2.9);
  // The controller already holds 2 points while the widget still shows the old 10, because it
  // plays the change out later. The samples fall 2.9, 3.1, 4.1 and 7.1 s after the points were
  // added, close to each step of the sequence.
  EXPECT_EQ(widget.Text(), "10 / 12");
  Advance(0.2);
  EXPECT_EQ(widget.Text(), "12 / 12");
  EXPECT_FLOAT_EQ(widget.Fill(), 1.f);
  EXPECT_EQ(EffectClaimRewardUI::instance->FlyingCount(), 0u);
  Advance(1.0);
  EXPECT_EQ(EffectClaimRewardUI::instance->FlyingCount(), 1u);
  EXPECT_EQ(widget.Text(), "12 / 12");
  Advance(3.0);
  EXPECT_EQ(widget.Text(), "2 / 12");
  EXPECT_NEAR(widget.Fill(), 2.f / 12, 1e-6);
}

TEST_F(EventTest, TheWidgetIsShownAtTheTableAndHiddenInTheLobby) {
  BootAt("10:00:00");
  auto& widget = *Holder().m_EventLetterCollectionGetTicketPanel;
  EXPECT_FALSE(widget.Shown());
  EXPECT_TRUE(Holder().m_bInLobby);
  EXPECT_FLOAT_EQ(Holder().m_EventLetterCollectionBtn->scale.x,
                  GlobalEventLetterCollection::kLobbyScale);
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
  EXPECT_TRUE(widget.Shown());
  EXPECT_FALSE(Holder().m_bInLobby);
  EXPECT_FLOAT_EQ(Holder().m_EventLetterCollectionBtn->scale.x, 1.f);
  // At the table the button hangs kInGameDrop below its anchor and has its full size, where the
  // lobby uses kLobbyScale.
  EXPECT_FLOAT_EQ(Holder().m_EventLetterCollectionBtn->position.y,
                  Holder().m_AnchorInGame->position.y - GlobalEventLetterCollection::kInGameDrop);
  // Forced invisible (the league's entry) hides both.
  Holder().UpdateEventLetterCollection(false, true);
  EXPECT_FALSE(widget.Shown());
  EXPECT_FALSE(Holder().ButtonShown());
}

TEST_F(EventTest, TheButtonsSpriteAlternatesEveryFourTenthsOfASecond) {
  BootAt("10:00:00");
  // Looks the sprite name up again on each call, since the button changes it from frame to frame.
  auto sprite = [] {
    return Holder().m_EventLetterCollectionBtn->Get<engine::Sprite>()->sprite_name;
  };
  // Frames of 1/60 s: the sprite changes on the first frame after more than 0.4 s.
  std::vector<double> changes;
  std::string last = sprite();
  // 24 frames are exactly 0.4 s, which is not yet more than 0.4, so a change is due on the 25th
  // frame, after about 0.417 s. The 300 frames last 5 s and hold about 12 changes, enough for the
  // minimum of 10 asked for below.
  for (int frame = 1; frame <= 300; ++frame) {
    Advance(1.0 / 60.0);
    if (sprite() == last) continue;
    EXPECT_TRUE(sprite() == "icon_event_1" || sprite() == "icon_event_2") << sprite();
    last = sprite();
    changes.push_back(frame / 60.0);
  }
  ASSERT_GE(changes.size(), 10u);
  // Starts at 1 because the first change has no earlier one to be measured from; the timer was
  // already running when the frame count began.
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GT(changes[i] - changes[i - 1], 0.4) << i;
    EXPECT_LT(changes[i] - changes[i - 1], 0.45) << i;
  }
}

// ------------------------------------------------------------------ the reward table

TEST(EventRewardTable, PairCountsOfTheTellingWeights) {
  // `a` and `b` are the weights of two letters and `n` is how many entries their pair gets in the
  // table.
  struct Case {
    int a, b, n;
  };
  // In these rows n is a * b / (3 * (a + b)) rounded down. Weights 4 and 10 give 40 / 42, so 0
  // entries; 20 and 120 give 2400 / 420 = 5.7, so 5; 120 with 120 gives 14400 / 720 = 20.
  for (const Case& c : {Case{4, 10, 0},
                        {4, 20, 1},
                        {4, 30, 1},
                        {4, 120, 1},
                        {10, 20, 2},
                        {10, 30, 2},
                        {10, 120, 3},
                        {20, 30, 4},
                        {20, 120, 5},
                        {30, 120, 8},
                        {120, 120, 20}}) {
    EXPECT_EQ(C::PairWeight(c.a, c.b), c.n) << c.a << " with " << c.b;
  }
}

// No game is booted in these tests, so each of them calls LoadRewards() itself before it reads the
// table.
class EventTableTest : public test_support::FreshApp {};

TEST_F(EventTableTest, TheTableHoldsEveryLetterAndPairByItsWeight) {
  C& event = Singleton<C>::Instance();
  event.LoadRewards();
  EXPECT_EQ(event.m_LetterIds.size(), 20u);
  // Twenty letters form 20 * 19 / 2 = 190 different pairs, and every letter and pair is
  // registered, also a pair whose weight came out as 0.
  EXPECT_EQ(event.g_MapRewards.size(), 20u + 190u);
  std::map<int, int> count;
  // The table repeats a prize id once per unit of its weight, so counting the entries gives the
  // weights back. A single letter's prize id is the letter's ID; a pair's is the first ID times
  // 100 plus the second, so S (15) with M (16) is 1516.
  for (int prize : event.m_RewardProbabilities) ++count[prize];
  EXPECT_EQ(count[L::ID_D], 4);
  EXPECT_EQ(count[L::ID_K], 120);
  EXPECT_EQ(count[L::ID_D * 100 + L::ID_V], 0);  // registered, never drawn
  EXPECT_TRUE(event.g_MapRewards.contains(L::ID_D * 100 + L::ID_V));
  EXPECT_EQ(count[L::ID_OO * 100 + L::ID_AA], 4);
  EXPECT_EQ(count[L::ID_E * 100 + L::ID_K], 20);
  // L, E, O and K are drawable: every phrase can be completed.
  for (int id : {L::ID_L, L::ID_E, L::ID_O, L::ID_K}) EXPECT_GT(count[id], 0) << id;
}

// Each prize's share of many draws against its share of the table: within five standard
// deviations of the binomial count, plus one draw (a seeded run, so the check is exact to
// repeat; a real fault such as an off-by-one position shifts the end prizes far beyond it).
TEST_F(EventTableTest, GetRewardDrawsEachPrizeByItsShareOfTheTable) {
  C& event = Singleton<C>::Instance();
  event.LoadRewards();
  // The expected shares are taken from the loaded table, so this test judges the draw alone; the
  // weights themselves are checked in the test above.
  std::map<int, int> weight;
  for (int prize : event.m_RewardProbabilities) ++weight[prize];
  const double total = static_cast<double>(event.m_RewardProbabilities.size());
  constexpr int kDraws = 400000;
  std::map<int, int> drawn;
  for (int i = 0; i < kDraws; ++i) ++drawn[event.GetReward().prizeId];
  for (const auto& [prize, w] : weight) {
    const double p = w / total;
    // The count of one prize over many independent draws is binomial, with a standard deviation of
    // sqrt(n * p * (1 - p)). The tolerance therefore widens for common prizes and stays narrow for
    // rare ones.
    const double sigma = std::sqrt(kDraws * p * (1 - p));
    EXPECT_NEAR(drawn[prize], kDraws * p, 5 * sigma + 1) << "prize " << prize;
  }
  // The loop above finds prizes drawn too seldom or too often, and drawn[prize] there gives 0 for
  // one that never came. This one finds the opposite: an id that was drawn but is not in the
  // table.
  for (const auto& [prize, n] : drawn) EXPECT_TRUE(weight.contains(prize)) << prize;
}

// ------------------------------------------------------------------ the pick game

TEST_F(EventTest, TheTurnedCellsShowEachRewardLetterTwiceAndTheOthersOnce) {
  BootAt("10:00:00");
  C& event = Event();
  struct Case {
    int prize;
    size_t distractors;
  };
  // Five cells are turned in a game and each reward letter takes two of them. A single letter
  // leaves 5 - 2 = 3 cells for others, a pair leaves 5 - 4 = 1.
  for (const Case& c : {Case{L::ID_C, 3},
                        {L::ID_S * 100 + L::ID_M, 1},
                        {L::ID_D, 3},
                        {L::ID_OO * 100 + L::ID_K, 1}}) {
    SCOPED_TRACE(c.prize);
    for (int round = 0; round < 20; ++round) {
      event.ResetMatch();
      // The prize is set by hand after the reset, so that rare ones are covered without waiting
      // for a draw. at() throws for an id that is not registered, where [] would quietly add an
      // empty reward.
      event.g_LetterReward = event.g_MapRewards.at(c.prize);
      event.GenerateResult();
      ASSERT_EQ(event.g_ItemResults.size(), 9u);
      std::map<int, int> firstFive;
      // The first five results are the letters the turned cells show; the last four belong to the
      // cells that stay face down.
      for (int k = 0; k < 5; ++k) ++firstFive[event.g_ItemResults[k].ID];
      std::set<int> reward;
      for (const LetterItem& l : event.g_LetterReward.items) {
        reward.insert(l.ID);
        EXPECT_EQ(firstFive[l.ID], 2) << l.Name;
      }
      size_t others = 0;
      for (const auto& [id, n] : firstFive) {
        // The lookup above adds a zero entry for a reward letter that is absent. Skipping reward
        // ids keeps such an entry out of `others`, so one missing letter does not spoil the second
        // count as well.
        if (reward.contains(id)) continue;
        EXPECT_EQ(n, 1) << C::LetterName(id);
        ++others;
      }
      EXPECT_EQ(others, c.distractors);
      // The four cells left hold no reward letter.
      for (int k = 5; k < 9; ++k) EXPECT_FALSE(reward.contains(event.g_ItemResults[k].ID));
    }
  }
}

TEST_F(EventTest, StartingPaysWithATicketElseADiamondElseOpensTheShop) {
  BootAt("10:00:00");
  struct Case {
    int tickets, diamonds;
    int ticketsAfter, diamondsAfter;
    bool plays, shop;
  };
  // Without either currency the game does not start and the shop opens. With 3 diamonds and no
  // ticket one diamond is taken, leaving 2. With both, a ticket goes first and the 3 diamonds
  // stay.
  for (const Case& c :
       {Case{0, 0, 0, 0, false, true}, {0, 3, 0, 2, true, false}, {2, 3, 1, 3, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.tickets << " tickets, " << c.diamonds << " diamonds");
    // A started game is stored and would be resumed, so each case needs its own boot on an empty
    // store to begin with no game in progress.
    BootAt("10:00:00");
    // UpdateDiamond takes a change and not a total, hence the difference: from a balance of 5, a
    // case that wants 3 passes -2.
    Wallet().UpdateDiamond(c.diamonds - Wallet().GetDiamond());
    GiveTickets(c.tickets);
    ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
    // With no ticket the panel opens on the collection page, so the game page is asked for
    // explicitly before starting.
    Panel().Play();
    Panel().OnStart();
    EXPECT_EQ(Wallet().GetTicketLetterCollection(), c.ticketsAfter);
    EXPECT_EQ(Wallet().GetDiamond(), c.diamondsAfter);
    EXPECT_EQ(Event().g_GameState, c.plays ? C::GAME_STATE_PLAY : C::GAME_STATE_BEGIN_MATCH);
    EXPECT_EQ(GlobalController::instance->m_ShopPanel->Showing(), c.shop);
    if (c.shop) {
      EXPECT_EQ(Dump()["global"]["shop"]["page"], "diamond");
    }
  }
}

TEST_F(EventTest, CellClicksOutsideARunningGameOrOnTurnedCellsDoNothing) {
  BootAt("10:00:00");
  C& event = Event();
  EXPECT_FALSE(event.OpenCell(0));  // not started
  GiveTickets(1);
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  // The same click through the panel, which must leave the game unstarted; the label searched for
  // below is the start control's and has to be on screen still.
  Panel().OnCellClick(0);
  EXPECT_EQ(event.g_NumberCellOpen, 0);
  EXPECT_EQ(Dump()["labels"].dump().find("BẮT ĐẦU") != std::string::npos, true);
  Panel().OnStart();
  Advance(1.0);  // the shuffle
  // Cells are numbered 0 to 8, so 9 is the first index past the end.
  for (int bad : {-1, 9, 100}) EXPECT_FALSE(event.OpenCell(bad)) << bad;
  Panel().OnCellClick(4);
  Panel().OnCellClick(4);
  EXPECT_EQ(event.g_NumberCellOpen, 1);
  // Cell 4 is already turned, so this turns cells 0 to 3; the fifth turn is what finishes the
  // game.
  TurnTo(5);
  EXPECT_EQ(event.g_GameState, C::GAME_STATE_FINISH_MATCH);
  const int before = event.g_NumberCellOpen;
  // Covers the five turned cells and also the four still face down, which a finished game no
  // longer lets anyone turn.
  for (int i = 0; i < C::NUMBER_CELL; ++i) EXPECT_FALSE(event.OpenCell(i));
  EXPECT_EQ(event.g_NumberCellOpen, before);
}

TEST_F(EventTest, AFinishedGameRevealsTheRestGreyThenTheResultBoardAndOkStartsAfresh) {
  BootAt("10:00:00");
  GiveTickets(1);
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  Panel().OnStart();
  Advance(1.0);
  std::vector<std::string> faces;
  for (int i = 0; i < 5; ++i) {
    Panel().OnCellClick(i);
    Advance(0.5);
  }
  ASSERT_EQ(Event().g_GameState, C::GAME_STATE_FINISH_MATCH);
  // The game is finished as soon as the fifth cell turns, but the result board follows later: it
  // is still absent half a second after the last click and present 1.2 s further on.
  EXPECT_FALSE(Panel().ResultShowing());
  Advance(1.2);
  EXPECT_TRUE(Panel().ResultShowing());
  engine::Node* board = Holder().m_EventLetterCollectionPanel->node()->Find("Frame/GamePage/Board");
  // Cells 0 to 4 were turned in order, so result i belongs to cell i for the remaining four as
  // well, and their labels can be compared by index.
  for (int i = 5; i < 9; ++i) {
    engine::Node* cell = board->Find("Cell_" + std::to_string(i));
    EXPECT_EQ(cell->Get<engine::Sprite>()->sprite_name, "letter_gray") << i;
    EXPECT_EQ(cell->FindComponent<engine::Label>("Letter")->text(),
              Event().g_ItemResults[static_cast<size_t>(i)].Name);
  }
  // The reward letters' cells are marked as matching pairs.
  int matches = 0;
  // Every reward letter was turned twice, so a single letter gives 2 marked cells and a pair gives
  // 4.
  for (int i = 0; i < 5; ++i) {
    matches += board->Find("Cell_" + std::to_string(i))->Get<engine::Sprite>()->sprite_name ==
                       "letter_normal_match"
                   ? 1
                   : 0;
  }
  EXPECT_EQ(matches, 2 * static_cast<int>(Event().g_LetterReward.items.size()));
  ASSERT_EQ(Run(R"({"cmd":"click","node":"ResultBoard/Base/BtnOK"})"), "");
  EXPECT_EQ(Event().g_GameState, C::GAME_STATE_BEGIN_MATCH);
  // OK removes the stored game; while the key is there, the next start goes back to this finished
  // one.
  EXPECT_FALSE(Prefs::HasKey(C::KEY_PICK_GAME));
  EXPECT_EQ(board->Find("Cell_7")->Get<engine::Sprite>()->sprite_name, "letter_unknown");
}

// What was paid for is not lost when the run is cut off: the game resumes where it stopped.
TEST_F(EventTest, APickGameCutOffMidwayResumesWhenThePanelOpensAgain) {
  BootAt("10:00:00");
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  Panel().Play();
  Panel().OnStart();
  Advance(1.0);
  Panel().OnCellClick(2);
  Advance(0.5);
  Panel().OnCellClick(6);
  Advance(0.5);
  // Copies of the prize, the layout, the cell states and the diamonds, taken before the restart
  // replaces them. All have to come back unchanged, and the equal diamond count shows that
  // resuming does not charge again.
  const int prize = Event().g_LetterReward.prizeId;
  const std::vector<int> results = Ids(Event().g_ItemResults);
  const auto cells = Event().g_OpenedLetterId;
  const int diamonds = Wallet().GetDiamond();
  // Torn down without the quit notification, then started again.
  Relaunch(30);
  Advance(0.1);
  EXPECT_EQ(Event().g_GameState, C::GAME_STATE_PLAY);
  EXPECT_EQ(Event().g_LetterReward.prizeId, prize);
  EXPECT_EQ(Ids(Event().g_ItemResults), results);
  EXPECT_EQ(Event().g_OpenedLetterId, cells);
  EXPECT_EQ(Event().g_NumberCellOpen, 2);
  EXPECT_EQ(Wallet().GetDiamond(), diamonds);
  // The panel opens on the running game: no start control, the two cells face up.
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  EXPECT_TRUE(Panel().m_bShowGamePlay);
  engine::Node* page = Panel().node()->Find("Frame/GamePage");
  EXPECT_FALSE(page->Find("Side/BtnStart")->active());
  // The counter shows the turns left: 5 allowed less the 2 made before the cut.
  EXPECT_EQ(page->FindComponent<engine::Label>("Side/Counter/Value")->text(), "3/5");
  // rfind with position 0 equal to 0 means "starts with". It accepts letter_normal and
  // letter_normal_match, since the two turned cells may happen to show the same reward letter.
  EXPECT_EQ(
      page->Find("Board/Cell_2")->Get<engine::Sprite>()->sprite_name.rfind("letter_normal", 0), 0u);
  EXPECT_EQ(page->Find("Board/Cell_0")->Get<engine::Sprite>()->sprite_name, "letter_unknown");
  // Three cells not turned before bring the count to five and finish the resumed game. The letters
  // are collected at that moment, before OK is pressed.
  for (int i : {0, 1, 3}) {
    Panel().OnCellClick(i);
    Advance(0.5);
  }
  ASSERT_EQ(Event().g_GameState, C::GAME_STATE_FINISH_MATCH);
  for (const LetterItem& l : Event().g_LetterReward.items) EXPECT_TRUE(Event().HasCollected(l.ID));
  // Cut off again on the result board: the result shows again and the letters stay.
  Relaunch(30);
  Advance(0.1);
  EXPECT_EQ(Event().g_GameState, C::GAME_STATE_FINISH_MATCH);
  for (const LetterItem& l : Event().g_LetterReward.items) EXPECT_TRUE(Event().HasCollected(l.ID));
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  EXPECT_TRUE(Panel().ResultShowing());
  ASSERT_EQ(Run(R"({"cmd":"click","node":"ResultBoard/Base/BtnOK"})"), "");
  EXPECT_FALSE(Prefs::HasKey(C::KEY_PICK_GAME));
  // With the game confirmed there is nothing left to resume, so this start must be ready for a new
  // match.
  Relaunch(30);
  EXPECT_EQ(Event().g_GameState, C::GAME_STATE_BEGIN_MATCH);
}

TEST_F(EventTest, AStoredPickGameThatDoesNotHoldTogetherIsDroppedWithALogLine) {
  // The stored text is the prize id, the nine letters and what each of the nine cells shows, -1
  // being face down. After an empty and a shapeless text come ten cells instead of nine, prize
  // 999, letter 99, a letter that is no number, a first turned cell showing 8 where 5 is due, and
  // six turned cells in a game that ends at five.
  for (const char* text : {"", "abc", "5/5,5,1,2,3,4,6,7,8/-1,-1,-1,-1,-1,-1,-1,-1,-1,-1",
                           "999/5,5,1,2,3,4,6,7,8/-1,-1,-1,-1,-1,-1,-1,-1,-1",
                           "5/5,5,1,2,3,4,6,7,99/-1,-1,-1,-1,-1,-1,-1,-1,-1",
                           "5/5,5,1,x,3,4,6,7,8/-1,-1,-1,-1,-1,-1,-1,-1,-1",
                           "5/5,5,1,2,3,4,6,7,8/8,-1,-1,-1,-1,-1,-1,-1,-1",
                           "5/5,5,1,2,3,4,6,7,8/5,5,1,2,3,4,-1,-1,-1"}) {
    SCOPED_TRACE(text);
    // Opened before the boot, since the stored game is read and rejected during start-up.
    test_support::LogCapture log;
    Prefs::SetString(C::KEY_PICK_GAME, text);
    BootAt("10:00:00", true);
    EXPECT_EQ(Event().g_GameState, C::GAME_STATE_BEGIN_MATCH);
    EXPECT_FALSE(Prefs::HasKey(C::KEY_PICK_GAME));
    EXPECT_TRUE(log.Contains(C::KEY_PICK_GAME));
  }
}

// ------------------------------------------------------------------ collection and phrases

TEST_F(EventTest, LettersAlreadyCollectedAddNothingAndPublishNothing) {
  BootAt("10:00:00");
  C& event = Event();
  // Both letters are added before the subscription exists, so their own notifications are not
  // counted in `published`.
  event.AddCollectionLetterId(L::ID_S);
  event.AddCollectionLetterId(L::ID_M);
  int published = 0;
  engine::Subscription sub(C::OnNotifyChangeCollectionUI,
                           std::function<void()>([&] { ++published; }));
  // Builds a running game by hand with the prize S and M, skipping payment and panel. The reset
  // comes first so it cannot wipe the prize, and the state has to be PLAY or OpenCell would refuse
  // every cell.
  event.ResetMatch();
  event.g_GameState = C::GAME_STATE_PLAY;
  event.g_LetterReward = event.g_MapRewards.at(L::ID_S * 100 + L::ID_M);
  event.GenerateResult();
  TurnTo(5);
  EXPECT_EQ(event.g_GameState, C::GAME_STATE_FINISH_MATCH);
  EXPECT_EQ(published, 0);
  EXPECT_EQ(event.g_CollectionLetterIds, (std::vector<uint8_t>{L::ID_S, L::ID_M}));
  EXPECT_EQ(Prefs::GetString(C::KEY_LETTER_COLLECTION, ""), "15#16");
}

TEST_F(EventTest, APhraseWithARepeatedLetterCompletesOnceEachDistinctLetterIsIn) {
  BootAt("10:00:00");
  C& event = Event();
  // The status is checked before each letter goes in. After these five the phrase still lacks N;
  // letters it uses more than once need collecting only once.
  for (uint8_t id : {L::ID_C, L::ID_H, L::ID_U, L::ID_B, L::ID_A}) {
    EXPECT_EQ(event.g_PhraseStatus[0], C::STATUS_NOT_COMPLETE);
    event.AddCollectionLetterId(id);
  }
  EXPECT_EQ(event.g_PhraseStatus[0], C::STATUS_NOT_COMPLETE);
  event.AddCollectionLetterId(L::ID_N);
  EXPECT_EQ(event.g_PhraseStatus[0], C::STATUS_CLAIM_REWARD);
  // Claimed once, for its gold with the coin effect.
  const int64_t gold = Wallet().GetGold();
  event.ClaimPhraseReward(0);
  EXPECT_EQ(Wallet().GetGold(), gold + 100000);
  EXPECT_EQ(event.g_PhraseStatus[0], C::STATUS_DONE);
  EXPECT_EQ(Prefs::GetString(C::KEY_PHRASE_STATUS, ""), "2#1#1#1#1#1");
  EXPECT_GT(EffectClaimRewardUI::instance->FlyingCount(), 0u);
  // Phrase 0 is already claimed, phrase 1 is not complete, and -1 and 6 lie outside 0 to 5. None
  // of the four calls may add gold.
  for (int id : {0, 1, -1, 6}) event.ClaimPhraseReward(id);
  EXPECT_EQ(Wallet().GetGold(), gold + 100000);
}

TEST_F(EventTest, StoredStatusesAreBroughtInLineWithTheCollection) {
  struct Case {
    const char* collection;
    const char* statuses;
    std::array<int, 6> loaded;
    const char* stored;  // after loading
  };
  BootAt("10:00:00");
  // A claimed or claimable phrase without its letters goes back to 1, and a complete one marked 1,
  // or with the unknown status 7, becomes 0. Unreadable, unknown and repeated letters are skipped.
  // Missing statuses count as 1 and surplus ones are ignored; in those two rows nothing had to be
  // corrected, so the stored text stays as it was.
  for (const Case& c : {Case{"", "2#1#1#1#1#1", {1, 1, 1, 1, 1, 1}, "1#1#1#1#1#1"},
                        Case{"15#4#16", "1#1#1#1#1#1", {1, 1, 0, 1, 1, 1}, "1#1#0#1#1#1"},
                        Case{"15#4#16", "1#1#2#1#1#1", {1, 1, 2, 1, 1, 1}, "1#1#2#1#1#1"},
                        Case{"15#x#4#99#16#4", "1#1#2", {1, 1, 2, 1, 1, 1}, "1#1#2"},
                        Case{"", "1#1#1#1#1#1#0#0", {1, 1, 1, 1, 1, 1}, "1#1#1#1#1#1#0#0"},
                        Case{"15#4#16", "0#?#7#1#1#1", {1, 1, 0, 1, 1, 1}, "1#1#0#1#1#1"}}) {
    SCOPED_TRACE(testing::Message() << c.collection << " / " << c.statuses);
    C& event = Event();
    Prefs::SetString(C::KEY_LETTER_COLLECTION, c.collection);
    Prefs::SetString(C::KEY_PHRASE_STATUS, c.statuses);
    // Called directly on the running game, so each case reads the two strings just stored without
    // a reboot.
    event.LoadCollection();
    EXPECT_EQ(event.g_PhraseStatus, c.loaded);
    EXPECT_EQ(Prefs::GetString(C::KEY_PHRASE_STATUS, ""), c.stored);
  }
}

// ------------------------------------------------------------------ the panel

TEST_F(EventTest, TheButtonOpensTheGamePageWithATicketElseTheCollectionAndNeedsANetwork) {
  BootAt("10:00:00");
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnEvent"})"), "");
  EXPECT_TRUE(Holder().PanelShowing());
  EXPECT_FALSE(Panel().m_bShowGamePlay);
  Panel().Hide();
  GiveTickets(1);
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnEvent"})"), "");
  EXPECT_TRUE(Panel().m_bShowGamePlay);
  engine::Node* start = Panel().node()->Find("Frame/GamePage/Side/BtnStart");
  // The start control shows what the next game will cost; with a ticket in the wallet that is the
  // ticket, not the diamond.
  EXPECT_TRUE(start->Find("Cost/TicketFace")->active());
  EXPECT_FALSE(start->Find("Cost/DiamondFace")->active());
  // Esc closes it.
  ASSERT_EQ(Run(R"({"cmd":"key","key":"escape"})"), "");
  EXPECT_FALSE(Holder().PanelShowing());
  auto* reach = platform::Reachability::GetFake();
  ASSERT_NE(reach, nullptr);
  // With the network gone the same click must leave the panel closed and put up the message asking
  // the player to check the connection.
  reach->SetReachable(false);
  ASSERT_EQ(Run(R"({"cmd":"click","node":"BtnEvent"})"), "");
  EXPECT_FALSE(Holder().PanelShowing());
  EXPECT_NE(Dump()["labels"].dump().find("Vui lòng kiểm tra lại kết nối mạng"), std::string::npos);
}

TEST_F(EventTest, TheCollectionPageShowsSlotsAndTheButtonOfEachStatus) {
  BootAt("10:00:00");
  // These letters complete phrases 2 and 3 and give phrase 0 only its C. After phrase 2 is claimed
  // below, the page shows the three kinds of row at once: claimed, ready to claim, and not
  // complete with a button to play.
  for (uint8_t id : {L::ID_S, L::ID_AA, L::ID_M, L::ID_L, L::ID_OO, L::ID_C}) {
    Event().AddCollectionLetterId(id);
  }
  ASSERT_EQ(Run(R"({"cmd":"open","panel":"event"})"), "");
  ASSERT_FALSE(Panel().m_bShowGamePlay);
  ASSERT_EQ(Run(R"({"cmd":"click","node":"Phrase_2/BtnClaim"})"), "");
  engine::Node* rows = Panel().node()->Find("Frame/CollectionPage/Phrases");
  auto shown = [rows](int p, const char* part) {
    return rows->Find("Phrase_" + std::to_string(p) + "/" + part)->active();
  };
  EXPECT_TRUE(shown(2, "Claimed"));
  EXPECT_FALSE(shown(2, "BtnClaim"));
  EXPECT_TRUE(shown(3, "BtnClaim"));
  EXPECT_TRUE(shown(0, "BtnPlay"));
  auto slot = [rows](int p, int k) {
    return rows->Find("Phrase_" + std::to_string(p) + "/Slots/Slot_" + std::to_string(k));
  };
  EXPECT_EQ(slot(0, 0)->Get<engine::Sprite>()->sprite_name, "letter_slot_on");   // C
  EXPECT_EQ(slot(0, 1)->Get<engine::Sprite>()->sprite_name, "letter_slot_off");  // H
  EXPECT_FALSE(slot(2, 3)->active());                                            // S Â M has three
  EXPECT_EQ(rows->FindComponent<engine::Label>("Phrase_5/Reward/Value")->text(), "+200.000.000");
  ASSERT_EQ(Run(R"({"cmd":"click","node":"Phrase_0/BtnPlay"})"), "");
  EXPECT_TRUE(Panel().m_bShowGamePlay);
}

}  // namespace

namespace {

// The documented script: a ticket earned at the classic table, a pick game played to its result
// and a phrase claimed, on the clock and seed its README names.
TEST_F(EventTest, TheDocumentedScriptEarnsATicketPlaysAGameAndClaimsAPhrase) {
  // The draws depend on the seed and the event on the clock, so both are fixed before the boot;
  // the values expected below hold for this pair.
  options_.seed = 2;
  before_boot_ = [] {
    ASSERT_TRUE(platform::Clocks::GetFake()->SetDeviceLocal("2026-12-22T10:00:00"));
  };
  Boot();
  test_support::TempDir shots;
  RunDocumentedScript("event_setup.jsonl", shots.path());
  before_boot_ = [] {
    ASSERT_TRUE(platform::Clocks::GetFake()->SetDeviceLocal("2026-12-22T10:01:00"));
  };
  // Keeps the store, so the second script starts from what the setup script left, one minute later
  // on the clock.
  Boot(true);
  const ScriptRun run = RunDocumentedScript("event.jsonl", shots.path());
  // An ASSERT, because the lines below index the dumps up to 6.
  ASSERT_EQ(run.dumps.size(), 7u);
  // The dumps follow the script. Ten points grow past twelve, the widget first shows the full bar
  // and then the 2 left, and one ticket appears. Starting the game spends it, and at the end
  // phrase 2 is claimed (2) while phrase 3 is ready to claim (0).
  EXPECT_EQ(run.dumps[0]["event"]["ticket_point"], 10);
  EXPECT_EQ(run.dumps[1]["event"]["ui"]["widget_text"], "12 / 12");
  EXPECT_EQ(run.dumps[2]["event"]["ui"]["widget_text"], "2 / 12");
  EXPECT_EQ(run.dumps[2]["wallet"]["tickets"], 1);
  EXPECT_EQ(run.dumps[3]["event"]["game"]["state"], "play");
  EXPECT_EQ(run.dumps[3]["wallet"]["tickets"], 0);
  EXPECT_EQ(run.dumps[4]["event"]["ui"]["result_board"], true);
  EXPECT_EQ(run.dumps[5]["event"]["phrases"][2], 2);
  EXPECT_EQ(run.dumps[5]["event"]["phrases"][3], 0);
  EXPECT_EQ(run.dumps[6]["event"]["ui"]["panel"], false);
  EXPECT_EQ(run.shots.size(), 12u);
}

}  // namespace

namespace {

// The game itself, killed with SIGKILL in the middle of a pick game it was driven into through
// its standard input, then started again on the same data folder: nothing paid for is lost.
TEST(EventKillTest, APickGameSurvivesTheProcessBeingKilledMidway) {
  // Declared before the game so it is destroyed after it: the folder must outlast the process that
  // writes there, and the second process needs it too.
  test_support::TempDir data;
  test_support::GameProcess game(data.path(), 3, "2026-12-24T10:00:00");
  ASSERT_TRUE(game.running());
  // One JSON command per line. The panel opens on the collection page without a ticket, so the
  // script clicks the game tab before the start control. The dump comes last, so receiving it
  // proves that both cells were turned.
  const std::string commands =
      R"({"cmd":"advance","seconds":1}
{"cmd":"open","panel":"event"}
{"cmd":"click","node":"Tabs/TabGame"}
{"cmd":"click","node":"Side/BtnStart"}
{"cmd":"advance","seconds":1}
{"cmd":"click","node":"Board/Cell_1"}
{"cmd":"advance","seconds":0.5}
{"cmd":"click","node":"Board/Cell_5"}
{"cmd":"advance","seconds":0.5}
{"cmd":"dump"}
)";
  ASSERT_TRUE(game.Send(commands));
  const nlohmann::json before = game.ReadUntil("event");
  // The dump is read before the kill, as the process must have carried out the commands first. The
  // kill in turn comes before the assertions, so a failed one does not leave the game running.
  EXPECT_TRUE(game.Kill());
  ASSERT_TRUE(before.is_object()) << "no dump before the kill";
  ASSERT_EQ(before["event"]["game"]["state"], "play");
  ASSERT_EQ(before["event"]["game"]["opened"], 2);
  // The start was paid with a diamond for want of a ticket. The second run must report the same 4,
  // neither charged again nor refunded.
  EXPECT_EQ(before["wallet"]["diamonds"], 4);

  const auto run = test_support::RunGameScript(
      data.path(), 3, "2026-12-24T10:05:00",
      "{\"cmd\":\"advance\",\"seconds\":1}\n{\"cmd\":\"open\",\"panel\":\"event\"}\n"
      "{\"cmd\":\"dump\"}\n",
      "event");
  EXPECT_TRUE(run.exited_ok);
  const nlohmann::json& after = run.last;
  ASSERT_TRUE(after.is_object());
  // Compares the whole game object, so the state, the number of turned cells and whatever else the
  // dump holds for the game must all match.
  EXPECT_EQ(after["event"]["game"], before["event"]["game"]);
  EXPECT_EQ(after["wallet"]["diamonds"], 4);
  EXPECT_EQ(after["event"]["ui"]["panel"], true);
  // There is still no ticket, which would normally open the collection page; the resumed game
  // makes the panel open on the game page.
  EXPECT_EQ(after["event"]["ui"]["page"], "game");
}

}  // namespace
