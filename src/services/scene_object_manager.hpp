#pragma once

#include "engine/camera.hpp"
#include "engine/node.hpp"

// The scene-level objects every screen hangs from, and the size of the virtual canvas.
class SceneObjectManager {
 public:
  engine::Node* g_MainCamera = nullptr;
  engine::Node* g_UIRoot = nullptr;
  engine::Camera* g_UICamera = nullptr;
  engine::Node* g_UIRootPanel = nullptr;
  engine::Node* g_UIPanelTransform = nullptr;
  engine::Node* g_NormalBackgroundGO = nullptr;
  engine::Node* g_LeagueBackgroundGO = nullptr;

  engine::Node* UIPanelTransform() const { return g_UIPanelTransform; }

  void Init() { LoadObject(); }
  void LoadObject();
  void SetActiveBackground(bool bActiveNormal, bool bActiveLeague);

  // Virtual canvas for the current screen on a 1280 × 720 design.
  float GetPanelWidth() const;
  float GetPanelHeight() const;
  static float PanelWidthFor(float screen_w, float screen_h);
  static float PanelHeightFor(float screen_w, float screen_h);

  // The screen's pixel size (the window's drawable, or the headless canvas).
  void SetScreenSize(int w, int h);
  int screen_width() const { return screen_w_; }
  int screen_height() const { return screen_h_; }

 private:
  int screen_w_ = 1280, screen_h_ = 720;
};
