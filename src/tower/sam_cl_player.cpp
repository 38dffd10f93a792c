/*
 * Fills a shared match seat with the tower's identity and floor rank, for the local player at seat
 * 0 and for a randomly drawn opponent at any other seat.
 */
#include "tower/sam_cl_player.hpp"

#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/bot_names.hpp"
#include "services/player_info_controller.hpp"
#include "services/resource_manager.hpp"
#include "tower/climbing_tower_tournament.hpp"

Sam_CL_Player::Sam_CL_Player(engine::Node* parent, const std::string& prefab, int seat, int rank)
    : MatchSeat(parent, Singleton<ResourceManager>::Instance().Instantiate(prefab, parent), seat) {
  m_LevelLabel = m_Transform->FindComponent<engine::Label>("Level");
  SetInfo(seat, rank);
}

void Sam_CL_Player::SetInfo(int seat, int rank) {
  m_Seat = seat;
  if (seat == 0) {
    ShowIdentity(LOCAL_NAME, Singleton<PlayerInfoController>::Instance().g_AvatarID);
  } else {
    // The avatar is drawn first because the name is then picked for that avatar.
    const int avatar = engine::Random::Int(3, 15);
    ShowIdentity(BotNames::RandomName(avatar), avatar);
  }
  UpdateRankUI(rank);
}

void Sam_CL_Player::UpdateRankUI(int rank) {
  // A template without the level label simply shows no rank.
  if (m_LevelLabel) m_LevelLabel->SetText(ClimbingTowerTournament::RankText(rank));
}
