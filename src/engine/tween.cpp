/*
 * Moves node properties or a plain number from a start to an end value along an easing curve. The
 * static makers fill a TweenData and pass it to Add, which first retires a rival on the same node
 * property. Step then counts down the delay, captures the start value, applies eased values and
 * finally runs on_complete. The lists and the caller's TweenHandle share one record, so clearing
 * its alive flag from either side ends the tween; Step sweeps dead records out after its loop.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

enum class Prop { kPosition, kScale, kWidth, kAlpha, kColor, kValue };

struct TweenData {
  NodeRef node;
  Prop prop = Prop::kValue;
  Ease ease = Ease::kOutCubic;
  float duration = 0, elapsed = 0, delay = 0;
  // Once alive is false nothing sets it back, so a stopped tween cannot be restarted through its
  // handle.
  bool started = false, alive = true, ping_pong = false;
  // Start and end as four floats (x, y | value | r, g, b, a).
  float from[4] = {0, 0, 0, 0}, to[4] = {0, 0, 0, 0};
  std::function<void(float)> apply;
  std::function<void()> on_complete;
};

// The result may leave 0..1 for the two Back curves: at t = 0.5 kOutBack gives about 1.09 and
// kInBack about -0.09. The clamp on t means a late frame still lands on the curve's end.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  constexpr float s = 1.70158f;
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kOutCubic: {
      const float u = 1.f - t;
      return 1.f - u * u * u;
    }
    case Ease::kOutBack: {
      const float u = t - 1.f;
      return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::kInBack:
      return (s + 1.f) * t * t * t - s * t * t;
    case Ease::kInCubic:
      return t * t * t;
    case Ease::kInOutCubic:
      return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::kOutQuad:
      return 1.f - (1.f - t) * (1.f - t);
  }
  return t;
}

namespace {

// Runs when the tween starts, not when it is made, so a delayed tween departs from wherever the
// node is by then. kValue keeps the start its maker stored.
void Capture(TweenData& d) {
  Node* n = d.node.get();
  if (!n) return;
  switch (d.prop) {
    case Prop::kPosition:
      d.from[0] = n->position.x, d.from[1] = n->position.y;
      break;
    case Prop::kScale:
      d.from[0] = n->scale.x, d.from[1] = n->scale.y;
      break;
    case Prop::kWidth:
      d.from[0] = n->size.x;
      break;
    case Prop::kAlpha:
      d.from[0] = n->alpha;
      break;
    case Prop::kColor:
      d.from[0] = n->color.r, d.from[1] = n->color.g, d.from[2] = n->color.b;
      d.from[3] = n->color.a;
      break;
    case Prop::kValue:
      break;
  }
}

void Apply(TweenData& d, float k) {
  auto lerp = [&](int i) { return d.from[i] + (d.to[i] - d.from[i]) * k; };
  if (d.prop == Prop::kValue) {
    if (d.apply) d.apply(lerp(0));
    return;
  }
  Node* n = d.node.get();
  if (!n) return;
  switch (d.prop) {
    case Prop::kPosition:
      n->position = {lerp(0), lerp(1)};
      break;
    case Prop::kScale:
      n->scale = {lerp(0), lerp(1)};
      break;
    case Prop::kWidth:
      n->size.x = lerp(0);
      break;
    case Prop::kAlpha:
      n->alpha = lerp(0);
      break;
    case Prop::kColor:
      n->color = {lerp(0), lerp(1), lerp(2), lerp(3)};
      break;
    case Prop::kValue:
      break;
  }
}

std::shared_ptr<TweenData> Make(Node* node, Prop prop, float seconds, Ease ease) {
  auto d = std::make_shared<TweenData>();
  d->node = NodeRef(node);
  d->prop = prop;
  // A negative length becomes 0, which Step treats as finished on the first step after the delay.
  d->duration = std::max(0.f, seconds);
  d->ease = ease;
  return d;
}

}  // namespace

TweenHandle& TweenHandle::Delay(float seconds) {
  // Step reads the delay only until the tween has started; setting it later has no effect.
  if (data_) data_->delay = std::max(0.f, seconds);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (data_) data_->on_complete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::PingPong() {
  if (data_) data_->ping_pong = true;
  return *this;
}

void TweenHandle::Stop() {
  if (data_) data_->alive = false;
}

void TweenHandle::Complete() {
  if (!data_ || !data_->alive) return;
  if (!data_->started) Capture(*data_);
  Apply(*data_, 1.f);
  // Marked dead, with the handler moved out, before the call: a handler that calls Complete again
  // returns at the top instead of running twice.
  data_->alive = false;
  if (data_->on_complete) {
    auto fn = std::move(data_->on_complete);
    fn();
  }
}

bool TweenHandle::Running() const {
  return data_ && data_->alive;
}

Tweener& Tweener::Get() {
  static Tweener tweener;
  return tweener;
}

TweenHandle Tweener::Add(std::shared_ptr<TweenData> d) {
  // A new tween of the same property replaces the one running on that node.
  if (d->prop != Prop::kValue) {
    // Both lists are searched because a rival may have been added earlier in the same step. It
    // dies at once, even if the new tween still has a delay, and its on_complete does not run.
    for (auto* list : {&tweens_, &incoming_}) {
      for (auto& t : *list) {
        if (t->alive && t->prop == d->prop && t->node == d->node) t->alive = false;
      }
    }
  }
  (stepping_ ? incoming_ : tweens_).push_back(d);
  return TweenHandle(d);
}

TweenHandle Tweener::MoveTo(Node* node, Vec2 target, float seconds, Ease ease) {
  auto d = Make(node, Prop::kPosition, seconds, ease);
  d->to[0] = target.x, d->to[1] = target.y;
  return Get().Add(d);
}

TweenHandle Tweener::ScaleTo(Node* node, Vec2 target, float seconds, Ease ease) {
  auto d = Make(node, Prop::kScale, seconds, ease);
  d->to[0] = target.x, d->to[1] = target.y;
  return Get().Add(d);
}

TweenHandle Tweener::WidthTo(Node* node, float target, float seconds, Ease ease) {
  auto d = Make(node, Prop::kWidth, seconds, ease);
  d->to[0] = target;
  return Get().Add(d);
}

TweenHandle Tweener::AlphaTo(Node* node, float target, float seconds, Ease ease) {
  auto d = Make(node, Prop::kAlpha, seconds, ease);
  d->to[0] = target;
  return Get().Add(d);
}

TweenHandle Tweener::ColorTo(Node* node, Color target, float seconds, Ease ease) {
  auto d = Make(node, Prop::kColor, seconds, ease);
  d->to[0] = target.r, d->to[1] = target.g, d->to[2] = target.b, d->to[3] = target.a;
  return Get().Add(d);
}

TweenHandle Tweener::Value(float from, float to, float seconds, std::function<void(float)> apply,
                           Ease ease) {
  auto d = Make(nullptr, Prop::kValue, seconds, ease);
  d->from[0] = from;
  d->to[0] = to;
  d->apply = std::move(apply);
  return Get().Add(d);
}

void Tweener::Step(float dt) {
  // While this is set, Add puts new tweens into incoming_, so one started from a callback first
  // advances in the next step.
  stepping_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // An own reference keeps the record valid if a callback calls Clear and empties the list.
    std::shared_ptr<TweenData> d = tweens_[i];
    if (!d->alive) continue;
    // A dead node ends the tween without on_complete.
    if (d->prop != Prop::kValue && !d->node) {
      d->alive = false;
      continue;
    }
    float left = dt;
    if (!d->started) {
      if (d->delay > left) {
        d->delay -= left;
        continue;
      }
      // Time beyond the delay counts towards the tween: with 0.03 of delay left and dt 0.1, it
      // starts with 0.07 elapsed.
      left -= d->delay;
      d->delay = 0;
      d->started = true;
      Capture(*d);
    }
    d->elapsed += left;
    if (d->ping_pong) {
      // The lower bound avoids dividing by zero. With duration 0.5 and elapsed 0.8, phase is 1.6,
      // past the turn, so the curve is read at 0.4 on the way back.
      const float period = std::max(d->duration, 1e-3f);
      const float phase = std::fmod(d->elapsed, 2.f * period) / period;
      Apply(*d, Evaluate(d->ease, phase <= 1.f ? phase : 2.f - phase));
      continue;
    }
    const float t = d->duration > 0 ? d->elapsed / d->duration : 1.f;
    Apply(*d, Evaluate(d->ease, t));
    if (t >= 1.f) {
      d->alive = false;
      if (d->on_complete) {
        auto fn = std::move(d->on_complete);
        fn();
      }
    }
  }
  stepping_ = false;
  // Removal waits until the loop is over so that indices stay valid during it.
  std::erase_if(tweens_, [](const auto& d) { return !d->alive; });
  for (auto& d : incoming_) tweens_.push_back(std::move(d));
  incoming_.clear();
}

void Tweener::Kill(Node* node) {
  for (auto* list : {&tweens_, &incoming_}) {
    for (auto& t : *list) {
      if (t->node.get() == node) t->alive = false;
    }
  }
}

void Tweener::Clear() {
  // Handles held elsewhere outlive the lists, so the flags are cleared first to make Running
  // report false.
  for (auto& t : tweens_) t->alive = false;
  for (auto& t : incoming_) t->alive = false;
  tweens_.clear();
  incoming_.clear();
}

}  // namespace engine
