// A whole season through the real screens on the fake clock: 29 rounds of seven autoplayed
// hands, then the deadline, the end panel's reward and the next season.
#include <gtest/gtest.h>

#include <set>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "league/league_data_controller.hpp"
#include "league/league_end_panel.hpp"
#include "league/sam_league_controller.hpp"
#include "services/player_role.hpp"
#include "support/headless_app.hpp"

namespace {

using L = LeagueDataController;
using Z = SamLeagueController;

class LeagueSeasonTest : public test_support::HeadlessApp {};

TEST_F(LeagueSeasonTest, TwentyNineRoundsThenTheDeadlinePayTheFinalPlaceAndDrawANewField) {
  Boot();
  Advance(1.5);
  Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})");
  Advance(2.0);
  ASSERT_EQ(Run(R"({"cmd":"goto","mode":"league"})"), "");
  ASSERT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
  L& data = Singleton<L>::Instance();
  Z& screen = Singleton<Z>::Instance();
  // The ids of the first field, kept to prove at the end that no opponent returns in the next one.
  std::set<int> first;
  for (const auto& p : data.g_Players) first.insert(p.g_IDInfo);
  int hands = 0;
  // The status ends the loop after the last round. The limit of 208 hands, five above the 203
  // expected, stops a season that never finishes, and the check on the hand count then fails.
  while (data.g_LeagueStatus == L::LEAGUE_STATUS_HAPPENNING && hands < 29 * 7 + 5) {
    // The zone shows at the start and after a round's result; between the hands of a round the
    // room stays open and this click is skipped.
    if (screen.ZoneShown()) {
      ASSERT_EQ(Run(R"({"cmd":"click","node":"Zone/Info/Happening/BtnCombat"})"), "");
    }
    for (int i = 0; i < 200 && !screen.Widgets().m_BtnStart->node()->ActiveInHierarchy(); ++i) {
      Advance(0.25);
    }
    ASSERT_EQ(Run(R"({"cmd":"click","node":"Room/Table/Buttons/BtnStart"})"), "");
    // Both values are needed: most hands raise only the hand count, while the seventh changes the
    // round and resets the count.
    const int round = data.g_RoundId, before = data.g_HandNum;
    for (int i = 0; i < 2000 && data.g_RoundId == round && data.g_HandNum == before; ++i) {
      Advance(0.25);
    }
    ++hands;
    for (int i = 0; i < 40 && !screen.ResultShown() &&
                    !screen.Widgets().m_BtnStart->node()->ActiveInHierarchy();
         ++i) {
      Advance(0.25);
    }
    if (screen.ResultShown()) {
      ASSERT_EQ(Run(R"({"cmd":"click","node":"Room/Result/Frame/BtnBXH"})"), "");
    }
  }
  ASSERT_EQ(hands, 29 * 7);
  EXPECT_EQ(data.g_RoundId, 30);
  Advance(0.5);
  EXPECT_TRUE(screen.m_DoneGO->active());
  int total = 0;
  for (const auto& p : data.g_Players) total += p.g_Point;
  // In each of 29 rounds, 15 pairs share 7 points, which makes 3045 whoever wins.
  EXPECT_EQ(total, 29 * 15 * 7);
  // Place, league and reward are taken before the clock moves, because the deadline replaces both
  // the field and the league id.
  const int position = data.PlayerPosition();
  const int leagueId = data.g_LeagueId;
  const tagRIL reward = league::SeasonReward(leagueId, position, true);
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // Balances from before the deadline: a reward paid at the deadline and again by the claim would
  // show as too much.
  const int64_t gold = wallet.GetGold();
  const int diamonds = wallet.m_Diamond;

  Run(R"({"cmd":"clock","set":"2026-03-16T00:00:01"})");
  Advance(0.5);
  LeagueEndPanel& panel = *LeagueEndPanel::instance;
  ASSERT_TRUE(panel.Showing());
  EXPECT_EQ(panel.reward().g_Gold, reward.g_Gold);
  EXPECT_EQ(panel.reward().g_Diamond, reward.g_Diamond);
  EXPECT_EQ(data.g_LeagueId, league::NextLeagueId(leagueId, position, true));
  EXPECT_EQ(data.g_RoundId, 1);
  EXPECT_TRUE(screen.ZoneShown());
  for (const auto& p : data.g_Players) {
    // Id 0 is the player, who is in both fields.
    if (p.g_IDInfo != 0) {
      EXPECT_EQ(first.count(p.g_IDInfo), 0u) << p.g_IDInfo;
    }
  }
  panel.OnClaim();
  EXPECT_EQ(wallet.GetGold(), gold + reward.g_Gold);
  EXPECT_EQ(wallet.m_Diamond, diamonds + reward.g_Diamond);
  std::cout << "[ season ] " << hands << " hands, final place " << position + 1 << ", league "
            << leagueId << " -> " << data.g_LeagueId << std::endl;
}

}  // namespace
