/*
 * Runs the shop window: a gold page and a diamond page, the wallet labels, and the buttons that
 * buy packs or ask for a rewarded video. The constructor finds the nodes and leaves the panel
 * hidden; each page's cards are created the first time that page is shown and then kept. Buying
 * goes through ShopController or the purchase store, which do the granting. Free packs take
 * longer: a press starts a video request, and Update polls it until an outcome arrives, so Update
 * has to be called every frame.
 */
#include "services/shop_panel_ui.hpp"

#include <string>

#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "platform/purchase_store.hpp"
#include "services/audio_manager.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/rewarded_video_request.hpp"
#include "services/shop_controller.hpp"

namespace {

constexpr const char* kFreeGained = "Chúc mừng bạn nhận được ";
constexpr const char* kFreeButton = "MIỄN PHÍ";
constexpr const char* kFreeCaption = "Xem video";
constexpr float kIconGap = 6.f;

std::string Dotted(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

engine::Label* LabelAt(engine::Node* item, const char* path) {
  return item ? item->FindComponent<engine::Label>(path) : nullptr;
}

void SetText(engine::Node* item, const char* path, const std::string& text) {
  if (engine::Label* label = LabelAt(item, path)) label->SetText(text);
}

void SetActive(engine::Node* item, const char* path, bool active) {
  if (engine::Node* n = item ? item->Find(path) : nullptr) n->SetActive(active);
}

// The pack picture at a multiple of its own size.
void SetImage(engine::Node* item, const std::string& sprite, float scale) {
  engine::Node* image = item ? item->Find("Image") : nullptr;
  auto* s = image ? image->Get<engine::Sprite>() : nullptr;
  if (!s) return;
  s->SetSprite(sprite);
  // Must follow SetSprite, as the size is taken from the sprite just set; the scale then applies
  // to that size.
  s->SetNativeSize();
  image->SetScale(scale);
}

// The buy button's text, with an icon before it or none.
void SetButton(engine::Node* item, const std::string& sprite, const std::string& icon,
               const std::string& text) {
  engine::Node* button = item ? item->Find("BtnBuy") : nullptr;
  if (!button) return;
  if (auto* s = button->Get<engine::Sprite>()) s->SetSprite(sprite);
  engine::Label* label = LabelAt(button, "Price");
  engine::Node* icon_node = button->Find("Icon");
  if (!label) return;
  // Set before TextWidth is read, since the layout below depends on the new text.
  label->SetText(text);
  const float text_w = label->TextWidth();
  float icon_w = 0.f;
  if (icon_node) {
    icon_node->SetActive(!icon.empty());
    if (!icon.empty()) {
      if (auto* s = icon_node->Get<engine::Sprite>()) s->SetSprite(icon);
      // Stays 0 without an icon, which centres the text alone.
      icon_w = icon_node->Width() + kIconGap;
    }
  }
  const float total = icon_w + text_w;
  // Centres icon and text as one block around x = 0. With an icon of 30, a gap of 6 and text of
  // 64, the total is 100: the text centre lands at -50 + 36 + 32 = 18 and the icon centre at -50 +
  // 15 = -35.
  label->node()->position.x = -total / 2 + icon_w + text_w / 2;
  if (icon_node && icon_w > 0) icon_node->position.x = -total / 2 + (icon_w - kIconGap) / 2;
}

}  // namespace

ShopPanelUI::ShopPanelUI(engine::Node* parent) : m_Video(std::make_unique<RewardedVideoRequest>()) {
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  // After either early return m_PanelGO is null, and Show, Close and Showing all check for that.
  if (!m_Root) return;
  m_MaskGO = m_Root->Find("Mask");
  m_PanelGO = m_Root->Find("Panel");
  if (!m_PanelGO) return;
  m_PageGold = m_PanelGO->Find("PageGold");
  m_PageDiamond = m_PanelGO->Find("PageDiamond");
  m_TabGold = m_PanelGO->Find("Tabs/TabGold");
  m_TabDiamond = m_PanelGO->Find("Tabs/TabDiamond");
  m_GoldLB = m_PanelGO->FindComponent<engine::Label>("Wallet/Gold/Num");
  m_DiamondLB = m_PanelGO->FindComponent<engine::Label>("Wallet/Diamond/Num");
  if (auto* close = m_PanelGO->FindComponent<engine::Button>("BtnClose")) {
    // The button handlers capture this, so the panel object must outlive its nodes.
    close->on_click = [this] { Hide(); };
  }
  if (auto* tab = m_TabGold ? m_TabGold->Get<engine::Button>() : nullptr) {
    tab->on_click = [this] { ShowGold(); };
  }
  if (auto* tab = m_TabDiamond ? m_TabDiamond->Get<engine::Button>() : nullptr) {
    tab->on_click = [this] { ShowDiamond(); };
  }
  if (m_MaskGO) m_MaskGO->SetActive(false);
  m_PanelGO->SetActive(false);
}

ShopPanelUI::~ShopPanelUI() = default;

bool ShopPanelUI::Showing() const {
  return m_PanelGO && m_PanelGO->active();
}

void ShopPanelUI::Show(bool showGold) {
  if (!m_PanelGO) return;
  // Read before the panel is activated; afterwards it would be true every time and the opening pop
  // would never play.
  const bool was_showing = Showing();
  if (m_MaskGO) m_MaskGO->SetActive(true);
  m_PanelGO->SetActive(true);
  m_bGoldSelected = showGold;
  ShowContent();
  // The wallet can change while the shop is open (a purchase the store completes late).
  m_GoldChanged = engine::Subscription(PlayerRole::OnNotifyUpdateGoldUI,
                                       std::function<void()>([this] { SetWalletLabels(); }));
  m_DiamondChanged = engine::Subscription(PlayerRole::OnNotifyUpdateDiamondUI,
                                          std::function<void()>([this] { SetWalletLabels(); }));
  // A Show on an open shop only switches the page, without a second pop.
  if (!was_showing) {
    m_PanelGO->SetScale(0.85f);
    engine::Tweener::ScaleTo(m_PanelGO, 1.f, 0.25f, engine::Ease::kOutBack);
  }
}

// For closing by the player or after a video, with the click sound; Close is the silent part.
void ShopPanelUI::Hide() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  Close();
}

void ShopPanelUI::Close() {
  m_GoldChanged.Reset();
  m_DiamondChanged.Reset();
  if (m_MaskGO) m_MaskGO->SetActive(false);
  if (m_PanelGO) {
    // The pop must be stopped before the scale is reset, or it would go on overwriting it. A shop
    // closed halfway through the pop is thus back at full size.
    engine::Tweener::Get().Kill(m_PanelGO);
    m_PanelGO->SetScale(1.f);
    m_PanelGO->SetActive(false);
  }
}

// Refreshes both labels whichever amount changed; used on opening and by both wallet
// notifications.
void ShopPanelUI::SetWalletLabels() {
  const PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  if (m_GoldLB) m_GoldLB->SetText(Dotted(wallet.m_lGold));
  if (m_DiamondLB) m_DiamondLB->SetText(Dotted(wallet.m_Diamond));
}

void ShopPanelUI::ShowContent() {
  SetWalletLabels();
  if (m_bGoldSelected) {
    ShowGold();
  } else {
    ShowDiamond();
  }
}

// Switches pages and tab looks without creating any cards. Exactly one of the two pages is active
// afterwards.
void ShopPanelUI::SelectPage(bool gold) {
  m_bGoldSelected = gold;
  if (m_PageGold) m_PageGold->SetActive(gold);
  if (m_PageDiamond) m_PageDiamond->SetActive(!gold);
  auto look = [](engine::Node* tab, bool on) {
    if (!tab) return;
    if (auto* s = tab->Get<engine::Sprite>()) s->SetSprite(on ? "shop_tab_on" : "shop_tab_off");
    if (engine::Node* text = tab->Find("Text")) {
      text->color =
          on ? engine::Color::Rgb(0x5a, 0x1a, 0x00) : engine::Color::Rgb(0xff, 0xe9, 0xc2);
    }
  };
  look(m_TabGold, gold);
  look(m_TabDiamond, !gold);
}

// Creates one card from the shared template, sized to the grid's cell. A null result means the
// template could not be loaded, so callers stop adding cards.
engine::Node* ShopPanelUI::AddItem(engine::Node* list, float width) {
  engine::Node* item = Singleton<ResourceManager>::Instance().Instantiate(kItemPrefab, list);
  if (!item) return nullptr;
  item->size.x = width;
  // The ribbon's tails reach just past the card, never into the next one.
  if (engine::Node* ribbon = item->Find("Ribbon")) ribbon->size.x = width + 12.f;
  return item;
}

void ShopPanelUI::AddFreeItem(engine::Node* list, float width, EItemType type) {
  engine::Node* item = AddItem(list, width);
  if (!item) return;
  const bool gold = type == EItemType::IT_Gold;
  item->set_name(gold ? "FreeGold" : "FreeDiamond");
  // Both free pictures are drawn on the gold packs' scale.
  SetImage(item, gold ? "free_gold_pack" : "free_diamond_pack", kGoldImageScale);
  SetText(item, "Ribbon/Amount",
          "+" + Dotted(gold ? ShopController::FREE_GOLD_PACK : ShopController::FREE_DIAMOND_PACK));
  // Only the diamond card swaps the ribbon; the gold one keeps the template's.
  if (auto* s = item->FindComponent<engine::Sprite>("Ribbon"); s && !gold) {
    s->SetSprite("shop_ribbon_blue");
  }
  SetText(item, "Caption", kFreeCaption);
  SetActive(item, "Badge", false);
  SetActive(item, "NoAds", false);
  SetButton(item, "btn_orange", "icon_video", kFreeButton);
  if (auto* b = item->FindComponent<engine::Button>("BtnBuy")) {
    // The page is fixed in the handler by value, so this button asks for its own currency
    // whichever page is selected later.
    b->on_click = [this, gold] { gold ? OnGetFreeGold() : OnGetFreeDiamond(); };
  }
}

void ShopPanelUI::ShowGold() {
  SelectPage(true);
  // Selecting the page happens on every call, but the cards are made once; running on would add a
  // second set to the same list.
  if (bShowGold || !m_PageGold) return;
  // Set before the list is looked up, so a page whose building stops early is not built again.
  bShowGold = true;
  engine::Node* list = m_PageGold->Find("Items");
  if (!list) return;
  const auto* grid = list->Get<engine::Grid>();
  // Cards take the grid's cell width; 190 is used when the list has no grid.
  const float width = grid ? grid->cell.x : 190.f;
  // The free pack first, then the packs in table order.
  AddFreeItem(list, width, EItemType::IT_Gold);
  for (const tagPackGold& pack : Singleton<ShopController>::Instance().PackGoldItems) {
    engine::Node* item = AddItem(list, width);
    if (!item) break;
    item->set_name("Gold" + std::to_string(pack.Id));
    SetImage(item, pack.ImageName, kGoldImageScale);
    SetText(item, "Ribbon/Amount", "+" + Dotted(pack.GoldNum));
    SetText(item, "Caption", "");
    // A multiplier of 1 or less would say nothing, so its badge is hidden.
    SetActive(item, "Badge", pack.Multi > 1);
    SetText(item, "Badge/Text", "x" + std::to_string(pack.Multi));
    if (auto* s = item->FindComponent<engine::Sprite>("Badge")) s->SetSprite("shop_badge_multi");
    SetActive(item, "NoAds", false);
    SetButton(item, "btn_green", "item_diamond", std::to_string(pack.DiamondNum));
    // The handler keeps the id rather than a reference to the pack, and OnBuyGold looks the pack
    // up again on each press.
    const uint8_t id = pack.Id;
    if (auto* b = item->FindComponent<engine::Button>("BtnBuy")) {
      b->on_click = [this, id] { OnBuyGold(id); };
    }
  }
}

// Works like ShowGold, with its own flag, so opening one page does not create the cards of the
// other.
void ShopPanelUI::ShowDiamond() {
  SelectPage(false);
  if (bShowDiamond || !m_PageDiamond) return;
  bShowDiamond = true;
  engine::Node* list = m_PageDiamond->Find("Items");
  if (!list) return;
  const auto* grid = list->Get<engine::Grid>();
  const float width = grid ? grid->cell.x : 176.f;
  AddFreeItem(list, width, EItemType::IT_Diamond);
  const ShopController& shop = Singleton<ShopController>::Instance();
  for (const tagPackDiamond& pack : shop.PackDiamondItems) {
    engine::Node* item = AddItem(list, width);
    if (!item) break;
    item->set_name("Diamond" + std::to_string(pack.Id));
    SetImage(item, pack.ImageName, kDiamondImageScale);
    SetText(item, "Ribbon/Amount", "+" + Dotted(pack.DiamondNum));
    if (auto* s = item->FindComponent<engine::Sprite>("Ribbon")) s->SetSprite("shop_ribbon_blue");
    SetText(item, "Caption", "");
    // Pack 0 has a percentage of 0 and so shows no badge.
    SetActive(item, "Badge", pack.SalePercent > 0);
    SetText(item, "Badge/Text", std::to_string(pack.SalePercent) + "%");
    SetActive(item, "NoAds", pack.RemoveAds);
    // The price is real money, so the button has no icon and the text is centred alone. PriceText
    // is asked when the card is made, not on every opening.
    SetButton(item, "btn_green", "", shop.PriceText(pack));
    const uint8_t id = pack.Id;
    if (auto* b = item->FindComponent<engine::Button>("BtnBuy")) {
      b->on_click = [this, id] { OnBuyDiamond(id); };
    }
  }
}

void ShopPanelUI::OnBuyGold(uint8_t packId) {
  ShopController& shop = Singleton<ShopController>::Instance();
  // Relies on gold ids running from 0 without gaps, so that an id is also below the table size.
  if (packId >= shop.PackGoldItems.size()) return;
  const tagPackGold* pack = shop.FindGoldPack(packId);
  if (!pack || pack->DiamondNum <= 0) return;
  if (Singleton<PlayerRole>::Instance().GetDiamond() < pack->DiamondNum) {
    // A player with too few diamonds is sent to the page that sells them, and the toast names the
    // pack's full price, not the missing part. Nothing is spent and the shop stays open.
    ShowDiamond();
    if (ToastUI::instance) {
      ToastUI::instance->Toast(kNotEnoughDiamonds + std::to_string(pack->DiamondNum),
                               EItemType::IT_Diamond, kNotEnoughSeconds);
    }
    return;
  }
  // The buy button has just clicked: one click, not two.
  Close();
  // Checks the wallet again itself before spending, so the test above only decides which feedback
  // to show.
  shop.BuyGoldSuccess(packId);
}

void ShopPanelUI::OnBuyDiamond(uint8_t packId) {
  const std::string product = ShopController::ProductId(packId);
  // Both checks are needed: the pack must have a store product to charge for and a table entry to
  // deliver.
  if (product.empty() || !Singleton<ShopController>::Instance().FindDiamondPack(packId)) return;
  // The callback may come after this panel has gone (the run ends): it checks it still exists.
  platform::Store::Get().Purchase(product, [](const platform::PurchaseCallback& outcome) {
    if (outcome.success) ShopController::CloseShop();
  });
}

void ShopPanelUI::OnGetFreeDiamond() {
  RequestFreePack(EItemType::IT_Diamond);
}
void ShopPanelUI::OnGetFreeGold() {
  RequestFreePack(EItemType::IT_Gold);
}

void ShopPanelUI::RequestFreePack(EItemType type) {
  // The type is remembered only when a video was really asked for; a press refused by the
  // cool-down leaves it as it was.
  if (m_Video->Request()) m_ItemType = type;
}

void ShopPanelUI::Update(float) {
  OnProcessRewarded();
}

void ShopPanelUI::OnProcessRewarded() {
  // Poll clears what it returns, so a reward is handled in one frame only. With no outcome yet,
  // m_ItemType is kept for the frame in which one arrives.
  switch (m_Video->Poll()) {
    case RewardedVideoRequest::Result::kNone:
      return;
    case RewardedVideoRequest::Result::kRewarded: {
      ShopController& shop = Singleton<ShopController>::Instance();
      if (m_ItemType == EItemType::IT_Gold) {
        shop.GetFreeGoldPack();
        // The toast is shown here because GetFreeGoldPack only plays an effect, and that only in
        // the lobby.
        if (ToastUI::instance) {
          ToastUI::instance->Toast(kFreeGained + Dotted(ShopController::FREE_GOLD_PACK),
                                   EItemType::IT_Gold, ToastUI::kDefaultSeconds);
        }
      } else if (m_ItemType == EItemType::IT_Diamond) {
        shop.GetFreeDiamondPack();
        if (ToastUI::instance) {
          ToastUI::instance->Toast(kFreeGained + std::to_string(ShopController::FREE_DIAMOND_PACK),
                                   EItemType::IT_Diamond, ToastUI::kDefaultSeconds);
        }
      }
      // Forgets the pack type once it is paid out; with IT_None neither branch above grants
      // anything.
      m_ItemType = EItemType::IT_None;
      Hide();
      return;
    }
    case RewardedVideoRequest::Result::kError:
      // The request showed the error toast and restarted the cool-down.
      m_ItemType = EItemType::IT_None;
      Hide();
      return;
    case RewardedVideoRequest::Result::kNotCompleted:
      // The toast is shown; the shop stays open for another try.
      m_ItemType = EItemType::IT_None;
      return;
  }
}
