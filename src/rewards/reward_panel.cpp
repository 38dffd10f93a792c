/*
 * Gives the reward panels a common life: created hidden, popped in by ShowFrame and cut off by
 * HideFrame, with lookups that tolerate missing template parts. It also sizes bar fills, reduces
 * countdowns to whole-second changes and passes rewards to the claim effect.
 */
#include "rewards/reward_panel.hpp"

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
    frame->SetScale(0.86f);
    engine::Tweener::ScaleTo(frame, 1.f, 0.25f, engine::Ease::kOutBack);
  }
  if (engine::Node* mask = node_->Find("Mask")) {
    mask->alpha = 0.f;
    engine::Tweener::AlphaTo(mask, 1.f, 0.2f);
  }
}

void RewardPanel::HideFrame() {
  // Tweens still running from ShowFrame are killed so that they do not go on changing a hidden
  // panel.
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
  // Only the lookup from the root logs a missing node; below `from` it is skipped silently.
  engine::Node* n = from ? from->Find(path) : Part(path);
  if (auto* button = n ? n->Get<engine::Button>() : nullptr) button->on_click = std::move(action);
}

void BarFill::Set(float amount) {
  amount_ = std::clamp(amount, 0.f, 1.f);
  engine::Node* back = node_->parent();
  if (!back) return;
  const float height = back->Height() - 2 * kInset;
  // Below the width of its two rounded ends the bar would fold: it starts at that width.
  const float full = back->Width() - 2 * kInset;
  node_->stretch = false;
  node_->anchor = {-0.5f, 0.f};
  node_->pivot = {0.f, 0.5f};
  node_->position = {kInset, 0.f};
  // In a back of 206 by 26 the fill is 20 high and at most 200 wide: 0.5 gives 100, while 0.05
  // would give 10 and is widened to 20.
  node_->size = {std::max(height, full * amount_), height};
  node_->SetActive(amount_ > 0.f);
}

BarFill* FindBarFill(engine::Node* root, const std::string& path) {
  engine::Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetOrAdd<BarFill>() : nullptr;
}

bool WholeSeconds::Changed(double seconds) {
  // The cast drops the fraction, so 5.9 and 5.1 are the same second.
  const int whole = static_cast<int>(seconds);
  if (whole == last_) return false;
  last_ = whole;
  return true;
}

void ShowRewardEffect(EItemType itemType, double amount) {
  if (EffectClaimRewardUI::instance) EffectClaimRewardUI::instance->ShowEffect(itemType, amount);
}
