/*
 * Plays league hands in the headless app by clicking the panel's nodes, then compares the data
 * controller, the labels on screen and the stored prefs with one another. SetUp claims the daily
 * bonus, and EnterRoom has to come before any click inside the room. PlayHand and WaitBetweenHands
 * alternate, since the start button is not back at the moment a hand is counted. Time moves only
 * through Advance, in loops with an upper bound, so a hand that never ends becomes a failed check
 * and not a hang.
 */
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "league/league_data_controller.hpp"
#include "league/sam_league_controller.hpp"
#include "platform/prefs.hpp"
#include "support/headless_app.hpp"

namespace {

using L = LeagueDataController;
using Z = SamLeagueController;
constexpr const char* kPanel = "UIRoot/PanelRoot/SamLeaguePanel/";

class LeagueRoomTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(1.5);
    Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
    Advance(1.0);
  }
  static L& Data() { return Singleton<L>::Instance(); }
  static Z& Room() { return Singleton<Z>::Instance(); }
  // Takes a path below kPanel. A failed assertion ends only this helper, so the calling test still
  // runs on.
  void Click(const std::string& path) {
    const std::string out = Run(R"({"cmd":"click","node":")" + std::string(kPanel) + path + "\"}");
    ASSERT_EQ(out.find("error"), std::string::npos) << out;
  }
  void EnterRoom() {
    ASSERT_EQ(Run(R"({"cmd":"goto","mode":"league"})").find("error"), std::string::npos);
    Advance(0.3);
    Click("Zone/Info/Happening/BtnCombat");
    Advance(0.3);
    ASSERT_TRUE(Room().RoomShown());
  }
  // Starts a hand and lets the demo player finish it; true when it was counted.
  bool PlayHand() {
    // Counts hands over the whole season, because the seventh hand resets g_HandNum and raises
    // g_RoundId: round 1 with 6 hands is 6, round 2 with 0 hands is 7, still one more.
    const int before = Data().g_HandNum + (Data().g_RoundId - 1) * 7;
    Run(R"({"cmd":"autoplay","on":true})");
    Click("Room/Table/Buttons/BtnStart");
    for (int i = 0; i < 240 * 4; ++i) {
      Advance(0.25);
      if (Data().g_HandNum + (Data().g_RoundId - 1) * 7 != before) break;
    }
    // False when the 240 simulated seconds ran out, and also when the count moved by more than
    // one.
    return Data().g_HandNum + (Data().g_RoundId - 1) * 7 == before + 1;
  }
  // Waits until the next hand can start (the start button back) or the round's result shows.
  void WaitBetweenHands() {
    // Gives up silently after 15 simulated seconds; the caller's next step has to notice.
    for (int i = 0; i < 60; ++i) {
      if (Room().ResultShown() || (Room().Widgets().m_BtnStart &&
                                   Room().Widgets().m_BtnStart->node()->ActiveInHierarchy())) {
        return;
      }
      Advance(0.25);
    }
  }
};

TEST_F(LeagueRoomTest, SevenHandsPlayTheRoundAndShowItsResult) {
  EnterRoom();
  // Read before the first hand, as the round number has moved on by the time the points are
  // compared.
  const int opponent = Data().GetOpponent()->g_IDInfo;
  int won = 0;
  for (int h = 1; h <= 7; ++h) {
    SCOPED_TRACE("hand " + std::to_string(h));
    const int winsBefore = Data().g_WinHandNum;
    ASSERT_TRUE(PlayHand());
    // The seventh hand closes the round and puts the count back to 0, so these checks stop at six.
    if (h < 7) {
      EXPECT_EQ(Data().g_HandNum, h);
      EXPECT_EQ(platform::Prefs::GetInt(L::KEY_HAND_NUM, -1), h);
      won += Data().g_WinHandNum - winsBefore;
      EXPECT_EQ(Room().m_RoomScoreLB->text(),
                Z::ScoreText(Data().g_WinHandNum, h - Data().g_WinHandNum));
    }
    WaitBetweenHands();
  }
  EXPECT_EQ(Data().g_RoundId, 2);
  EXPECT_EQ(Data().g_HandNum, 0);
  ASSERT_TRUE(Room().ResultShown());
  const std::string score =
      Room().m_ResultPanel->FindComponent<engine::Label>("Frame/Score")->text();
  const int you = Data().GetRole()->g_Point;
  EXPECT_EQ(score, Z::ScoreText(you, 7 - you));
  for (const auto& p : Data().g_Players) {
    if (p.g_IDInfo == opponent) {
      EXPECT_GE(p.g_Point, 7 - you);
    }
  }
  // Seven hands cannot be drawn: with 4 wins 4 >= 3 holds, with 3 wins 3 >= 4 does not.
  EXPECT_EQ(Room().m_ResultPanel->Find("Frame/You/Winner")->active(), you >= 7 - you);
  Click("Room/Result/Frame/BtnBXH");
  EXPECT_TRUE(Room().ZoneShown());
  EXPECT_EQ(Dump()["league"]["round"], 2);
  (void)won;
}

TEST_F(LeagueRoomTest, LeavingBetweenHandsKeepsTheScore) {
  EnterRoom();
  ASSERT_TRUE(PlayHand());
  WaitBetweenHands();
  const int won = Data().g_WinHandNum;
  Click("Room/Table/Buttons/BtnBackToLobby");
  EXPECT_TRUE(Room().ZoneShown());
  EXPECT_EQ(Room().m_ScoreLB->text(), Z::ScoreText(won, 1 - won));
  Click("Zone/Info/Happening/BtnCombat");
  Advance(0.3);
  EXPECT_EQ(Room().m_RoomScoreLB->text(), Z::ScoreText(won, 1 - won));
  ASSERT_TRUE(PlayHand());
  EXPECT_EQ(Data().g_HandNum, 2);
}

TEST_F(LeagueRoomTest, APauseDuringAHandCountsItOnceAsLostAfterAKill) {
  EnterRoom();
  // Without autoplay the hand stays open, so the pauses fall in the middle of it.
  Run(R"({"cmd":"autoplay","on":false})");
  Click("Room/Table/Buttons/BtnStart");
  Advance(3.0);
  Run(R"({"cmd":"event","name":"pause"})");
  Run(R"({"cmd":"event","name":"resume"})");
  // A second pause in the same hand must not add a second loss.
  Run(R"({"cmd":"event","name":"pause"})");
  EXPECT_EQ(platform::Prefs::GetInt(L::KEY_HAND_NUM, -1), 1);
  EXPECT_EQ(platform::Prefs::GetInt(L::KEY_WIN_NUM, -1), 0);
  // Killed: nothing more runs; the next start finds the hand counted once, as lost.
  Relaunch(60);
  EXPECT_EQ(Data().g_HandNum, 1);
  EXPECT_EQ(Data().g_WinHandNum, 0);
  EXPECT_EQ(Data().g_RoundId, 1);
}

TEST_F(LeagueRoomTest, AHandThatGoesOnAfterAPauseCountsOnceWithItsResult) {
  EnterRoom();
  Run(R"({"cmd":"autoplay","on":true})");
  Click("Room/Table/Buttons/BtnStart");
  Advance(3.0);
  Run(R"({"cmd":"event","name":"pause"})");
  Run(R"({"cmd":"event","name":"resume"})");
  for (int i = 0; i < 400 && Data().g_HandNum == 0; ++i) Advance(0.25);
  EXPECT_EQ(Data().g_HandNum, 1);
  EXPECT_EQ(platform::Prefs::GetInt(L::KEY_HAND_NUM, -1), 1);
  // The loss stored at the pause has to give way to the real result, so the stored wins must match
  // those in memory.
  EXPECT_EQ(platform::Prefs::GetInt(L::KEY_WIN_NUM, -1), Data().g_WinHandNum);
}

TEST_F(LeagueRoomTest, ASeasonEndingDuringAHandAbandonsItAndReturnsToTheZone) {
  EnterRoom();
  Run(R"({"cmd":"autoplay","on":true})");
  Click("Room/Table/Buttons/BtnStart");
  Advance(3.0);
  Run(R"({"cmd":"clock","set":"2026-03-16T00:00:01"})");
  Advance(0.2);
  EXPECT_TRUE(Room().ZoneShown());
  // Another 50 simulated seconds, enough for a leftover step of the abandoned hand to show up as a
  // counted one.
  for (int i = 0; i < 200; ++i) Advance(0.25);
  EXPECT_EQ(Data().g_HandNum, 0);
  EXPECT_EQ(Data().g_WinHandNum, 0);
  EXPECT_EQ(platform::Prefs::GetInt(L::KEY_HAND_NUM, -1), 0);
}

}  // namespace
