/*
 * Drives three pop-up panels of a tower tournament: the revival offer, the final reward and the
 * question before leaving. Each looks up its widgets once in its constructor, and its Show then
 * raises the panel and fills in the texts and positions for that occasion. The panels only display
 * what they are handed: the countdown and the reward are worked out elsewhere. The leave panel
 * alone wires its own buttons and listens for Esc while it is open.
 */
#include "tower/climbing_tower_panels.hpp"

#include <string>
#include <utility>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "render/input_event.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/format_number.hpp"

namespace {

void SetText(engine::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

// Asks for the whole hierarchy, so a panel whose own flag is on but whose parent is hidden does
// not count as showing and does not react to Esc.
bool Shown(const engine::Node* node) {
  return node && node->ActiveInHierarchy();
}

// Being made the last sibling on each opening puts the panel after the others under the same
// parent, whatever order they were opened in before.
void Open(engine::Node* node) {
  if (!node) return;
  node->SetActive(true);
  node->SetAsLastSibling();
}

// Puts the plus sign on without looking at the amount, so it is meant for gains only.
std::string Short(int64_t amount) {
  return "+" + Singleton<FormatNumber>::Instance().FormatShorter(amount);
}

}  // namespace

// Both callbacks are moved into the handler and run at each key press, not now, so whatever they
// capture must outlive the subscription.
engine::Subscription EscCloses(std::function<bool()> showing, std::function<void()> close) {
  return engine::Subscription(
      engine::Input::Get().on_key,
      std::function<void(int)>([showing = std::move(showing), close = std::move(close)](int key) {
        engine::Input& input = engine::Input::Get();
        if (key != render::InputEvent::kKeyEscape || input.KeyConsumed() ||
            AdsOverlayUI::Covering() || !showing()) {
          return;
        }
        // The key is taken before `close` runs, so that another handler reached by the same press
        // stops at the KeyConsumed test and one press closes one panel.
        input.ConsumeKey();
        close();
      }));
}

// ------------------------------------------------------------------ revival

ClimbingTowerRebornUI::ClimbingTowerRebornUI(engine::Node* root) : m_RebornGO(root) {
  if (!root) return;
  m_LBContent = root->FindComponent<engine::Label>("Frame/Content");
  m_LBRebornCost = root->FindComponent<engine::Label>("Frame/BtnRebornDiamond/Cost");
  m_SprTimerFill = root->FindComponent<engine::Sprite>("Frame/Timer/Fill");
  m_LBTimer = root->FindComponent<engine::Label>("Frame/Timer/Seconds");
  m_BtnRebornAds = root->FindComponent<engine::Button>("Frame/BtnRebornAds");
  m_BtnRebornDiamond = root->FindComponent<engine::Button>("Frame/BtnRebornDiamond");
  m_BtnCloseReborn = root->FindComponent<engine::Button>("Frame/BtnClose");
  root->SetActive(false);
}

std::string ClimbingTowerRebornUI::ContentText(int floor) {
  return "Bạn đã thua ở [b]Tầng " + std::to_string(floor) + "[/b]. Hồi sinh để đấu lại tầng này!";
}

void ClimbingTowerRebornUI::Show(int floor, int cost, bool byVideo) {
  Open(m_RebornGO);
  SetText(m_LBContent, ContentText(floor));
  SetText(m_LBRebornCost, std::to_string(cost));
  // With the video offer the two buttons stand side by side, diamond at -160 and video at 160.
  // Without it the diamond button moves to the centre. Both cases are set each time because the
  // panel is reused.
  if (m_BtnRebornAds) m_BtnRebornAds->node()->SetActive(byVideo);
  if (m_BtnRebornDiamond) m_BtnRebornDiamond->node()->position.x = byVideo ? BTN_DIAMOND_X : 0.f;
  if (m_BtnRebornAds) m_BtnRebornAds->node()->position.x = BTN_ADS_X;
  // Draws the starting state only; later steps come from outside through ShowCountdown.
  ShowCountdown(1.f, static_cast<int>(ClimbingTowerTournament::MAX_TIMER_REBORN));
}

void ClimbingTowerRebornUI::ShowCountdown(float fill, std::optional<int> seconds) {
  if (m_SprTimerFill) m_SprTimerFill->fill_amount = fill;
  if (seconds) SetText(m_LBTimer, std::to_string(*seconds));
}

void ClimbingTowerRebornUI::Hide() {
  if (m_RebornGO) m_RebornGO->SetActive(false);
}

bool ClimbingTowerRebornUI::Showing() const {
  return Shown(m_RebornGO);
}

// ------------------------------------------------------------------ result

ClimbingTowerResultUI::ClimbingTowerResultUI(engine::Node* root) : m_ResultGO(root) {
  if (!root) return;
  m_LBContent = root->FindComponent<engine::Label>("Frame/Content");
  m_GoldItem = root->Find("Frame/Items/Gold");
  m_LBGold = root->FindComponent<engine::Label>("Frame/Items/Gold/Label");
  m_DiamondItem = root->Find("Frame/Items/Diamond");
  m_LBDiamond = root->FindComponent<engine::Label>("Frame/Items/Diamond/Label");
  m_BtnClose = root->FindComponent<engine::Button>("Frame/BtnClose");
  m_BtnClaim = root->FindComponent<engine::Button>("Frame/BtnClaim");
  root->SetActive(false);
}

void ClimbingTowerResultUI::Show(const ClimbingTowerTournament::Reward& reward) {
  Open(m_ResultGO);
  SetText(m_LBContent, ClimbingTowerTournament::ResultText(reward));
  SetText(m_LBGold, Short(reward.gold));
  // The diamond item appears only for a positive amount. Gold then shifts to -125 to make room for
  // it at 125, and otherwise stands alone at 0.
  const bool diamonds = reward.diamonds > 0;
  if (m_GoldItem) m_GoldItem->position.x = diamonds ? -ITEM_X : 0.f;
  if (m_DiamondItem) {
    m_DiamondItem->SetActive(diamonds);
    m_DiamondItem->position.x = ITEM_X;
  }
  if (diamonds) SetText(m_LBDiamond, Short(reward.diamonds));
}

void ClimbingTowerResultUI::Hide() {
  if (m_ResultGO) m_ResultGO->SetActive(false);
}

bool ClimbingTowerResultUI::Showing() const {
  return Shown(m_ResultGO);
}

// ------------------------------------------------------------------ leaving

ClimbingTowerLeaveUI::ClimbingTowerLeaveUI(engine::Node* root) : m_Root(root) {
  if (!root) return;
  m_LBContent = root->FindComponent<engine::Label>("Frame/Content");
  m_BtnCancel = root->FindComponent<engine::Button>("Frame/BtnCancel");
  m_BtnLeave = root->FindComponent<engine::Button>("Frame/BtnLeave");
  if (m_BtnCancel) m_BtnCancel->on_click = [this] { Hide(); };
  if (m_BtnLeave) {
    m_BtnLeave->on_click = [this] {
      // The panel is hidden first, which also ends the Esc subscription, because nothing here may
      // be touched after on_leave.
      Hide();
      // Last: leaving destroys the screen this panel lives in.
      if (on_leave) on_leave();
    };
  }
  root->SetActive(false);
}

void ClimbingTowerLeaveUI::Show() {
  Open(m_Root);
  SetText(m_LBContent, TEXT_CONFIRM);
  // Subscribed anew at each opening and dropped in Hide, so a closed panel holds no key handler.
  key_sub_ = EscCloses([this] { return Showing(); }, [this] { Hide(); });
}

void ClimbingTowerLeaveUI::Hide() {
  if (m_Root) m_Root->SetActive(false);
  key_sub_.Reset();
}

bool ClimbingTowerLeaveUI::Showing() const {
  return Shown(m_Root);
}
