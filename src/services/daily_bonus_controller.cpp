/*
 * Runs the daily bonus panel: Show opens it with a short pop and ClaimNormal closes it and pays
 * the gold. The panel's own visibility is the only record that a bonus is waiting, so every Show
 * allows one payment. Whether a bonus is due today is decided by the caller.
 */
#include "services/daily_bonus_controller.hpp"

#include <cmath>

#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "platform/log.hpp"
#include "services/config.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"

namespace {

// Turns the light rays behind the prize while the panel is shown.
class Spin final : public engine::Component {
 public:
  explicit Spin(float degrees_per_second) : speed_(degrees_per_second) { wants_update = true; }
  void Update(float dt) override {
    // The remainder keeps the angle within one turn however long the node lives. At -24 degrees
    // per second a full turn takes 15 seconds.
    node()->rotation = std::fmod(node()->rotation + speed_ * dt, 360.f);
  }

 private:
  float speed_;
};

}  // namespace

DailyBonusController::DailyBonusController(engine::Node* parent) {
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  // Without the prefab the node pointers stay null, which makes Show do nothing and Showing false,
  // so nothing can be claimed.
  if (!m_Root) return;
  m_MaskGO = m_Root->Find("Mask");
  m_BaseGO = m_Root->Find("Base");
  if (!m_BaseGO) return;
  m_NumGoldNormal = m_BaseGO->FindComponent<engine::Label>("Amount/Num");
  m_GoldNormalSpr = m_BaseGO->FindComponent<engine::Sprite>("Amount/Icon");
  m_BtnClaim = m_BaseGO->FindComponent<engine::Button>("BtnClaim");
  if (m_BtnClaim) m_BtnClaim->on_click = [this] { ClaimNormal(); };
  if (engine::Node* rays = m_BaseGO->Find("Rays")) rays->Add<Spin>(-24.f);
  Hide();
}

bool DailyBonusController::Showing() const {
  return m_BaseGO && m_BaseGO->active();
}

void DailyBonusController::Show() {
  if (!m_BaseGO) return;
  if (m_MaskGO) m_MaskGO->SetActive(true);
  m_BaseGO->SetActive(true);
  if (m_NumGoldNormal) {
    m_NumGoldNormal->SetText(
        "+" + Singleton<FormatNumber>::Instance().FormatAddChar(Config::DAILY_BONUS, "."));
  }
  m_BaseGO->SetScale(0.6f);
  engine::Tweener::ScaleTo(m_BaseGO, 1.f, 0.35f, engine::Ease::kOutBack);
}

void DailyBonusController::ClaimNormal() {
  // A second tap before the panel is gone must not pay twice.
  if (!Showing()) return;
  // Hiding comes before paying, so Showing is already false while the gold and the effect are
  // handled.
  Hide();
  Singleton<PlayerRole>::Instance().UpdateGold(Config::DAILY_BONUS, true);
  // The effect is only decoration: the gold is paid even when no effect object exists.
  if (EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, Config::DAILY_BONUS);
  }
  logger::Info("Daily bonus claimed");
}

void DailyBonusController::Hide() {
  if (m_MaskGO) m_MaskGO->SetActive(false);
  if (m_BaseGO) {
    // Stops an unfinished pop. The scale may stay part way, which is harmless because Show sets it
    // again.
    engine::Tweener::Get().Kill(m_BaseGO);
    m_BaseGO->SetActive(false);
  }
}
