#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/widgets.hpp"
#include "league/sam_league_player.hpp"
#include "match/match_outcome.hpp"
#include "match/match_table.hpp"

struct tagPlayerInLeague;

// The league's screen: the zone (standings, season clock, prizes, the player's league match of
// the round) and the room where the hands of that match are played against the round's
// opponent. One panel holds both; the zone shows at entry and after every return. A hand is a
// match of MatchTable's on the room's table node; this mode supplies its seats (SamLeaguePlayer
// at 0 and 2), card views, layout, state numbers, deal choice and the two-seat ends, and feeds
// every hand into the season's counters.
class SamLeagueController final : public MatchTable {
 public:
  static constexpr int STATE_INIT = 1;
  static constexpr int STATE_NEW_MATCH = 2;
  static constexpr int STATE_DEAL_CARD = 3;
  static constexpr int STATE_NOTIFY_SAM = 4;
  static constexpr int STATE_FIGHT_CARD = 5;
  static constexpr int STATE_FINISH_ROUND = 6;  // defined; a round ends inside STATE_FIGHT_CARD
  static constexpr int STATE_FINISH_MATCH = 7;
  // The end of a hand, in seconds after it.
  static constexpr float SHOW_CARD_REMAIN_DELAY = 0.75f;
  static constexpr float SHOW_RESULT_DELAY = 2.5f;
  static constexpr float INTERSTITIAL_DELAY = 4.f;
  static constexpr float NEXT_HAND_DELAY = 5.f;
  static constexpr float NEW_MATCH_WAIT = 0.28f;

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
  engine::Button* m_BtnZoneBackToLobby = nullptr;  // the zone's; the room's is the table's
  // ---- room
  engine::Node* m_Room = nullptr;
  engine::Node* m_TableGO = nullptr;
  engine::Label* m_RoomScoreLB = nullptr;
  engine::Label* m_RoomOpponentLB = nullptr;
  engine::Node* m_ResultPanel = nullptr;
  std::array<engine::Sprite*, MAX_PLAYER> m_ResultSpr{};
  // A hand is in progress (from its start button to its end).
  bool m_bMatchPlaying = false;

  // The season clock value last shown (whole seconds), -1 before the first.
  double fTimerRunningLeague = -1;

  SamLeagueController();
  ~SamLeagueController() override;
  SamLeagueController(const SamLeagueController&) = delete;
  SamLeagueController& operator=(const SamLeagueController&) = delete;

  // Builds the panel under the screen root and shows the zone.
  void Init();
  void Destroy();
  bool built() const { return m_Panel != nullptr; }
  engine::Node* root() const { return m_Panel; }
  // The frame step: the hand, the season clock and the season reset.
  void Update(float delta);
  // On pause, resume and quit: a hand in progress is stored as played and lost (once).
  void SaveData();
  void OnStartBtn();
  void UpdateMatchScoreInRoomUI();
  void ShowResultPanel(int round, int won, const std::string& name, int avatarId);
  bool ResultShown() const { return m_ResultPanel && m_ResultPanel->active(); }
  SamLeaguePlayer* Player(int seat) const { return static_cast<SamLeaguePlayer*>(Seat(seat)); }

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

 protected:
  const TableLayout& Layout() const override;
  std::unique_ptr<MatchSeat> NewSeat(int seat) override;
  std::unique_ptr<CardView> NewCard(engine::Node* layer, uint8_t value, float scale, int index,
                                    SamCardType role) const override;
  void DealCard() override;
  void DoFinishSpecial() override;
  void DoFinishMatch() override;
  void DoFinishMatchByNotifySam(bool win) override;
  void ShowButtonStart(bool show) override;
  bool LocalPlayerLost() const override;
  bool IsPenaltyCard(int seat, uint8_t card) const override;
  void OnResetMatch() override;
  const char* ModeName() const override { return "league"; }
  void PlaySound(const char* clip) const override;
  void Toast(const std::string& text) const override;

 private:
  void CreatePlayer();
  // The winner is known: the hand's counters, the end display and what comes next.
  void FinishLeagueHand(const match::TwoSeatOutcome& outcome);
  void HideResultSprites();
  void BindZone();
  void BindRoom();
  void UpdateSeasonClock();
  void FillPrize(const std::string& path, int gold, int diamond);
  void AddRow(const tagPlayerInLeague& member, int index, int round);

  engine::Node* m_Panel = nullptr;
  engine::ActionGroup m_Actions;
  int m_Winner = -1;
  int m_HandSeason = 0;  // the season (g_LeagueNumId) the hand in progress started in
};
