// What the classic table reports for the letter event's ticket points: every settled match whose
// recorded winner is the local player, however it ended.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/singleton.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "services/config.hpp"
#include "services/match_wins.hpp"
#include "table/sam_controller.hpp"
#include "table_fixture.hpp"

namespace {

using Reports = std::vector<std::pair<int, int>>;

// Checks which finished matches raise the local-win notification and how many ticket points
// follow. Each case enters the table afresh through EnterListening, forces a hand or match state,
// lets the controller settle it, then compares the recorded calls and the event's points. Seat 0
// is the local player throughout.
class TableEventTest : public table_test::TableTest {
 protected:
  // Enters the table in `mode` and listens to what it reports.
  void EnterListening(int mode) {
    Enter(mode);
    // Tests call this in a loop, so the previous pass's subscription is still held while Enter
    // runs; clearing afterwards drops whatever it recorded.
    reports_.clear();
    sub_ = engine::Subscription(MatchWins::OnNotifyLocalPlayerWon,
                                std::function<void(int, int)>([this](int g, int m) {
                                  reports_.push_back({g, m});
                                }));
    // Starts from zero so the points checked later come from this match alone.
    Event().g_TicketPoint = 0;
  }
  static EventLetterCollectionController& Event() {
    return Singleton<EventLetterCollectionController>::Instance();
  }
  Reports reports_;
  // Declared after reports_, so it is destroyed before the vector its callback writes to.
  engine::Subscription sub_;
};

TEST_F(TableEventTest, AMatchPlayedOutReportsTheLocalWinnerWithTheTableMode) {
  struct Case {
    int mode, points;
  };
  for (const Case& c :
       {Case{Config::MODE_FULL, 4}, {Config::MODE_3PLAYER, 3}, {Config::MODE_SOLO, 2}}) {
    SCOPED_TRACE(c.mode);
    EnterListening(c.mode);
    // Seat 0 holds one card and has the turn, so Play({5}) empties its hand and ends the match.
    // With one bot only seats 0 and 2 are occupied, and SetUpPlay skips the other hands.
    SetUpPlay({{{5}, {2, 16, 30}, {8, 21, 34}, {1, 3, 4}}}, 0);
    Play({5});
    ASSERT_FALSE(table().State().m_bMatchPlaying);
    EXPECT_EQ(reports_, (Reports{{Config::GAME_ID_SAM, c.mode}}));
    EXPECT_EQ(Event().g_TicketPoint, c.points);
  }
  // A bot goes out first: nothing.
  EnterListening(Config::MODE_FULL);
  // The single card now belongs to seat 2, which also has the turn.
  SetUpPlay({{{1, 3, 4}, {2, 16, 30}, {5}, {8, 21, 34}}}, 2);
  Play({5});
  ASSERT_FALSE(table().State().m_bMatchPlaying);
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Event().g_TicketPoint, 0);
}

TEST_F(TableEventTest, AnInstantWinIsReportedOnlyWhenItIsTheLocalPlayers) {
  const std::vector<uint8_t> fourTwos = {1, 14, 27, 40, 3, 17, 32, 47, 10, 25};
  const std::vector<uint8_t> others[3] = {{0, 15, 29, 44, 6, 20, 35, 50, 12, 26},
                                          {2, 16, 30, 45, 7, 21, 36, 51, 13, 28},
                                          {4, 18, 33, 48, 9, 23, 38, 39, 41, 5}};
  for (int winner : {0, 2}) {
    SCOPED_TRACE(winner);
    EnterListening(Config::MODE_FULL);
    std::array<std::vector<uint8_t>, 4> hands;
    // The winner gets the four twos and the rest fill up in order: for winner 2, seats 0, 1 and 3
    // take others[0], others[1] and others[2].
    for (int s = 0, other = 0; s < 4; ++s) hands[s] = s == winner ? fourTwos : others[other++];
    SetUpPlay(hands, 0);
    table().FinishDealCard();
    ASSERT_EQ(table().State().m_WinnerSpecial, winner);
    EXPECT_EQ(reports_.size(), winner == 0 ? 1u : 0u);
    EXPECT_EQ(Event().g_TicketPoint, winner == 0 ? 4 : 0);
  }
}

TEST_F(TableEventTest, ASamMatchReportsWhenTheRecordedWinnerIsTheLocalPlayer) {
  struct Case {
    int announcer;
    bool win;
    int blocker;  // the seat that beat a failed announcement
    bool reported;
  };
  for (const Case& c :
       {Case{0, true, -1, true}, {2, true, -1, false}, {2, false, 0, true}, {0, false, 3, false}}) {
    SCOPED_TRACE(testing::Message() << "announcer " << c.announcer << ", win " << c.win);
    EnterListening(Config::MODE_FULL);
    SamController& t = table();
    SetUpPlay({{{}, {2, 16, 30}, {8, 21, 34}, {3, 4}}}, c.announcer);
    EditState([&](match::MatchState& m) { m.m_MatchMode = SamController::MATCH_NOTIFY_SAM; });
    EditState([&](match::MatchState& m) { m.m_PlayerIdNotifySam = c.announcer; });
    // Set after SetUpPlay, which resets the blocker to -1. In the third case seat 2's announcement
    // fails against blocker 0, so seat 0 becomes the winner and one report is expected.
    EditState([&](match::MatchState& m) { m.currentPlayerBlockCard = c.blocker; });
    t.DoFinishMatchByNotifySam(c.win);
    EXPECT_EQ(t.State().m_Winner == 0, c.reported);
    EXPECT_EQ(reports_.size(), c.reported ? 1u : 0u);
  }
}

}  // namespace
