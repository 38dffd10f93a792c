// Start-up, frame and store figures of the application frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/application.hpp"
#include "engine/scene.hpp"
#include "engine/scheduler.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "platform/prefs.hpp"
#include "render/art/art.hpp"
#include "render/renderer.hpp"
#include "render/sprite_factory.hpp"

namespace {

std::string TempDir() {
  std::random_device rd;
  auto p = std::filesystem::temp_directory_path() / ("samloc-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(p);
  return p.string();
}

// From nothing to the first frame that shows the lobby, headless.
void BM_StartupToLobby(benchmark::State& state) {
  const std::string dir = TempDir();
  for (auto _ : state) {
    platform::Prefs::Install(std::make_unique<platform::MemoryPreferenceStore>());
    AppOptions o;
    o.headless = true;
    o.use_installed_services = true;
    o.seed = 1;
    o.data_dir = dir;
    Application app(o);
    std::string error;
    if (!app.Boot(error)) state.SkipWithError(error.c_str());
    while (app.main().m_GameState != GameState::HALL) app.Frame(1.f / 60.f);
    benchmark::DoNotOptimize(app.frames());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToLobby)->Unit(benchmark::kMillisecond);

// One frame step and an offscreen draw of 500 nodes (sprites and labels) with 50 tweens.
void BM_FrameAndOffscreenDraw500Nodes(benchmark::State& state) {
  engine::Scene::Get().Reset();
  engine::Tweener::Get().Clear();
  // The game's art, as a running game has it: without it the sprites would draw nothing.
  render::SpriteFactory::Get().Reset();
  render::art::RegisterAll(render::SpriteFactory::Get());
  engine::Node* root = engine::Scene::Get().root();
  const char* sprites[] = {"item_gold", "item_diamond", "icon_ticket", "btn_green", "panel_inner"};
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 500; ++i) {
    engine::Node* n = root->CreateChild("n" + std::to_string(i));
    n->position = {static_cast<float>((i * 37) % 1200 - 600),
                   static_cast<float>((i * 53) % 680 - 340)};
    n->size = {40, 40};
    if (i % 5 == 4) {
      n->Add<engine::Label>("Ván " + std::to_string(i))->style().size = 20;
      n->size = {80, 28};
    } else {
      n->Add<engine::Sprite>(sprites[i % 5]);
    }
    nodes.push_back(n);
  }
  std::string error;
  auto out = render::MakeOffscreenRenderer(1280, 720, error);
  if (!out) {
    state.SkipWithError(error.c_str());
    return;
  }
  out->SetCanvasSize(1280, 720);
  render::DrawList list;
  int frame = 0;
  for (auto _ : state) {
    if (engine::Tweener::Get().Count() < 50) {
      for (int k = 0; engine::Tweener::Get().Count() < 50; ++k) {
        engine::Node* n = nodes[(frame * 7 + k * 11) % nodes.size()];
        engine::Tweener::MoveTo(n, {n->position.x + 10, n->position.y}, 0.5f);
      }
    }
    engine::Scheduler::Get().Step(1.f / 60.f);
    engine::Tweener::Get().Step(1.f / 60.f);
    engine::Scene::Get().Update(1.f / 60.f);
    engine::Scene::Get().BuildDrawList(list);
    out->DrawFrame(list);
    ++frame;
  }
  engine::Tweener::Get().Clear();
  engine::Scene::Get().Reset();
}
BENCHMARK(BM_FrameAndOffscreenDraw500Nodes)->Unit(benchmark::kMillisecond);

// One durable set in the SQLite store (WAL, synchronous=FULL).
void BM_PreferenceSet(benchmark::State& state) {
  const std::string dir = TempDir();
  auto store = platform::SqlitePreferenceStore::Open(dir + "/prefs.db");
  int i = 0;
  for (auto _ : state) store->SetInt("count_launch", ++i);
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceSet)->Unit(benchmark::kMicrosecond);

}  // namespace
