#pragma once

#include <array>
#include <memory>
#include <optional>

#include "match/match_outcome.hpp"
#include "match/match_table.hpp"
#include "services/rewarded_video_request.hpp"
#include "tower/climbing_tower_tournament.hpp"
#include "tower/sam_cl_player.hpp"

class ClimbingTowerRebornUI;
class ClimbingTowerResultUI;
class ClimbingTowerLeaveUI;
class DetailClimbingTowerUI;

// The climbing tower: a tournament of one-on-one matches without gold. The match is
// MatchTable's; this mode supplies its seats (Sam_CL_Player at 0 and 2), its card views, its
// layout, its state numbers, its deal choice (ClimbingTowerTournament::ChooseDeal) and its ends
// of match (who won, nothing paid), and around the matches the tournament: the paid, free and
// video starts, the floors, the revival offers and the reward of the floor reached.
class SamClimbingTowerController final : public MatchTable {
 public:
  static constexpr int STATE_INIT = 1;
  static constexpr int STATE_NEW_TOURNAMENT = 2;
  static constexpr int STATE_NEW_MATCH = 3;
  static constexpr int STATE_DEAL_CARD = 4;
  static constexpr int STATE_NOTIFY_SAM = 5;
  static constexpr int STATE_FIGHT_CARD = 6;
  static constexpr int STATE_FINISH_ROUND = 7;  // defined; a round ends inside STATE_FIGHT_CARD
  static constexpr int STATE_FINISH_MATCH = 8;
  static constexpr int STATE_REBORN = 9;
  static constexpr int STATE_FINISH_TOURNAMENT = 10;

  static constexpr int MAX_NUM_REBORN_PER_TOUR = ClimbingTowerTournament::MAX_NUM_REBORN_PER_TOUR;
  static constexpr float MAX_TIMER_REBORN = ClimbingTowerTournament::MAX_TIMER_REBORN;
  static constexpr int ADS_TYPE_REBORN = 1;
  static constexpr int ADS_TYPE_START_TOUR = 2;

  static constexpr const char* TEXT_NO_DIAMOND_START =
      "Rất tiếc, bạn không đủ Kim Cương để chơi! Vui lòng nạp thêm Kim Cương nhé!";
  static constexpr const char* TEXT_NO_DIAMOND_REBORN =
      "Rất tiếc, bạn không đủ Kim Cương để hồi sinh.";
  static constexpr const char* TEXT_REBORN_DONE = "Hồi sinh thành công! Tiếp tục Leo Tháp...";
  static constexpr float TOAST_SECONDS = 2.f;

  // The tournament (floor, control floors, revival offers, matches dealt).
  ClimbingTowerTournament m_Tour;
  int m_AdsType = 0;
  // The last rewarded video's outcome as handled: 0 none, 1 not watched to the end, 2 error,
  // 3 reward earned.
  int m_VideoFinishStatus = 0;
  // The reward of the last tournament that ended, booked before its result panel.
  std::optional<ClimbingTowerTournament::Reward> m_LastReward;
  // Diamonds paid in this visit for starts and revivals (the headless dump shows them).
  int m_DiamondsSpent = 0;

  engine::Button* m_BtnStartFree = nullptr;
  engine::Button* m_BtnStartDiamond = nullptr;
  engine::Button* m_BtnStartVideo = nullptr;
  engine::Button* m_BtnFloor = nullptr;
  engine::Label* m_LBFloor = nullptr;
  engine::Node* m_IntroGO = nullptr;
  std::array<engine::Sprite*, MAX_PLAYER> m_ResultSpr{};
  std::unique_ptr<ClimbingTowerRebornUI> m_RebornPanel;
  std::unique_ptr<ClimbingTowerResultUI> m_ResultPanel;
  std::unique_ptr<DetailClimbingTowerUI> m_DetailPanel;
  std::unique_ptr<ClimbingTowerLeaveUI> m_LeavePanel;

  SamClimbingTowerController();
  ~SamClimbingTowerController() override;

  // Builds the tower screen: floor 1, no tournament running, the start buttons shown.
  void Init();
  // The frame step: the match, the revival countdown, a finished rewarded video.
  void Update(float delta);
  // Stops every pending action and destroys the screen (a running tournament is abandoned).
  void Destroy();

  // ---- widget callbacks
  void OnStartCLFreeClick();
  void OnStartCLByDiamondClick();
  void OnStartCLByAdsClick();
  void OnStartBtn();
  // Between matches: asks first when a climb would be lost, then leaves for the lobby.
  void OnBackToLobby();
  void CancelReborn();
  void RebornByAds();
  void RebornByDiamond();
  void HideResultPanel();
  void ClaimReward();
  void ShowDetailClimbingTower();

  // ---- the tournament
  void ShowButtonStart(bool bStartTour, bool bStartMatch);
  void OnStartTournament();
  void OnStartMatch();
  void UpdateRankClimbingTowerUI();
  // After the winner of a match is known: the interstitial check, then the next floor, the
  // revival offer or the end of the tournament.
  void OnMatchDecided(bool instantWin);
  void ShowRebornPanel();
  void OnReborn();
  // The reward of the floor reached into the wallet, reported to the missions and the profile.
  void CalculateReward();
  void ShowResultPanel();
  void ShowAds(float delay);
  bool TournamentRunning() const;

  Sam_CL_Player* Player(int seat) const { return static_cast<Sam_CL_Player*>(Seat(seat)); }

  void DealCard() override;
  void DoFinishSpecial() override;
  void DoFinishMatch() override;
  void DoFinishMatchByNotifySam(bool win) override;

 protected:
  const TableLayout& Layout() const override;
  std::unique_ptr<MatchSeat> NewSeat(int seat) override;
  std::unique_ptr<CardView> NewCard(engine::Node* layer, uint8_t value, float scale, int index,
                                    SamCardType role) const override;
  void ShowButtonStart(bool show) override;
  bool LocalPlayerLost() const override;
  bool IsPenaltyCard(int seat, uint8_t card) const override;
  void OnResetMatch() override;
  void OnPrepareNewMatch() override;
  const char* ModeName() const override { return "tower"; }
  void PlaySound(const char* clip) const override;
  void Toast(const std::string& text) const override;

 private:
  void BindTowerWidgets();
  // The winner is known: reports, the end display and the tournament's next step.
  void FinishTowerMatch(const match::TwoSeatOutcome& outcome, bool instantWin);
  void ShowResult(float delay);
  void HideResultSprites();
  void CloseResultPanel();
  void OnProcessRewarded(RewardedVideoRequest::Result result);
  void ShowShopForDiamonds(const char* text);
  void LeaveToLobby();
  nlohmann::json DumpTower() const;

  RewardedVideoRequest m_Video;
  // The next match keeps its opponent (a revival was granted).
  bool keep_opponent_ = false;
  // Who won the last match and who pays for everybody (its sprite only).
  match::TwoSeatOutcome outcome_;
};
