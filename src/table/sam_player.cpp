#include "table/sam_player.hpp"

#include <array>
#include <vector>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/bot_names.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "table/gold_num_ui.hpp"

SamPlayer::SamPlayer(engine::Node* parent, const std::string& prefab, int seat, int stake, int mode)
    : MatchSeat(parent, Singleton<ResourceManager>::Instance().Instantiate(prefab, parent), seat) {
  if (engine::Node* gold = m_Transform->Find("Gold")) {
    m_GoldNum = gold->Add<GoldNumUI>();
    m_GoldNum->SetSeat(seat);
  }
  SetInfo(seat, stake, mode);
}

void SamPlayer::Reset() {
  MatchSeat::Reset();
  g_lGoldChange = 0;
  g_Rank = -1;
  g_bTrappCardTwo = false;
  g_ListCardTwos.clear();
  g_bTrappFourKind = false;
  g_ListCardMarks.clear();
}

int SamPlayer::RandomAvatarId(int seat, int mode) {
  if (mode == Config::MODE_SOLO) return engine::Random::Int(3, 15);
  if (mode == Config::MODE_3PLAYER) {
    return seat == 1 ? engine::Random::Int(3, 9) : engine::Random::Int(9, 15);
  }
  switch (seat) {
    case 1:
      return engine::Random::Int(3, 6);
    case 2:
      return engine::Random::Int(9, 15);
    default:
      return engine::Random::Int(6, 9);
  }
}

std::string SamPlayer::RandomName(int avatarId) {
  return BotNames::RandomName(avatarId);
}

int64_t SamPlayer::RandomGoldBot(int stake) {
  return static_cast<int64_t>(stake * (20 + engine::Random::Int(0, 40)));
}

void SamPlayer::SetInfo(int seat, int stake, int mode) {
  m_Seat = seat;
  if (seat == 0) {
    g_lGold = Singleton<PlayerRole>::Instance().GetGold();
    ShowIdentity(LOCAL_NAME, Singleton<PlayerInfoController>::Instance().g_AvatarID);
  } else {
    const int avatar = RandomAvatarId(seat, mode);
    const std::string name = RandomName(avatar);
    g_lGold = RandomGoldBot(stake);
    ShowIdentity(name, avatar);
  }
  UpdateUILabelGold();
}

void SamPlayer::UpdateGold(int64_t change) {
  g_lGold = SamSettlement::UpdateGold(CurrentGold(), change);
  if (m_Seat == 0) {
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    role.UpdateGold(change, false);
    g_lGold = role.GetGold();
  }
}

int64_t SamPlayer::CurrentGold() const {
  return m_Seat == 0 ? Singleton<PlayerRole>::Instance().GetGold() : g_lGold;
}

void SamPlayer::UpdateUILabelGold() {
  if (!m_GoldNum) return;
  if (m_Seat == 0) {
    m_GoldNum->UpdateUI();
  } else {
    m_GoldNum->Show(g_lGold);
  }
}

void SamPlayer::SetRemainCard(const SamSettlement::RemainCard& remain) {
  g_bTrappCardTwo = remain.g_bTrappCardTwo;
  g_ListCardTwos = remain.g_ListCardTwos;
  g_bTrappFourKind = remain.g_bTrappFourKind;
  g_ListCardMarks = remain.g_ListCardMarks;
}
