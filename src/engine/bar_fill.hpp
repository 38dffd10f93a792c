#pragma once

#include <string>

#include "engine/node.hpp"

namespace engine {

// The fill of a progress bar: a 9-sliced bar inside its parent (the bar's back) whose width
// follows the amount, so that its rounded ends keep their shape at any length.
class BarFill final : public Component {
 public:
  static constexpr float kInset = 3.f;  // between the back's edge and the fill
  // 0 … 1 (clamped); nothing is drawn at 0.
  void Set(float amount);
  float amount() const { return amount_; }

 private:
  float amount_ = 0.f;
};

// The bar fill at `path` below `root`, made one if it is not yet.
BarFill* FindBarFill(Node* root, const std::string& path);

}  // namespace engine
