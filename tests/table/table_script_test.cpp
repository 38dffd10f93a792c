// The documented table script, run as the headless driver runs it (seed 1).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "support/headless_app.hpp"

namespace {

class TableScriptTest : public test_support::HeadlessApp {
 protected:
  test_support::TempDir out_;
};

TEST_F(TableScriptTest, TheTableScriptDealsAnnouncesSelectsAndPlaysAMatchOut) {
  options_.seed = 1;
  Boot();
  std::ifstream in(std::string(SAMLOC_TEST_DATA_DIR) + "/../../scripts/headless/table.jsonl");
  ASSERT_TRUE(in);
  std::vector<nlohmann::json> dumps;
  std::vector<std::string> shots;
  for (std::string line; std::getline(in, line);) {
    if (const auto at = line.find("\"shots/"); at != std::string::npos) {
      line.replace(at + 1, 6, out_.path() + "/");
      shots.push_back(line.substr(line.find(out_.path())));
    }
    const std::string out = Run(line);
    if (out.empty()) continue;
    const auto j = nlohmann::json::parse(out);
    ASSERT_FALSE(j.contains("error")) << line << " → " << out;
    dumps.push_back(j);
  }
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(dumps[0]["controller"]["table_state"], "STATE_NOTIFY_SAM");
  EXPECT_EQ(dumps[0]["labels"]["UIRoot/PanelRoot/SamPanel/Buttons/BtnNotifySam/Label"], "BÁO SÂM");
  // The shot of play: the local player's turn with cards on the table and two cards raised.
  const auto& play = dumps[1]["controller"];
  EXPECT_EQ(play["table_state"], "STATE_FIGHT_CARD");
  EXPECT_EQ(play["turn"], 0);
  EXPECT_FALSE(play["table"]["cards"].empty());
  EXPECT_EQ(play["seats"][0]["selected"].size(), 2u);
  EXPECT_EQ(dumps[2]["controller"]["table_state"], "STATE_FINISH_MATCH");
  EXPECT_EQ(dumps[3]["controller"]["table_state"], "STATE_NEW_MATCH");
  EXPECT_EQ(dumps[3]["state"], "__SAM__");
  ASSERT_EQ(shots.size(), 5u);
  for (std::string shot : shots) {
    shot = shot.substr(0, shot.find('"'));
    EXPECT_GT(std::filesystem::file_size(shot), 20000u) << shot;
  }
}

TEST_F(TableScriptTest, TheResultsScriptShowsTheDialogTheMarkedCardsAndDoublesTheWin) {
  // As documented: --seed 24, --clock 2026-12-22T10:00:00, then 10:01:00 for the second launch.
  options_.seed = 24;
  std::string clock = "2026-12-22T10:00:00";
  before_boot_ = [&clock] { ASSERT_TRUE(platform::Clocks::GetFake()->SetDeviceLocal(clock)); };
  Boot();
  EXPECT_TRUE(RunDocumentedScript("table_results_setup.jsonl", out_.path()).dumps.empty());
  clock = "2026-12-22T10:01:00";
  Boot(true);  // the second launch: the double-gold offer may be made
  const auto run = RunDocumentedScript("table_results.jsonl", out_.path());
  const auto& d = run.dumps;
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(run.shots.size(), 6u);
  // The dialog on the stored stake, the three-seat tile picked, nothing changed yet.
  EXPECT_TRUE(d[0]["controller"]["bet_dialog"]);
  EXPECT_EQ(d[0]["controller"]["bet"], 10000);
  EXPECT_EQ(d[0]["controller"]["table_name"], "Cao thủ");
  EXPECT_TRUE(d[0]["controller"]["vip_table"]);
  // The match won by the local player; two losers are left holding a two.
  const auto& end = d[1]["controller"];
  EXPECT_EQ(end["table_state"], "STATE_FINISH_MATCH");
  EXPECT_EQ(end["winner"], 0);
  int marked = 0;
  for (const auto& seat : end["seats"]) marked += !seat.is_null() && !seat["marks"].empty();
  EXPECT_EQ(marked, 2);
  const int64_t gain = end["seats"][0]["gold_change"];
  // The board with the offer of that gain, then doubled by the video.
  const auto& board = d[2]["controller"];
  EXPECT_TRUE(board["board"]["shown"]);
  EXPECT_EQ(board["board"]["rows"][0]["seat"], 0);
  EXPECT_TRUE(board["board"]["rows"][0]["offer"]);
  EXPECT_EQ(board["x2_gold"], gain);
  const int64_t wallet = d[2]["wallet"]["gold"];
  const auto& doubled = d[3]["controller"];
  EXPECT_EQ(doubled["board"]["rows"][0]["change"], 2 * gain);
  EXPECT_FALSE(doubled["board"]["rows"][0]["offer"]);
  EXPECT_EQ(d[3]["wallet"]["gold"], wallet + gain);
  EXPECT_GT(d[3]["wallet"]["diamonds"], d[2]["wallet"]["diamonds"]);
  // Closed: the next match waits for its start.
  EXPECT_EQ(d[4]["controller"]["table_state"], "STATE_NEW_MATCH");
  EXPECT_FALSE(d[4]["controller"]["board"]["shown"]);
}

}  // namespace
