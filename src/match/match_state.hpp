#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rules/card.hpp"
#include "rules/sam_card_set.hpp"
#include "rules/sam_fight_check.hpp"
#include "rules/sam_special_set.hpp"

namespace match {

inline constexpr int MAX_PLAYER = 4;
inline constexpr int MAX_CARD_PER_PLAYER = 10;
inline constexpr float MAX_TIME_NOTIFY_SAM = 10.f;

inline constexpr int MATCH_NORMAL = 0;
inline constexpr int MATCH_NOTIFY_SAM = 1;

inline constexpr int PLAY_NORMAL = 0;  // may still play in this round
inline constexpr int PLAY_SKIP = 1;    // passed; out until the round ends

inline constexpr uint8_t LAST_FIGHT_SET = NO_CARD;  // the latest action was a multi-card play
inline constexpr uint8_t LAST_FIGHT_PASS = 254;     // the latest action was a pass

// What a match knows of one seat. A seat nobody sits at is not `occupied` and holds nothing.
struct SeatState {
  bool occupied = false;
  CardList g_ListCards;  // always in hand order; the rules and bots rely on it
  int g_PlayState = PLAY_NORMAL;
  // The seat's latest action in the match: the single card it played, LAST_FIGHT_SET after a
  // multi-card play and at match start, LAST_FIGHT_PASS after a pass. Kept across rounds: the
  // seat that pays for everybody is found from it.
  uint8_t g_LastCardFight = NO_CARD;
  // "BÁO 1": the seat led a play that left it one card and has not passed since.
  bool g_bNotifyOne = false;
  // Set by an end of match on the seat that pays for everybody.
  bool g_bPenaltyByOne = false;
  // The Sâm phase: a bot's remaining decision delay, whether it has decided, whether the seat
  // declined.
  float g_fTimeNotifySam = 0.f;
  bool g_bNotifiedSam = false;
  bool g_bCanceledSam = false;

  int CardCount() const { return g_ListCards.size(); }
  std::span<const uint8_t> Hand() const {
    return {g_ListCards.data(), static_cast<size_t>(g_ListCards.size())};
  }
};

// The state of one match, whatever the mode: a plain value that the operations of
// match_core.hpp change and that a mode may copy, store and compare. No views live here.
struct MatchState {
  std::array<SeatState, MAX_PLAYER> seats;

  int m_FightTurn = 0;  // the seat whose turn it is
  // Three "who played last" seats of the current round, each -1 at its start:
  // - m_PlayerIdLastBlock: the seat of the play that must be beaten; -1 means the next play is
  //   a lead. The round ends when the turn comes back to it.
  // - currentPlayerBlockCard: the seat of the latest accepted play (equal to the one above
  //   while a round runs; the save checks that they agree).
  // - lastPlayerBlockCard: the seat of the play before it, the one the latest play beat; an
  //   announced Sâm fails when this is the announcer.
  int m_PlayerIdLastBlock = -1;
  int currentPlayerBlockCard = -1;
  int lastPlayerBlockCard = -1;
  // What must be beaten: a set of two or more cards, or a single card (NO_CARD for none).
  std::optional<SamCardSet> m_CurrentSetOnTable;
  uint8_t m_CurSingleCardOnTable = NO_CARD;
  // Every single two and four of a kind accepted this round, in play order; emptied whenever
  // the round's blocks are settled.
  std::vector<SamSpecialSet> m_ListSpecialSetFighted;
  // The block the last checked play would make (SamFightCheck::BLOCK_*).
  int m_PenaltyBlockState = SamFightCheck::BLOCK_NONE;
  // The single card led when the latest "BÁO 1" was raised (NO_CARD when that lead was a set);
  // kept between matches.
  uint8_t m_CardCheckPenaltyOne = NO_CARD;

  // The Sâm phase and its outcome: the match kind, the announcer (-1 none) and the seconds left
  // in the phase.
  int m_MatchMode = MATCH_NORMAL;
  int m_PlayerIdNotifySam = -1;
  float m_fTimeNotifySam = 0.f;

  // The winner of the last match (-1 until one is known; kept between matches, it leads the
  // next one), and an instant win found after the deal.
  int m_Winner = -1;
  int m_WinnerSpecial = -1;
  int m_WinnerType = -1;
  std::optional<SamCardSet> m_SetSpecial;

  // A match runs from its deal until it is settled.
  bool m_bMatchPlaying = false;

  // Where every card is besides the hands: played this round (in the order laid on the table),
  // played in earlier rounds, and never dealt. With the hands they make the deck from the deal
  // until the table is cleared.
  CardList m_ListCardOnTable;
  CardList m_ListCardPlayed;
  CardList m_ListCardUndealt;

  bool Occupied(int seat) const {
    return seat >= 0 && seat < MAX_PLAYER && seats[static_cast<size_t>(seat)].occupied;
  }
  // The seat, or null when it is out of range or empty.
  const SeatState* Seat(int seat) const {
    return Occupied(seat) ? &seats[static_cast<size_t>(seat)] : nullptr;
  }
  SeatState* Seat(int seat) { return Occupied(seat) ? &seats[static_cast<size_t>(seat)] : nullptr; }
  bool IsLead() const { return m_PlayerIdLastBlock == -1; }
  // The hands of the seats (empty for an empty seat).
  std::array<std::span<const uint8_t>, MAX_PLAYER> Hands() const;
  // The cards to beat, as the bots and suggestions take them; empty when nothing lies there.
  CardList TableCards() const;
};

}  // namespace match
