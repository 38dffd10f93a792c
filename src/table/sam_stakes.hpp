#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "table/sam_config.hpp"

// The classic table's stakes and seating rules, free of the screen: the affordability of the
// stake levels (SamConfig::BETS), the choice and correction of the stake, the aid gift's due, the
// stake slider's levels, the table's name and look by stake, the seats of each table mode and
// when a bot leaves.
class SamStakes {
 public:
  static constexpr const auto& BETS = SamConfig::BETS;
  static constexpr int NUMBER_BET_LEVEL = SamConfig::NUMBER_BET_LEVEL;
  static constexpr int MIN_RATIO = SamConfig::MIN_RATIO;
  // A bot whose purse falls below stake × BOT_LEAVE_RATIO leaves after the match.
  static constexpr int BOT_LEAVE_RATIO = 20;
  // Stakes above this are played on the VIP table.
  static constexpr int VIP_TABLE_ABOVE = 5000;

  static constexpr const char* TEXT_AID = "Chúc bạn giải trí vui vẻ. Xin gửi tặng bạn ";

  // gold ≥ bet × 15, the product taken in 32 bits as the table does.
  static bool CanAfford(int64_t gold, int bet);
  // The stake a table starts with from the stored one: a stored stake that is not one of the
  // levels (0 when none was ever chosen) is the first level.
  static int InitialBet(int storedBet);
  // The stake the wallet can play: `bet` when affordable, else the highest affordable level
  // below it, else the first level.
  static int CorrectionBet(int64_t gold, int bet);
  // Whether the one-time aid is given: the wallet cannot afford the first level, the stake is
  // the first level and fewer than `maxAid` aids were given.
  static bool AidDue(int64_t gold, int bet, int aidNum, int maxAid);
  // The aid's toast text for `amount` gold.
  static std::string AidText(int amount);

  // The level of a stake (0 when it is none of them) and the highest level the wallet affords
  // (0 when it affords none).
  static int BetIndex(int bet);
  static int MaxAffordableIndex(int64_t gold);
  // The stake slider: the level a slider value 0..1 points at, and a level's value.
  static int SliderLevel(float value);
  static float SliderValue(int index);

  static std::string GetTableName(int bet);
  static bool IsVipTable(int bet) { return bet > VIP_TABLE_ABOVE; }

  // The occupied seats of a table mode, in seat order; an unknown mode seats four.
  static std::span<const int> SeatsOfMode(int mode);
  static bool SeatInMode(int seat, int mode);
  // A bot with this purse leaves the table after a match at this stake.
  static bool BotMustLeave(int64_t purse, int bet);
};
