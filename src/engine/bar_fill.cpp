#include "engine/bar_fill.hpp"

#include <algorithm>

namespace engine {

void BarFill::Set(float amount) {
  amount_ = std::clamp(amount, 0.f, 1.f);
  Node* back = node_->parent();
  if (!back) return;
  const float height = back->Height() - 2 * kInset;
  // Below the width of its two rounded ends the bar would fold: it starts at that width.
  const float full = back->Width() - 2 * kInset;
  node_->stretch = false;
  node_->anchor = {-0.5f, 0.f};
  node_->pivot = {0.f, 0.5f};
  node_->position = {kInset, 0.f};
  node_->size = {std::max(height, full * amount_), height};
  node_->SetActive(amount_ > 0.f);
}

BarFill* FindBarFill(Node* root, const std::string& path) {
  Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetOrAdd<BarFill>() : nullptr;
}

}  // namespace engine
