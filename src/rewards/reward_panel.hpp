#pragma once

#include <climits>
#include <functional>
#include <string>

#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "services/toast_ui.hpp"

// What the three reward panels share: a template instantiated hidden inside the lobby screen,
// shown over a dimming mask with a short pop of its frame, closed by its close button (and
// destroyed with the lobby).
class RewardPanel : public engine::Component {
 public:
  bool IsShown() const { return node_ && node_->active(); }

  // Instantiates `prefab` under `parent`, hidden, with a panel of type T on its root.
  template <class T>
  static T* Create(const char* prefab, engine::Node* parent) {
    engine::Node* root = Instantiate(prefab, parent);
    return root ? root->Add<T>() : nullptr;
  }

 protected:
  void ShowFrame();
  void HideFrame();
  // The node at `path` below the panel's root (logged when missing), and its component.
  engine::Node* Part(const std::string& path) const;
  template <class C>
  C* PartOf(const std::string& path) const {
    engine::Node* n = Part(path);
    return n ? n->Get<C>() : nullptr;
  }
  // Binds the button at `path` below `from` (the root when null).
  void Bind(const std::string& path, std::function<void()> action, engine::Node* from = nullptr);

 private:
  static engine::Node* Instantiate(const char* prefab, engine::Node* parent);
};

// The fill of a progress bar: a 9-sliced bar inside its parent (the bar's back) whose width
// follows the amount, so that its rounded ends keep their shape at any length.
class BarFill final : public engine::Component {
 public:
  static constexpr float kInset = 3.f;  // between the back's edge and the fill
  // 0 … 1 (clamped); nothing is drawn at 0.
  void Set(float amount);
  float amount() const { return amount_; }

 private:
  float amount_ = 0.f;
};
// The bar fill at `path` below `root`, made one if it is not yet.
BarFill* FindBarFill(engine::Node* root, const std::string& path);

// A whole-second countdown written to a label only when its second changes.
class WholeSeconds {
 public:
  // True when the whole seconds of `seconds` differ from those last seen.
  bool Changed(double seconds);
  void Reset() { last_ = INT_MIN; }

 private:
  int last_ = INT_MIN;
};

// Shows the reward effect, when the feedback layer exists.
void ShowRewardEffect(EItemType itemType, double amount);
