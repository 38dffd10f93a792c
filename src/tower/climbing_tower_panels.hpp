#pragma once

#include <functional>
#include <optional>

#include "engine/multicast.hpp"
#include "tower/climbing_tower_tournament.hpp"

namespace engine {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace engine

// The tower screen's own panels. Each binds its widgets under the node it is given, starts
// hidden and leaves what its buttons do to the controller.

// While subscribed, Esc runs `close` when `showing` holds, no video covers the screen and no
// panel drawn above took the key first.
engine::Subscription EscCloses(std::function<bool()> showing, std::function<void()> close);

// The revival offer after a lost match: the floor lost, the countdown, the diamond button with
// the cost and, while the cost is low, the video button beside it.
class ClimbingTowerRebornUI {
 public:
  static constexpr float BTN_ADS_X = 160.f;
  static constexpr float BTN_DIAMOND_X = -160.f;

  engine::Node* m_RebornGO = nullptr;
  engine::Label* m_LBContent = nullptr;
  engine::Label* m_LBRebornCost = nullptr;
  engine::Sprite* m_SprTimerFill = nullptr;
  engine::Label* m_LBTimer = nullptr;
  engine::Button* m_BtnRebornAds = nullptr;
  engine::Button* m_BtnRebornDiamond = nullptr;
  engine::Button* m_BtnCloseReborn = nullptr;

  explicit ClimbingTowerRebornUI(engine::Node* root);

  // Opens on a full countdown for a loss on `floor`.
  void Show(int floor, int cost, bool byVideo);
  // One step of the countdown; the seconds disappear once it reached 0.
  void ShowCountdown(float fill, std::optional<int> seconds);
  void Hide();
  bool Showing() const;
  static std::string ContentText(int floor);
};

// The end of a tournament: what it paid (already in the wallet), then the claim effect.
class ClimbingTowerResultUI {
 public:
  static constexpr float ITEM_X = 125.f;

  engine::Node* m_ResultGO = nullptr;
  engine::Label* m_LBContent = nullptr;
  engine::Node* m_GoldItem = nullptr;
  engine::Label* m_LBGold = nullptr;
  engine::Node* m_DiamondItem = nullptr;
  engine::Label* m_LBDiamond = nullptr;
  engine::Button* m_BtnClose = nullptr;
  engine::Button* m_BtnClaim = nullptr;

  explicit ClimbingTowerResultUI(engine::Node* root);

  void Show(const ClimbingTowerTournament::Reward& reward);
  void Hide();
  bool Showing() const;
};

// Asked before leaving a tournament that has climbed: leaving loses the floor's reward.
class ClimbingTowerLeaveUI {
 public:
  static constexpr const char* TEXT_CONFIRM =
      "Rời Leo Tháp? Bạn sẽ mất phần thưởng của tầng hiện tại.";

  engine::Node* m_Root = nullptr;
  engine::Label* m_LBContent = nullptr;
  engine::Button* m_BtnCancel = nullptr;
  engine::Button* m_BtnLeave = nullptr;
  std::function<void()> on_leave;

  explicit ClimbingTowerLeaveUI(engine::Node* root);

  void Show();
  // Cancel and Esc: the tournament goes on.
  void Hide();
  bool Showing() const;

 private:
  engine::Subscription key_sub_;
};
