/*
 * Answers the table's questions about gold, stakes and seats with functions that keep no state and
 * work over one list of stake levels. The affordability test carries the stake's correction, the
 * aid and the highest open level, and the scans from the top down rely on the levels standing in
 * ascending order. A stake has to be corrected before the aid is asked for, since the aid is due
 * at the first level only.
 */
#include "table/sam_stakes.hpp"

#include <algorithm>

#include "engine/singleton.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"

bool SamStakes::CanAfford(int64_t gold, int bet) {
  return gold >= static_cast<int64_t>(bet * MIN_RATIO);
}

int SamStakes::InitialBet(int storedBet) {
  return std::find(BETS.begin(), BETS.end(), storedBet) != BETS.end() ? storedBet : BETS[0];
}

// The first level comes back even when the wallet cannot pay for it, which is the case AidDue
// tests.
int SamStakes::CorrectionBet(int64_t gold, int bet) {
  if (CanAfford(gold, bet)) return bet;
  for (int i = NUMBER_BET_LEVEL - 1; i >= 0; --i) {
    if (BETS[i] < bet && CanAfford(gold, BETS[i])) return BETS[i];
  }
  return BETS[0];
}

bool SamStakes::AidDue(int64_t gold, int bet, int aidNum, int maxAid) {
  return !CanAfford(gold, bet) && bet == BETS[0] && aidNum < maxAid;
}

std::string SamStakes::AidText(int amount) {
  return TEXT_AID + Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

int SamStakes::BetIndex(int bet) {
  const auto it = std::find(BETS.begin(), BETS.end(), bet);
  return it == BETS.end() ? 0 : static_cast<int>(it - BETS.begin());
}

int SamStakes::MaxAffordableIndex(int64_t gold) {
  for (int i = NUMBER_BET_LEVEL - 1; i >= 0; --i) {
    if (CanAfford(gold, BETS[i])) return i;
  }
  return 0;
}

// Inner levels sit at k/6 and own 1/12 to either side; the two end levels have half such a band.
// For 0.5 the pass i = 2 matches (about 0.417 to 0.583) and gives level 3.
int SamStakes::SliderLevel(float v) {
  const float a = 1.f / 6.f, h = 1.f / 12.f;
  if (v < h) return 0;
  if (v > 1.f - h) return NUMBER_BET_LEVEL - 1;
  int level = 0;
  for (int i = 0; i <= 4; ++i) {
    if (h + a * static_cast<float>(i) <= v && v <= h + a * static_cast<float>(i + 1)) {
      level = i + 1;
    }
  }
  return level;
}

float SamStakes::SliderValue(int index) {
  if (index >= NUMBER_BET_LEVEL - 1) return 1.f;
  if (index <= 0) return 0.f;
  return static_cast<float>(index) / 6.f;
}

std::string SamStakes::GetTableName(int bet) {
  if (bet <= 1000) return "Nghiệp dư";
  if (bet <= 5000) return "Tập sự";
  if (bet <= 10000) return "Cao thủ";
  if (bet <= 50000) return "PRO";
  if (bet <= 100000) return "Thần bài";
  if (bet <= 500000) return "VIP";
  return "SUPER VIP";
}

// The arrays are static so that the returned span stays valid after the call.
std::span<const int> SamStakes::SeatsOfMode(int mode) {
  static constexpr int kSolo[] = {0, 2};
  static constexpr int kThree[] = {0, 1, 2};
  static constexpr int kFull[] = {0, 1, 2, 3};
  if (mode == Config::MODE_SOLO) return kSolo;
  if (mode == Config::MODE_3PLAYER) return kThree;
  return kFull;
}

bool SamStakes::SeatInMode(int seat, int mode) {
  const auto seats = SeatsOfMode(mode);
  return std::find(seats.begin(), seats.end(), seat) != seats.end();
}

// The limit itself still stays: at stake 1000 a purse of 20000 remains and 19999 leaves.
bool SamStakes::BotMustLeave(int64_t purse, int bet) {
  return purse < static_cast<int64_t>(bet * BOT_LEAVE_RATIO);
}
