/*
 * Gives reward panels their hidden creation, opening animation, closing and node lookup, plus two
 * small helpers for countdown labels and the reward effect. A panel starts inactive, and ShowFrame
 * and HideFrame then switch its root node on and off.
 */
#include "services/reward_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "platform/log.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/resource_manager.hpp"

engine::Node* RewardPanel::Instantiate(const char* prefab, engine::Node* parent) {
  if (!parent) return nullptr;
  engine::Node* root = Singleton<ResourceManager>::Instance().Instantiate(prefab, parent);
  if (root) root->SetActive(false);
  return root;
}

void RewardPanel::ShowFrame() {
  node_->SetActive(true);
  node_->SetAsLastSibling();
  if (engine::Node* frame = node_->Find("Frame")) {
    // Sets the start value before the tween, so each opening pops from 0.86 to 1 even if the last
    // one was cut short.
    frame->SetScale(0.86f);
    engine::Tweener::ScaleTo(frame, 1.f, 0.25f, engine::Ease::kOutBack);
  }
  if (engine::Node* mask = node_->Find("Mask")) {
    mask->alpha = 0.f;
    engine::Tweener::AlphaTo(mask, 1.f, 0.2f);
  }
}

void RewardPanel::HideFrame() {
  // Ends both tweens so that none keeps running on a hidden panel.
  if (engine::Node* frame = node_->Find("Frame")) engine::Tweener::Get().Kill(frame);
  if (engine::Node* mask = node_->Find("Mask")) engine::Tweener::Get().Kill(mask);
  node_->SetActive(false);
}

engine::Node* RewardPanel::Part(const std::string& path) const {
  engine::Node* n = node_ ? node_->Find(path) : nullptr;
  if (!n) logger::Warn("RewardPanel: no " + path + " in " + (node_ ? node_->name() : "?"));
  return n;
}

void RewardPanel::Bind(const std::string& path, std::function<void()> action, engine::Node* from) {
  // Only a lookup from the root goes through Part and logs a miss; below `from` a missing node is
  // skipped silently.
  engine::Node* n = from ? from->Find(path) : Part(path);
  if (auto* button = n ? n->Get<engine::Button>() : nullptr) button->on_click = std::move(action);
}

bool WholeSeconds::Changed(double seconds) {
  // The cast drops the fraction: 9.9 and 9.1 both give 9, so only the first of them reports a
  // change.
  const int whole = static_cast<int>(seconds);
  if (whole == last_) return false;
  last_ = whole;
  return true;
}

void ShowRewardEffect(EItemType itemType, double amount) {
  if (EffectClaimRewardUI::instance) EffectClaimRewardUI::instance->ShowEffect(itemType, amount);
}
