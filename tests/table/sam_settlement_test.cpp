// The gold of the classic table's settlements: losing hands, the normal finish with its
// surcharges, finishing on twos, the one-card penalty, instant wins, announced Sâm, the gold
// floor, the ranking and the result sprites.
#include "table/sam_settlement.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "rules/card_notation.hpp"
#include "services/config.hpp"
#include "support/fresh_app.hpp"

namespace {

using H = SamSettlement::Hands;
constexpr int kBet = 1000;

// Hands written as cards; "-" is an empty seat, "" a seat that emptied its hand.
struct Table {
  std::array<CardList, 4> cards;
  H hands;
  explicit Table(std::array<const char*, 4> text) {
    for (int s = 0; s < 4; ++s) {
      if (std::string(text[s]) == "-") continue;
      cards[s] = Hand(text[s]);
      hands[s] = std::span<const uint8_t>(cards[s].data(), cards[s].size());
    }
  }
};

TEST(SamSettlementTest, RemainCardMarksTwosThenFourOfAKind) {
  const CardList hand = Hand("2h 2s 7h 7d 7c 7s 9h");
  const auto r =
      SamSettlement::DoCheckRemainCard(std::span<const uint8_t>(hand.data(), hand.size()));
  EXPECT_TRUE(r.g_bTrappCardTwo);
  EXPECT_EQ(r.g_ListCardTwos.size(), 2);
  EXPECT_TRUE(r.g_bTrappFourKind);
  EXPECT_EQ(Text(r.g_ListCardMarks), Text(Hand("2h 2s")) + " " + Text(Hand("7h 7d 7c 7s")));

  // Four twos count as twos and as a four of a kind; three cards are never a four of a kind.
  const CardList twos = Hand("2h 2d 2c 2s");
  const auto t = SamSettlement::DoCheckRemainCard(std::span<const uint8_t>(twos.data(), 4));
  EXPECT_EQ(t.g_ListCardTwos.size(), 4);
  EXPECT_TRUE(t.g_bTrappFourKind);
  EXPECT_EQ(t.g_ListCardMarks.size(), 8);
  const CardList three = Hand("7h 7d 7c");
  EXPECT_FALSE(
      SamSettlement::DoCheckRemainCard(std::span<const uint8_t>(three.data(), 3)).g_bTrappFourKind);
  EXPECT_FALSE(SamSettlement::DoCheckRemainCard({}).g_bTrappCardTwo);
}

struct FinishCase {
  const char* name;
  std::array<const char*, 4> hands;
  int winner;
  bool onTwos;
  int penaltySeat;
  std::array<int64_t, 4> stakes;  // the expected changes, in stakes
  int penaltyByOne;
};

class FinishMatchTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishMatchTest, Changes) {
  const FinishCase& c = GetParam();
  const Table t(c.hands);
  const auto r = SamSettlement::FinishMatch(t.hands, c.winner, kBet, c.onTwos, c.penaltySeat);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(r.change[s], c.stakes[s] * kBet) << "seat " << s;
  EXPECT_EQ(r.penaltyByOne, c.penaltyByOne);
  int64_t sum = 0;
  for (int64_t v : r.change) sum += v;
  EXPECT_EQ(sum, 0) << "gold is only moved between seats";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishMatchTest,
    ::testing::Values(
        // 3, 5 and 10 cards, nothing special: 3, 5 and 10 + 10 for never playing.
        FinishCase{"ThreeFiveTen",
                   {"", "3h 5d 8c", "3c 4h 6s 8h 9d", "3s 4d 5h 6c 8s 9c Jh Qd Kc Ks"},
                   0,
                   false,
                   -1,
                   {28, -3, -5, -20},
                   -1},
        // Two twos and four sevens among seven cards: 7 + 30 + 15.
        FinishCase{"TwosAndFourOfAKind",
                   {"2h 2s 7h 7d 7c 7s 9h", "", "-", "3c"},
                   1,
                   false,
                   -1,
                   {-52, 53, 0, -1},
                   -1},
        // Two four-of-a-kinds cost 15 once.
        FinishCase{"TwoFourOfAKinds",
                   {"", "7h 7d 7c 7s 9h 9d 9c 9s", "-", "-"},
                   0,
                   false,
                   -1,
                   {8 + 15, -(8 + 15), 0, 0},
                   -1},
        // Ten cards with a two: 10 + 15 + 10.
        FinishCase{"TenCardsWithTwo",
                   {"3h", "", "3d 4h 5c 6s 7h 8d 9c 10s Jh 2c", "-"},
                   1,
                   false,
                   -1,
                   {-1, 36, -35, 0},
                   -1},
        // Going out on twos: the winner pays each seat stake × (10 − cards left).
        FinishCase{"FinishOnTwos",
                   {"3h 4d", "", "3c 4h 6s 8h 9d 2c", "3s 4s 5s 6s 7s 8s 9s 10s Js Qs"},
                   1,
                   true,
                   -1,
                   {8, -8 - 4 - 0, 4, 0},
                   -1},
        // The warned winner: one seat pays everybody's losses, the others nothing.
        FinishCase{"PenaltyByOne",
                   {"", "3h 5d 8c", "3c 4h 6s 8h 9d", "3s 4d 5h 6c 8s 9c Jh Qd Kc Ks"},
                   0,
                   false,
                   2,
                   {28, 0, -28, 0},
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SamSettlementTest, FinishSpecialAgainstTwoBots) {
  // The instant winner at seat 0; the bot at seat 2 holds two twos.
  const Table t({"3h 4h 5h 6h 7h 8h 9h 10h Jh Qh", "-", "2c 2s 3c 4c 5c 6c 7c 8c 9c 10c",
                 "3s 4s 5s 6s 7s 8s 9s 10s Js Qs"});
  const auto r = SamSettlement::FinishSpecial(t.hands, 0, kBet);
  EXPECT_EQ(r.change[0], 70 * kBet);
  EXPECT_EQ(r.change[2], -50 * kBet);
  EXPECT_EQ(r.change[3], -20 * kBet);
  EXPECT_EQ(r.change[1], 0);
  EXPECT_TRUE(r.remain[2].g_bTrappCardTwo);
}

TEST(SamSettlementTest, NotifySamPaysTwentyPerOpponent) {
  const Table full({"3h", "3d", "3c", "3s"});
  auto r = SamSettlement::FinishNotifySam(full.hands, 1, Config::MODE_FULL, kBet, true);
  EXPECT_EQ(r.change, (std::array<int64_t, 4>{-20 * kBet, 60 * kBet, -20 * kBet, -20 * kBet}));
  r = SamSettlement::FinishNotifySam(full.hands, 1, Config::MODE_FULL, kBet, false);
  EXPECT_EQ(r.change, (std::array<int64_t, 4>{20 * kBet, -60 * kBet, 20 * kBet, 20 * kBet}));
  const Table solo({"3h", "-", "3c", "-"});
  r = SamSettlement::FinishNotifySam(solo.hands, 0, Config::MODE_SOLO, kBet, true);
  EXPECT_EQ(r.change, (std::array<int64_t, 4>{20 * kBet, 0, -20 * kBet, 0}));
  EXPECT_EQ(SamSettlement::NotifySamFactor(Config::MODE_3PLAYER), 40);
}

TEST(SamSettlementTest, LargestStakeStaysExact) {
  const Table t({"", "2h 2d 2c 2s 3h 3d 3c 3s 4h 4d", "-", "-"});
  const auto r = SamSettlement::FinishMatch(t.hands, 0, 1000000, false, -1);
  // 10 cards + 4 twos × 15 + four of a kind + never played.
  EXPECT_EQ(r.change[0], (10 + 60 + 15 + 10) * int64_t{1000000});
}

TEST(SamSettlementTest, GoldNeverBelowZeroAndUncapped) {
  EXPECT_EQ(SamSettlement::UpdateGold(5000, -20000), 0);
  EXPECT_EQ(SamSettlement::UpdateGold(5000, 20000), 25000);
  EXPECT_EQ(SamSettlement::UpdateGold(std::numeric_limits<int64_t>::max(), 1),
            std::numeric_limits<int64_t>::max());
}

TEST(SamSettlementTest, RankTiesFollowTheExchangeSort) {
  // (−5, −5, +10, −5): the winner first, then seats 3, 1, 0.
  EXPECT_EQ(SamSettlement::CalculateRank({-5, -5, 10, -5}), (std::array<int, 4>{3, 2, 0, 1}));
  // Empty seats take the last places, in the order the sort leaves them.
  EXPECT_EQ(SamSettlement::CalculateRank({-20, std::nullopt, 20, std::nullopt}),
            (std::array<int, 4>{1, 3, 0, 2}));
  // Nothing exchanged: the later seat ranks first.
  EXPECT_EQ(SamSettlement::CalculateRank({0, 0, 0, 0}), (std::array<int, 4>{3, 2, 1, 0}));
}

TEST(SamSettlementTest, ResultSprites) {
  using O = SamSettlement::SeatOutcome;
  EXPECT_STREQ(SamSettlement::ResultSprite(O{5, false, false, false, 0}), "txt_thang");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{5, true, true, false, 0}), "txt_thangsam");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{5, true, false, false, 3}), "txt_thang");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{-5, true, true, false, 3}), "txt_thuasam");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{-5, true, false, false, 10}), "txt_thua");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{-5, false, false, true, 10}), "txt_denlang");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{-5, false, false, false, 10}), "txt_thuacong");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{-5, false, false, false, 9}), "txt_thua");
  EXPECT_STREQ(SamSettlement::ResultSprite(O{0, false, false, false, 4}), "");
}

class SamSettlementText : public test_support::FreshApp {};

TEST_F(SamSettlementText, ChangeText) {
  EXPECT_EQ(SamSettlement::ChangeText(28000), "+28.000");
  EXPECT_EQ(SamSettlement::ChangeText(-1500000), "-1.500.000");
  EXPECT_EQ(SamSettlement::ChangeText(0), "0");
}

}  // namespace
