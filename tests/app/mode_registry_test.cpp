/*
 * Exercises the registry of game modes twice: alone, with modes whose callbacks do nothing, and
 * inside a booted headless app. In the second half script commands such as goto and event drive
 * the app's root, and a recording mode notes which of its callbacks the root calls and in what
 * order. The fixture boots and advances to the lobby first, because goto enters a mode from there
 * and is refused from inside another mode.
 */
#include "app/mode_registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.hpp"
#include "engine/singleton.hpp"
#include "lobby/hall_controller.hpp"
#include "services/config.hpp"
#include "support/fresh_app.hpp"
#include "support/headless_app.hpp"
#include "table/sam_controller.hpp"

namespace {

// Fills in what Add insists on, a name and an Init, so a test can then break one thing at a time.
// Update and SaveData stay unset; a test that needs them assigns its own.
GameMode Probe(GameState state, const std::string& name, int gameId) {
  GameMode mode;
  mode.state = state;
  mode.name = name;
  mode.game_id = gameId;
  mode.Init = [] {};
  mode.Destroy = [] {};
  return mode;
}

TEST(ModeRegistry, RefusesAModeThatIsIncompleteOrTakesAStateNameOrIdAlreadyRegistered) {
  test_support::LogCapture log;
  ModeRegistry modes;
  ASSERT_TRUE(modes.Add(Probe(GameState::SAM, "sam", Config::GAME_ID_SAM)));
  struct Case {
    const char* why;
    GameMode mode;
  };
  // State, name and id are all still free here, so the cleared Init is the sole ground for
  // refusal.
  GameMode noInit = Probe(GameState::SAM_LEAGUE, "league", Config::GAME_ID_SAM_LEAGUE);
  noInit.Init = nullptr;
  // Each case spoils one property and keeps the others acceptable: "same name" takes "sam" again
  // but pairs it with the unused SAM_CT state and the tower's id.
  const std::vector<Case> refused = {
      {"same state", Probe(GameState::SAM, "tower", Config::GAME_ID_SAM_CLIMBING_TOWER)},
      {"same name", Probe(GameState::SAM_CT, "sam", Config::GAME_ID_SAM_CLIMBING_TOWER)},
      {"same game id", Probe(GameState::SAM_CT, "tower", Config::GAME_ID_SAM)},
      {"the lobby's state", Probe(GameState::HALL, "hall", 9)},
      {"no name", Probe(GameState::SAM_CT, "", Config::GAME_ID_SAM_CLIMBING_TOWER)},
      {"no Init", noInit},
  };
  for (const Case& c : refused) EXPECT_FALSE(modes.Add(c.mode)) << c.why;
  // A refusal must leave nothing behind: the tower's state, name and id, tried in the cases above,
  // can still be registered together below.
  EXPECT_EQ(modes.all().size(), 1u);
  EXPECT_TRUE(log.Contains("Modes: the mode"));
  ASSERT_TRUE(modes.Add(Probe(GameState::SAM_CT, "tower", Config::GAME_ID_SAM_CLIMBING_TOWER)));
  EXPECT_EQ(modes.ByName("tower"), modes.ByState(GameState::SAM_CT));
  EXPECT_EQ(modes.ByGameId(Config::GAME_ID_SAM_CLIMBING_TOWER)->name, "tower");
  EXPECT_EQ(modes.ByName("league"), nullptr);
  EXPECT_EQ(modes.Names(), "\"sam\", \"tower\"");
}

class ModeDispatchTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(0.1);
    ASSERT_EQ(app().main().m_GameState, GameState::HALL);
  }
  // A mode of the tower's state that records what the root asks of it.
  void AddRecordingMode() {
    // SAM_CT and the tower's id are not taken by the modes the app registers at boot, so Add
    // accepts the probe.
    GameMode mode = Probe(GameState::SAM_CT, "probe", Config::GAME_ID_SAM_CLIMBING_TOWER);
    mode.Init = [this] { calls_.push_back("init"); };
    mode.Update = [this](float dt) {
      calls_.push_back("update");
      updated_ += dt;
    };
    mode.Destroy = [this] { calls_.push_back("destroy"); };
    mode.SaveData = [this] { calls_.push_back("save"); };
    ASSERT_TRUE(app().main().modes().Add(mode));
  }
  std::vector<std::string> calls_;
  float updated_ = 0.f;
};

TEST_F(ModeDispatchTest, ARegisteredModeIsEnteredUpdatedSavedAndLeftThroughTheRegistry) {
  AddRecordingMode();
  EXPECT_EQ(Run(R"({"cmd":"goto","mode":"probe"})"), "");
  EXPECT_EQ(app().main().m_GameState, GameState::SAM_CT);
  EXPECT_EQ(Dump()["audio"]["music"], "");  // the lobby's music stops
  EXPECT_FALSE(Singleton<HallController>::Instance().built());
  calls_.clear();
  Advance(0.5);
  // updated_ sums the dt of every Update, so the check holds however many frames the half second
  // is cut into.
  EXPECT_NEAR(updated_, 0.5f, 1e-4f);
  EXPECT_EQ(calls_.back(), "update");
  calls_.clear();
  Run(R"({"cmd":"event","name":"pause"})");
  Run(R"({"cmd":"event","name":"resume"})");
  // Pause and resume each ask for one save, and neither event advances time, so no update comes
  // between them.
  EXPECT_EQ(calls_, (std::vector<std::string>{"save", "save"}));
  calls_.clear();
  // The refused goto must not touch the running mode: calls_ was just cleared, and the destroy
  // checked below has to be its one entry.
  EXPECT_NE(Run(R"({"cmd":"goto","mode":"sam"})").find("goto works from the lobby"),
            std::string::npos);
  EXPECT_EQ(Run(R"({"cmd":"goto","mode":"lobby"})"), "");
  EXPECT_EQ(calls_, std::vector<std::string>{"destroy"});
  EXPECT_EQ(app().main().m_GameState, GameState::HALL);
  EXPECT_TRUE(Singleton<HallController>::Instance().built());
  // In the lobby no mode runs: nothing is updated or saved.
  calls_.clear();
  Advance(0.2);
  Run(R"({"cmd":"event","name":"pause"})");
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ModeDispatchTest, GotoNamesTheRegisteredModesAndLobbyNeedsAMode) {
  EXPECT_EQ(app().main().modes().Names(), "\"sam\", \"league\"");  // the tower adds its own
  const std::string unknown = Run(R"({"cmd":"goto","mode":"tower"})");
  // The reply is searched as raw JSON text, where the quotes around the names are escaped. "lobby"
  // follows the registry's names although it is not a registered mode.
  EXPECT_NE(unknown.find(R"(one of \"sam\", \"league\", \"lobby\")"), std::string::npos) << unknown;
  EXPECT_NE(Run(R"({"cmd":"goto","mode":"lobby"})").find("works from a mode"), std::string::npos);
  EXPECT_NE(Run(R"({"cmd":"goto"})").find("goto needs"), std::string::npos);
  EXPECT_EQ(app().main().m_GameState, GameState::HALL);
}

TEST_F(ModeDispatchTest, AutoplayInTheLobbyHoldsForTheTableEnteredNext) {
  // No table exists yet, so the setting has to be kept until the goto below; once at the table,
  // the command acts on it at once.
  EXPECT_EQ(Run(R"({"cmd":"autoplay","on":true})"), "");
  EXPECT_EQ(Run(R"({"cmd":"goto","mode":"sam"})"), "");
  EXPECT_TRUE(Singleton<SamController>::Instance().Autoplay());
  EXPECT_EQ(Run(R"({"cmd":"autoplay","on":false})"), "");
  EXPECT_FALSE(Singleton<SamController>::Instance().Autoplay());
}

}  // namespace
