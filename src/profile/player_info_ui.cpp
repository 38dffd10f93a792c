/*
 * Shows the player's profile and the avatar shop, copying state held by PlayerInfoController and
 * PlayerRole into widgets. Bind looks the widgets up once; Show subscribes to changes and opens
 * the info tab, and Hide drops the subscriptions. Both avatar lists are built when their tab is
 * first shown and then kept; a purchase rebuilds the shop at once and marks the owned list for its
 * next showing. A gold purchase completes inside the click, while a video purchase leaves an id
 * pending until OnFrame sees the reward.
 */
#include "profile/player_info_ui.hpp"

#include <algorithm>

#include "engine/fit_text.hpp"
#include "engine/input.hpp"
#include "engine/singleton.hpp"
#include "profile/enter_nick_name_ui.hpp"
#include "profile/profile_panels.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/audio_manager.hpp"
#include "services/format_number.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/toast_ui.hpp"

PlayerInfoUI* PlayerInfoUI::instance = nullptr;

namespace {

PlayerInfoController& Profile() {
  return Singleton<PlayerInfoController>::Instance();
}

std::string AvatarSprite(int id) {
  return "avatar_id_" + std::to_string(id);
}

std::string Dotted(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

void Toast(const std::string& text, EItemType item = EItemType::IT_None) {
  if (ToastUI::instance) ToastUI::instance->Toast(text, item, PlayerInfoUI::kToastSeconds);
}

// A null root gives null, so these lookups can run through even when Frame is missing; the refresh
// methods test their widgets before use.
template <class T>
T* Find(engine::Node* root, const char* path) {
  return root ? root->FindComponent<T>(path) : nullptr;
}

void SetText(engine::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

// A long nickname shrinks into its column instead of running out of the card.
void PlayerInfoUI::FitNickName() {
  if (m_NickNameLB) engine::FitText(*m_NickNameLB, Profile().g_NickName, {}, 0.f);
}

PlayerInfoUI* PlayerInfoUI::Create(engine::Node* parent) {
  return CreateProfilePanel<PlayerInfoUI>(parent);
}

std::string PlayerInfoUI::Open() {
  return OpenProfilePanel<PlayerInfoUI>();
}

PlayerInfoUI::~PlayerInfoUI() {
  if (instance == this) instance = nullptr;
}

void PlayerInfoUI::Bind() {
  engine::Node* f = node()->Find("Frame");
  m_AvatarSpr = Find<engine::Sprite>(f, "InfoPage/Card/Avatar");
  m_NickNameLB = Find<engine::Label>(f, "InfoPage/Card/NickName");
  m_LevelLB = Find<engine::Label>(f, "InfoPage/Card/Level");
  m_ExpFillSpr = Find<engine::Sprite>(f, "InfoPage/Card/ExpBar/Fill");
  m_ExpLB = Find<engine::Label>(f, "InfoPage/Card/ExpBar/Text");
  m_GoldLB = Find<engine::Label>(f, "InfoPage/Card/Gold/Value");
  m_DiamondLB = Find<engine::Label>(f, "InfoPage/Card/Diamond/Value");
  m_MatchesLB = Find<engine::Label>(f, "InfoPage/Stats/Matches");
  m_WinsLB = Find<engine::Label>(f, "InfoPage/Stats/Wins");
  m_WinRatioLB = Find<engine::Label>(f, "InfoPage/Stats/WinRatio");
  m_BestWinLB = Find<engine::Label>(f, "InfoPage/Stats/BestWin");
  m_BestTowerLB = Find<engine::Label>(f, "InfoPage/Stats/BestTower");
  m_CollectionFillSpr = Find<engine::Sprite>(f, "InfoPage/Collection/Bar/Fill");
  m_CollectionLB = Find<engine::Label>(f, "InfoPage/Collection/Bar/Count");
  m_CollectionRewardLB = Find<engine::Label>(f, "InfoPage/Collection/Reward/Text");
  m_BtnPlayCollection = f ? f->Find("InfoPage/Collection/BtnPlay") : nullptr;
  m_BtnClaimCollection = f ? f->Find("InfoPage/Collection/BtnClaim") : nullptr;
  m_ClaimedCollection = f ? f->Find("InfoPage/Collection/Claimed") : nullptr;
  m_InfoPage = f ? f->Find("InfoPage") : nullptr;
  m_ShopPage = f ? f->Find("ShopPage") : nullptr;
  m_TabInfo = Find<engine::Toggle>(f, "Tabs/TabInfo");
  m_TabShop = Find<engine::Toggle>(f, "Tabs/TabShop");
  m_OwnedContent = f ? f->Find("InfoPage/Owned/Scroll/Content") : nullptr;
  m_ShopContent = f ? f->Find("ShopPage/Scroll/Content") : nullptr;

  if (auto* close = Find<engine::Button>(f, "BtnClose")) close->on_click = [this] { Hide(); };
  if (auto* rename = Find<engine::Button>(f, "InfoPage/Card/BtnRename")) {
    rename->on_click = [] { EnterNickNameUI::Open(); };
  }
  // The tabs' looks follow their state from the start.
  if (m_TabInfo) m_TabInfo->SetOn(true, false);
  if (m_TabShop) m_TabShop->SetOn(false, false);
  // The handlers are attached after the initial states are set, so Bind cannot build a page; that
  // waits for Show. Each handler ignores the change to off, because the page being shown hides the
  // other one itself.
  if (m_TabInfo)
    m_TabInfo->on_changed = [this](bool on) {
      if (on) ShowInfoTab();
    };
  if (m_TabShop)
    m_TabShop->on_changed = [this](bool on) {
      if (on) ShowShopTab();
    };
  if (m_BtnPlayCollection) {
    if (auto* b = m_BtnPlayCollection->Get<engine::Button>()) {
      b->on_click = [this] {
        if (m_TabShop) m_TabShop->SetOn(true);
      };
    }
  }
  if (m_BtnClaimCollection) {
    if (auto* b = m_BtnClaimCollection->Get<engine::Button>()) {
      // No widget changes here: the box is redrawn by RefreshCollection, which Show subscribes to
      // the collection's status.
      b->on_click = [] { Profile().ClaimCollectionReward(); };
    }
  }
  if (m_CollectionRewardLB) {
    m_CollectionRewardLB->SetText(
        "+" + std::to_string(PlayerInfoController::COLLECTION_AVATAR_REWARD_DIAMOND_NUM));
  }
}

void PlayerInfoUI::Show() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  engine::Node* root = node();
  root->SetActive(true);
  // The subscriptions last only while the panel is shown. Changes made while it is hidden are
  // caught up by the RefreshPlayer call that ends ShowInfoTab.
  m_GoldSub = engine::Subscription(PlayerRole::OnNotifyUpdateGoldUI,
                                   std::function<void()>([this] { RefreshGold(); }));
  m_DiamondSub = engine::Subscription(PlayerRole::OnNotifyUpdateDiamondUI,
                                      std::function<void()>([this] { RefreshDiamond(); }));
  m_CollectionSub = engine::Subscription(PlayerInfoController::OnNotifyUpdateStatusCollection,
                                         std::function<void()>([this] { RefreshCollection(); }));
  m_NickNameSub = engine::Subscription(PlayerInfoController::OnNotifyUpdateNickNameUI,
                                       std::function<void()>([this] { FitNickName(); }));
  m_KeySub = engine::Subscription(
      engine::Input::Get().on_key, std::function<void(int)>([this](int key) {
        engine::Input& input = engine::Input::Get();
        // The nickname panel may lie over this one and listens to the same key. If this listener
        // runs first, Showing() keeps the profile open; if the nickname panel runs first, it is
        // already hidden but has consumed the key. Both tests are needed for one press to close
        // one panel.
        const bool on_top = !AdsOverlayUI::Covering() && !input.KeyConsumed() &&
                            !(EnterNickNameUI::instance && EnterNickNameUI::instance->Showing());
        if (key == render::InputEvent::kKeyEscape && on_top) {
          input.ConsumeKey();
          Hide();
        }
      }));
  // An already selected tab is shown directly, without counting on SetOn to report a change that
  // did not happen. The direct call also covers a missing toggle.
  if (m_TabInfo && !m_TabInfo->is_on()) {
    m_TabInfo->SetOn(true);  // shows the tab through its toggle
  } else {
    ShowInfoTab();
  }
}

void PlayerInfoUI::Hide() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  node()->SetActive(false);
  m_GoldSub.Reset();
  m_DiamondSub.Reset();
  m_CollectionSub.Reset();
  m_NickNameSub.Reset();
  m_KeySub.Reset();
}

bool PlayerInfoUI::Showing() const {
  return node() && node()->ActiveInHierarchy();
}

void PlayerInfoUI::ShowInfoTab() {
  if (m_ShopPage) m_ShopPage->SetActive(false);
  if (m_InfoPage) m_InfoPage->SetActive(true);
  // The owned avatars are built once and again only after a purchase; the numbers are read
  // fresh each time, since matches change them while the panel is closed.
  if (!m_bInfoBuilt || m_bInfoDirty) BuildOwned();
  RefreshPlayer();
}

void PlayerInfoUI::ShowShopTab() {
  if (m_InfoPage) m_InfoPage->SetActive(false);
  if (m_ShopPage) m_ShopPage->SetActive(true);
  if (!m_bShopBuilt) BuildShop();
}

void PlayerInfoUI::RefreshPlayer() {
  const PlayerInfoController& p = Profile();
  if (m_AvatarSpr) m_AvatarSpr->SetSprite(AvatarSprite(p.g_AvatarID));
  FitNickName();
  SetText(m_LevelLB, "Lv. " + std::to_string(p.g_Level));
  const int max_exp = PlayerInfoController::GetMaxExp(p.g_Level);
  if (m_ExpFillSpr) {
    // The cast keeps the division from being an integer one: 30 of 120 experience fills 0.25 of
    // the bar, where int arithmetic would give 0. The clamp holds 150 of 120 at a full bar.
    m_ExpFillSpr->fill_amount = std::clamp(static_cast<float>(p.g_Exp) / max_exp, 0.f, 1.f);
  }
  SetText(m_ExpLB, std::to_string(p.g_Exp) + "/" + std::to_string(max_exp));
  SetText(m_MatchesLB, Dotted(p.g_NumberMatch));
  SetText(m_WinsLB, Dotted(p.g_NumberMatchWin));
  SetText(m_WinRatioLB, p.WinRatioText());
  SetText(m_BestWinLB, Dotted(p.g_BestWin));
  SetText(m_BestTowerLB, std::to_string(p.g_BestClimbingTower) + "/" +
                             std::to_string(PlayerInfoController::MAX_RANK_CLIMBING_TOWER));
  RefreshGold();
  RefreshDiamond();
  RefreshCollection();
}

void PlayerInfoUI::RefreshGold() {
  SetText(m_GoldLB, Dotted(Singleton<PlayerRole>::Instance().GetGold()));
}

void PlayerInfoUI::RefreshDiamond() {
  SetText(m_DiamondLB, Dotted(Singleton<PlayerRole>::Instance().GetDiamond()));
}

void PlayerInfoUI::RefreshCollection() {
  const PlayerInfoController& p = Profile();
  const int owned = static_cast<int>(p.g_CollectionAvatarID.size());
  if (m_CollectionFillSpr) {
    m_CollectionFillSpr->fill_amount =
        std::min(1.f, static_cast<float>(owned) / PlayerInfoController::TOTAL_AVATAR);
  }
  SetText(m_CollectionLB,
          std::to_string(owned) + "/" + std::to_string(PlayerInfoController::TOTAL_AVATAR));
  // One status sets all three nodes on or off, so a status change also hides the node of the
  // previous one.
  const int s = p.g_CollectionStatus;
  if (m_BtnPlayCollection)
    m_BtnPlayCollection->SetActive(s == PlayerInfoController::STATUS_NOT_COMPLETE);
  if (m_BtnClaimCollection)
    m_BtnClaimCollection->SetActive(s == PlayerInfoController::STATUS_CLAIM_REWARD);
  if (m_ClaimedCollection) m_ClaimedCollection->SetActive(s == PlayerInfoController::STATUS_DONE);
}

void PlayerInfoUI::BuildOwned() {
  // The flags are set before the work, so a missing content node or item template is not tried
  // again at every visit, only after the next purchase.
  m_bInfoBuilt = true;
  m_bInfoDirty = false;
  // The pairs hold raw pointers to the content's children, so they are dropped before
  // DestroyChildren ends those nodes.
  m_OwnedItems.clear();
  if (!m_OwnedContent) return;
  m_OwnedContent->DestroyChildren();
  for (int id : Profile().g_CollectionAvatarID) {
    engine::Node* item =
        Singleton<ResourceManager>::Instance().Instantiate(kOwnedItemPrefab, m_OwnedContent);
    if (!item) return;
    item->set_name("Avatar" + std::to_string(id));
    if (auto* spr = item->FindComponent<engine::Sprite>("Avatar")) spr->SetSprite(AvatarSprite(id));
    if (auto* b = item->FindComponent<engine::Button>("Avatar")) {
      b->on_click = [this, id] { OnSelectAvatar(id); };
    }
    m_OwnedItems.emplace_back(id, item);
  }
  if (auto* grid = m_OwnedContent->Get<engine::Grid>()) grid->Reposition();
  if (auto* scroll = m_OwnedContent->parent()->Get<engine::ScrollView>()) scroll->ResetPosition();
  MarkCurrent();
}

void PlayerInfoUI::MarkCurrent() {
  const int current = Profile().g_AvatarID;
  for (const auto& [id, item] : m_OwnedItems) {
    if (engine::Node* mark = item->Find("Mark")) mark->SetActive(id == current);
  }
}

void PlayerInfoUI::BuildShop() {
  m_bShopBuilt = true;
  if (!m_ShopContent) return;
  m_ShopContent->DestroyChildren();
  const auto& items = Profile().g_ShopItems;
  for (const ShopAvatarItem& shop_item : items) {
    engine::Node* item =
        Singleton<ResourceManager>::Instance().Instantiate(kShopItemPrefab, m_ShopContent);
    if (!item) return;
    // Copies, because the click handler outlives this loop and must not refer into g_ShopItems.
    const int id = shop_item.g_AvaId, price = shop_item.g_Gold;
    item->set_name("Avatar" + std::to_string(id));
    if (auto* spr = item->FindComponent<engine::Sprite>("Avatar")) spr->SetSprite(AvatarSprite(id));
    engine::Node* buy = item->Find("BtnBuy");
    engine::Node* video = item->Find("BtnVideo");
    // A priced item shows BtnBuy and a free one BtnVideo, and only the button chosen below gets a
    // click handler. A price of 5000 leads to the gold branch of OnBuyAvatar, a price of 0 to the
    // video one.
    if (buy) buy->SetActive(price > 0);
    if (video) video->SetActive(price == 0);
    engine::Node* btn = price > 0 ? buy : video;
    if (auto* b = btn ? btn->Get<engine::Button>() : nullptr) {
      b->on_click = [this, id, price] { OnBuyAvatar(id, price); };
    }
    if (auto* label = buy ? buy->FindComponent<engine::Label>("Price") : nullptr) {
      label->SetText(Singleton<FormatNumber>::Instance().FormatShorter(price));
      // The amount and its coin sit centred together on the button.
      const float w = label->TextWidth(), icon = 32.f, gap = 6.f;
      // For a text 60 wide the group is 60 + 6 + 32 = 98, so left is -49. The label's centre lands
      // at -19 and the coin's at 33, and the coin's right edge at 49 mirrors the left one. The
      // width must be read after SetText.
      const float left = -(w + gap + icon) * 0.5f;
      label->node()->size.x = w;
      label->node()->position.x = left + w * 0.5f;
      if (engine::Node* coin = buy->Find("Icon")) coin->position.x = left + w + gap + icon * 0.5f;
    }
  }
  if (auto* grid = m_ShopContent->Get<engine::Grid>()) grid->Reposition();
  if (auto* scroll = m_ShopContent->parent()->Get<engine::ScrollView>()) scroll->ResetPosition();
  // m_ShopPage needs no test here: m_ShopContent was found beneath it, and a null content has
  // already returned.
  if (engine::Node* empty = m_ShopPage->Find("Empty")) empty->SetActive(items.empty());
}

void PlayerInfoUI::OnSelectAvatar(int id) {
  PlayerInfoController& p = Profile();
  // A touch on the current avatar changes nothing, and an id the player does not own is refused
  // before ChangeAvatar.
  if (id == p.g_AvatarID || !p.Owns(id)) return;
  p.ChangeAvatar(id);
  if (m_AvatarSpr) m_AvatarSpr->SetSprite(AvatarSprite(id));
  MarkCurrent();
}

// Ends both ways of buying and must follow BuyAvatar, because BuildShop reads the controller's
// list as it then stands. The owned list is only marked here and is rebuilt by the next
// ShowInfoTab.
void PlayerInfoUI::Bought() {
  BuildShop();
  m_bInfoDirty = true;
  Toast(kBuySuccess);
}

void PlayerInfoUI::OnBuyAvatar(int id, int price) {
  if (price > 0) {
    // Equal is enough: 500 gold buys an avatar priced 500. The return below keeps a refused gold
    // purchase from turning into a video request.
    if (Singleton<PlayerRole>::Instance().GetGold() >= price) {
      Profile().BuyAvatar(id, price);
      Bought();
    } else {
      Toast(kNotEnoughGold, EItemType::IT_Gold);
    }
    return;
  }
  // Free avatars are paid for with a video; the request refuses during the cool-down.
  if (m_Video.Request()) m_PendingAvatarId = id;
}

void PlayerInfoUI::OnFrame() {
  // Nothing is polled while the panel is hidden, so a reward is granted only in view. The pending
  // id is cleared after the grant so that one request gives one avatar; 0 stands for none pending.
  if (!Showing()) return;
  if (m_Video.Poll() == RewardedVideoRequest::Result::kRewarded && m_PendingAvatarId > 0) {
    Profile().BuyAvatar(m_PendingAvatarId, 0);
    m_PendingAvatarId = 0;
    Bought();
  }
}
