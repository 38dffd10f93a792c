#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "match/match_table.hpp"
#include "services/rewarded_video_request.hpp"
#include "table/sam_match_save.hpp"
#include "table/sam_player.hpp"
#include "table/sam_question_panel.hpp"
#include "table/sam_result_board.hpp"
#include "table/sam_settlement.hpp"

class TableBetOptionController;

// The classic screen's own widgets, found by name under the table node. A base of the controller
// rather than a member, so that its code names them directly; others read them through
// SamController::ClassicWidgets().
struct SamTableWidgets {
  static constexpr int SEATS = 4;
  engine::Node* m_TableNormalGO = nullptr;
  engine::Node* m_TableVipGO = nullptr;
  engine::Label* m_LBBetInfo = nullptr;
  engine::Node* m_SprGoldBetInfo = nullptr;
  engine::Label* m_LBTableInfo = nullptr;
  engine::Node* m_BtnChooseTableBet = nullptr;
  std::array<engine::Node*, SEATS> m_WinLabelGO{};
  std::array<engine::Node*, SEATS> m_LoseLabelGO{};
  std::array<engine::Sprite*, SEATS> m_ResultSpr{};
  // The stake dialog's node and its confirm button (the dialog is TableBetOptionController).
  engine::Node* m_BaseTableBetOptionGO = nullptr;
  engine::Button* m_BtnChooseTableBetOk = nullptr;
};

// The classic table: the local player against one, two or three bots for gold at a stake. The
// match itself is MatchTable's; this mode supplies its seats (SamPlayer), its screen, its deal
// choice (the controlled deal of the first deals of a day and after matches without a two), the
// gold check at the start, the payment of blocks and the ends of its matches: the settlement,
// the results at the seats, the results board (SamResultBoard) and the double-gold video, and the
// interstitial cadence. Around the match: the stake and the seating mode with their dialog,
// bots arriving and leaving. The implementation is split by concern: sam_controller.cpp
// (building, dealing, blocks), sam_controller_result.cpp, sam_controller_seats.cpp and
// sam_controller_save.cpp; the side questions are SamQuestionPanel's.
class SamController final : public MatchTable, private SamTableWidgets {
 public:
  static_assert(SamTableWidgets::SEATS == MAX_PLAYER);
  static constexpr int STATE_INIT = 1;
  static constexpr int STATE_NEW_MATCH = 2;
  static constexpr int STATE_DEAL_CARD = 3;
  static constexpr int STATE_NOTIFY_SAM = 4;
  static constexpr int STATE_FIGHT_CARD = 5;
  static constexpr int STATE_FINISH_ROUND = 6;  // defined; a round ends inside STATE_FIGHT_CARD
  static constexpr int STATE_FINISH_MATCH = 7;

  static constexpr int NUMBER_QUESTION = 12;
  // Deals of a day that are controlled, and the stake above which no deal is.
  static constexpr int CONTROL_DEAL_FIRST_DEALS = 5;
  static constexpr int CONTROL_DEAL_MAX_BET = 100000;
  // Stakes a block costs, and what an announced Sâm wins or loses per opponent.
  static constexpr int BLOCK_RATIO = 15;
  static constexpr int NOTIFY_SAM_RATIO = 20;

  // The keys of the running match in the preference store.
  static constexpr const char* KEY_MATCHPLAYING = SamMatchSave::KEY_MATCHPLAYING;
  static constexpr const char* KEY_MATCH_MODE = SamMatchSave::KEY_MATCH_MODE;
  static constexpr const char* KEY_PLAYER_NOTIFY_SAM = SamMatchSave::KEY_PLAYER_NOTIFY_SAM;
  static constexpr const char* KEY_LAST_PLAYER_BLOCK_CARD =
      SamMatchSave::KEY_LAST_PLAYER_BLOCK_CARD;
  static constexpr const char* KEY_CUR_PLAYER_BLOCK_CARD = SamMatchSave::KEY_CUR_PLAYER_BLOCK_CARD;
  static constexpr const char* KEY_CARD_IN_TABLE = SamMatchSave::KEY_CARD_IN_TABLE;
  static constexpr const char* KEY_ID_LAST_BLOCK = SamMatchSave::KEY_ID_LAST_BLOCK;
  static constexpr const char* KEY_FIGHT_TURN = SamMatchSave::KEY_FIGHT_TURN;

  static constexpr const char* TEXT_NOT_ENOUGH_GOLD = SamQuestionPanel::TEXT_NOT_ENOUGH_GOLD;

  // Every this many closed boards an interstitial is shown.
  static constexpr int ADS_EVERY_BOARDS = 3;

  // ---- what the table is at
  int Bet() const { return m_Bet; }
  // The table mode (MODE_SOLO, MODE_3PLAYER, MODE_FULL): the seats, and the layout with them.
  int Mode() const { return m_Mode; }
  // Consecutive matches in which the local player was dealt no two but the two of spades; two
  // or more ask for the controlled deal.
  int CountMatchNotCardTwo() const { return m_CountMatchNotCardTwo; }
  // For tests of the deal choice: the streak as if `matches` had gone by without a two.
  void SetNoTwoStreak(int matches) { m_CountMatchNotCardTwo = matches; }
  // The classic screen's own widgets (read-only; the shared ones are Widgets()).
  const SamTableWidgets& ClassicWidgets() const { return *this; }

  // ---- its components
  SamResultBoard& Board() const { return *board_; }
  TableBetOptionController& BetDialog() const { return *m_TableBetOption; }
  SamQuestionPanel& Question() const { return *m_Question; }

  SamController();
  ~SamController() override;

  // Builds the table screen and resumes the saved match or waits for the start button.
  void Init();
  // The running match into the preference store (on pause, resume and quit).
  void SaveData();
  // Resumes the saved match when it can be trusted, else prepares a new one.
  void InitDone();
  // The frame step.
  void Update(float delta);
  // Stops every pending action and destroys the table screen.
  void Destroy();

  // Widget callbacks.
  void OnStartBtn();
  void OnBackToLobby();

  // ---- stake and seats
  // The stored stake, corrected to what the wallet affords, with the one-time aid when broke.
  void InitBet();
  void CorrectionBet();
  void InitMode();
  void CreatePlayers();
  void CreatePlayer(int seat, bool visible);
  void UpdateTableBetInfoUI();
  // The table at the stake `bet`: its name, look and bet label, and the stake stored as the
  // player's.
  void ChangeBet(int bet);
  static std::string GetTableName(int bet);
  bool CanAfford(int bet) const;
  // A bot seat slides off; once off, a mode change removes the seats the mode does not use.
  void InvisiblePlayer(int seat, bool modeChanged);
  // 0.5 s later a new bot takes the seat (if it is still there) and slides in.
  void VisiblePlayer(int seat);
  void OnChooseTableBetBtn();
  void OnChooseTableBetOk();

  // Block payment: the winner receives the amount in full, the loser pays it down to 0.
  void ShowEffectOverride(int winner, int loser, int64_t amount);
  // The block payments of the running match, in order (the headless dump shows them).
  struct BlockPayment {
    int winner = -1;
    int loser = -1;
    int64_t amount = 0;
  };
  const std::vector<BlockPayment>& BlockPayments() const { return m_BlockPayments; }

  // ---- settlement and results
  // Ranks the seats by their gold change (0 the best).
  void CalculateRank();
  // The results at the seats: winner marks, result sprites and gold labels.
  void ShowResult(float delay);
  // The results board, then the table cleared behind it.
  void ShowBoardResult(float delay);
  // Counts the closed board and shows an interstitial every third one (never on the first
  // launch).
  void ShowAds(float delay);
  // The double-gold button: a rewarded video, unless the last one's cool-down runs.
  void OnClaimx2Gold();
  // The video's outcome, handled on the frame after it arrived.
  void OnProcessRewarded(RewardedVideoRequest::Result result);
  bool BoardShown() const { return board_ && board_->Shown(); }

  SamPlayer* Player(int seat) const { return static_cast<SamPlayer*>(Seat(seat)); }

  void DealCard() override;
  void DoFinishSpecial() override;
  void DoFinishMatch() override;
  void DoFinishMatchByNotifySam(bool win) override;

 protected:
  const TableLayout& Layout() const override;
  std::unique_ptr<MatchSeat> NewSeat(int seat) override;
  std::unique_ptr<CardView> NewCard(engine::Node* layer, uint8_t value, float scale, int index,
                                    SamCardType role) const override;
  void OnBlockSettled(int winner, int loser, int blocks) override;
  void ShowButtonStart(bool show) override;
  bool LocalPlayerLost() const override;
  engine::Button* NextMatchButton() const override;
  bool KeysCovered() const override;
  bool IsPenaltyCard(int seat, uint8_t card) const override;
  void OnResetMatch() override;
  void OnPrepareNewMatch() override;
  void OnFinishDealCard() override;
  void OnOpenNotifySam() override;
  void OnShowCardRemain() override;
  void DumpSeat(int seat, nlohmann::json& out) const override;
  const char* ModeName() const override { return "sam"; }
  void PlaySound(const char* clip) const override;
  void Toast(const std::string& text) const override;

 private:
  void BindClassicWidgets();
  void BindBoard();
  void OnBoardClosed();
  // A gold label rising from `start` (by the seat's rise unless `rise` is given), hidden
  // `hideAfter` seconds after its move (never when 0).
  void ShowGoldLabel(int seat, int64_t amount, bool win, engine::Vec2 start, float hideAfter,
                     std::optional<float> rise = std::nullopt);
  void HideGoldLabels();
  bool AnyGoldChange() const;
  void HideResultSprites();
  // The hands of the occupied seats, as the settlement reads them.
  SamSettlement::Hands SettlementHands() const;
  // Applies the changes and penalties worked out (gold never below 0, seat 0 also the wallet),
  // ranks the seats and reports the match to the profile.
  void ApplySettlement(const SamSettlement::Result& result);
  void FinishSettlement(float cardsDelay, float resultDelay, float boardDelay);
  SamSettlement::SeatOutcome Outcome(int seat) const;
  // After a match: broke bots leave, the stake is corrected when the wallet no longer affords it.
  void ReplaceBrokeBots();
  // The aid gift when it is due; whether it was given.
  bool GiveAidIfDue();
  nlohmann::json DumpClassic() const;

  // What each seat's gold really moved by in the last settlement (a loser short of gold pays
  // less than its change); the results and the board show these.
  std::array<int64_t, MAX_PLAYER> m_GoldMoved{};
  int m_Bet = 1000;
  int m_Mode = 3;
  int m_CountMatchNotCardTwo = 0;
  std::vector<BlockPayment> m_BlockPayments;
  RewardedVideoRequest m_Video;
  std::unique_ptr<SamResultBoard> board_;
  std::unique_ptr<TableBetOptionController> m_TableBetOption;
  std::unique_ptr<SamQuestionPanel> m_Question;

  // The pending hide of each gold label (win labels, then loss labels), so that a newer label
  // on the same seat is not hidden by an older one's timer.
  std::array<engine::ActionHandle, 2 * MAX_PLAYER> label_hide_;
};
