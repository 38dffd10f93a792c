#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/widgets.hpp"

class CheckoutUI;
class DailyBonusController;
class RulesPanelUI;
class ShopPanelUI;

// The holder of the panels every screen can reach: the daily bonus, the shop (with the store's
// checkout over it) and the rate-app prompt. One exists for the whole run, in the overlay layer
// above every screen and below the toasts; it is built before start-up so that the new-day
// notification of start-up reaches it. The letter event's button, panel and in-match ticket
// widget join it with the event.
class GlobalController {
 public:
  static GlobalController* instance;
  static constexpr const char* kRateAppPrefab = "Game/Prefab/Global/RateAppPanel";
  static constexpr int kStarCount = 5;

  std::unique_ptr<DailyBonusController> m_DailyBonusPanel;
  std::unique_ptr<ShopPanelUI> m_ShopPanel;
  std::unique_ptr<RulesPanelUI> m_RulesPanel;
  engine::Node* m_RateAppPanel = nullptr;
  std::unique_ptr<CheckoutUI> m_Checkout;

  bool m_bInLobby = false;
  bool m_bClickedStarRateApp = false;  // a star was chosen since the holder was created

  // Builds the panels (hidden) under `parent` and subscribes to the new day and the end of
  // start-up; shows the holder's state in headless dumps and registers its panels with "open".
  explicit GlobalController(engine::Node* parent);
  ~GlobalController();
  GlobalController(const GlobalController&) = delete;
  GlobalController& operator=(const GlobalController&) = delete;

  // Opens the shop on its gold page (true) or diamond page (false).
  void ShowShop(bool bShowGold);
  // How to play (the lobby's menu and the table open it).
  void ShowRules();
  // Makes `button` open the rules panel (after `before`, if given); every screen's "?" does this.
  static void BindRulesButton(engine::Button* button, std::function<void()> before = nullptr);
  bool RulesShowing() const;
  // One of the holder's panels is open over the screen (its keys are the panel's).
  bool Covering() const;
  // Offers the rate-app prompt, at most MAX_SHOW_REVIEW_NUM times over the installation and
  // never after a star was chosen. True when it was shown.
  bool ShowRateApp();
  void HideRateAppPanel();
  void RateApp(int starIndex);
  // After `delay` seconds hides the prompt; five stars open the game's app-store page.
  void ProcessRateApp(float delay, int starNum);
  // The wallet's new day: the daily bonus.
  void ProcessWhenNewDay();
  // The end of start-up.
  void InitUI();

  bool RateAppShowing() const;
  int LitStars() const;
  // Any of the holder's panels is open (the screens below should leave the pointer and Esc
  // alone).
  bool HasOpenPanel() const;
  // Esc: closes the top-most open panel (the checkout is cancelled; the daily bonus stays, it
  // has to be claimed). True when the key was used here; screens handling Esc themselves check
  // EscapeTaken() first, since the holder hears the key before them.
  bool CloseTopPanel();
  bool EscapeTaken() const { return m_bEscapeTaken; }

  // Each frame (driven by the holder's own node).
  void Update(float dt);

  // The holder's layer, for the panels other folders add to it (drawn under the holder's own).
  engine::Node* root() const { return m_Root; }
  // A panel added by another folder: counted as open and closed by Esc after the shop.
  void AddHeldPanel(std::function<bool()> showing, std::function<void()> close);

 private:
  void LightStars(int upToIndex);
  void OpenAppStorePage();
  void RegisterOpeners();

  engine::Node* m_Root = nullptr;
  struct HeldPanel {
    std::function<bool()> showing;
    std::function<void()> close;
  };
  std::vector<HeldPanel> m_HeldPanels;
  engine::Button* m_StarButtons[kStarCount] = {};
  engine::Subscription m_NewDay;
  engine::Subscription m_InitComplete;
  engine::Subscription m_Keys;
  engine::ActionGroup m_Actions;
  bool m_bEscapeTaken = false;
};
