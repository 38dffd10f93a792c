/*
 * Provides a renderer without output: frames and canvas sizes are ignored, and the size given at
 * creation is reported back unchanged, so layout code still has one.
 */
#include "render/renderer.hpp"

namespace render {

namespace {
class NullRenderer final : public Renderer {
 public:
  NullRenderer(int w, int h) : w_(w), h_(h) {}
  void OutputSize(int& w, int& h) const override {
    w = w_;
    h = h_;
  }
  void SetCanvasSize(float, float) override {}
  void DrawFrame(const DrawList&) override {}

 private:
  int w_, h_;
};
}  // namespace

std::unique_ptr<Renderer> MakeNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace render
