/*
 * Creates the shared panels, opens them on request and decides which one Esc closes. Notifications
 * for the new day, the end of start-up and key presses come in through subscriptions, while named
 * openers and the rules buttons reach the holder through the static instance. A component on the
 * root node drives Update each frame, which also ends the period in which EscapeTaken is true. The
 * rate prompt has its own path: ShowRateApp counts a showing, RateApp records the star and
 * ProcessRateApp closes the prompt after a delay.
 */
#include "services/global_controller.hpp"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "build_settings.hpp"
#include "engine/input.hpp"
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/purchase_store.hpp"
#include "platform/url_opener.hpp"
#include "services/audio_manager.hpp"
#include "services/checkout_ui.hpp"
#include "services/config.hpp"
#include "services/daily_bonus_controller.hpp"
#include "services/dump.hpp"
#include "services/main.hpp"
#include "services/panel_commands.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/rules_panel_ui.hpp"
#include "services/shop_panel_ui.hpp"
#include "services/toast_ui.hpp"

GlobalController* GlobalController::instance = nullptr;

namespace {

constexpr const char* kStoreUnavailable = "Không mở được trang cửa hàng ứng dụng.";
constexpr const char* kRateHint = "Chạm vào một ngôi sao để đánh giá";
constexpr const char* kRateThanks = "Cảm ơn bạn đã đánh giá!";

// Does nothing when the panel or its hint label is missing, so callers need not check.
void SetHint(engine::Node* panel, const char* text) {
  if (auto* hint = panel ? panel->FindComponent<engine::Label>("Base/Hint") : nullptr) {
    hint->SetText(text);
  }
}

// Hands the frame step to the holder; the holder's node is always active.
class HolderTicker final : public engine::Component {
 public:
  explicit HolderTicker(GlobalController& holder) : holder_(holder) { wants_update = true; }
  void Update(float dt) override { holder_.Update(dt); }

 private:
  GlobalController& holder_;
};

}  // namespace

GlobalController::GlobalController(engine::Node* parent) {
  instance = this;
  m_Root = parent->CreateChild("GlobalController");
  m_Root->stretch = true;
  // Above every screen, below the reward effect and the toasts.
  m_Root->order = 50;
  m_Root->Add<HolderTicker>(*this);

  // Drawing order follows creation: the checkout sits over the shop.
  m_DailyBonusPanel = std::make_unique<DailyBonusController>(m_Root);
  m_ShopPanel = std::make_unique<ShopPanelUI>(m_Root);
  m_RulesPanel = std::make_unique<RulesPanelUI>(m_Root);
  m_RateAppPanel = Singleton<ResourceManager>::Instance().Instantiate(kRateAppPrefab, m_Root);
  m_Checkout = std::make_unique<CheckoutUI>(m_Root);

  if (m_RateAppPanel) {
    for (int i = 0; i < kStarCount; ++i) {
      m_StarButtons[i] =
          m_RateAppPanel->FindComponent<engine::Button>("Base/Stars/Star" + std::to_string(i));
      // The index is captured by value, so each star reports its own position, 0 for the first and
      // 4 for the last.
      if (m_StarButtons[i]) m_StarButtons[i]->on_click = [this, i] { RateApp(i); };
    }
    if (auto* close = m_RateAppPanel->FindComponent<engine::Button>("Base/BtnClose")) {
      close->on_click = [this] { HideRateAppPanel(); };
    }
    // Hidden only after the buttons are wired; RateAppShowing reads this same active flag, so the
    // prompt starts as not showing.
    m_RateAppPanel->SetActive(false);
  }

  // Subscribed before start-up runs, so the new day found during start-up reaches the holder.
  m_NewDay = engine::Subscription(PlayerRole::OnNotifyNewDay,
                                  std::function<void()>([this] { ProcessWhenNewDay(); }));
  m_InitComplete =
      engine::Subscription(Main::OnNotifyInitComplete, std::function<void()>([this] { InitUI(); }));
  m_Keys = engine::Subscription(
      engine::Input::Get().on_key, std::function<void(int)>([this](int key) {
        // A key already consumed elsewhere is left alone, so one press of Esc does not close two
        // things.
        if (key == render::InputEvent::kKeyEscape && !engine::Input::Get().KeyConsumed()) {
          CloseTopPanel();
        }
      }));

  // The section reads the live state whenever it is called and captures this, so the destructor
  // has to remove it.
  DumpSections::Set("global", [this] {
    nlohmann::json opened = nlohmann::json::array();
    if (auto* fake = platform::UrlOpening::GetFake()) opened = fake->opened();
    const auto checkout = platform::Store::Get().PendingCheckout();
    return nlohmann::json{
        {"in_lobby", m_bInLobby},
        {"daily_bonus", m_DailyBonusPanel && m_DailyBonusPanel->Showing()},
        {"shop",
         {{"open", m_ShopPanel && m_ShopPanel->Showing()},
          {"page", m_ShopPanel && m_ShopPanel->ShowingGoldPage() ? "gold" : "diamond"},
          {"checkout", checkout ? nlohmann::json(*checkout) : nlohmann::json(nullptr)},
          {"remove_ads", Singleton<PlayerRole>::Instance().g_RemoveAds}}},
        {"rate_app",
         {{"open", RateAppShowing()},
          {"lit_stars", LitStars()},
          {"shown", Singleton<PlayerRole>::Instance().g_CountShowReview},
          {"star_chosen", m_bClickedStarRateApp}}},
        {"opened_urls", opened}};
  });
  RegisterOpeners();
}

GlobalController::~GlobalController() {
  // The delayed closing of the rate prompt captures this and must not run once the holder is gone.
  m_Actions.StopAll();
  DumpSections::Remove("global");
  if (instance == this) instance = nullptr;
}

void GlobalController::RegisterOpeners() {
  // The openers look up instance when they run instead of capturing the holder, so one called
  // after its destruction returns an error text. An empty string means success.
  auto shop = [](bool gold) {
    return [gold]() -> std::string {
      if (!instance) return "no panel holder";
      instance->ShowShop(gold);
      return "";
    };
  };
  // The lobby's shop button opens the diamond page.
  panel_commands::Register("shop", shop(false));
  panel_commands::Register("shop_diamond", shop(false));
  panel_commands::Register("shop_gold", shop(true));
  panel_commands::Register("rules", []() -> std::string {
    if (!instance) return "no panel holder";
    instance->ShowRules();
    return "";
  });
  panel_commands::Register("daily_bonus", []() -> std::string {
    if (!instance || !instance->m_DailyBonusPanel) return "no panel holder";
    instance->m_DailyBonusPanel->Show();
    return "";
  });
  panel_commands::Register("rate_app", []() -> std::string {
    if (!instance) return "no panel holder";
    return instance->ShowRateApp() ? "" : "the rate prompt is not offered any more";
  });
}

void GlobalController::Update(float dt) {
  // CloseTopPanel sets the flag when it uses the key; it holds until this next frame step, which
  // gives the screens time to see it.
  m_bEscapeTaken = false;
  if (m_ShopPanel) m_ShopPanel->Update(dt);
}

void GlobalController::ShowShop(bool bShowGold) {
  if (m_ShopPanel) m_ShopPanel->Show(bShowGold);
}

void GlobalController::ProcessWhenNewDay() {
  if (m_DailyBonusPanel) m_DailyBonusPanel->Show();
}

void GlobalController::InitUI() {
  m_bInLobby = true;
}

bool GlobalController::ShowRateApp() {
  // Offered again while still open, it is the same showing.
  if (RateAppShowing()) return true;
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // Refused before anything is counted, so a missing prefab does not use up one of the showings.
  if (wallet.g_CountShowReview >= Config::MAX_SHOW_REVIEW_NUM || !m_RateAppPanel) return false;
  wallet.g_CountShowReview += 1;
  // Stored at the moment of showing, so a prompt that is closed without an answer still counts
  // towards the limit.
  platform::Prefs::SetInt(PlayerRole::KEY_SHOW_REVIEW, wallet.g_CountShowReview);
  // No star index is at or below -1, so this turns every star off.
  LightStars(-1);
  SetHint(m_RateAppPanel, kRateHint);
  m_RateAppPanel->SetActive(true);
  if (engine::Node* base = m_RateAppPanel->Find("Base")) {
    // Starts the base at 70% and lets it grow to full size with a slight overshoot.
    base->SetScale(0.7f);
    engine::Tweener::ScaleTo(base, 1.f, 0.3f, engine::Ease::kOutBack);
  }
  return true;
}

void GlobalController::HideRateAppPanel() {
  if (m_RateAppPanel) m_RateAppPanel->SetActive(false);
}

bool GlobalController::RateAppShowing() const {
  return m_RateAppPanel && m_RateAppPanel->active();
}

void GlobalController::RateApp(int starIndex) {
  // Only the first tap counts. Nothing in the holder resets the flag, so further taps during the
  // closing delay are ignored.
  if (m_bClickedStarRateApp || starIndex < 0 || starIndex >= kStarCount) return;
  m_bClickedStarRateApp = true;
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // Raising the count to the limit uses up the remaining offers, which is how a chosen star stops
  // ShowRateApp from offering again.
  wallet.g_CountShowReview = Config::MAX_SHOW_REVIEW_NUM;
  platform::Prefs::SetInt(PlayerRole::KEY_SHOW_REVIEW, wallet.g_CountShowReview);
  LightStars(starIndex);
  SetHint(m_RateAppPanel, kRateThanks);
  // Turns the zero-based index into a number of stars: index 2 lights three stars and passes 3,
  // index 4 passes 5, the one value that leads to the store page.
  ProcessRateApp(1.f, starIndex + 1);
}

void GlobalController::ProcessRateApp(float delay, int starNum) {
  // The wait leaves the thanks and the lit stars visible before the prompt goes. Keeping the
  // action in m_Actions lets the destructor cancel it.
  m_Actions.Add(engine::DelayAction(delay, [this, starNum] {
    HideRateAppPanel();
    if (starNum == kStarCount) OpenAppStorePage();
  }));
}

void GlobalController::OpenAppStorePage() {
  // Only the build's own store link is ever handed to the desktop.
  if (platform::UrlOpening::Open(build_settings::kAppStoreUrl)) return;
  logger::Warn(std::string("Rate app: could not open ") + build_settings::kAppStoreUrl);
  // The player is told only if the toast layer exists; the log line is written either way.
  if (ToastUI::instance) ToastUI::instance->Toast(kStoreUnavailable);
}

void GlobalController::LightStars(int upToIndex) {
  for (int i = 0; i < kStarCount; ++i) {
    if (!m_StarButtons[i]) continue;
    if (auto* sprite = m_StarButtons[i]->node()->Get<engine::Sprite>()) {
      sprite->SetSprite(i <= upToIndex ? "rate_star_on" : "rate_star_off");
    }
    if (i <= upToIndex) {
      engine::Node* star = m_StarButtons[i]->node();
      star->SetScale(1.35f);
      // The stars jump to 135% together and shrink one after another: the first at once, the fifth
      // 0.2 s later.
      engine::Tweener::ScaleTo(star, 1.f, 0.3f, engine::Ease::kOutBack).Delay(i * 0.05f);
    }
  }
}

int GlobalController::LitStars() const {
  int lit = 0;
  for (const engine::Button* b : m_StarButtons) {
    const auto* sprite = b ? b->node()->Get<engine::Sprite>() : nullptr;
    // Counts by sprite name, so the name here must stay the same as the one LightStars sets.
    lit += sprite && sprite->sprite_name == "rate_star_on" ? 1 : 0;
  }
  return lit;
}

void GlobalController::ShowRules() {
  if (m_RulesPanel) m_RulesPanel->Show();
}

void GlobalController::BindRulesButton(engine::Button* button, std::function<void()> before) {
  if (!button) return;
  // Replaces the button's earlier click handler. The holder is looked up at the click, so a button
  // may be bound before the holder exists; before runs even if there is none.
  button->on_click = [before = std::move(before)] {
    if (before) before();
    if (instance) instance->ShowRules();
  };
}

bool GlobalController::RulesShowing() const {
  return m_RulesPanel && m_RulesPanel->Showing();
}

void GlobalController::AddHeldPanel(std::function<bool()> showing, std::function<void()> close) {
  // Both callables must be set, since they are called without a check, and must stay usable as
  // long as the holder lives, because a panel cannot be taken off the list. With several showing,
  // the one added first closes first.
  m_HeldPanels.push_back({std::move(showing), std::move(close)});
}

bool GlobalController::HasOpenPanel() const {
  // The order of the checks does not matter here, since one open panel is enough.
  for (const HeldPanel& p : m_HeldPanels) {
    if (p.showing()) return true;
  }
  return (m_Checkout && m_Checkout->Showing()) || (m_ShopPanel && m_ShopPanel->Showing()) ||
         RulesShowing() || RateAppShowing() || (m_DailyBonusPanel && m_DailyBonusPanel->Showing());
}

bool GlobalController::Covering() const {
  // Asks about the same panels as HasOpenPanel. A new kind of panel has to be added to both, and
  // to CloseTopPanel for Esc to reach it.
  return (m_Checkout && m_Checkout->Showing()) || RateAppShowing() || RulesShowing() ||
         (m_ShopPanel && m_ShopPanel->Showing()) ||
         std::any_of(m_HeldPanels.begin(), m_HeldPanels.end(),
                     [](const HeldPanel& p) { return p.showing(); }) ||
         (m_DailyBonusPanel && m_DailyBonusPanel->Showing());
}

bool GlobalController::CloseTopPanel() {
  // The order of the branches is the closing order, and one call closes at most one panel: with
  // the checkout open over the shop, the first Esc cancels the checkout and the next hides the
  // shop.
  if (m_Checkout && m_Checkout->Showing()) {
    m_Checkout->OnCancel();
  } else if (RateAppShowing()) {
    // Once a star is chosen the prompt closes by itself.
    if (!m_bClickedStarRateApp) HideRateAppPanel();
  } else if (RulesShowing()) {
    m_RulesPanel->Hide();
  } else if (m_ShopPanel && m_ShopPanel->Showing()) {
    m_ShopPanel->Hide();
  } else if (auto held = std::find_if(m_HeldPanels.begin(), m_HeldPanels.end(),
                                      [](const HeldPanel& p) { return p.showing(); });
             held != m_HeldPanels.end()) {
    held->close();
  } else if (!(m_DailyBonusPanel && m_DailyBonusPanel->Showing())) {
    // Reached only when no panel is open, so the key stays free for the screen below. An open
    // daily bonus skips this return and uses the key without closing.
    return false;
  }
  m_bEscapeTaken = true;
  // Marks the key as used for listeners that check KeyConsumed; the flag above serves screens that
  // ask the holder instead.
  engine::Input::Get().ConsumeKey();
  return true;
}
