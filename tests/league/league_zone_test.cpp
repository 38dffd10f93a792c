/*
 * Plays the league screen in a headless game and checks the labels, sprites and JSON dumps it
 * produces. The fixture boots to the lobby and clears the daily bonus. Tests then shape the season
 * through the data singleton, open the screen with `Enter`, and read nodes back through the zone
 * singleton. Data and screen share the same singletons, so rounds are played before `Enter` and
 * later changes need a `Step` to reach the labels. Season ends are produced by setting the game
 * clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "league/league_data_controller.hpp"
#include "league/sam_league_controller.hpp"
#include "lobby/hall_controller.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "support/headless_app.hpp"

namespace {

using L = LeagueDataController;
using Z = SamLeagueController;

class LeagueZoneTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    // Screenshots in another shape when asked (SAMLOC_LEAGUE_SHAPE=1024x768).
    if (const char* shape = std::getenv("SAMLOC_LEAGUE_SHAPE")) {
      // The size has to be in `options_` before `Boot` runs. A string that does not match the
      // pattern leaves the unread values as they were: "1024" alone changes only the width.
      std::sscanf(shape, "%dx%d", &options_.width, &options_.height);
    }
    Boot();
    Advance(1.5);  // the lobby, and the day's bonus out of the way
    Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
    Advance(1.0);
  }
  static L& Data() { return Singleton<L>::Instance(); }
  static Z& Zone() { return Singleton<Z>::Instance(); }
  void Enter() {
    // `goto` reports trouble in its reply instead of throwing, so the reply is searched for
    // "error" and printed when the check fails.
    const std::string out = Run(R"({"cmd":"goto","mode":"league"})");
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    Step(0.2);
  }
  void Step(double seconds) { Advance(seconds); }
  static std::string Text(engine::Node* root, const std::string& path) {
    auto* label = root ? root->FindComponent<engine::Label>(path) : nullptr;
    return label ? label->text() : "<none>";
  }
  // A few rounds played so that points and movements differ.
  static void PlayRounds(int rounds) {
    // Each pass stores a full round of 7 hands and lets `UpdateLeague` score it. The wins run 0,
    // 3, 6, 1, 4, 7, 2, 5 and then repeat, staying within 0 to 7, so five rounds give the player
    // 14 wins.
    for (int r = 0; r < rounds; ++r) {
      Data().g_HandNum = 7;
      Data().g_WinHandNum = (r * 3) % 8;
      Data().UpdateLeague();
    }
  }
  void Shot(const std::string& name) {
    const char* dir = std::getenv("SAMLOC_LEAGUE_SHOTS");
    // Without the environment variable no picture is taken, and the tests still check everything
    // else.
    if (!dir) return;
    std::string error;
    EXPECT_TRUE(app().Shot(std::string(dir) + "/" + name, error)) << error;
  }
};

TEST_F(LeagueZoneTest, TheZoneShowsTheStandingsWithAlternatingRowsAndThePlayerHighlighted) {
  PlayRounds(5);
  Enter();
  ASSERT_TRUE(Zone().ZoneShown());
  EXPECT_FALSE(Zone().RoomShown());
  EXPECT_EQ(Dump()["league"]["view"], "zone");
  engine::Node* content = Zone().m_Content;
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->ChildCount(), 30);
  const int round = Data().g_RoundId;
  // Five rounds are finished, so the sixth is the current one; the Played column below counts
  // finished rounds and shows 5.
  ASSERT_EQ(round, 6);
  for (int i = 0; i < 30; ++i) {
    engine::Node* row = content->GetChild(i);
    const tagPlayerInLeague& member = Data().g_Players[static_cast<size_t>(i)];
    SCOPED_TRACE(member.g_Name);
    EXPECT_EQ(Text(row, "Rank"), std::to_string(i + 1) + ".");
    EXPECT_EQ(Text(row, "Name"), member.g_Name);
    EXPECT_EQ(Text(row, "Played"), "5");
    EXPECT_EQ(Text(row, "Won"), std::to_string(member.g_Point));
    // Five rounds of 7 hands make 35, and a point is a hand won. A member with 14 points therefore
    // shows 14 won and 21 lost.
    EXPECT_EQ(Text(row, "Lost"), std::to_string(35 - member.g_Point));
    EXPECT_EQ(Text(row, "Points"), std::to_string(member.g_Point));
    const auto* marker = row->FindComponent<engine::Sprite>("Marker");
    ASSERT_NE(marker, nullptr);
    // The sign of the rank offset picks the arrow, while the Move label shows its size without a
    // sign and stays blank at zero.
    EXPECT_EQ(marker->sprite_name, member.g_OffsetRank > 0   ? "league_up"
                                   : member.g_OffsetRank < 0 ? "league_down"
                                                             : "league_same");
    EXPECT_EQ(Text(row, "Move"),
              member.g_OffsetRank == 0 ? "" : std::to_string(std::abs(member.g_OffsetRank)));
    // The colour goes by the rank counted from 1, so the first row is odd and takes
    // `FRAME_ITEM_4`.
    EXPECT_EQ(row->color, (i + 1) % 2 == 1 ? Config::FRAME_ITEM_4 : Config::FRAME_ITEM_3);
    // An id of 0 marks the player's own entry; the highlight must be off in the other 29 rows.
    EXPECT_EQ(row->Find("You")->active(), member.g_IDInfo == 0);
  }
  Shot("league_zone.png");
}

TEST_F(LeagueZoneTest, TheHappeningBlockShowsRoundScoreOpponentAndCombat) {
  // Three hands into round 1 with two won leaves one lost, which the score label shows as "2 - 1".
  Data().g_HandNum = 3;
  Data().g_WinHandNum = 2;
  Enter();
  engine::Node* zone = Zone().m_Zone;
  EXPECT_TRUE(Zone().m_HappeningGO->active());
  EXPECT_FALSE(Zone().m_DoneGO->active());
  EXPECT_EQ(Text(zone, "Info/Happening/Round"), "VÒNG 1/29");
  EXPECT_EQ(Text(zone, "Info/Happening/Score"), "2 - 1");
  EXPECT_EQ(Text(zone, "Info/Happening/Opponent/Name"), Data().GetOpponent()->g_Name);
  EXPECT_EQ(Text(zone, "Info/LeagueName"), "GÀ");
  EXPECT_EQ(Text(zone, "Info/Prizes/Top1/Gold"), "20M");
  EXPECT_EQ(Text(zone, "Info/Prizes/Top1/Diamond"), "+5");
  EXPECT_EQ(Text(zone, "Info/Prizes/Top2/Gold"), "10M");
  EXPECT_EQ(Text(zone, "Info/Prizes/Top3_5/Gold"), "5M");
  EXPECT_FALSE(zone->Find("Info/Prizes/Top3_5/Diamond")->active());
  const std::string clock = Text(zone, "Info/Clock");
  // `rfind` with position 0 can match only at the start, so this is a prefix test. The time left
  // varies with the clock, so only the fixed words around it are checked.
  EXPECT_EQ(clock.rfind("Kết thúc sau : ", 0), 0u) << clock;
  EXPECT_NE(clock.find("ngày"), std::string::npos) << clock;
  const auto clickable = Dump()["clickable"];
  EXPECT_NE(std::find(clickable.begin(), clickable.end(),
                      "UIRoot/PanelRoot/SamLeaguePanel/Zone/Info/Happening/BtnCombat"),
            clickable.end());
}

TEST_F(LeagueZoneTest, AfterRoundTwentyNineTheDoneBlockShowsAndNoCombatButton) {
  // The season has 29 rounds, so this plays it to the end and moves the status to done.
  PlayRounds(29);
  ASSERT_EQ(Data().g_LeagueStatus, L::LEAGUE_STATUS_DONE);
  Enter();
  EXPECT_FALSE(Zone().m_HappeningGO->active());
  EXPECT_TRUE(Zone().m_DoneGO->active());
  // The dump is kept: a range over a member of a temporary would read freed memory.
  const auto dump = Dump();
  for (const auto& path : dump["clickable"]) {
    const std::string p = path;
    EXPECT_EQ(p.find("BtnCombat"), std::string::npos) << p;
  }
  EXPECT_EQ(Text(Zone().m_Content->GetChild(0), "Played"), "29");
  Shot("league_zone_done.png");
}

TEST_F(LeagueZoneTest, TheDetailPanelListsEveryLeaguesFirstPrize) {
  Enter();
  Run(R"({"cmd":"click","node":"UIRoot/PanelRoot/SamLeaguePanel/Zone/Info/BtnDetail"})");
  ASSERT_TRUE(Zone().DetailShown());
  EXPECT_EQ(Dump()["league"]["view"], "detail");
  engine::Node* list = Zone().m_DetailList;
  ASSERT_EQ(list->ChildCount(), 8);
  const char* gold[] = {"+20M", "+50M", "+100M", "+150M", "+200M", "+300M", "+400M", "+500M"};
  const char* diamonds[] = {"+5", "+8", "+10", "+15", "+20", "+25", "+30", "+50"};
  // League ids start at 0 but sprite names at 1, so id 0 uses "league_1" and id 7 uses "league_8".
  for (int id = 0; id < 8; ++id) {
    engine::Node* row = list->GetChild(id);
    EXPECT_EQ(Text(row, "Name"), L::GetLeagueNameUpperCase(id));
    EXPECT_EQ(Text(row, "Gold"), gold[id]);
    EXPECT_EQ(Text(row, "Diamond"), diamonds[id]);
    EXPECT_EQ(row->FindComponent<engine::Sprite>("League")->sprite_name,
              "league_" + std::to_string(id + 1));
  }
  Shot("league_detail.png");
  Run(R"({"cmd":"click","node":"UIRoot/PanelRoot/SamLeaguePanel/Zone/Detail/Frame/BtnClose"})");
  EXPECT_FALSE(Zone().DetailShown());
}

TEST_F(LeagueZoneTest, TheSeasonClockFollowsTheWholeSecondsLeft) {
  Enter();
  const double first = Zone().fTimerRunningLeague;
  EXPECT_EQ(first, std::trunc(Data().fTimerRunningLeague));
  // Slightly over one second always crosses a whole-second boundary, so the truncated value must
  // fall whatever the fraction was.
  Step(1.02);
  EXPECT_EQ(Zone().fTimerRunningLeague, std::trunc(Data().fTimerRunningLeague));
  EXPECT_LT(Zone().fTimerRunningLeague, first);
  // Under a day the seconds show.
  Data().fTimerRunningLeague = 3725.4;
  // One frame takes about 0.017 s from 3725.4, leaving 3725 whole seconds: 3600 + 2 * 60 + 5,
  // hence 1 hour, 02 minutes and 05 seconds.
  Step(1.0 / 60.0);
  EXPECT_EQ(Text(Zone().m_Zone, "Info/Clock"), "Kết thúc sau : 1 giờ 02 phút 05 giây");
}

TEST_F(LeagueZoneTest, ASeasonEndingWhileTheZoneIsOpenRefreshesIt) {
  PlayRounds(3);
  Enter();
  EXPECT_EQ(Text(Zone().m_Zone, "Info/Happening/Round"), "VÒNG 4/29");
  // Jumping the clock past the season's end while the zone is open must restart the table at round
  // 1 without leaving the screen.
  Run(R"({"cmd":"clock","set":"2026-03-16T00:00:01"})");
  Step(0.1);
  EXPECT_FALSE(Data().g_bNotifyResetLeague);
  EXPECT_EQ(Text(Zone().m_Zone, "Info/Happening/Round"), "VÒNG 1/29");
  EXPECT_EQ(Text(Zone().m_Content->GetChild(0), "Played"), "0");
  EXPECT_TRUE(Zone().ZoneShown());
  Shot("league_end_demotion.png");
}

TEST_F(LeagueZoneTest, APromotionOverTheZone) {
  PlayRounds(29);
  // The player first: the 29 simulated rounds leave the rest below.
  Data().GetRole()->g_Point = 1000;
  // A full season yields at most 29 * 7 = 203 points, so 1000 puts the player clear of everyone.
  // The edit is saved before the clock moves the season on.
  Data().SaveLeague();
  Enter();
  Run(R"({"cmd":"clock","set":"2026-03-16T00:00:01"})");
  Step(0.6);
  const nlohmann::json league = Dump()["league"];
  EXPECT_EQ(league["league_id"], 1);
  // The reward belongs to the league just finished, id 0, with 20M and 5 diamonds, not to league
  // 1, which the player has now entered and whose first prize is 50M and 8.
  EXPECT_EQ(league["end_panel"]["gold"], 20000000);
  EXPECT_EQ(league["end_panel"]["diamonds"], 5);
  Shot("league_end_promotion.png");
}

TEST_F(LeagueZoneTest, BackToTheLobby) {
  Enter();
  Run(R"({"cmd":"click","node":"UIRoot/PanelRoot/SamLeaguePanel/Zone/BtnBackToLobby"})");
  Step(0.1);
  EXPECT_EQ(Dump()["state"], "__HALL__");
  // Going back must tear the zone down as well as build the hall; a zone still built would fail
  // here.
  EXPECT_FALSE(Zone().built());
  EXPECT_TRUE(Singleton<HallController>::Instance().built());
}

}  // namespace
