/*
 * Builds one seat of the league's table from a prefab and fills in its name, avatar and rank; the
 * constructor goes through SetInfo, the same path as later updates.
 */
#include "league/sam_league_player.hpp"

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/player_info_controller.hpp"
#include "services/resource_manager.hpp"

SamLeaguePlayer::SamLeaguePlayer(engine::Node* parent, const std::string& prefab, int seat,
                                 const std::string& nickname, int avatarId, int rank)
    : MatchSeat(parent, Singleton<ResourceManager>::Instance().Instantiate(prefab, parent), seat) {
  // Found before SetInfo runs, because SetInfo writes the rank into it.
  m_RankLabel = m_Transform->FindComponent<engine::Label>("Rank");
  SetInfo(seat, nickname, avatarId, rank);
}

std::string SamLeaguePlayer::RankText(int rank) {
  return "(Rank " + std::to_string(rank) + ")";
}

void SamLeaguePlayer::SetInfo(int seat, const std::string& nickname, int avatarId, int rank) {
  m_Seat = seat;
  m_Rank = rank;
  // Seat 0 ignores the nickname and avatarId passed in, but its rank still comes from the caller.
  if (seat == 0) {
    ShowIdentity(PlayerInfoController::DEFAULT_NICK_NAME,
                 Singleton<PlayerInfoController>::Instance().g_AvatarID);
  } else {
    ShowIdentity(nickname, avatarId);
  }
  if (m_RankLabel) m_RankLabel->SetText(RankText(rank));
}
