/*
 * Runs the time bonus panel: a row of packs with g_CurrentPack as the one on offer, the player's
 * wallet and two countdowns. Show subscribes to the gold, diamond and free-pack notices and draws
 * everything once; Hide drops the subscriptions. UpdateNotifyFreePackUI chooses between claiming,
 * waiting and all done, then redraws the packs, while Update polls the timers. A claim goes
 * straight to the controller, but skipping the wait first requests a rewarded video, whose result
 * Update picks up later.
 */
#include "rewards/time_bonus_ui.hpp"

#include <string>

#include "engine/singleton.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"
#include "services/time_format.hpp"

namespace {

TimeBonusController& Bonus() {
  return Singleton<TimeBonusController>::Instance();
}

std::string Amount(int64_t amount) {
  return "+" + Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

}  // namespace

TimeBonusUI::TimeBonusUI() {
  wants_update = true;
}

void TimeBonusUI::OnAttached() {
  instance = this;
  for (int i = 0; i < TimeBonusController::MAX_PACK_TIME_BONUS; ++i) {
    m_Packs[i] = Part("Frame/Packs/Pack_" + std::to_string(i));
  }
  m_BtnClaim = Part("Frame/BtnClaim");
  m_WaitGO = Part("Frame/Wait");
  m_AllDoneGO = Part("Frame/AllDone");
  m_WaitLB = PartOf<engine::Label>("Frame/Wait/Timer/WaitLB");
  m_RefreshLB = PartOf<engine::Label>("Frame/Refresh/RefreshLB");
  m_GoldLB = PartOf<engine::Label>("Frame/Wallet/Gold/GoldLB");
  m_DiamondLB = PartOf<engine::Label>("Frame/Wallet/Diamond/DiamondLB");
  Bind("Frame/BtnClose", [this] { Hide(); });
  Bind("Frame/BtnClaim", [this] { OnClaimFreePack(); });
  Bind("Frame/Wait/BtnSkip", [this] { OnSkipWaitFreePack(); });
}

TimeBonusUI::~TimeBonusUI() {
  if (instance == this) instance = nullptr;
}

void TimeBonusUI::Show() {
  ShowFrame();
  ShowGold();
  ShowDiamond();
  m_GoldSub = engine::Subscription(PlayerRole::OnNotifyUpdateGoldUI,
                                   std::function<void()>([this] { ShowGold(); }));
  m_DiamondSub = engine::Subscription(PlayerRole::OnNotifyUpdateDiamondUI,
                                      std::function<void()>([this] { ShowDiamond(); }));
  m_FreePackSub = engine::Subscription(
      TimeBonusController::OnNotifyFreePack,
      std::function<void(bool)>([this](bool bFreePack) { UpdateNotifyFreePackUI(bFreePack); }));
  // Both last seen seconds are forgotten so that the closing Update call fills the labels at once
  // instead of at the next change of second.
  m_WaitShown.Reset();
  m_RefreshShown.Reset();
  UpdatePackUI();
  UpdateNotifyFreePackUI(Bonus().g_bFreePack);
  Update(0.f);
}

void TimeBonusUI::Hide() {
  m_GoldSub.Reset();
  m_DiamondSub.Reset();
  m_FreePackSub.Reset();
  HideFrame();
}

void TimeBonusUI::ShowGold() {
  if (m_GoldLB) {
    m_GoldLB->SetText(Singleton<FormatNumber>::Instance().FormatAddChar(
        Singleton<PlayerRole>::Instance().m_lGold, "."));
  }
}

void TimeBonusUI::ShowDiamond() {
  if (m_DiamondLB) {
    m_DiamondLB->SetText(Singleton<FormatNumber>::Instance().FormatAddChar(
        Singleton<PlayerRole>::Instance().m_Diamond, "."));
  }
}

void TimeBonusUI::UpdatePackUI() {
  const TimeBonusController& bonus = Bonus();
  for (int i = 0; i < TimeBonusController::MAX_PACK_TIME_BONUS; ++i) {
    engine::Node* pack = m_Packs[i];
    if (!pack) continue;
    // Packs are taken in order, so the index alone tells: with g_CurrentPack at 2, packs 0 and 1
    // are marked claimed and those from 2 on show their reward.
    const bool claimed = i < bonus.g_CurrentPack;
    if (engine::Node* mark = pack->Find("Claimed")) mark->SetActive(claimed);
    if (engine::Node* reward = pack->Find("Reward")) reward->SetActive(!claimed);
    // The pack that can be taken now shines.
    if (engine::Node* glow = pack->Find("Glow")) {
      glow->SetActive(bonus.g_bValidCurrentPack && bonus.g_bFreePack && i == bonus.g_CurrentPack);
    }
    // A claimed pack's Reward part was just hidden, so its labels need no text.
    if (claimed) continue;
    if (auto* gold = pack->FindComponent<engine::Label>("Reward/GoldLB")) {
      gold->SetText(Amount(bonus.g_GoldBonus[i]));
    }
    if (auto* diamonds = pack->FindComponent<engine::Label>("Reward/DiamondLB")) {
      diamonds->SetText(Amount(bonus.g_DiamondBonus[i]));
    }
  }
}

void TimeBonusUI::UpdateNotifyFreePackUI(bool bFreePack) {
  const TimeBonusController& bonus = Bonus();
  const bool valid = bonus.g_bValidCurrentPack;
  // Exactly one of the three is on: claim for a valid pack that is free, wait for a valid pack
  // that is not, and all done when no pack is valid.
  if (m_BtnClaim) m_BtnClaim->SetActive(valid && bFreePack);
  if (m_WaitGO) m_WaitGO->SetActive(valid && !bFreePack);
  if (m_AllDoneGO) m_AllDoneGO->SetActive(!valid);
  // g_CurrentPack serves as an index only after `valid` holds. The claim and wait controls then
  // move to that pack's horizontal position.
  if (valid && m_Packs[bonus.g_CurrentPack]) {
    const float x = m_Packs[bonus.g_CurrentPack]->position.x;
    if (m_BtnClaim) m_BtnClaim->position.x = x;
    if (m_WaitGO) m_WaitGO->position.x = x;
  }
  // A new wait may begin at the second last written, so it is forgotten and the next Update in a
  // wait writes the label.
  m_WaitShown.Reset();
  UpdatePackUI();
}

void TimeBonusUI::Update(float) {
  const TimeBonusController& bonus = Bonus();
  // Changed comes last because it records the second it is given: asked outside a wait, it would
  // use up a change that was never written.
  if (bonus.g_bValidCurrentPack && !bonus.g_bFreePack && m_WaitLB &&
      m_WaitShown.Changed(bonus.fTimerWaitPack)) {
    m_WaitLB->SetText(TimeFormat::FormatHour_Minute_Second(static_cast<int>(bonus.fTimerWaitPack)));
  }
  // A negative refresh timer leaves the label as it was.
  if (bonus.fTimerWaitRefresh >= 0 && m_RefreshLB &&
      m_RefreshShown.Changed(bonus.fTimerWaitRefresh)) {
    m_RefreshLB->SetText(
        TimeFormat::FormatHour_Minute_Second(static_cast<int>(bonus.fTimerWaitRefresh)));
  }
  // Polled outside both countdown conditions, so a result is picked up whatever the timers say.
  // Only kRewarded skips the wait; any other result changes nothing here.
  if (m_Video.Poll() == RewardedVideoRequest::Result::kRewarded) OnProcessRewarded();
}

void TimeBonusUI::OnClaimFreePack() {
  // Offered only while the current pack is free.
  const TimeBonusController& bonus = Bonus();
  if (!bonus.g_bValidCurrentPack || !bonus.g_bFreePack) return;
  // Nothing is redrawn here; the panel changes when the free-pack notice arrives.
  Bonus().ClaimFreePack();
}

void TimeBonusUI::OnSkipWaitFreePack() {
  // This only starts the request. The wait is skipped later, from Update, once the video has been
  // rewarded.
  m_Video.Request();
}

void TimeBonusUI::OnProcessRewarded() {
  // The cool-down was restarted by the request.
  Bonus().SkipWaitFreePack();
}
