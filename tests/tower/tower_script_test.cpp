// The documented tower script, run as the headless driver runs it (seed 1, the device clock of
// the README): a whole tournament from the lobby's tower button, with its detail pages, the
// leave confirmation closed by Esc, two revival panels and the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "support/headless_app.hpp"

namespace {

class TowerScriptTest : public test_support::HeadlessApp {};

TEST_F(TowerScriptTest, AWholeTournamentFromTheLobbyToItsReward) {
  options_.seed = 1;
  before_boot_ = [] {
    ASSERT_TRUE(platform::Clocks::GetFake()->SetDeviceLocal("2026-12-22T10:00:00"));
  };
  Boot();
  test_support::TempDir shots;
  const auto run = RunDocumentedScript("tower.jsonl", shots.path());
  ASSERT_EQ(run.shots.size(), 10u);
  ASSERT_EQ(run.dumps.size(), 8u);
  auto tower = [&](size_t i) { return run.dumps[i]["tower"]; };

  EXPECT_EQ(tower(0)["state_name"], "STATE_NEW_TOURNAMENT");
  EXPECT_EQ(run.dumps[0]["labels"]["UIRoot/PanelRoot/Sam_CL_Panel/Tower/BtnFloor/Label"], "1 / 18");
  // Lost on floor 3 and revived by diamonds.
  EXPECT_EQ(tower(1)["state_name"], "STATE_REBORN");
  EXPECT_EQ(tower(1)["floor"], 3);
  EXPECT_EQ(tower(1)["reborn_offers"], 1);
  EXPECT_EQ(tower(1)["panels"], nlohmann::json::array({"reborn"}));
  // Floor 4 between matches: leaving asks first, Esc keeps the climb.
  EXPECT_EQ(tower(2)["floor"], 4);
  EXPECT_EQ(tower(2)["panels"], nlohmann::json::array({"leave"}));
  EXPECT_EQ(tower(2)["diamonds_spent"], 2);
  EXPECT_EQ(tower(3)["panels"], nlohmann::json::array());
  EXPECT_EQ(tower(3)["state_name"], "STATE_NEW_MATCH");
  EXPECT_EQ(tower(4)["state_name"], "STATE_FIGHT_CARD");
  // Lost on floor 7 with the last offer, which is closed.
  EXPECT_EQ(tower(5)["state_name"], "STATE_REBORN");
  EXPECT_EQ(tower(5)["floor"], 7);
  EXPECT_EQ(tower(5)["reborn_offers"], 2);
  EXPECT_EQ(tower(6)["state_name"], "STATE_FINISH_TOURNAMENT");
  EXPECT_EQ(tower(6)["panels"], nlohmann::json::array({"result"}));
  EXPECT_EQ(tower(6)["last_reward"]["gold"], 100000);
  EXPECT_EQ(run.dumps[6]["wallet"]["gold"], 125000);
  EXPECT_EQ(run.dumps[6]["wallet"]["diamonds"], 3);
  EXPECT_EQ(tower(7)["state_name"], "STATE_NEW_TOURNAMENT");
  EXPECT_EQ(run.dumps[7]["prefs"]["num_cl_tour"], 1);
  EXPECT_EQ(run.dumps[7]["prefs"]["best_cl"], 7);
}

}  // namespace
