#pragma once

#include <functional>
#include <string>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/widgets.hpp"

struct tagPlayerInLeague;

// The league's screen: the zone (standings, season clock, prizes, the player's league match of
// the round) and the room where the hands of that match are played against the round's
// opponent. One panel holds both; the zone shows at entry and after every return.
class SamLeagueController {
 public:
  static constexpr const char* PANEL_PREFAB = "Game/Prefab/SamLeague/SamLeaguePanel";
  static constexpr const char* PLAYER_PREFAB = "Game/Prefab/SamLeague/SamLeaguePlayer";
  static constexpr const char* ROW_PREFAB = "Game/Prefab/SamLeague/SamLeagueRow";
  static constexpr const char* DETAIL_ROW_PREFAB = "Game/Prefab/SamLeague/SamLeagueDetailRow";
  static constexpr const char* TEXT_CLOCK = "Kết thúc sau : ";
  static constexpr const char* TEXT_ROUND = "VÒNG ";

  // ---- zone
  engine::Node* m_Zone = nullptr;
  engine::Label* m_LeagueNameLB = nullptr;
  engine::Sprite* m_LeagueSpr = nullptr;
  engine::Label* m_ClockLB = nullptr;
  engine::Button* m_BtnDetail = nullptr;
  engine::Node* m_DetailPanel = nullptr;
  engine::Node* m_DetailList = nullptr;
  engine::ScrollView* m_ScrollView = nullptr;
  engine::Node* m_Content = nullptr;
  engine::Node* m_HappeningGO = nullptr;
  engine::Label* m_RoundLB = nullptr;
  engine::Label* m_ScoreLB = nullptr;
  engine::Sprite* m_YouAvatarSpr = nullptr;
  engine::Sprite* m_OpponentAvatarSpr = nullptr;
  engine::Label* m_OpponentNameLB = nullptr;
  engine::Button* m_BtnCombat = nullptr;
  engine::Node* m_DoneGO = nullptr;
  engine::Button* m_BtnBackToLobby = nullptr;
  // ---- room
  engine::Node* m_Room = nullptr;
  engine::Node* m_TableGO = nullptr;
  engine::Label* m_RoomScoreLB = nullptr;
  engine::Label* m_RoomOpponentLB = nullptr;
  engine::Button* m_BtnBackToZone = nullptr;
  engine::Node* m_ResultPanel = nullptr;

  // The season clock value last shown (whole seconds), -1 before the first.
  double fTimerRunningLeague = -1;

  SamLeagueController();
  ~SamLeagueController();
  SamLeagueController(const SamLeagueController&) = delete;
  SamLeagueController& operator=(const SamLeagueController&) = delete;

  // Builds the panel under the screen root and shows the zone.
  void Init();
  void Destroy();
  bool built() const { return m_Root != nullptr; }
  engine::Node* root() const { return m_Root; }
  // The frame step: the season clock and the season reset.
  void Update(float delta);

  void CreateZone();
  void ShowBXH();
  void ShowLeagueStatus();
  void ShowLeagueDetail();
  void HideLeagueDetail();
  void ResetLeagueUI();
  void BackToZone();
  void OnBackToLobby();
  void OnBackToZone();
  void OnCombatLeague();
  void OnGoToBXH();
  bool ZoneShown() const { return m_Zone && m_Zone->active(); }
  bool RoomShown() const { return m_Room && m_Room->active(); }
  bool DetailShown() const { return m_DetailPanel && m_DetailPanel->active(); }

  // The texts of the zone and the room.
  static std::string RoundText(int round);
  static std::string ScoreText(int won, int lost);
  static std::string MoveText(int offset);

 private:
  void BindZone();
  void BindRoom();
  void UpdateSeasonClock();
  void FillPrize(const std::string& path, int gold, int diamond);
  void AddRow(const tagPlayerInLeague& member, int index, int round);

  engine::Node* m_Root = nullptr;
  engine::ActionGroup m_Actions;
};
