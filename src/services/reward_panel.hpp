#pragma once

#include <climits>
#include <functional>
#include <string>

#include "engine/bar_fill.hpp"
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
