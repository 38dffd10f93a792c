#pragma once

#include "engine/bar_fill.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"

// Draws the simulated ad service above every screen: the presented "video" (the ad picture, a
// "Quảng cáo" badge, the countdown, a progress bar and a close button) and the consent form.
// It is also where the service's time passes: each frame it advances the service by the frame
// time, then mirrors what the service presents.
class AdsOverlayUI final : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Ads/AdsOverlay";

  // Builds the overlay under `parent` (the scene's overlay layer); null when the template is
  // missing (logged by the resource loader).
  static AdsOverlayUI* Create(engine::Node* parent);

  AdsOverlayUI() { wants_update = true; }
  void Update(float dt) override;

  bool VideoShown() const { return m_Video && m_Video->active(); }
  bool ConsentShown() const { return m_Consent && m_Consent->active(); }
  // True while the overlay covers the game (panels below ignore their keys then).
  static bool Covering();

  engine::Node* m_Video = nullptr;
  engine::Node* m_Consent = nullptr;
  engine::Label* m_CountdownLB = nullptr;
  engine::BarFill* m_ProgressFill = nullptr;
  engine::Node* m_Screen = nullptr;

 private:
  void Bind();
  void Refresh();
  float pulse_ = 0.f;
};
