#pragma once

// The real game booted headless for a benchmark (null renderer, in-memory store, fake clocks,
// network and web client), in the lobby, with frames stepped at 1/60 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/application.hpp"
#include "engine/scene.hpp"
#include "platform/clock.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/web_client.hpp"
#include "render/renderer.hpp"

namespace bench_support {

inline constexpr float kFrame = 1.f / 60.f;

// The benchmark's loop over frames of `app` presented offscreen at 1280 × 720: the frame step,
// the draw list and the picture drawn. Argument 0: drawn whole, as after a new screen or a
// resize; 1: drawn only where it changed over the frame before, as the window draws.
inline void TimeOffscreenFrames(benchmark::State& state, Application& app) {
  std::string error;
  auto out = render::MakeOffscreenRenderer(1280, 720, error);
  if (!out) return state.SkipWithError(error.c_str());
  out->SetRedrawOnlyChanges(state.range(0) == 1);
  const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
  out->SetCanvasSize(canvas.x, canvas.y);
  render::DrawList list;
  // The art is painted before: this is a frame of a screen already shown.
  engine::Scene::Get().BuildDrawList(list);
  out->DrawFrame(list);
  for (auto _ : state) {
    app.Frame(kFrame);
    engine::Scene::Get().BuildDrawList(list);
    out->DrawFrame(list);
  }
  state.counters["items"] = static_cast<double>(list.size());
}

class HeadlessGame {
 public:
  HeadlessGame() {
    std::random_device rd;
    dir_ = (std::filesystem::temp_directory_path() / ("samloc-bench-" + std::to_string(rd())))
               .string();
    std::filesystem::create_directories(dir_);
    // Nothing leaves the process: an in-memory store, fake clocks, network and web client.
    platform::Prefs::Install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::Clocks::InstallFake();
    platform::Reachability::InstallFake(false);
    platform::Web::InstallFake();
    AppOptions o;
    o.headless = true;
    o.use_installed_services = true;
    o.seed = 1;
    o.data_dir = dir_;
    app_ = std::make_unique<Application>(o);
    std::string error;
    ok_ = app_->Boot(error);
    while (ok_ && app_->main().m_GameState != GameState::HALL) app_->Frame(kFrame);
  }
  ~HeadlessGame() {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool ok() const { return ok_; }
  Application& app() { return *app_; }

  // Frames until `done` holds (at most `limit`); how many were stepped.
  template <class Done>
  int FramesUntil(Done done, int limit = 100000) {
    int n = 0;
    while (!done() && n < limit) {
      app_->Frame(kFrame);
      ++n;
    }
    return n;
  }

 private:
  std::string dir_;
  std::unique_ptr<Application> app_;
  bool ok_ = false;
};

}  // namespace bench_support
