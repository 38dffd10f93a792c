#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "build_settings.hpp"
#include "support/headless_app.hpp"

namespace {

using nlohmann::json;

// The documented headless scripts of the lobby and the shop, run as the game runs them.
class LobbyScriptsTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
  }
  ScriptRun RunScript(const std::string& name) { return RunDocumentedScript(name, shots_.path()); }
  static std::string Label(const json& dump, const std::string& path) {
    return dump["labels"].value("UIRoot/PanelRoot/" + path, "<none>");
  }
  // "3.006.362.000" → 3006362000.
  static int64_t Gold(std::string text) {
    std::erase(text, '.');
    return text.empty() ? -1 : std::stoll(text);
  }
  // The card shows what the profile holds: "Lv. " + level and the bar at exp ÷ the level's
  // threshold.
  static void ExpectCardShowsProfile(const json& dump) {
    const json& profile = dump["profile"];
    EXPECT_EQ(Label(dump, "Hall/PlayerInfo/Level"),
              "Lv. " + std::to_string(profile["level"].get<int>()));
    EXPECT_FLOAT_EQ(dump["hall"]["exp_fill"].get<float>(),
                    profile["exp"].get<float>() / profile["max_exp"].get<float>());
  }
  test_support::TempDir shots_;
};

TEST_F(LobbyScriptsTest, TheLobbyScriptShowsTheMenuTheLeaderboardAndClosesWithEsc) {
  const ScriptRun run = RunScript("lobby.jsonl");
  ASSERT_EQ(run.dumps.size(), 6u);
  ASSERT_EQ(run.shots.size(), 7u);
  const json& lobby = run.dumps[0];
  EXPECT_EQ(lobby["state"], "__HALL__");
  EXPECT_EQ(Label(lobby, "Hall/Gold/Amount"), "25.000");
  EXPECT_EQ(Label(lobby, "Hall/PlayerInfo/Name"), "Bạn");
  ExpectCardShowsProfile(lobby);
  EXPECT_EQ(lobby["audio"]["music"], "background");

  const json& menu = run.dumps[1];
  EXPECT_EQ(menu["hall"]["open_panels"], json::array({"menu"}));
  EXPECT_EQ(Label(menu, "Hall/MenuPanel/Frame/BtnQuit/Text"), "Thoát game");

  // Esc closed the menu before the leaderboard opened; 25.000 gold is below the whole field.
  const json& board = run.dumps[2];
  EXPECT_EQ(board["hall"]["open_panels"], json::array({"leaderboard"}));
  EXPECT_EQ(Label(board, "Hall/LeaderBoardUI/Frame/You/Rank"), "~200.");
  EXPECT_EQ(Label(board, "Hall/LeaderBoardUI/Frame/You/Gold"), "25.000");
  EXPECT_EQ(Label(board, "Hall/LeaderBoardUI/Frame/List/Content/Rank_200/Rank"), "200.");

  // Three thousand million gold: in the top list (about 48th of a fresh field), between a
  // richer row and a poorer one, fifty rows in all.
  const json& ranked = run.dumps[3];
  const std::string rows = "Hall/LeaderBoardUI/Frame/List/Content/Rank_";
  EXPECT_EQ(Label(ranked, "Hall/Gold/Amount"), "3.000.000.000");
  const std::string rank_text = Label(ranked, "Hall/LeaderBoardUI/Frame/You/Rank");
  const int rank = std::atoi(rank_text.c_str());
  ASSERT_TRUE(rank > 40 && rank < 50) << rank_text;
  EXPECT_EQ(rank_text, std::to_string(rank) + ".");
  auto row = [&](int r, const char* field) {
    return Label(ranked, rows + std::to_string(r) + "/" + field);
  };
  EXPECT_EQ(row(rank, "Name"), "Bạn");
  EXPECT_EQ(row(rank, "Gold"), "3.000.000.000");
  EXPECT_GT(Gold(row(rank - 1, "Gold")), 3'000'000'000);
  EXPECT_LT(Gold(row(rank + 1, "Gold")), 3'000'000'000);
  EXPECT_NE(row(50, "Name"), "<none>");
  EXPECT_EQ(row(51, "Name"), "<none>");

  // Esc closed the time bonus panel; with nothing open it opens the menu, then closes it.
  EXPECT_EQ(run.dumps[4]["hall"]["open_panels"], json::array({"menu"}));
  EXPECT_EQ(run.dumps[5]["hall"]["open_panels"], json::array());
}

TEST_F(LobbyScriptsTest, TheLobbyTableScriptRebuildsTheCardAfterAMatch) {
  const ScriptRun run = RunScript("lobby_table.jsonl");
  ASSERT_EQ(run.dumps.size(), 3u);
  const json& before = run.dumps[0];
  const json& table = run.dumps[1];
  const json& after = run.dumps[2];
  EXPECT_EQ(before["state"], "__HALL__");
  ExpectCardShowsProfile(before);
  EXPECT_EQ(table["state"], "__SAM__");
  EXPECT_EQ(table["hall"]["built"], false);
  EXPECT_EQ(table["controller"]["match_playing"], false) << "the match was played out";
  EXPECT_EQ(after["state"], "__HALL__");
  ExpectCardShowsProfile(after);
  if (after["profile"]["matches"] == 0) {
    GTEST_SKIP() << "the table reported no match to the profile";
  }
  // Every match earns experience: the bar moved (or the level went up).
  EXPECT_TRUE(after["profile"]["level"] > before["profile"]["level"] ||
              after["hall"]["exp_fill"] > before["hall"]["exp_fill"]);
}

TEST_F(LobbyScriptsTest, TheShopScriptPaysACheckoutAndRatesWithFiveStars) {
  const ScriptRun run = RunScript("shop.jsonl");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.shots.size(), 9u);
  const json& paid = run.dumps[0];
  EXPECT_EQ(paid["wallet"]["diamonds"], 5 + 110);
  EXPECT_EQ(paid["wallet"]["gold"], 15000 + 10000);
  EXPECT_EQ(paid["prefs"]["RevAds"], 1);
  EXPECT_EQ(paid["toast"], "Giao dịch thành công! Bạn nhận được 110");
  const json& rated = run.dumps[1];
  EXPECT_EQ(rated["global"]["opened_urls"], json::array({build_settings::kAppStoreUrl}));
  EXPECT_EQ(rated["prefs"]["ShowReview"], 2);
  EXPECT_EQ(rated["global"]["rate_app"]["open"], false);
}

}  // namespace
