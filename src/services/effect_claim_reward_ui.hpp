#pragma once

#include <functional>

#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "services/toast_ui.hpp"

// The reward-collected burst: gold, diamond or ticket icons spread out from below the centre and
// fly to where that currency is shown.
class EffectClaimRewardUI {
 public:
  static EffectClaimRewardUI* instance;
  static constexpr float kInitScale = 1.4f;  // InitScaleVec

  engine::Node* m_TransfSource = nullptr;
  engine::Node* m_DesGold = nullptr;
  engine::Node* m_DesDiamond = nullptr;

  explicit EffectClaimRewardUI(engine::Node* parent);
  ~EffectClaimRewardUI();

  void ShowEffect(EItemType itemType, double ItemNum);
  void ShowEffect(EItemType itemType, double ItemNum, engine::Vec2 des);

  // Where tickets fly: the letter event's button wherever it is (set by the panel holder).
  static inline std::function<engine::Node*()> ticket_destination;

  // How many icons a reward of `amount` shows, for a draw in 16..24.
  static int IconCount(double amount, int draw);
  // The icons currently flying.
  size_t FlyingCount() const;

 private:
  void Play(EItemType itemType, double ItemNum, engine::Vec2 des);
  engine::Node* root_ = nullptr;
  engine::Node* layer_ = nullptr;
  engine::ActionGroup actions_;
};
