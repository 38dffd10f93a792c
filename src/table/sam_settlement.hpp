#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "match/match_outcome.hpp"
#include "rules/card.hpp"

// The arithmetic of the classic table's settlements, free of the screen: the penalties of a
// losing hand, the gold each seat wins or loses at a normal finish, an instant win and an
// announced Sâm, the floor of a seat's gold, the ranking of the seats and the result sprite of
// a seat. Every amount is the stake times a small whole factor, summed in 64 bits; a winner is
// paid in full whatever the losers hold.
class SamSettlement {
 public:
  static constexpr int MAX_PLAYER = 4;
  static constexpr int MAX_CARD_PER_PLAYER = 10;
  // Stakes a losing hand pays for each two left, for any four of a kind left (once), and on top
  // of its cards when it never played one.
  static constexpr int TWO_RATIO = 15;
  static constexpr int FOUR_KIND_RATIO = 15;
  static constexpr int NEVER_PLAYED_RATIO = 10;
  // Stakes each opponent pays to an instant winner, and what an announced Sâm moves per opponent.
  static constexpr int FINISH_SPECIAL_RATIO = 20;
  static constexpr int NOTIFY_SAM_RATIO = 20;

  static constexpr const char* TXT_THANG = match::TXT_THANG;
  static constexpr const char* TXT_THANGSAM = match::TXT_THANGSAM;
  static constexpr const char* TXT_THUA = match::TXT_THUA;
  static constexpr const char* TXT_THUASAM = match::TXT_THUASAM;
  static constexpr const char* TXT_THUACONG = match::TXT_THUACONG;
  static constexpr const char* TXT_DENLANG = match::TXT_DENLANG;

  // What a losing hand is left holding that costs a penalty (match::DoCheckRemainCard).
  using RemainCard = match::RemainCard;
  static RemainCard DoCheckRemainCard(std::span<const uint8_t> hand) {
    return match::DoCheckRemainCard(hand);
  }

  // The hands of the seats at the end of a match; an empty seat holds none.
  using Hands = std::array<std::optional<std::span<const uint8_t>>, MAX_PLAYER>;

  struct Result {
    std::array<int64_t, MAX_PLAYER> change{};   // the seat's gold change; 0 for an empty seat
    std::array<RemainCard, MAX_PLAYER> remain;  // filled for the seats that were checked
    int penaltyByOne = -1;                      // the seat that pays for everybody, or -1
  };

  // A normal finish: `winner` emptied its hand. `finishedOnTwos` when its last play was twos
  // only (the winner then pays every other seat stake × (10 − cards left)); `penaltySeat` is the
  // seat that pays for everybody (the one-card penalty), or -1.
  static Result FinishMatch(const Hands& hands, int winner, int bet, bool finishedOnTwos,
                            int penaltySeat);
  // The loss of one losing hand of `cards` cards at a normal finish.
  static int64_t RemainLoss(int cards, const RemainCard& remain, int bet);

  // An instant win of `winner` right after the deal: every other seat pays 20 stakes plus its
  // twos and four of a kind.
  static Result FinishSpecial(const Hands& hands, int winner, int bet);

  // An announced Sâm of `announcer` kept (`success`) or broken in table mode `mode`: the
  // announcer wins or pays 20 stakes per opponent of the mode, each other seat the opposite.
  static Result FinishNotifySam(const Hands& hands, int announcer, int mode, int bet, bool success);
  // The announcer's factor: 20, 40 or 60 stakes for one, two or three opponents.
  static int NotifySamFactor(int mode);

  // A seat's gold after a change: never below 0, with no upper limit.
  static int64_t UpdateGold(int64_t gold, int64_t change);

  // The places of the seats, 0 the best, by an exchange sort of their changes ascending (an
  // empty seat counts as the smallest change); ties keep the order that sort leaves. Empty seats
  // take the highest place numbers.
  static std::array<int, MAX_PLAYER> CalculateRank(
      const std::array<std::optional<int64_t>, MAX_PLAYER>& changes);

  // The result sprite of a seat, "" for none: a gain is "txt_thang" ("txt_thangsam" for the
  // announcer of an announced match); a loss is "txt_thuasam" for the announcer, "txt_thua" for
  // the others of an announced match, and in a normal match "txt_denlang" for the seat that pays
  // for everybody, "txt_thuacong" for ten cards left, otherwise "txt_thua".
  struct SeatOutcome {
    int64_t change = 0;
    bool notifySam = false;  // the match was an announced Sâm
    bool announcer = false;  // this seat announced it
    bool penaltyByOne = false;
    int cardsLeft = 0;
  };
  static const char* ResultSprite(const SeatOutcome& outcome);

  // The gold text of a change: "+" or "-" and the amount with "." between thousands, "0" for
  // none.
  static std::string ChangeText(int64_t change);
};
