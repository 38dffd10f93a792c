/*
 * Shows the result of an ended season and pays its reward on a tap. The season notification enters
 * through ShowPanel, which either presents the season at once or queues it behind the one on
 * screen. Present works out the reward and fills the widgets, and OnClaim hides the panel, pays,
 * and then presents the next queued season. Whether the base node is active serves as the open
 * state for all of these steps.
 */
#include "league/league_end_panel.hpp"

#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "league/league_data_controller.hpp"
#include "platform/log.hpp"
#include "services/config.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/format_number.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"

LeagueEndPanel* LeagueEndPanel::instance = nullptr;

LeagueEndPanel::LeagueEndPanel(engine::Node* parent) {
  instance = this;
  // The callback captures this, and the subscription is a member, so the listener is tied to this
  // object's lifetime.
  m_EndLeague = engine::Subscription(
      LeagueDataController::OnNotifyEndLeague,
      std::function<void(int, int, int, bool)>([this](int id, int next, int rank, bool finished) {
        ShowPanel(id, next, rank, finished);
      }));
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  // Without the prefab or its base node the widget pointers stay null, which is why the other
  // methods test them before use.
  if (!m_Root) return;
  m_MaskGO = m_Root->Find("Mask");
  m_BaseGO = m_Root->Find("Base");
  if (!m_BaseGO) return;
  m_LeagueSpr = m_BaseGO->FindComponent<engine::Sprite>("League");
  m_LeagueLB = m_BaseGO->FindComponent<engine::Label>("League/Caption");
  m_MessageLB = m_BaseGO->FindComponent<engine::Label>("Message");
  m_GoldItem = m_BaseGO->Find("Reward/Gold");
  m_GoldLB = m_BaseGO->FindComponent<engine::Label>("Reward/Gold/Num");
  m_DiamondItem = m_BaseGO->Find("Reward/Diamond");
  m_DiamondLB = m_BaseGO->FindComponent<engine::Label>("Reward/Diamond/Num");
  m_BtnClaim = m_BaseGO->FindComponent<engine::Button>("BtnClaim");
  if (m_BtnClaim) m_BtnClaim->on_click = [this] { OnClaim(); };
  // The prefab may come up active, so it is hidden explicitly; otherwise Showing would report an
  // open panel before any season has ended.
  Hide();
}

LeagueEndPanel::~LeagueEndPanel() {
  // Cleared only if it still points here, so destroying an older panel does not drop a newer one.
  if (instance == this) instance = nullptr;
}

bool LeagueEndPanel::Showing() const {
  return m_BaseGO && m_BaseGO->active();
}

std::string LeagueEndPanel::message() const {
  return m_MessageLB ? m_MessageLB->text() : std::string();
}

void LeagueEndPanel::ShowPanel(int leagueId, int nextLeagueId, int rankId, bool bFinished) {
  // Below the unlock level the season is dropped, not queued, so no reward is paid for it later.
  if (Singleton<PlayerInfoController>::Instance().g_Level < Config::LEVEL_UNLOCK_SAM_LEAGUE) {
    return;
  }
  const Pending season{leagueId, nextLeagueId, rankId, bFinished};
  if (Showing()) {
    m_Waiting.push_back(season);
    return;
  }
  Present(season);
}

void LeagueEndPanel::Present(const Pending& season) {
  // The reward depends on the league that was played, not on the next one. Finishing league 0 at
  // position 2 gives 5000000 gold and no diamonds, even though the player moves up to league 1.
  m_Reward = league::SeasonReward(season.leagueId, season.rankId, season.finished);
  m_NextLeagueId = season.nextLeagueId;
  if (!m_BaseGO) return;
  FormatNumber& format = Singleton<FormatNumber>::Instance();
  if (m_GoldLB) m_GoldLB->SetText("+" + format.FormatAddChar(m_Reward.g_Gold, "."));
  if (m_DiamondLB) m_DiamondLB->SetText("+" + format.FormatAddChar(m_Reward.g_Diamond, "."));
  // With diamonds the two items stand side by side at -150 and 150. Without them the gold moves to
  // the centre. Both positions are set on every showing because the same nodes are reused.
  if (m_Reward.g_Diamond > 0) {
    if (m_DiamondItem) {
      m_DiamondItem->SetActive(true);
      m_DiamondItem->position.x = kDiamondX;
    }
    if (m_GoldItem) m_GoldItem->position.x = -kDiamondX;
  } else {
    if (m_DiamondItem) m_DiamondItem->SetActive(false);
    if (m_GoldItem) m_GoldItem->position.x = 0.f;
  }
  // An id outside the league range keeps the previous sprite and caption.
  const bool known = season.nextLeagueId >= 0 && season.nextLeagueId < league::kLeagues;
  const std::string name = LeagueDataController::GetLeagueNameUpperCase(season.nextLeagueId);
  if (known) {
    if (m_LeagueSpr)
      m_LeagueSpr->SetSprite(LeagueDataController::GetLeagueSprite(season.nextLeagueId));
    if (m_LeagueLB) m_LeagueLB->SetText("RANK " + name);
  }
  if (m_MessageLB) {
    m_MessageLB->SetText(
        std::string(league::EndMessage(season.finished, season.leagueId, season.nextLeagueId)) +
        "[b]" + name + "[/b]");
  }
  if (m_MaskGO) m_MaskGO->SetActive(true);
  m_BaseGO->SetActive(true);
  // Starts small and grows to full size with a slight overshoot. The scale is reset here because
  // the last showing left it at its final value.
  m_BaseGO->SetScale(0.6f);
  engine::Tweener::ScaleTo(m_BaseGO, 1.f, 0.35f, engine::Ease::kOutBack);
}

void LeagueEndPanel::OnClaim() {
  // A second tap before the panel is gone must not pay twice.
  if (!Showing()) return;
  // Copied before the member is cleared, so the amounts survive for the payment below, and the
  // panel is already closed when paying starts.
  const tagRIL reward = m_Reward;
  m_Reward = tagRIL{};
  Hide();
  if (reward.g_Gold > 0) {
    Singleton<PlayerRole>::Instance().UpdateGold(reward.g_Gold, true);
    if (EffectClaimRewardUI::instance) {
      EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, reward.g_Gold);
    }
  }
  if (reward.g_Diamond > 0) {
    Singleton<PlayerRole>::Instance().UpdateDiamond(reward.g_Diamond);
    if (EffectClaimRewardUI::instance) {
      EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond, reward.g_Diamond);
    }
  }
  logger::Info("League: season reward claimed, " + std::to_string(reward.g_Gold) + " gold and " +
               std::to_string(reward.g_Diamond) + " diamonds");
  // Runs after payment, since Present overwrites m_Reward. It calls Present directly because the
  // level was checked when the season was queued.
  if (!m_Waiting.empty()) {
    // Taken as a copy, because pop_front destroys the element.
    const Pending next = m_Waiting.front();
    m_Waiting.pop_front();
    Present(next);
  }
}

void LeagueEndPanel::Hide() {
  if (m_MaskGO) m_MaskGO->SetActive(false);
  if (m_BaseGO) {
    // Stops a scale animation still running, so it cannot work against the one a following Present
    // starts on the same node.
    engine::Tweener::Get().Kill(m_BaseGO);
    m_BaseGO->SetActive(false);
  }
}
