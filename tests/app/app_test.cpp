#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "platform/clock.hpp"
#include "platform/prefs.hpp"
#include "render/draw_list.hpp"
#include "services/config.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "support/headless_app.hpp"

namespace {

using test_support::HeadlessApp;

TEST(Canvas, FollowsTheScreenAspectOnThe1280By720Design) {
  struct Case {
    float w, h, cw, ch;
  };
  for (const Case& c : {Case{1920, 1080, 1280, 720}, Case{2340, 1080, 1560, 720},
                        Case{1024, 768, 1280, 960}, Case{1280, 720, 1280, 720}}) {
    EXPECT_FLOAT_EQ(SceneObjectManager::PanelWidthFor(c.w, c.h), c.cw) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(SceneObjectManager::PanelHeightFor(c.w, c.h), c.ch) << c.w << "x" << c.h;
  }
}

class AppTest : public HeadlessApp {};

TEST_F(AppTest, StartsLoadingAndReachesTheLobbyAfterTheTwoLoadingFrames) {
  Boot();
  EXPECT_EQ(app().main().m_GameState, GameState::LOADING);
  EXPECT_FALSE(app().main().HasStayInLobby());
  EXPECT_FLOAT_EQ(Config::SOUND, 0.5f);
  EXPECT_FLOAT_EQ(Config::MUSIC, 0.5f);
  EXPECT_FLOAT_EQ(Config::MAX_WAITTING_TIME_FOR_ADS, 4.2f);
  EXPECT_EQ(Config::LEVEL_UNLOCK_SAM_CLIMBING_TOWER, 1);
  app().Frame(1 / 60.f);
  app().Frame(1 / 60.f);
  EXPECT_EQ(app().main().m_GameState, GameState::LOADING);
  app().Frame(1 / 60.f);
  EXPECT_EQ(app().main().m_GameState, GameState::HALL);
  EXPECT_TRUE(app().main().HasStayInLobby());
  auto d = Dump();
  EXPECT_EQ(d["state"], "__HALL__");
  EXPECT_EQ(d["canvas"], nlohmann::json::array({1280.0, 720.0}));
  EXPECT_EQ(d["audio"]["music"], "background");
  EXPECT_TRUE(d["audio"]["music_loop"].get<bool>());
  for (const char* key : {"prefs", "labels", "clickable", "wallet", "controller"}) {
    EXPECT_TRUE(d.contains(key)) << key;
  }
}

TEST_F(AppTest, AdCooldownCountsDownInEveryStateFromZero) {
  Boot();
  EXPECT_FLOAT_EQ(Config::WAITTING_TIME_FOR_ADS, 0.f);
  Config::WAITTING_TIME_FOR_ADS = 1.f;
  Advance(0.5);  // still loading for the first frames
  EXPECT_NEAR(Config::WAITTING_TIME_FOR_ADS, 0.5f, 1e-3);
  Advance(1.0);
  EXPECT_LE(Config::WAITTING_TIME_FOR_ADS, 0.f);
}

TEST_F(AppTest, PauseResumeAndQuitInTheLobbySaveNothing) {
  Boot();
  Advance(0.1);
  const auto before = platform::Prefs::Store().All();
  Run(R"({"cmd":"event","name":"pause"})");
  Run(R"({"cmd":"event","name":"resume"})");
  app().Quit();
  EXPECT_EQ(platform::Prefs::Store().All(), before);
}

TEST_F(AppTest, StoredVolumesAreReadAtStartAndDefaultToHalf) {
  platform::Prefs::SetFloat("sound", 0.f);
  Boot(true);
  EXPECT_FLOAT_EQ(Config::SOUND, 0.f);
  EXPECT_FLOAT_EQ(Config::MUSIC, 0.5f);
}

TEST_F(AppTest, MissingResourceYieldsNothingAndTheLogLine) {
  Boot();
  test_support::LogCapture log;
  EXPECT_EQ(Singleton<ResourceManager>::Instance().LoadObject("Nope", "Game/Prefab/Hall"), nullptr);
  EXPECT_TRUE(log.Contains("Resource Manager load object fail. Path: Game/Prefab/Hall/Nope"));
}

// A line that is no UTF-8, and stored texts that are none, give JSON with the bad bytes
// replaced; the script goes on.
TEST_F(AppTest, DriverSurvivesBytesThatAreNoUtf8) {
  Boot();
  Advance(0.1);
  const std::string error = Run("{\"cmd\":\"x\xff\xfe\"} \xc3");
  const auto answer = nlohmann::json::parse(error, nullptr, false);
  ASSERT_FALSE(answer.is_discarded()) << error;
  EXPECT_NE(answer["error"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
  platform::Prefs::SetString("nick_name", "An\xff\xfe");
  platform::Prefs::SetString("junk", std::string("\xc3\x28\xa0\xa1", 4));
  const auto d = Dump();
  EXPECT_EQ(d["prefs"]["junk"], "\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(d["state"], "__HALL__");
}

TEST_F(AppTest, DriverReportsBadCommandsAndGoesOn) {
  Boot();
  Advance(0.1);
  struct Case {
    const char* line;
    const char* error_part;
  };
  for (const Case& c : {
           Case{"not json", "not a JSON object"},
           Case{R"({"cmd":"fly"})", "unknown command fly"},
           Case{R"({"cmd":"advance"})", R"(advance needs \"seconds\")"},
           Case{R"({"cmd":"advance","seconds":-1})", "must be between 0 and 10000000"},
           Case{R"({"cmd":"click","node":"Hall/NoSuchButton"})", "no node at"},
           Case{R"({"cmd":"click","node":"Hall/Title"})", "not clickable"},
           Case{R"({"cmd":"pref_set","key":"k"})", "pref_set needs"},
           // Inputs out of what they can hold are refused, never wrapped or run for ages.
           Case{R"({"cmd":"pref_set","key":"k","int":1e300})", R"(\"int\" must be a whole number)"},
           Case{R"({"cmd":"pref_set","key":"k","int":2.5})", R"(\"int\" must be a whole number)"},
           Case{R"({"cmd":"pref_set","key":"k","int":18446744073709551615})",
                R"(\"int\" must be between)"},
           Case{R"({"cmd":"pref_set","key":"k","float":1e300})", R"(\"float\" must be between)"},
           Case{R"({"cmd":"advance","seconds":10,"dt":1e-9})", "at most 10000000 frames"},
           Case{R"({"cmd":"clock","set":"2262-01-02T00:00:00"})", "bad time"},
           Case{R"({"cmd":"clock","set":"1969-12-31T00:00:00"})", "bad time"},
           Case{R"({"cmd":"clock","shift":1e12})", "leaves the years"},
           Case{R"({"cmd":"clock","shift":-1e12})", "leaves the years"},
       }) {
    const std::string out = Run(c.line);
    EXPECT_NE(out.find(c.error_part), std::string::npos) << c.line << " -> " << out;
  }
  Run(R"({"cmd":"pref_set","key":"tb_sam","int":500})");
  Run(R"({"cmd":"pref_set","key":"name","string":"Hà"})");
  Run(R"({"cmd":"pref_set","key":"wide","int":5000000000})");
  auto d = Dump();
  EXPECT_EQ(d["prefs"]["tb_sam"], 500);
  EXPECT_EQ(d["prefs"]["wide"], 5000000000);
  EXPECT_EQ(d["prefs"]["name"], "Hà");
  EXPECT_EQ(d["labels"]["UIRoot/PanelRoot/Hall/Title"], "SÂM LỐC");
}

TEST_F(AppTest, ScreenshotOfTheLobbyIsDrawn) {
  Boot();
  Advance(0.1);
  test_support::TempDir dir;
  const std::string file = dir.path() + "/hall.png";
  EXPECT_EQ(Run(R"({"cmd":"shot","file":")" + file + R"("})"), "");
  EXPECT_GT(std::filesystem::file_size(file), 10000u);  // a blank frame compresses to far less
}

// Frames are presented only when the picture changes: the idle lobby's one countdown costs one
// frame a second, a frame that changes nothing costs none, and any change costs exactly one.
TEST_F(AppTest, TheIdleLobbyPresentsOnlyTheFramesItsCountdownNeeds) {
  options_.count_frames = true;
  // Before 06:00 the letter event waits and its twinkling button is hidden: only the online
  // reward's countdown changes the lobby.
  before_boot_ = [] {
    ASSERT_TRUE(platform::Clocks::GetFake()->SetDeviceLocal("2026-03-10T03:00:00"));
  };
  Boot();
  Advance(10);  // the lobby is built and its opening animations are over
  ASSERT_EQ(app().main().m_GameState, GameState::HALL);
  auto frames = Dump()["frames"];
  EXPECT_EQ(frames["presented_last_second"], 1) << frames;
  const uint64_t before = app().frames_presented();
  Advance(5);
  EXPECT_EQ(app().frames_presented() - before, 5u);
  EXPECT_EQ(app().frames() - frames["stepped"].get<uint64_t>(), 300u) << "game time steps on";

  // Right after a presented frame nothing changes until the next second.
  uint64_t shown = app().frames_presented();
  for (int i = 0; i < 200 && app().frames_presented() == shown; ++i) app().Frame(1 / 60.f);
  shown = app().frames_presented();
  for (int i = 0; i < 30; ++i) app().Frame(1 / 60.f);
  EXPECT_EQ(app().frames_presented(), shown);
  engine::Node* hall = engine::Scene::Get().root()->Find("UIRoot/PanelRoot/Hall");
  ASSERT_NE(hall, nullptr);
  hall->position.x += 1;
  app().Frame(1 / 60.f);
  app().Frame(1 / 60.f);
  EXPECT_EQ(app().frames_presented(), shown + 1) << "moved";
  hall->SetActive(false);
  app().Frame(1 / 60.f);
  EXPECT_EQ(app().frames_presented(), shown + 2) << "hidden";
}

// The art painted ahead (while the window is made, while the lobby idles) is read from the
// templates: whatever the first screens and each mode's first seconds draw must be in it, or
// their first frame waits for painting again.
TEST_F(AppTest, TheArtPaintedAheadCoversTheLobbyAndEveryModesFirstSeconds) {
  auto drawn = [](std::set<std::string>& names) {
    render::DrawList list;
    engine::Scene::Get().BuildDrawList(list);
    for (const render::DrawItem& item : list) {
      if (item.kind == render::DrawItem::Kind::kSprite && item.sprite) names.insert(*item.sprite);
    }
  };
  Boot();  // a first start: the daily bonus opens over the lobby
  const std::vector<std::string> start_art = Application::StartArt();
  const std::set<std::string> start(start_art.begin(), start_art.end());
  std::set<std::string> shown;
  for (int i = 0; i < 600; ++i) {
    app().Frame(1 / 60.f);
    drawn(shown);
  }
  ASSERT_EQ(app().main().m_GameState, GameState::HALL);
  for (const std::string& name : shown) EXPECT_TRUE(start.count(name)) << "lobby: " << name;
  EXPECT_TRUE(start.count("bg_lobby") && start.count("mode_sam"));

  for (const GameMode& mode : app().main().modes().all()) {
    ASSERT_TRUE(mode.Art) << mode.name;
    const std::vector<std::string> art = mode.Art();
    const std::set<std::string> ahead(art.begin(), art.end());
    EXPECT_TRUE(ahead.count("card_id_52")) << mode.name;
    Run("{\"cmd\":\"goto\",\"mode\":\"" + mode.name + "\"}");
    ASSERT_EQ(app().main().m_GameState, mode.state) << mode.name;
    std::set<std::string> in_mode;
    for (int i = 0; i < 180; ++i) {
      app().Frame(1 / 60.f);
      drawn(in_mode);
    }
    for (const std::string& name : in_mode) {
      EXPECT_TRUE(ahead.count(name) || start.count(name)) << mode.name << ": " << name;
    }
    Run("{\"cmd\":\"goto\",\"mode\":\"lobby\"}");
    Advance(1);
  }
}

}  // namespace
