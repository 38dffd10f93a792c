// Rules hot paths: classifying and checking a play, a bot's answer, instant wins, the Sâm choice.

#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/random.hpp"
#include "rules/card_dealer.hpp"
#include "rules/sam_ai_fight.hpp"
#include "rules/sam_fight_check.hpp"
#include "rules/sam_finish_special.hpp"

namespace {

constexpr int kDeals = 256;

// Seeded deals of four hands, the same on every run.
const std::vector<std::array<CardList, 4>>& Deals() {
  static const std::vector<std::array<CardList, 4>> deals = [] {
    engine::Random::Get().Seed(2024);
    CardDealer dealer(engine::Random::Get());
    std::vector<std::array<CardList, 4>> all;
    for (int i = 0; i < kDeals; ++i) all.push_back(dealer.DealPlain({true, true, true, true}));
    return all;
  }();
  return deals;
}

// The ten ranks 3..Q in mixed suits, out of order.
const CardList kTenStraight{45, 3, 11, 31, 41, 7, 21, 49, 35, 17};
// A ten-card straight 3..Q on the table and the 4..K that beats it.
const CardList kTableStraight{2, 16, 30, 44, 6, 20, 34, 48, 10, 24};
const CardList kHigherStraight{42, 4, 18, 32, 46, 8, 22, 36, 50, 12};

void BM_ClassifyTenCardStraight(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<SamCardSet> set = ClassifyFightCards(kTenStraight);
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_ClassifyTenCardStraight);

// Runs `decide` on deal after deal (and its turn number), keeping each answer alive.
template <class Decide>
void OverDeals(benchmark::State& state, Decide decide) {
  const auto& deals = Deals();
  size_t turn = 0;
  for (auto _ : state) {
    auto answer = decide(deals[turn % kDeals], turn);
    benchmark::DoNotOptimize(answer);
    ++turn;
  }
}

void BM_ClassifyTenCardsOfADeal(benchmark::State& state) {
  OverDeals(state, [](const auto& hands, size_t) { return ClassifyFightCards(hands[0]); });
}
BENCHMARK(BM_ClassifyTenCardsOfADeal);

void BM_CheckTenCardStraightOnTableSet(benchmark::State& state) {
  const SamCardSet table = *ClassifyFightCards(kTableStraight);
  for (auto _ : state) {
    SamFightCheck check = DoCheckFightCard(kHigherStraight, NO_CARD, &table);
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_CheckTenCardStraightOnTableSet);

const SamAIFight kBot;

// A bot with a dealt hand answers a single card, a pair and a straight of three in turn.
void BM_FollowTenCardHand(benchmark::State& state) {
  const CardList tables[] = {CardList{7}, CardList{5, 18}, CardList{3, 17, 31}};
  OverDeals(state, [&](const auto& hands, size_t turn) {
    return kBot.GetFight(hands[1], tables[turn % 3], false);
  });
}
BENCHMARK(BM_FollowTenCardHand);

void BM_LeadTenCardHand(benchmark::State& state) {
  OverDeals(state, [](const auto& hands, size_t) { return kBot.GetFightWhenNewRound(hands[2]); });
}
BENCHMARK(BM_LeadTenCardHand);

void BM_CheckFinishSpecialFourDealtHands(benchmark::State& state) {
  OverDeals(state, [](const auto& hands, size_t) {
    return CheckFinishSpecial({hands[0], hands[1], hands[2], hands[3]});
  });
}
BENCHMARK(BM_CheckFinishSpecialFourDealtHands);

void BM_CheckNotifySam(benchmark::State& state) {
  OverDeals(state, [](const auto& hands, size_t) { return kBot.CheckNotifySam(hands[3]); });
}
BENCHMARK(BM_CheckNotifySam);

}  // namespace
