#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "services/toast_ui.hpp"

class RewardedVideoRequest;

// The shop panel: a gold page (gold for diamonds) and a diamond page (diamonds through the
// purchase store), each with a free pack for a rewarded video. It lives in the cross-screen
// holder; open it with GlobalController::ShowShop or ShopController::OpenShop.
class ShopPanelUI {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Global/ShopPanel";
  static constexpr const char* kItemPrefab = "Game/Prefab/Global/ShopItem";
  static constexpr float kGoldImageScale = 1.4f;
  static constexpr float kDiamondImageScale = 0.88f;
  static constexpr float kNotEnoughSeconds = 2.f;
  static constexpr const char* kNotEnoughDiamonds = "Rất tiếc, bạn không đủ ";

  EItemType m_ItemType = EItemType::IT_None;  // which free pack the pending video is for
  bool bShowGold = false;                     // the gold page's items are built
  bool bShowDiamond = false;                  // the diamond page's items are built

  // Builds the panel, hidden, under `parent`.
  explicit ShopPanelUI(engine::Node* parent);
  ~ShopPanelUI();
  ShopPanelUI(const ShopPanelUI&) = delete;
  ShopPanelUI& operator=(const ShopPanelUI&) = delete;

  void Show(bool showGold);
  // Closes the panel (the close button, Esc, or after a purchase), with its click.
  void Hide();
  // The wallet labels and the selected page.
  void ShowContent();
  void ShowGold();
  void ShowDiamond();
  void OnBuyDiamond(uint8_t packId);
  void OnBuyGold(uint8_t packId);
  void OnGetFreeDiamond();
  void OnGetFreeGold();
  // Acts on the outcome of the free pack's video, on the panel's frame after it arrived.
  void OnProcessRewarded();

  // Each frame.
  void Update(float dt);

  bool Showing() const;
  bool ShowingGoldPage() const { return m_bGoldSelected; }

 private:
  // Hides the panel without the click.
  void Close();
  void SelectPage(bool gold);
  void SetWalletLabels();
  engine::Node* AddItem(engine::Node* list, float width);
  void AddFreeItem(engine::Node* list, float width, EItemType type);
  void RequestFreePack(EItemType type);

  engine::Node* m_Root = nullptr;
  engine::Node* m_MaskGO = nullptr;
  engine::Node* m_PanelGO = nullptr;
  engine::Node* m_PageGold = nullptr;
  engine::Node* m_PageDiamond = nullptr;
  engine::Node* m_TabGold = nullptr;
  engine::Node* m_TabDiamond = nullptr;
  engine::Label* m_GoldLB = nullptr;
  engine::Label* m_DiamondLB = nullptr;
  bool m_bGoldSelected = true;
  std::unique_ptr<RewardedVideoRequest> m_Video;
  engine::Subscription m_GoldChanged;
  engine::Subscription m_DiamondChanged;
};
