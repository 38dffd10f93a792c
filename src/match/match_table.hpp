#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/multicast.hpp"
#include "engine/scheduler.hpp"
#include "match/card_view.hpp"
#include "match/match_core.hpp"
#include "match/match_seat.hpp"
#include "match/match_state.hpp"
#include "match/table_layout.hpp"
#include "rules/card_dealer.hpp"
#include "rules/sam_ai_fight.hpp"
#include "rules/sam_analyser.hpp"
#include "rules/sam_card_set.hpp"
#include "rules/sam_fight_check.hpp"
#include "rules/sam_finish_special.hpp"
#include "rules/sam_special_set.hpp"

namespace engine {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace engine

// The widgets every table screen has, found by name under the table node. A base of the table
// rather than a member, so that the table's and the modes' code names them directly; others
// read them through MatchTable::Widgets().
struct MatchWidgets {
  static constexpr int SEATS = 4;
  engine::Button* m_BtnStart = nullptr;
  engine::Button* m_BtnPass = nullptr;
  engine::Node* m_HintArrow = nullptr;
  engine::Button* m_BtnFight = nullptr;
  engine::Button* m_BtnBackToLobby = nullptr;
  engine::Button* m_BtCancelSam = nullptr;
  engine::Button* m_BtNotifySam = nullptr;
  engine::Node* m_NotifySamGO = nullptr;
  engine::Label* m_LBNotifySamTime = nullptr;
  engine::Sprite* m_SprNotifySamRing = nullptr;  // the phase's time left, as a shrinking ring
  engine::Node* m_BannerGO = nullptr;
  engine::Button* m_BtnHint = nullptr;
  engine::Node* m_FocusGO = nullptr;    // the keyboard's focus over a hand card
  engine::Node* m_KeyHelpGO = nullptr;  // the strip listing the keys
  std::array<engine::Node*, SEATS> m_StatusGO{};
  std::array<engine::Label*, SEATS> m_LBCardCount{};
};

// The match every table mode plays: the deal (plain or controlled) and its animation, the Sâm
// announcement phase, turns, leads and follows, validation of every play, passes and rounds,
// the twos and four-of-a-kinds fought and their blocks, the one-card warning, the bots' timing
// and decisions, the local player's suggestions and buttons, the card and seat views, and the
// laying out of the remaining cards at the end. A mode (the classic table, the tower, the
// league) derives from it and supplies its seats, its card views, its layout constants, its
// state codes, its deal choice and its ends of match; everything else lives here once.
class MatchTable : protected MatchWidgets {
 public:
  static constexpr int MAX_PLAYER = 4;
  static_assert(MatchWidgets::SEATS == MAX_PLAYER);
  static constexpr float MAX_TIME_BET = 10.f;
  static constexpr float MAX_TIME_NOTIFY_SAM = 10.f;
  static constexpr int MAX_CARD_PER_PLAYER = 10;

  static constexpr int MATCH_NORMAL = match::MATCH_NORMAL;
  static constexpr int MATCH_NOTIFY_SAM = match::MATCH_NOTIFY_SAM;

  static constexpr int FAILED_SET_INVALID = SamFightCheck::FAILED_SET_INVALID;
  static constexpr int FAILED_NOT_SAME_TYPE = SamFightCheck::FAILED_NOT_SAME_TYPE;
  static constexpr int FAILED_NOT_BIGGER = SamFightCheck::FAILED_NOT_BIGGER;
  static constexpr int FIGHT_GRANTED = SamFightCheck::FIGHT_GRANTED;
  static constexpr int BLOCK_TWO_BY_FOUR_KIND = SamFightCheck::BLOCK_TWO_BY_FOUR_KIND;
  static constexpr int BLOCK_FOUR_KIND_BY_FOUR_KIND = SamFightCheck::BLOCK_FOUR_KIND_BY_FOUR_KIND;

  static constexpr int FINISH_SANH_RONG = SamFinishSpecial::FINISH_SANH_RONG;
  static constexpr int FINISH_NAM_THONG = SamFinishSpecial::FINISH_NAM_THONG;
  static constexpr int FINISH_BON_HAI = SamFinishSpecial::FINISH_BON_HAI;
  static constexpr int FINISH_BA_XAM = SamFinishSpecial::FINISH_BA_XAM;
  static constexpr int FINISH_DONG_HOA = SamFinishSpecial::FINISH_DONG_HOA;

  // Timings of the match (seconds).
  static constexpr float DEAL_SECONDS = 2.2f;  // from the deal to the instant-win check
  static constexpr float DEAL_CARD_INTERVAL = 0.18f;
  static constexpr float DEAL_CARD_FLIGHT = 0.2f;
  static constexpr float SEAT_SLIDE = 0.4f;
  static constexpr float PLAY_FLIGHT = 0.2f;  // played cards to the table, hand closing up
  static constexpr float STATUS_PASS_HOLD = 1.f;
  static constexpr float STATUS_ONE_HOLD = 1.2f;
  static constexpr float STATUS_NOTIFY_SAM_HOLD = 1.6f;
  static constexpr float STATUS_CANCEL_SAM_HOLD = 1.2f;
  static constexpr float STATUS_STEP = 0.1f;
  static constexpr float AUTOPLAY_THINK = 0.6f;  // the demo player's pause before it acts

  static constexpr const char* TEXT_PASS = "Bỏ lượt";
  static constexpr const char* TEXT_NOTIFY_ONE = "BÁO 1";
  static constexpr const char* TEXT_NOTIFY_SAM = "BÁO SÂM";
  static constexpr const char* TEXT_CANCEL_SAM = "HỦY SÂM";
  static constexpr const char* TEXT_NO_SELECTION = "Bạn chưa chọn lá bài để đánh!";
  static constexpr const char* TEXT_INVALID_FIGHT = "Bài đánh không hợp lệ!";
  static constexpr const char* TEXT_NOTHING_BEATS = "Không có bài nào chặn được bài trên bàn!";
  // Whether the keyboard's help strip is hidden (1) or shown (0).
  static constexpr const char* PREF_KEY_HELP_HIDDEN = "SamKeyHelpHidden";

  // The mode's numbers for the match states (the tower numbers them differently).
  struct States {
    int INIT, NEW_MATCH, DEAL_CARD, NOTIFY_SAM, FIGHT_CARD, FINISH_ROUND, FINISH_MATCH;
  };

  explicit MatchTable(States states);
  virtual ~MatchTable();
  MatchTable(const MatchTable&) = delete;
  MatchTable& operator=(const MatchTable&) = delete;

  const States& states() const { return states_; }
  // While on, the local player's turns are played by the bot logic through the same widgets a
  // player uses, and the Sâm phase is declined (the headless "autoplay" command).
  void SetAutoplay(bool on) { m_bAutoplay = on; }
  bool Autoplay() const { return m_bAutoplay; }
  // The table state, in the mode's numbers.
  int TableState() const { return m_GameState; }
  // The match as it stands: hands, turn, table, the Sâm phase, where every card is.
  const match::MatchState& State() const { return state_; }
  MatchSeat* Seat(int seat) const {
    return seat >= 0 && seat < MAX_PLAYER ? m_Players[static_cast<size_t>(seat)].get() : nullptr;
  }
  bool Occupied(int seat) const { return Seat(seat) != nullptr; }
  // The hand of a seat (empty for an empty seat).
  const CardList& Hand(int seat) const;
  bool IsShown() const { return m_Root != nullptr; }
  // The node the table is bound to.
  engine::Node* TableNode() const { return m_Root; }

  // Takes `state` as the match; the views stay as they are and the seats of the table keep
  // theirs (a seat the table does not have is empty in the match).
  void LoadState(const match::MatchState& state);
  // Takes `state` as a match in play and rebuilds its screen: the seats at their playing
  // places, the local hand, the bots' stacks, the last play on the table and the turn's timer.
  void ResumeMatch(const match::MatchState& state);

  // ---- views
  // The local hand in hand order, the cards on the table this round, the remaining cards shown
  // at the end.
  const std::vector<std::unique_ptr<CardView>>& HandViews() const { return m_ListCardInHand; }
  const std::vector<std::unique_ptr<CardView>>& FightViews() const { return m_ListCardFight; }
  const std::vector<std::unique_ptr<CardView>>& ShowViews() const { return m_ListCardShow; }
  const std::vector<std::unique_ptr<CardView>>& EffectViews() const { return m_ListCardEffect; }
  // A bot's face-down stack (null for seat 0).
  const CardView* OpponentStack(int seat) const {
    return seat > 0 && seat < MAX_PLAYER ? m_CardUpOpponent[static_cast<size_t>(seat)].get()
                                         : nullptr;
  }
  // Seconds left before the bot whose turn it is acts.
  float BotThinkTime() const { return m_fTimeBotFight; }

  // The shared widgets of the table screen (read-only; a mode's code names them directly).
  const MatchWidgets& Widgets() const { return *this; }

  // ---- the frame step of the match: seat timers, the announcement phase, turns, autoplay
  void UpdateMatch(float delta);

  // ---- flow
  // The seat places of the layout given to the views the table keeps: the bots' stacks with
  // their scales and card counts, and the status slots.
  void InitPosition();
  void StartMatch();
  void ResetMatch();
  // The controlled deal for `favouredSeat`, or the plain deal, into the occupied seats.
  void ControlDealCard(int favouredSeat);
  void DealPlainCards();
  void SortAllHands();
  // The deal animation, then FinishDealCard after DEAL_SECONDS.
  void PlayDeal();
  void EffectDealCard();
  void FinishDealCard();
  static float RandTimeBotFight();
  void StartTurn(bool firstTurn);
  void OnBotFight();
  void OnPlayerSkip();
  void FindNextFightTurn();
  void CheckSuggestion();
  void DoSuggest();
  bool CheckPass() const;
  void OnNewMatch(float delay);
  void ShowButtonControl(bool show);
  engine::ActionHandle DelayAction(float seconds, std::function<void()> callback);

  // ---- widget callbacks
  void OnFightBtn();
  void OnPassBtn();
  void OnNotifySamBtn();
  void OnCancelSamBtn();

  // ---- validation
  int DoCheckFightCard(std::span<const uint8_t> cards);
  // Applies a checked play of the seat whose turn it is and shows it.
  void DoPlayerFightGranted(std::span<const uint8_t> cards);
  int DoFindPlayerPenaltyByOne() const;

  // ---- the Sâm announcement
  void UpdateNotifySam(float delta);
  void BotNotifySam(int seat);
  void FinishNotifySam();
  void ShowButtonNotifySam(bool show);

  // ---- the end of a match: remaining cards face up, winner marks
  void ShowCardRemainWhenFinish(float delay);
  // Running match stopped: timer bars hidden, back-to-lobby usable again when `enableBack`.
  void StopMatchPlaying(bool enableBack);

  // ---- presentation helpers
  void ShowStatus(int seat, const std::string& text, float hold);
  void HideStatus(int seat);
  void SetBackToLobbyEnabled(bool enabled);
  engine::Vec2 FightPosition(int seat, int k) const;
  // The cards the bot logic would play for `seat` now (empty: pass); what OnBotFight asks.
  CardList ChooseBotPlay(int seat) const;

  // ---- the keyboard and the hint
  // A key of the table: the focus, raising, playing, passing, the Sâm phase, the next match, the
  // hint and the help strip. Keys a panel over the table took are left alone.
  void OnTableKey(int key);
  // Moves the focus over the local hand by `step` cards (showing it if it was hidden).
  void MoveFocus(int step);
  // The focused hand card, or -1 while the keyboard has not been used.
  int FocusIndex() const { return focus_; }
  // The play the bot logic would make for the local player now (empty: nothing beats the table).
  CardList HintPlay();
  // Raises exactly HintPlay() on the local player's turn, or says that nothing beats the table.
  bool ShowHint();
  void SetKeyHelpShown(bool shown);

  // ---- the chop ("chặt"): a flash and a stamp over a four of a kind that beat a two or a
  // smaller four of a kind
  static constexpr float CHOP_STAMP_IN = 0.22f;
  static constexpr float CHOP_FLASH = 0.5f;
  static constexpr float CHOP_HOLD = 1.4f;  // from the chop until the stamp fades
  static constexpr float CHOP_FADE = 0.25f;
  static constexpr float CHOP_STAMP_OFFSET = 78.f;  // from the middle of the cards
  static constexpr const char* CHOP_TWO_SPRITE = "txt_chat_heo";
  static constexpr const char* CHOP_FOUR_SPRITE = "txt_chat_tuquy";
  // The effect's node (null when the mode's table has none) and whether it shows now.
  engine::Node* ChopEffect() const { return chop_; }
  bool ChopShown() const;

 protected:
  // ---- what a mode supplies (the mode hooks)
  // Where everything sits, read whenever something is placed (it may change with the mode).
  virtual const TableLayout& Layout() const = 0;
  // The mode's seat view for `seat`, under m_PlayersLayer.
  virtual std::unique_ptr<MatchSeat> NewSeat(int seat) = 0;
  // The mode's card view, attached under `layer` (see CardView).
  virtual std::unique_ptr<CardView> NewCard(engine::Node* layer, uint8_t value, float scale,
                                            int index, SamCardType role) const = 0;
  // The mode's deal choice into the state (match::DealPlain or ControlDealCard); ends with
  // PlayDeal().
  virtual void DealCard() = 0;
  // The instant win found after the deal (State().m_WinnerSpecial): settle and show it.
  virtual void DoFinishSpecial() = 0;
  // A seat of a normal match played its last card (State().m_FightTurn): settle and show it.
  virtual void DoFinishMatch() = 0;
  // An announced match ended: the announcer went out (`win`) or was beaten.
  virtual void DoFinishMatchByNotifySam(bool win) = 0;
  // The blocks of a round: `blocks` special sets beaten, paid by `loser` to `winner` where the
  // mode pays for blocks.
  virtual void OnBlockSettled(int winner, int loser, int blocks);
  // Shows the start buttons between matches.
  virtual void ShowButtonStart(bool show) = 0;
  // Whether the local player lost the match being settled (the sound at the end).
  virtual bool LocalPlayerLost() const = 0;
  // A card left in a losing hand that costs a penalty (marked when shown).
  virtual bool IsPenaltyCard(int seat, uint8_t card) const;
  // The button that starts the next match now, if one is shown (N).
  virtual engine::Button* NextMatchButton() const;
  // A panel or a video covers the table: its keys are not the table's.
  virtual bool KeysCovered() const { return false; }
  // Extra clearing of the mode's own widgets when the table is cleared.
  virtual void OnResetMatch() {}
  // Right after the deal, before the instant-win check.
  virtual void OnFinishDealCard() {}
  // The deal made no instant win and the Sâm phase has just opened.
  virtual void OnOpenNotifySam() {}
  // The remaining cards are being laid out face up at the end of a match.
  virtual void OnShowCardRemain() {}
  // The mode's bots between matches (replacing broke ones) and its own preparations.
  virtual void OnPrepareNewMatch() {}
  // The mode's extra fields of a seat in the headless dump.
  virtual void DumpSeat(int seat, nlohmann::json& out) const;
  // The mode's name in the headless dump ("sam").
  virtual const char* ModeName() const = 0;
  // Plays a clip of the match ("dealingcard", "danhbai", "s_danh_bo", "blockoverride", "win",
  // "lose").
  virtual void PlaySound(const char* clip) const = 0;
  // Tells the local player why a fight is refused, as a toast.
  virtual void Toast(const std::string& text) const = 0;

  // ---- the table node and its layers
  engine::Node* m_Root = nullptr;
  engine::Node* m_PlayersLayer = nullptr;
  engine::Node* m_HandLayer = nullptr;
  engine::Node* m_EffectLayer = nullptr;
  engine::Node* m_OpponentLayer = nullptr;
  engine::Node* m_FightLayer = nullptr;
  engine::Node* m_CountLayer = nullptr;
  engine::Node* m_ShowLayer = nullptr;

  // ---- for the modes
  // The match state, for the mode's own rules (its ends of match, its deal choice).
  match::MatchState& MutableState() { return state_; }
  void SetTableState(int state) { m_GameState = state; }
  // Binds `table` (the mode's table node, anywhere in a panel), finds the shared widgets under
  // it and sets the match back to a freshly built table; the seats are created by the mode
  // afterwards. False when there is no node.
  bool BuildTable(engine::Node* table);
  // Stops every pending action, destroys the views the table made and lets go of the node
  // (which stays its mode's).
  void DestroyTable();
  void CreateSeat(int seat);
  void RemoveSeat(int seat);
  void SlideSeat(int seat, engine::Vec2 target, float seconds, std::function<void()> done = {});
  // Whether the last play on the table was made of twos only.
  bool LastPlayTwosOnly() const;
  // The state of the match as the headless dump shows it.
  nlohmann::json DumpMatch() const;
  std::string StateName(int state) const;

 private:
  void BindWidgets();
  // Shows what a turn change did: a block settled, a round cleared, the end of the match.
  void ShowTurnEvent(const match::TurnEvent& ev);
  void UpdateAutoplay(float delta);
  void UpdateOpponentCount(int seat);
  void MoveHandCardsToTable(std::span<const uint8_t> cards);
  void FlyBotCardsToTable(int seat, std::span<const uint8_t> cards);
  // A resumed match's screen, from the state.
  void CreatePreMatch();
  // The instant win's banner, beside the winner's remaining cards and clear of them.
  void ShowSpecialBanner();
  void DestroyViews(std::vector<std::unique_ptr<CardView>>& views);
  void LogRefusedBotPlay(int seat, std::span<const uint8_t> hand,
                         std::span<const uint8_t> cards) const;
  // A bot whose answer cannot be played: a pass when following, its lowest card when leading.
  void PlayFallback(int seat);
  void GrantBotPlay(std::span<const uint8_t> cards);
  void BindKeys();
  // Keeps the focus on a card of the hand and over it.
  void UpdateFocus();
  void BindChop();
  // Shows what `ev` chopped over the cards it laid, with its sound.
  void ShowChop(const match::PlayEvent& ev);
  void HideChop();

  int m_GameState = 0;
  States states_;
  match::MatchState state_;
  std::array<std::unique_ptr<MatchSeat>, MAX_PLAYER> m_Players;
  float m_fTimeBotFight = 2.f;
  std::unique_ptr<CardDealer> m_CardDealer;
  SamAIFight m_AIFight;

  // Every delayed action the table starts; Destroy stops them all.
  engine::ActionGroup m_Actions;

  std::vector<std::unique_ptr<CardView>> m_ListCardInHand;  // the local hand, in hand order
  std::vector<std::unique_ptr<CardView>> m_ListCardFight;   // on the table this round
  std::vector<std::unique_ptr<CardView>> m_ListCardEffect;  // flying during the deal
  std::vector<std::unique_ptr<CardView>> m_ListCardShow;    // remaining cards at the end
  std::array<std::unique_ptr<CardView>, MAX_PLAYER> m_CardUpOpponent;  // bots' stacks
  // How many cards each seat has laid on the table this round.
  std::array<int, MAX_PLAYER> m_CountFightInRound{0, 0, 0, 0};

  std::array<engine::ActionHandle, MAX_PLAYER> status_hide_;
  bool m_bAutoplay = false;
  float autoplay_think_ = 0.f;
  bool autoplay_turn_started_ = false;
  int focus_ = -1;
  engine::Subscription keys_;
  engine::Node* chop_ = nullptr;
  engine::ActionHandle chop_hide_;
};
