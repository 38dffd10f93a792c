#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "services/rewarded_video_request.hpp"

// The profile panel: the player-info tab (avatar, nickname, level and experience, wallet,
// statistics, the avatar collection box and the owned avatars) and the avatar shop tab (buy by
// gold or by watching a rewarded video). The panel is a component of its own node: destroying
// the node (the lobby's teardown) ends it.
//
//   PlayerInfoUI* panel = PlayerInfoUI::Create(lobbyRoot);  // built hidden
//   panel->Show();  // the lobby's profile button
class PlayerInfoUI final : public engine::Component {
 public:
  static PlayerInfoUI* instance;
  static constexpr const char* kPrefab = "Game/Prefab/Profile/PlayerInfoUI";
  static constexpr const char* kOwnedItemPrefab = "Game/Prefab/Profile/AvatarOwnedItem";
  static constexpr const char* kShopItemPrefab = "Game/Prefab/Profile/AvatarShopItem";
  static constexpr const char* kBuySuccess = "Giao dịch thành công! Chúc mừng bạn!";
  static constexpr const char* kNotEnoughGold = "Xin lỗi, bạn không đủ ";
  static constexpr float kToastSeconds = 3.2f;

  // Builds the panel hidden under `parent`; null when the template is missing (logged).
  static PlayerInfoUI* Create(engine::Node* parent);
  // Shows the panel, building it first under the lobby (or the panel root) when none exists.
  // Returns an error text, empty on success (the headless "open" command).
  static std::string Open();

  ~PlayerInfoUI() override;

  void Show();
  void Hide();
  bool Showing() const;
  void ShowInfoTab();
  void ShowShopTab();
  bool ShopTabShown() const { return m_ShopPage && m_ShopPage->active(); }

  // A shop item's button: buy by gold (price > 0) or ask for a rewarded video (price 0).
  void OnBuyAvatar(int id, int price);
  // An owned avatar touched: it becomes the current one.
  void OnSelectAvatar(int id);
  // The per-frame step while shown: a recorded video outcome is handled here.
  void OnFrame();

  engine::Sprite* m_AvatarSpr = nullptr;
  engine::Label* m_NickNameLB = nullptr;
  engine::Label* m_LevelLB = nullptr;
  engine::Sprite* m_ExpFillSpr = nullptr;
  engine::Label* m_ExpLB = nullptr;
  engine::Label* m_GoldLB = nullptr;
  engine::Label* m_DiamondLB = nullptr;
  engine::Label* m_MatchesLB = nullptr;
  engine::Label* m_WinsLB = nullptr;
  engine::Label* m_WinRatioLB = nullptr;
  engine::Label* m_BestWinLB = nullptr;
  engine::Label* m_BestTowerLB = nullptr;
  engine::Sprite* m_CollectionFillSpr = nullptr;
  engine::Label* m_CollectionLB = nullptr;
  engine::Label* m_CollectionRewardLB = nullptr;
  engine::Node* m_BtnPlayCollection = nullptr;
  engine::Node* m_BtnClaimCollection = nullptr;
  engine::Node* m_ClaimedCollection = nullptr;
  engine::Node* m_InfoPage = nullptr;
  engine::Node* m_ShopPage = nullptr;
  engine::Toggle* m_TabInfo = nullptr;
  engine::Toggle* m_TabShop = nullptr;
  engine::Node* m_OwnedContent = nullptr;
  engine::Node* m_ShopContent = nullptr;

  // Finds the widgets and binds the buttons (once, when built).
  void Bind();

 private:
  void FitNickName();
  void RefreshPlayer();
  void RefreshGold();
  void RefreshDiamond();
  void RefreshCollection();
  void BuildOwned();
  void BuildShop();
  void MarkCurrent();
  void Bought();

  bool m_bInfoBuilt = false;
  bool m_bInfoDirty = false;
  bool m_bShopBuilt = false;
  int m_PendingAvatarId = 0;
  RewardedVideoRequest m_Video;
  std::vector<std::pair<int, engine::Node*>> m_OwnedItems;
  engine::Subscription m_GoldSub, m_DiamondSub, m_CollectionSub, m_NickNameSub, m_KeySub;
};
