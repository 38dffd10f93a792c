#pragma once

#include <functional>
#include <memory>

#include "engine/node.hpp"

// A panel shown over the lobby: its own menu and leaderboard, and the panels other parts of the
// game attach to it (daily missions, time bonus, online reward, profile, nickname). The lobby
// builds each with its screen, under its panel layer, and owns it until the screen is torn down.
class HallPanel {
 public:
  virtual ~HallPanel() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // The node the panel hangs from; its place in the drawing order tells which open panel is on
  // top.
  virtual engine::Node* Root() const = 0;
};

// Marks a panel that the Esc key closes: of the open ones, the one drawn on top goes first.
// The lobby marks its panels; a cross-screen panel (the shop, the daily bonus) marks itself
// to be closed by Esc as well.
class PanelCloser final : public engine::Component {
 public:
  std::function<bool()> is_open;  // unset: the node is active in the hierarchy
  std::function<void()> close;
  bool IsOpen() const;
};

// The open PanelCloser drawn on top below `root`, or null.
PanelCloser* TopMostOpenPanel(engine::Node* root);

// A panel of another part of the game as a lobby panel: anything with Show(), Hide() and
// IsShown() (or Showing()) that sits as a component on the node the lobby's panel layer holds
// (the reward panels, the profile panels). Null in, null out.
template <class T>
class ComponentHallPanel final : public HallPanel {
 public:
  explicit ComponentHallPanel(T* panel) : panel_(panel), root_(panel ? panel->node() : nullptr) {}
  void Show() override {
    if (T* p = get()) p->Show();
  }
  void Hide() override {
    if (T* p = get()) p->Hide();
  }
  bool IsShown() const override {
    const T* p = get();
    if (!p) return false;
    if constexpr (requires { p->IsShown(); }) {
      return p->IsShown();
    } else {
      return p->Showing();
    }
  }
  engine::Node* Root() const override { return root_.get(); }

 private:
  // The panel dies with its node; the reference says when.
  T* get() const { return root_ ? panel_ : nullptr; }
  T* panel_;
  engine::NodeRef root_;
};

template <class T>
std::unique_ptr<HallPanel> AsHallPanel(T* panel) {
  if (!panel) return nullptr;
  return std::make_unique<ComponentHallPanel<T>>(panel);
}
