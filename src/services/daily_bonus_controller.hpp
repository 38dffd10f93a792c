#pragma once

#include "engine/node.hpp"
#include "engine/widgets.hpp"

// The daily bonus panel: shown by the first start of a day, claimed once. The bonus is stored
// nowhere, so a bonus not claimed before the game closes is lost.
class DailyBonusController {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Global/DailyBonusPanel";

  engine::Button* m_BtnClaim = nullptr;
  engine::Label* m_NumGoldNormal = nullptr;
  engine::Sprite* m_GoldNormalSpr = nullptr;
  engine::Node* m_BaseGO = nullptr;
  engine::Node* m_MaskGO = nullptr;

  // Builds the panel, hidden, under `parent`.
  explicit DailyBonusController(engine::Node* parent);

  void Show();
  // Hides the panel and pays the bonus with the coin effect (once per showing).
  void ClaimNormal();
  void Hide();
  bool Showing() const;

 private:
  engine::Node* m_Root = nullptr;
};
