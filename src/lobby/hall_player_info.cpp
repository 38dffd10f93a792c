/*
 * Shows the player's profile and currencies on the lobby screen. The constructor looks the widgets
 * up once by path; Show fills them all and subscribes gold, diamonds, avatar and nickname to their
 * notifications, and Hide drops those subscriptions. Level and experience have no subscription, so
 * they change only when Show runs again. A widget that was not found is skipped.
 */
#include "lobby/hall_player_info.hpp"

#include <algorithm>

#include "engine/fit_text.hpp"
#include "engine/singleton.hpp"
#include "services/format_number.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"

HallPlayerInfo::HallPlayerInfo(engine::Node* hall) {
  // Every widget pointer then stays null, and the updates do nothing.
  if (!hall) return;
  m_AvatarSpr = hall->FindComponent<engine::Sprite>("PlayerInfo/Avatar");
  m_NickNameLB = hall->FindComponent<engine::Label>("PlayerInfo/Name");
  m_LevelLB = hall->FindComponent<engine::Label>("PlayerInfo/Level");
  m_ExpFillSpr = hall->FindComponent<engine::Sprite>("PlayerInfo/ExpBar/Fill");
  m_GoldLB = hall->FindComponent<engine::Label>("Gold/Amount");
  m_DiamondLB = hall->FindComponent<engine::Label>("Diamond/Amount");
}

std::string HallPlayerInfo::LevelText(int level) {
  return "Lv. " + std::to_string(level);
}

float HallPlayerInfo::ExpFill(int exp, int level) {
  const int max = PlayerInfoController::GetMaxExp(level);
  // A level without a positive maximum counts as a full bar, which also avoids dividing by zero.
  if (max <= 0) return 1.f;
  // The division is done in double because an integer one would drop the fraction: 50 of 200 gives
  // 0.25. Experience above the maximum is held at 1 and a negative value at 0.
  return std::clamp(static_cast<float>(static_cast<double>(exp) / max), 0.f, 1.f);
}

void HallPlayerInfo::Show() {
  OnNotifyUpdateGoldUI();
  OnNotifyUpdateDiamondUI();
  OnNotifyUpdateAvatarUI();
  OnNotifyUpdateNickNameUI();
  const PlayerInfoController& profile = Singleton<PlayerInfoController>::Instance();
  if (m_LevelLB) m_LevelLB->SetText(LevelText(profile.g_Level));
  if (m_ExpFillSpr) m_ExpFillSpr->fill_amount = ExpFill(profile.g_Exp, profile.g_Level);
  // A repeated Show refreshes the values above but keeps the subscriptions it already has.
  if (shown_) return;
  shown_ = true;
  gold_ = engine::Subscription(PlayerRole::OnNotifyUpdateGoldUI,
                               std::function<void()>([this] { OnNotifyUpdateGoldUI(); }));
  diamond_ = engine::Subscription(PlayerRole::OnNotifyUpdateDiamondUI,
                                  std::function<void()>([this] { OnNotifyUpdateDiamondUI(); }));
  avatar_ = engine::Subscription(PlayerInfoController::OnNotifyUpdateAvatarUI,
                                 std::function<void()>([this] { OnNotifyUpdateAvatarUI(); }));
  nickname_ = engine::Subscription(PlayerInfoController::OnNotifyUpdateNickNameUI,
                                   std::function<void()>([this] { OnNotifyUpdateNickNameUI(); }));
}

void HallPlayerInfo::Hide() {
  // Cleared so that the next Show subscribes again.
  shown_ = false;
  gold_.Reset();
  diamond_.Reset();
  avatar_.Reset();
  nickname_.Reset();
}

void HallPlayerInfo::OnNotifyUpdateGoldUI() {
  if (m_GoldLB) {
    const auto& format = Singleton<FormatNumber>::Instance();
    // The balance is read once and feeds both spellings, so the two describe the same amount.
    const int64_t gold = Singleton<PlayerRole>::Instance().GetGold();
    engine::FitText(*m_GoldLB, format.FormatAddChar(gold, "."), format.FormatShorter(gold));
  }
}

void HallPlayerInfo::OnNotifyUpdateDiamondUI() {
  if (m_DiamondLB) {
    const auto& format = Singleton<FormatNumber>::Instance();
    const int64_t diamonds = Singleton<PlayerRole>::Instance().GetDiamond();
    engine::FitText(*m_DiamondLB, format.FormatAddChar(diamonds, "."),
                    format.FormatShorter(diamonds));
  }
}

void HallPlayerInfo::OnNotifyUpdateAvatarUI() {
  if (m_AvatarSpr) {
    // The sprite's name is built from the id: avatar 3 uses "avatar_id_3".
    m_AvatarSpr->SetSprite("avatar_id_" +
                           std::to_string(Singleton<PlayerInfoController>::Instance().g_AvatarID));
  }
}

void HallPlayerInfo::OnNotifyUpdateNickNameUI() {
  if (m_NickNameLB) {
    // Unlike the amounts, a nickname has no shorter spelling to offer, hence the empty argument.
    engine::FitText(*m_NickNameLB, Singleton<PlayerInfoController>::Instance().g_NickName, {}, 0.f);
  }
}
