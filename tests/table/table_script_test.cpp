// The documented table script, run as the headless driver runs it (seed 1).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

}  // namespace
