/*
 * Works out what each seat wins or loses when a match ends, then ranks the seats and words the
 * result. Each Finish function covers one way of ending and returns signed changes without
 * touching a wallet; UpdateGold applies a change to a balance. An absent hand marks an empty seat,
 * which takes no part. CalculateRank orders the seats by change, 0 being the best.
 */
#include "table/sam_settlement.hpp"

#include <limits>

#include "engine/singleton.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"

namespace {

// A factor of stakes as the table computes it: a 32-bit product (at most 60 × 1000000).
int64_t Stakes(int factor, int bet) {
  // Multiplied as int before widening, so factor × bet must stay below 2147483648.
  return static_cast<int64_t>(factor * bet);
}

}  // namespace

int64_t SamSettlement::RemainLoss(int cards, const RemainCard& remain, int bet) {
  int64_t loss = Stakes(cards, bet);
  if (remain.g_bTrappCardTwo) loss += Stakes(remain.g_ListCardTwos.size() * TWO_RATIO, bet);
  if (remain.g_bTrappFourKind) loss += Stakes(FOUR_KIND_RATIO, bet);
  // A full hand means the seat never played a card, which costs extra on top of the count.
  if (cards == MAX_CARD_PER_PLAYER) loss += Stakes(NEVER_PLAYED_RATIO, bet);
  return loss;
}

SamSettlement::Result SamSettlement::FinishMatch(const Hands& hands, int winner, int bet,
                                                 bool finishedOnTwos, int penaltySeat) {
  Result r;
  if (winner < 0 || winner >= MAX_PLAYER || !hands[winner]) return r;
  if (finishedOnTwos) {
    // Going out on twos is not allowed: the winner pays every other seat for the cards it
    // did not get to play.
    int64_t sum = 0;
    for (int s = 0; s < MAX_PLAYER; ++s) {
      if (s == winner || !hands[s]) continue;
      const int left = static_cast<int>(hands[s]->size());
      r.change[s] = Stakes(MAX_CARD_PER_PLAYER - left, bet);
      sum += r.change[s];
    }
    r.change[winner] = -sum;
    return r;
  }
  // A valid penalty seat pays for everyone: losses of 300, 500 and 800 become -1600 for it, 0 for
  // the other losers and +1600 for the winner.
  const bool payer = penaltySeat >= 0 && penaltySeat < MAX_PLAYER && penaltySeat != winner &&
                     hands[penaltySeat].has_value();
  int64_t sum = 0;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    // The winner is passed over because its hand is empty, not by its seat number, so it must have
    // no cards left here.
    if (!hands[s] || hands[s]->empty()) continue;
    r.remain[s] = DoCheckRemainCard(*hands[s]);
    const int64_t loss = RemainLoss(static_cast<int>(hands[s]->size()), r.remain[s], bet);
    sum += loss;
    if (!payer) r.change[s] = -loss;
  }
  r.change[winner] = sum;
  if (payer) {
    r.change[penaltySeat] = -sum;
    r.penaltyByOne = penaltySeat;
  }
  return r;
}

SamSettlement::Result SamSettlement::FinishSpecial(const Hands& hands, int winner, int bet) {
  Result r;
  if (winner < 0 || winner >= MAX_PLAYER || !hands[winner]) return r;
  int64_t sum = 0;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    // Here the winner is skipped by seat, whatever it still holds, and the others pay a fixed
    // factor instead of their card count.
    if (s == winner || !hands[s]) continue;
    r.remain[s] = DoCheckRemainCard(*hands[s]);
    int64_t loss = Stakes(FINISH_SPECIAL_RATIO, bet);
    if (r.remain[s].g_bTrappCardTwo) {
      loss += Stakes(r.remain[s].g_ListCardTwos.size() * TWO_RATIO, bet);
    }
    if (r.remain[s].g_bTrappFourKind) loss += Stakes(FOUR_KIND_RATIO, bet);
    r.change[s] = -loss;
    sum += loss;
  }
  r.change[winner] = sum;
  return r;
}

int SamSettlement::NotifySamFactor(int mode) {
  const int opponents = mode == Config::MODE_SOLO ? 1 : mode == Config::MODE_3PLAYER ? 2 : 3;
  return NOTIFY_SAM_RATIO * opponents;
}

SamSettlement::Result SamSettlement::FinishNotifySam(const Hands& hands, int announcer, int mode,
                                                     int bet, bool success) {
  Result r;
  const int64_t each = Stakes(NOTIFY_SAM_RATIO, bet);
  const int64_t all = Stakes(NotifySamFactor(mode), bet);
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (!hands[s]) continue;
    if (s == announcer) {
      // The announcer's total comes from the mode and not from the hands present. The changes add
      // up to zero only when both agree, as with three hands in MODE_3PLAYER.
      r.change[s] = success ? all : -all;
    } else {
      r.change[s] = success ? -each : each;
    }
  }
  return r;
}

int64_t SamSettlement::UpdateGold(int64_t gold, int64_t change) {
  int64_t sum;
  if (__builtin_add_overflow(gold, change, &sum)) {
    // Gold stays between 0 and the type's maximum. 300 with a change of -500 gives 0, so a wallet
    // can move by less than its change.
    sum = change > 0 ? std::numeric_limits<int64_t>::max() : 0;
  }
  return sum < 0 ? 0 : sum;
}

std::array<int, SamSettlement::MAX_PLAYER> SamSettlement::CalculateRank(
    const std::array<std::optional<int64_t>, MAX_PLAYER>& changes) {
  std::array<int, MAX_PLAYER> seats{0, 1, 2, 3};
  std::array<int64_t, MAX_PLAYER> values{};
  for (int s = 0; s < MAX_PLAYER; ++s) {
    values[s] = changes[s].value_or(std::numeric_limits<int64_t>::min());
  }
  // Sorts ascending, then numbers from the end. Changes of 500, -200, none and -300 give ranks 0,
  // 1, 3 and 2. Four equal changes cause no swap and give seats 0 to 3 the ranks 3 to 0.
  for (int i = 0; i < MAX_PLAYER - 1; ++i) {
    for (int j = i + 1; j < MAX_PLAYER; ++j) {
      if (values[j] < values[i]) {
        std::swap(values[i], values[j]);
        std::swap(seats[i], seats[j]);
      }
    }
  }
  std::array<int, MAX_PLAYER> rank{};
  for (int k = 0; k < MAX_PLAYER; ++k) rank[seats[k]] = MAX_PLAYER - 1 - k;
  return rank;
}

const char* SamSettlement::ResultSprite(const SeatOutcome& o) {
  // Must come first: the call below is told only whether the change is above 0, so a zero would
  // pass for a loss.
  if (o.change == 0) return "";
  return match::ResultSprite({o.change > 0, o.notifySam, o.announcer, o.penaltyByOne, o.cardsLeft});
}

std::string SamSettlement::ChangeText(int64_t change) {
  if (change == 0) return "0";
  const FormatNumber& format = Singleton<FormatNumber>::Instance();
  if (change > 0) return "+" + format.FormatAddChar(change, ".");
  // The magnitude of the most negative change does not fit; no settlement comes near it.
  const int64_t amount =
      change == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -change;
  return "-" + format.FormatAddChar(amount, ".");
}
