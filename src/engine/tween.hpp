#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/color.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace engine {

enum class Ease {
  kLinear,
  kOutCubic,  // the default: fast start, gentle stop
  kOutBack,   // overshoots the target, then settles
  kInBack,    // pulls back first, then accelerates away
  kInCubic,
  kInOutCubic,
  kOutQuad,
};

float Evaluate(Ease ease, float t);

struct TweenData;

// Configures and controls one tween. Delay and completion are set right after creation:
//   Tweener::MoveTo(node, {0, 20}, 0.2f).Delay(0.5f).OnComplete([] { ... });
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenData> d) : data_(std::move(d)) {}
  TweenHandle& Delay(float seconds);
  TweenHandle& OnComplete(std::function<void()> fn);
  // Loops forever back and forth (a blinking dot); no completion.
  TweenHandle& PingPong();
  void Stop();
  // Jumps to the end value and completes.
  void Complete();
  bool Running() const;

 private:
  std::shared_ptr<TweenData> data_;
};

// Tweens of node placement and look, advanced only by the frame step. A tween whose node dies
// is dropped silently; a new tween of the same property on the same node replaces the old one.
class Tweener {
 public:
  static Tweener& Get();

  static TweenHandle MoveTo(Node* node, Vec2 target, float seconds, Ease ease = Ease::kOutCubic);
  static TweenHandle ScaleTo(Node* node, Vec2 target, float seconds, Ease ease = Ease::kOutCubic);
  static TweenHandle ScaleTo(Node* node, float target, float seconds, Ease ease = Ease::kOutCubic) {
    return ScaleTo(node, Vec2{target, target}, seconds, ease);
  }
  static TweenHandle WidthTo(Node* node, float target, float seconds, Ease ease = Ease::kOutCubic);
  static TweenHandle AlphaTo(Node* node, float target, float seconds, Ease ease = Ease::kOutCubic);
  static TweenHandle ColorTo(Node* node, Color target, float seconds, Ease ease = Ease::kOutCubic);
  // A plain value from `from` to `to`, handed to `apply` each step.
  static TweenHandle Value(float from, float to, float seconds, std::function<void(float)> apply,
                           Ease ease = Ease::kLinear);

  void Step(float dt);
  // Stops every tween of a node.
  void Kill(Node* node);
  void Clear();
  size_t Count() const { return tweens_.size(); }

 private:
  TweenHandle Add(std::shared_ptr<TweenData> d);
  std::vector<std::shared_ptr<TweenData>> tweens_;
  std::vector<std::shared_ptr<TweenData>> incoming_;
  bool stepping_ = false;
};

}  // namespace engine
