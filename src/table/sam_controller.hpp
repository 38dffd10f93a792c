#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "table/match_table.hpp"
#include "table/sam_player.hpp"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// The classic table: the local player against one, two or three bots for gold at a stake. The
// match itself is MatchTable's; this mode supplies its seats (SamPlayer), its screen, its deal
// choice (the controlled deal of the first deals of a day and after matches without a two), the
// gold check at the start, the payment of blocks and the ends of its matches.
class SamController final : public MatchTable {
 public:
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

  static constexpr const char* KEY_MATCHPLAYING = "sam_imp";
  static constexpr const char* TEXT_NOT_ENOUGH_GOLD = "Rất tiếc, bạn không đủ ";

  int m_Bet = 1000;
  engine::Node* m_TableNormalGO = nullptr;
  engine::Node* m_TableVipGO = nullptr;
  engine::Label* m_LBBetInfo = nullptr;
  engine::Node* m_SprGoldBetInfo = nullptr;
  engine::Label* m_LBTableInfo = nullptr;
  engine::Node* m_BtnChooseTableBet = nullptr;
  std::array<engine::Node*, MAX_PLAYER> m_WinLabelGO{};
  std::array<engine::Node*, MAX_PLAYER> m_LoseLabelGO{};

  SamController();
  ~SamController() override;

  // Builds the table screen and waits for the start button.
  void Init();
  // The frame step.
  void Update(float delta);
  // Stops every pending action and destroys the table screen.
  void Destroy();

  // Widget callbacks.
  void OnStartBtn();
  void OnBackToLobby();

  // Stake and seats.
  void InitBet();
  void InitMode();
  void CreatePlayers();
  void CreatePlayer(int seat, bool visible);
  void UpdateTableBetInfoUI();
  static std::string GetTableName(int bet);
  bool CanAfford(int bet) const;

  // Block payment: the winner receives the amount in full, the loser pays it down to 0.
  void ShowEffectOverride(int winner, int loser, int64_t amount);
  // The results at the seats: winner marks and gold labels.
  void ShowResult(float delay);
  // After the results, the table is cleared and the start button offered again.
  void OfferNextMatch(float delay);

  SamPlayer* Player(int seat) const { return static_cast<SamPlayer*>(Seat(seat)); }

  // The headless "autoplay" command for the classic table.
  static void RegisterDriverCommands();

  void DealCard() override;
  void DoFinishSpecial() override;
  void DoFinishMatch() override;
  void DoFinishMatchByNotifySam(bool win) override;

 protected:
  const TableLayout& Layout() const override;
  std::unique_ptr<MatchSeat> NewSeat(int seat) override;
  const char* CardPrefab() const override;
  void OnBlockSettled(int winner, int loser, int blocks) override;
  void ShowButtonStart(bool show) override;
  bool LocalPlayerLost() const override;
  bool IsPenaltyCard(int seat, uint8_t card) const override;
  void OnResetMatch() override;
  void DumpSeat(int seat, nlohmann::json& out) const override;
  const char* ModeName() const override { return "sam"; }

 private:
  void BindClassicWidgets();
  void ShowGoldLabel(int seat, int64_t amount, bool win, engine::Vec2 start, float hideAfter);
  void HideGoldLabels();
  bool AnyGoldChange() const;
  void FinishSettlement(float cardsDelay, float resultDelay, float nextDelay);

  // The pending hide of each gold label (win labels, then loss labels), so that a newer label
  // on the same seat is not hidden by an older one's timer.
  std::array<engine::ActionHandle, 2 * MAX_PLAYER> label_hide_;
};
