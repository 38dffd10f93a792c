#pragma once

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"

// The player card of the lobby: avatar, nickname, level with its experience bar, gold and
// diamonds. While shown it follows the wallet's and the profile's change notifications and
// refreshes only the item that changed; level and experience are read again only by Show().
class HallPlayerInfo {
 public:
  engine::Sprite* m_AvatarSpr = nullptr;
  engine::Label* m_NickNameLB = nullptr;
  engine::Label* m_LevelLB = nullptr;
  engine::Sprite* m_ExpFillSpr = nullptr;
  engine::Label* m_GoldLB = nullptr;
  engine::Label* m_DiamondLB = nullptr;

  // Finds its widgets in the lobby screen.
  explicit HallPlayerInfo(engine::Node* hall);
  ~HallPlayerInfo() { Hide(); }
  HallPlayerInfo(const HallPlayerInfo&) = delete;
  HallPlayerInfo& operator=(const HallPlayerInfo&) = delete;

  void Show();
  void Hide();
  bool IsShown() const { return shown_; }

  void OnNotifyUpdateGoldUI();
  void OnNotifyUpdateDiamondUI();
  void OnNotifyUpdateAvatarUI();
  void OnNotifyUpdateNickNameUI();

  // "Lv. " + level, and the experience fill: exp ÷ the level's threshold, 0 … 1.
  static std::string LevelText(int level);
  static float ExpFill(int exp, int level);

 private:
  bool shown_ = false;
  engine::Subscription gold_, diamond_, avatar_, nickname_;
};
