/*
 * Shows the state held by OnlineRewardController and forwards claims to it. Two paths refresh the
 * panel: a status notice runs UpdateRewardUI, which switches the parts of each reward, while
 * Update polls the controller's timers for the countdown and the bar. Show subscribes to the
 * notice and draws both once; Hide drops the subscription and stops the polling through m_bShown.
 * A claim redraws nothing itself, as the rewards follow the next status notice.
 */
#include "rewards/online_reward_panel_ui.hpp"

#include <algorithm>
#include <string>

#include "engine/singleton.hpp"
#include "services/audio_manager.hpp"
#include "services/time_format.hpp"

namespace {

OnlineRewardController& Online() {
  return Singleton<OnlineRewardController>::Instance();
}

}  // namespace

OnlineRewardPanelUI::OnlineRewardPanelUI() {
  wants_update = true;
}

void OnlineRewardPanelUI::OnAttached() {
  instance = this;
  for (int i = 0; i < OnlineRewardController::MAX_REWARD; ++i) {
    m_Rewards[i] = Part("Frame/Rewards/Reward_" + std::to_string(i));
    // Each action holds its own copy of `i`, and the search starts at the reward's node because
    // every reward names its button "BtnClaim".
    if (m_Rewards[i])
      Bind(
          "BtnClaim", [this, i] { ClaimReward(i); }, m_Rewards[i]);
  }
  m_CountdownGO = Part("Frame/Countdown");
  m_AllDoneGO = Part("Frame/AllDone");
  m_CountdownLB = PartOf<engine::Label>("Frame/Countdown/CountdownLB");
  m_ProgressFill = engine::FindBarFill(node_, "Frame/Track/Fill");
  // The close button plays its own sound (the Hide below is also the close action).
  if (auto* close = PartOf<engine::Button>("Frame/BtnClose")) {
    close->click_sound.clear();
    close->on_click = [this] { Hide(); };
  }
}

OnlineRewardPanelUI::~OnlineRewardPanelUI() {
  if (instance == this) instance = nullptr;
}

void OnlineRewardPanelUI::Show() {
  ShowFrame();
  m_bShown = true;
  m_StatusSub = engine::Subscription(OnlineRewardController::OnNotifyChangeStatus,
                                     std::function<void()>([this] { UpdateRewardUI(); }));
  // Forgetting the last second makes the Update below write the countdown even if it equals the
  // one last shown.
  m_Shown.Reset();
  UpdateRewardUI();
  Update(0.f);
}

void OnlineRewardPanelUI::Hide() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  m_StatusSub.Reset();
  m_bShown = false;
  HideFrame();
}

void OnlineRewardPanelUI::UpdateRewardUI() {
  const OnlineRewardController& online = Online();
  if (m_CountdownGO) m_CountdownGO->SetActive(!online.g_bFinished);
  if (m_AllDoneGO) m_AllDoneGO->SetActive(online.g_bFinished);
  // Update returns early once all is finished, so the full bar has to be set here.
  if (online.g_bFinished && m_ProgressFill) m_ProgressFill->Set(1.f);
  for (int i = 0; i < OnlineRewardController::MAX_REWARD; ++i) {
    engine::Node* reward = m_Rewards[i];
    if (!reward) continue;
    const int status = online.g_StatusRewards[i];
    auto show = [reward](const char* part, bool on) {
      if (engine::Node* n = reward->Find(part)) n->SetActive(on);
    };
    show("Waiting", status == OnlineRewardController::STATUS_WAITING);
    show("BtnClaim", status == OnlineRewardController::STATUS_CLAIM_REWARD);
    show("Glow", status == OnlineRewardController::STATUS_CLAIM_REWARD);
    show("Claimed", status == OnlineRewardController::STATUS_CLAIMED);
    show("ClaimedOverlay", status == OnlineRewardController::STATUS_CLAIMED);
    // The marks along the bar light up as their rewards are reached.
    if (engine::Node* knob = Part("Frame/Track/Knobs/Knob_" + std::to_string(i))) {
      knob->color = status == OnlineRewardController::STATUS_WAITING ? engine::Color::Gray(0.45f)
                                                                     : engine::Color::White();
    }
  }
}

void OnlineRewardPanelUI::Update(float) {
  const OnlineRewardController& online = Online();
  if (!m_bShown || online.g_bFinished) return;
  // Both the label and the bar move in whole seconds: from 59.9 to 59.1 the second stays 59 and
  // neither is written.
  if (!m_Shown.Changed(online.g_CountdownTimer)) return;
  const int seconds = static_cast<int>(online.g_CountdownTimer);
  if (m_CountdownLB) m_CountdownLB->SetText(TimeFormat::FormatWithColon(seconds));
  if (m_ProgressFill) {
    // The lower bound keeps a sliver of bar visible at the start, since BarFill hides itself at 0.
    m_ProgressFill->Set(std::clamp(
        static_cast<float>(online.g_CurTimer / OnlineRewardController::MAX_TIME_IN_SECOND),
        MIN_FILL, 1.f));
  }
}

void OnlineRewardPanelUI::ClaimReward(int rewardId) {
  Online().ClaimReward(rewardId);
}
