// Randomized check that every play a bot proposes is one the table accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "card_notation.hpp"
#include "rules/sam_ai_fight.hpp"
#include "rules/sam_fight_check.hpp"

namespace {

// A million situations in four shards, so that a parallel test run spreads them over cores.
constexpr int kShards = 4;
constexpr int kSituationsPerShard = 250'000;

// Builds a bot hand and a legal table set from one deck, so that they never share a card.
class SituationMaker {
 public:
  explicit SituationMaker(uint64_t seed) : state_(seed) {}

  // splitmix64: a million situations need a cheap generator more than a perfect one.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  int Uniform(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
  }
  bool Chance(int percent) { return Uniform(1, 100) <= percent; }

  void Reset() {
    for (int i = 0; i < NUMBER_CARDS; ++i) free_[i] = true;
  }
  bool Free(int face, int suit) const { return free_[suit * 13 + face]; }
  uint8_t Take(int face, int suit) {
    free_[suit * 13 + face] = false;
    return static_cast<uint8_t>(suit * 13 + face);
  }
  // A free card of this face, of a random suit; NO_CARD when all four are taken.
  uint8_t TakeFace(int face) {
    const int start = Uniform(0, 3);
    for (int k = 0; k < 4; ++k) {
      const int suit = (start + k) % 4;
      if (Free(face, suit)) return Take(face, suit);
    }
    return NO_CARD;
  }
  static int FaceOfRank(int rank) { return (rank + 2) % 13; }

  // One of every kind of play a table can hold, as the table holds it (the set's order).
  CardList Table() {
    CardList cards;
    switch (Uniform(0, 5)) {
      case 0:  // a single card, twos often
        cards.push_back(TakeFace(Chance(20) ? 1 : Uniform(0, 12)));
        break;
      case 1:
      case 2: {  // two, three or four of a kind
        const int face = Uniform(0, 12);
        const int count = Uniform(2, 4);
        for (int k = 0; k < count; ++k) cards.push_back(TakeFace(face));
        break;
      }
      case 3:
      case 4: {  // a straight in rank order without a two, short ones more often
        const int length = Chance(70) ? Uniform(3, 5) : Uniform(6, 10);
        const int low = Uniform(0, 12 - length);
        for (int r = low; r < low + length; ++r) cards.push_back(TakeFace(FaceOfRank(r)));
        break;
      }
      default: {  // a straight from the Ace or the two, holding a two
        const int length = Chance(70) ? Uniform(3, 5) : Uniform(6, 10);
        const int low = Uniform(0, 1);
        for (int f = low; f < low + length && f <= 12; ++f) cards.push_back(TakeFace(f));
        break;
      }
    }
    return cards;
  }

  // A dealt hand of ten, or a hand in mid-play. Besides plain random hands, hands drawn from a
  // few ranks and the twos (groups, only-twos endings) and hands built around a run of ranks
  // with repeats (straights to answer with).
  CardList Hand(std::span<const uint8_t> table) {
    const int size = Chance(40) ? 10 : Uniform(1, 10);
    CardList hand;
    const int mode = Uniform(0, 9);
    if (mode >= 7) {
      // Mostly a run just above a table straight, of its length or a little longer.
      int length = Uniform(3, 8);
      int low = Uniform(0, 12 - length);
      if (table.size() >= 3 && Chance(70)) {
        length = std::min(11, static_cast<int>(table.size()) + Uniform(0, 2));
        low = std::clamp(CardRank(table[0]) + Uniform(-1, 2), 0, 12 - length);
      }
      for (int r = low; r < low + length && hand.size() < size; ++r) {
        for (int copies = Chance(30) ? 2 : 1; copies > 0 && hand.size() < size; --copies) {
          const uint8_t card = TakeFace(FaceOfRank(r));
          if (card != NO_CARD) hand.push_back(card);
        }
      }
      for (int twos = Chance(40) ? Uniform(1, 3) : 0; twos > 0; --twos) {
        const uint8_t card = TakeFace(1);
        if (card != NO_CARD) hand.push_back(card);
      }
    }
    std::array<int, 13> faces;
    int face_count = 13;
    for (int f = 0; f < 13; ++f) faces[f] = f;
    if (mode >= 4 && mode < 7) {
      for (int i = 12; i > 0; --i) std::swap(faces[i], faces[Uniform(0, i)]);
      face_count = Uniform(2, 5);
      faces[face_count++] = 1;  // the twos too
    }
    for (int tries = 0; hand.size() < size && tries < 200; ++tries) {
      const int face = faces[Uniform(0, face_count - 1)];
      const int suit = Uniform(0, 3);
      if (Free(face, suit)) hand.push_back(Take(face, suit));
    }
    SortCard(hand);
    return hand;
  }

 private:
  uint64_t state_;
  std::array<bool, NUMBER_CARDS> free_{};
};

// Every card of the play is in the hand, and none is there twice.
bool IsSubsetOf(std::span<const uint8_t> play, std::span<const uint8_t> hand) {
  uint64_t in_hand = 0;
  for (uint8_t card : hand) in_hand |= uint64_t{1} << card;
  uint64_t seen = 0;
  for (uint8_t card : play) {
    if (card >= NUMBER_CARDS) return false;
    const uint64_t bit = uint64_t{1} << card;
    if (!(in_hand & bit) || (seen & bit)) return false;
    seen |= bit;
  }
  return true;
}

// 0 single, 1 pair, 2 three, 3 four of a kind, 4 straight without a two, 5 straight with one.
int KindOf(std::span<const uint8_t> table) {
  if (table.size() == 1) return 0;
  if (CardSameRank(table.front(), table.back())) return static_cast<int>(table.size()) - 1;
  return SamAIFight::CheckContainCardTwo(table) ? 5 : 4;
}

class BotPlayProperty : public ::testing::TestWithParam<int> {};

TEST_P(BotPlayProperty, EveryProposedPlayIsInTheHandAndGrantedByTheCheck) {
  SituationMaker maker(20240611 + static_cast<uint64_t>(GetParam()) * 7919);
  const SamAIFight ai;
  int follows = 0;
  std::array<int, 6> answered{};  // by KindOf the table
  for (int situation = 0; situation < kSituationsPerShard; ++situation) {
    maker.Reset();
    CardList table = maker.Table();
    const CardList hand = maker.Hand(table);
    const bool opp1 = maker.Chance(50);
    ASSERT_FALSE(hand.empty());

    const CardList leads[] = {ai.GetFightWhenNewRound(hand),
                              ai.GetFightWhenNewRoundAndOppRemainOneCard(hand),
                              ai.GetFightWhenNotifySam(hand)};
    for (const CardList& lead : leads) {
      ASSERT_FALSE(lead.empty()) << Text(hand);
      ASSERT_TRUE(IsSubsetOf(lead, hand)) << Text(hand) << " leads " << Text(lead);
      ASSERT_EQ(DoCheckFightCard(lead, NO_CARD, nullptr).result, SamFightCheck::FIGHT_GRANTED)
          << Text(hand) << " leads " << Text(lead);
    }

    uint8_t single = NO_CARD;
    std::optional<SamCardSet> set;
    if (table.size() == 1) {
      single = table[0];
    } else {
      set = ClassifyFightCards(table);
      ASSERT_TRUE(set) << "generated table " << Text(table);
      table = set->GetListCards();  // the table hands the bots its set's order
    }
    const CardList play = ai.GetFight(hand, table, opp1);
    if (play.empty()) continue;
    ++follows;
    ++answered[KindOf(table)];
    ASSERT_TRUE(IsSubsetOf(play, hand)) << Text(hand) << " on " << Text(table);
    const SamFightCheck check = DoCheckFightCard(play, single, set ? &*set : nullptr);
    ASSERT_EQ(check.result, SamFightCheck::FIGHT_GRANTED)
        << Text(hand) << " on " << Text(table) << (opp1 ? " (opp1)" : "") << " plays "
        << Text(play);
  }
  // The generator answers often enough, and every kind of table, to mean something.
  EXPECT_GT(follows, kSituationsPerShard / 5);
  for (int kind = 0; kind < 6; ++kind) EXPECT_GT(answered[kind], 1000) << "table kind " << kind;
  std::cout << "answers " << follows << "\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, BotPlayProperty, ::testing::Range(0, kShards));

TEST(BotPropertyTest, SuggestionsHoldTheSelectionAndComeFromTheHand) {
  SituationMaker maker(77);
  const SamAIFight ai;
  for (int situation = 0; situation < 100'000; ++situation) {
    maker.Reset();
    const CardList table = maker.Chance(30) ? CardList{} : maker.Table();
    const CardList hand = maker.Hand(table);
    CardList selected;
    for (uint8_t card : hand) {
      if (maker.Chance(25)) selected.push_back(card);
    }
    if (selected.empty()) selected.push_back(hand[maker.Uniform(0, hand.size() - 1)]);
    const CardList suggestion = table.empty() ? ai.GetSuggestWhenNewRound(hand, selected)
                                              : ai.GetSuggest(hand, selected, table);
    if (suggestion.empty()) continue;
    ASSERT_TRUE(IsSubsetOf(suggestion, hand)) << Text(hand) << " / " << Text(selected);
    ASSERT_TRUE(SamAIFight::IsContainArray(suggestion, selected))
        << Text(hand) << " / " << Text(selected) << " on " << Text(table) << " -> "
        << Text(suggestion);
  }
}

}  // namespace
