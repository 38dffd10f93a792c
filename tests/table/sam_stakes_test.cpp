// The classic table's stake rules: affordability, the stake at start and its correction, the
// aid's due, the slider's levels, table names and looks, seats per mode, bots leaving.
#include "table/sam_stakes.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "services/config.hpp"
#include "support/fresh_app.hpp"

namespace {

TEST(SamStakesTest, Affordability) {
  EXPECT_TRUE(SamStakes::CanAfford(15000, 1000));
  EXPECT_FALSE(SamStakes::CanAfford(14999, 1000));
  EXPECT_TRUE(SamStakes::CanAfford(15000000, 1000000));
  EXPECT_FALSE(SamStakes::CanAfford(14999999, 1000000));
}

TEST(SamStakesTest, InitialBetTakesOnlyALevel) {
  EXPECT_EQ(SamStakes::InitialBet(0), 1000);
  EXPECT_EQ(SamStakes::InitialBet(50000), 50000);
  // A stored value that is no level (a damaged store) would make a table of stake 7 or −1000.
  EXPECT_EQ(SamStakes::InitialBet(7), 1000);
  EXPECT_EQ(SamStakes::InitialBet(-1000), 1000);
}

struct CorrectionCase {
  int64_t gold;
  int bet;
  int expected;
};

TEST(SamStakesTest, CorrectionBet) {
  const CorrectionCase cases[] = {
      {100000, 10000, 5000},       // needs 150000; 5000 needs 75000
      {14999, 1000, 1000},         // cannot go lower
      {0, 1000000, 1000},          // nothing affordable: the first level
      {1000000000, 5000, 5000},    // affordable: kept
      {7500000, 1000000, 500000},  // the highest affordable level below
      {749999, 100000, 10000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SamStakes::CorrectionBet(c.gold, c.bet), c.expected) << c.gold << " at " << c.bet;
  }
}

TEST(SamStakesTest, AidOnlyOnceAndOnlyAtTheFirstLevel) {
  EXPECT_TRUE(SamStakes::AidDue(14999, 1000, 0, Config::MAX_AID_NUM));
  EXPECT_FALSE(SamStakes::AidDue(14999, 1000, 1, Config::MAX_AID_NUM));
  EXPECT_FALSE(SamStakes::AidDue(15000, 1000, 0, Config::MAX_AID_NUM));
  EXPECT_FALSE(SamStakes::AidDue(10, 5000, 0, Config::MAX_AID_NUM));
}

class SamStakesText : public test_support::FreshApp {};

TEST_F(SamStakesText, AidToast) {
  EXPECT_EQ(SamStakes::AidText(Config::BONUS_AID),
            "Chúc bạn giải trí vui vẻ. Xin gửi tặng bạn 20.000");
}

TEST(SamStakesTest, LevelsAndSlider) {
  EXPECT_EQ(SamStakes::BetIndex(100000), 4);
  EXPECT_EQ(SamStakes::BetIndex(12345), 0);
  EXPECT_EQ(SamStakes::MaxAffordableIndex(20000), 0);  // level 1 needs 75000
  EXPECT_EQ(SamStakes::MaxAffordableIndex(75000), 1);
  EXPECT_EQ(SamStakes::MaxAffordableIndex(100), 0);
  EXPECT_EQ(SamStakes::MaxAffordableIndex(15000000), 6);
  // Values: below 1/12 the first level, above 11/12 the last, between, the nearest sixth.
  const std::vector<std::pair<float, int>> slider{
      {0.f, 0},  {0.08f, 0}, {0.09f, 1}, {1.f / 6.f, 1}, {0.24f, 1}, {0.26f, 2},
      {0.5f, 3}, {0.74f, 4}, {0.76f, 5}, {0.91f, 5},     {0.92f, 6}, {1.f, 6}};
  for (auto [v, level] : slider) EXPECT_EQ(SamStakes::SliderLevel(v), level) << v;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(SamStakes::SliderLevel(SamStakes::SliderValue(i)), i);
  EXPECT_EQ(SamStakes::SliderValue(6), 1.f);
  EXPECT_EQ(SamStakes::SliderValue(0), 0.f);
}

TEST(SamStakesTest, TableNamesAndLooks) {
  const std::vector<std::pair<int, const char*>> names{
      {1000, "Nghiệp dư"},  {5000, "Tập sự"}, {10000, "Cao thủ"},    {50000, "PRO"},
      {100000, "Thần bài"}, {500000, "VIP"},  {1000000, "SUPER VIP"}};
  for (auto [bet, name] : names) EXPECT_EQ(SamStakes::GetTableName(bet), name);
  EXPECT_FALSE(SamStakes::IsVipTable(5000));
  EXPECT_TRUE(SamStakes::IsVipTable(10000));
}

TEST(SamStakesTest, SeatsPerModeAndLeaving) {
  auto seats = [](int mode) {
    const auto s = SamStakes::SeatsOfMode(mode);
    return std::vector<int>(s.begin(), s.end());
  };
  EXPECT_EQ(seats(Config::MODE_SOLO), (std::vector<int>{0, 2}));
  EXPECT_EQ(seats(Config::MODE_3PLAYER), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(seats(Config::MODE_FULL), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(SamStakes::SeatInMode(3, Config::MODE_3PLAYER));
  EXPECT_TRUE(SamStakes::BotMustLeave(19999, 1000));
  EXPECT_FALSE(SamStakes::BotMustLeave(20000, 1000));
}

}  // namespace
