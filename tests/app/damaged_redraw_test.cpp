#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/scene.hpp"
#include "render/renderer.hpp"
#include "support/headless_app.hpp"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws every step of a session twice offscreen: whole, and only where it changed over the
// frame kept from before (as the window draws). Each step's pictures must be the same bytes.
class DamagedRedrawTest : public test_support::HeadlessApp {
 protected:
  void Start(int w, int h) {
    options_.width = w;
    options_.height = h;
    Boot();
    std::string error;
    whole_ = render::MakeOffscreenRenderer(w, h, error);
    changes_ = render::MakeOffscreenRenderer(w, h, error);
    ASSERT_TRUE(whole_ && changes_) << error;
    changes_->SetRedrawOnlyChanges(true);
  }

  void ExpectSamePicture(const std::string& step) {
    render::DrawList list;
    engine::Scene::Get().BuildDrawList(list);
    const engine::Vec2 canvas = engine::Scene::Get().canvas_size();
    const std::string a = dir_.path() + "/whole.png", b = dir_.path() + "/changes.png";
    std::string error;
    for (auto* r : {whole_.get(), changes_.get()}) {
      r->SetCanvasSize(canvas.x, canvas.y);
      r->DrawFrame(list);
      ASSERT_TRUE(r->SavePng(r == whole_.get() ? a : b, error)) << error;
    }
    EXPECT_TRUE(Bytes(a) == Bytes(b)) << step;
  }

  test_support::TempDir dir_;
  std::unique_ptr<render::OffscreenRenderer> whole_, changes_;
};

TEST_F(DamagedRedrawTest, TheLobbyAndTheTableLookTheSameAsWholeFrames) {
  Start(1280, 720);
  ExpectSamePicture("first frame");
  // The lobby's opening animations (slides, fades, scales), then its countdown and event icon.
  for (int i = 0; i < 14; ++i) {
    Advance(0.12);
    ExpectSamePicture("lobby opening " + std::to_string(i));
  }
  for (int i = 0; i < 4; ++i) {
    Advance(0.5);
    ExpectSamePicture("lobby idle " + std::to_string(i));
  }
  engine::Node* hall = engine::Scene::Get().root()->Find("UIRoot/PanelRoot/Hall");
  ASSERT_NE(hall, nullptr);
  hall->position.x += 13.5f;  // everything moves by a fraction of a pixel more than 13
  ExpectSamePicture("moved");
  hall->SetActive(false);
  ExpectSamePicture("hidden");
  hall->SetActive(true);
  ExpectSamePicture("shown again");
  // The table: a new screen, its deal, cards sliding and turning.
  EXPECT_EQ(Run(R"({"cmd":"click","node":"Modes/BtnPlaySam"})"), "");
  for (int i = 0; i < 6; ++i) {
    Advance(0.1);
    ExpectSamePicture("table " + std::to_string(i));
  }
  Run(R"({"cmd":"click","node":"BtnStart"})");
  for (int i = 0; i < 20; ++i) {
    Advance(0.09);
    ExpectSamePicture("deal " + std::to_string(i));
  }
}

TEST_F(DamagedRedrawTest, AnotherShapeOfScreenToo) {
  Start(1024, 768);
  for (int i = 0; i < 12; ++i) {
    Advance(0.13);
    ExpectSamePicture("lobby " + std::to_string(i));
  }
  Advance(1);
  ExpectSamePicture("idle");
}

}  // namespace
