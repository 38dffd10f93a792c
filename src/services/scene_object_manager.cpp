/*
 * Finds the scene's cameras, UI panel and backgrounds, and sizes the virtual canvas to the screen.
 * LoadObject fills the pointers by name and child position. SetScreenSize updates the canvas at
 * any time, but touches the cameras only once LoadObject has found them.
 */
#include "services/scene_object_manager.hpp"

#include "engine/scene.hpp"
#include "platform/log.hpp"

namespace {
constexpr float kDesignRatio = 0.5625f;  // 720 / 1280
}

float SceneObjectManager::PanelWidthFor(float screen_w, float screen_h) {
  if (screen_w <= 0 || screen_h <= 0) return 1280.f;
  const float r = screen_h / screen_w;
  // A screen wider than the design keeps the height at 720 and widens the canvas: 2400 x 1080
  // gives r = 0.45 and 720 / 0.45 = 1600.
  return r >= kDesignRatio ? 1280.f : 720.f / r;
}

float SceneObjectManager::PanelHeightFor(float screen_w, float screen_h) {
  if (screen_w <= 0 || screen_h <= 0) return 720.f;
  const float r = screen_h / screen_w;
  // A taller screen keeps the width at 1280 and grows in height: 1024 x 768 gives r = 0.75 and
  // 0.75 * 720 / 0.5625 = 960.
  return r <= kDesignRatio ? 720.f : r * 720.f / kDesignRatio;
}

float SceneObjectManager::GetPanelWidth() const {
  return PanelWidthFor(static_cast<float>(screen_w_), static_cast<float>(screen_h_));
}

float SceneObjectManager::GetPanelHeight() const {
  return PanelHeightFor(static_cast<float>(screen_w_), static_cast<float>(screen_h_));
}

void SceneObjectManager::SetScreenSize(int w, int h) {
  screen_w_ = w;
  screen_h_ = h;
  engine::Scene::Get().SetCanvasSize({GetPanelWidth(), GetPanelHeight()});
  if (g_MainCamera) {
    if (auto* cam = g_MainCamera->Get<engine::Camera>()) {
      // A zero height keeps the old aspect instead of dividing by it.
      cam->aspect = h > 0 ? static_cast<float>(w) / h : cam->aspect;
    }
  }
  if (g_UICamera && g_MainCamera) {
    if (auto* main = g_MainCamera->Get<engine::Camera>()) {
      g_UICamera->aspect = main->aspect;
    }
  }
}

void SceneObjectManager::LoadObject() {
  engine::Node* root = engine::Scene::Get().root();
  g_MainCamera = root->Find("MainCamera");
  g_UIRoot = root->Find("UIRoot");
  if (!g_MainCamera || !g_UIRoot || g_UIRoot->ChildCount() < 2) {
    logger::Error("Scene objects missing: the scene needs MainCamera and UIRoot with two children");
    return;
  }
  // From here the scene is read by position: UIRoot holds the camera, then the panel; the panel's
  // first child holds the normal background, then the league one. Reordering those nodes in the
  // scene breaks this.
  g_UICamera = g_UIRoot->GetChild(0)->Get<engine::Camera>();
  g_UIRootPanel = g_UIRoot->GetChild(1);
  g_UIPanelTransform = g_UIRootPanel;
  engine::Node* backgrounds = g_UIRootPanel->GetChild(0);
  g_NormalBackgroundGO = backgrounds ? backgrounds->GetChild(0) : nullptr;
  g_LeagueBackgroundGO = backgrounds ? backgrounds->GetChild(1) : nullptr;
  auto* main_cam = g_MainCamera->Get<engine::Camera>();
  if (g_UICamera && main_cam) {
    g_UICamera->aspect = main_cam->aspect;
    for (int i = 0; i < 4; ++i) g_UICamera->viewport[i] = main_cam->viewport[i];
  }
}

void SceneObjectManager::SetActiveBackground(bool bActiveNormal, bool bActiveLeague) {
  // The flags are independent, so both backgrounds can be on or off.
  if (g_NormalBackgroundGO) g_NormalBackgroundGO->SetActive(bActiveNormal);
  if (g_LeagueBackgroundGO) g_LeagueBackgroundGO->SetActive(bActiveLeague);
}
