#include "rules/sam_analyser.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

bool HoldsTwo(std::span<const uint8_t> cards) {
  for (uint8_t card : cards) {
    if (CardIsTwo(card)) return true;
  }
  return false;
}

// Keys of the run search, as types so that the search inlines them.
struct FaceKey {
  int operator()(uint8_t card) const { return kCardSortKeys.face[card] >> 2; }
};
struct RankKey {
  int operator()(uint8_t card) const { return kCardSortKeys.rank[card]; }
};

// The run search shared by the straight routines, on an array sorted by `key`: the first start
// whose run reaches three distinct consecutive keys, as far as it goes, one card per key. Scanned
// start by start, the first start that succeeds is the first card of the lowest key followed by
// two more present keys, and its run takes the first card of each key for as long as the keys go
// on; so the answer is read here from the set of keys present. Bytes that are no card make no
// straight.
template <class Key>
std::optional<SamCardSet> FindRun(std::span<const uint8_t> cards, Key key) {
  uint32_t present = 0;
  uint8_t first_of_key[13];
  for (size_t p = cards.size(); p-- > 0;) {  // backwards: the first card of a key is kept
    if (cards[p] >= NUMBER_CARDS) return std::nullopt;
    const int k = key(cards[p]);
    present |= 1u << k;
    first_of_key[k] = cards[p];
  }
  std::optional<SamCardSet> run;
  const uint32_t starts = present & (present >> 1) & (present >> 2);
  if (starts == 0) return run;
  const int low = std::countr_zero(starts);
  const int length = std::countr_one(present >> low);
  run.emplace(std::span<const uint8_t>(first_of_key + low, static_cast<size_t>(length)),
              SamCardSet::STRAIGHT);
  return run;
}

}  // namespace

std::optional<SamCardSet> SamAnalyser::extractSpecialStraightStartFromAce(
    std::span<uint8_t> cards) const {
  ExchangeSortDistinct(cards, kCardSortKeys.face);
  return FindRun(cards, FaceKey{});
}

std::optional<SamCardSet> SamAnalyser::extractSpecialStraightNotContainDeu(
    std::span<uint8_t> cards) const {
  ExchangeSortDistinct(cards, kCardSortKeys.hand);
  std::optional<SamCardSet> run = FindRun(cards, RankKey{});
  if (run && HoldsTwo(run->m_ListCards)) run.reset();
  return run;
}

std::optional<SamCardSet> SamAnalyser::extractSpecialStraightContainCardTwo(
    std::span<uint8_t> cards) const {
  ExchangeSort(cards, kCardSortKeys.rank);
  return FindRun(cards, RankKey{});
}

std::optional<SamCardSet> SamAnalyser::extractSpecialPair(std::span<uint8_t> cards) const {
  ExchangeSortDistinct(cards, kCardSortKeys.hand);
  const size_t n = cards.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    if (!CardSameRank(cards[i], cards[i + 1])) continue;
    size_t count = 1;
    while (count < 3 && i + count + 1 < n && CardSameRank(cards[i], cards[i + count + 1])) ++count;
    return SamCardSet(cards.subspan(i, count + 1), SamCardSet::PAIR);
  }
  return std::nullopt;
}

CardSetList SamAnalyser::extractAllPair(std::span<const uint8_t> cards) const {
  CardSetList groups;
  const int n = std::min(static_cast<int>(cards.size()), NUMBER_CARDS);
  // Positions of each face, so that "the next card of this face" is one bit search.
  uint64_t at_face[13] = {};
  for (int p = 0; p < n; ++p) at_face[CardFace(cards[p]) % 13] |= uint64_t{1} << p;
  auto same_face = [&](int i, int p) {
    return p < n && ((at_face[CardFace(cards[i]) % 13] >> p) & 1u);
  };
  int i = 0;
  while (i < n) {
    const uint64_t later = at_face[CardFace(cards[i]) % 13] & ~((uint64_t{2} << i) - 1);
    if (later == 0) {
      ++i;
      continue;
    }
    const int j = std::countr_zero(later);
    int size = 2;
    if (same_face(i, j + 1)) {
      size = 3;
      if (same_face(i, j + 2)) size = 4;
    }
    // The group is taken from i on: the same cards as i, j, ... in a hand where equal ranks
    // stand together.
    if (groups.full()) break;  // each group takes two cards or more: not with 52 cards
    groups.push_back(SamCardSet(SamCardSet::PAIR));
    CardList& group = groups[groups.size() - 1].m_ListCards;  // filled in place
    for (int k = i; k < i + size; ++k) group.push_back(cards[k]);
    i += size;
  }
  return groups;
}

std::optional<SamCardSet> SamAnalyser::extractSpecialPairs(std::span<uint8_t> cards,
                                                           int pairSize) const {
  const std::optional<SamCardSet> first = extractSpecialStraightContainCardTwo(cards);
  if (!first || first->GetSetSize() < pairSize) return std::nullopt;
  CardList rest;
  for (uint8_t card : cards) {
    if (!first->m_ListCards.contains(card)) rest.push_back(card);
  }
  const std::optional<SamCardSet> second = extractSpecialStraightContainCardTwo(rest);
  if (!second || second->GetSetSize() < pairSize) return std::nullopt;
  const CardList& s1 = first->m_ListCards;
  const CardList& s2 = second->m_ListCards;
  int at1 = -1;
  int at2 = -1;
  for (int i = 0; i < s1.size() && at1 < 0; ++i) {
    for (int j = 0; j < s2.size(); ++j) {
      if (CardSameRank(s1[i], s2[j])) {
        at1 = i;
        at2 = j;
        break;
      }
    }
  }
  if (at1 < 0) return std::nullopt;
  if (at1 + pairSize > s1.size() || at2 + pairSize > s2.size()) return std::nullopt;
  SamCardSet result(0);
  for (int t = 0; t < pairSize; ++t) {
    if (CardIsTwo(s1[at1 + t])) return std::nullopt;
    result.m_ListCards.push_back(s1[at1 + t]);
    result.m_ListCards.push_back(s2[at2 + t]);
  }
  switch (result.GetSetSize()) {
    case 6:
      result.m_Type = SamCardSet::THREE_PAIR;
      return result;
    case 8:
      result.m_Type = SamCardSet::FOUR_PAIR;
      return result;
    case 10:
      result.m_Type = SamCardSet::FIVE_PAIR;
      return result;
    default:
      return std::nullopt;
  }
}

void SamAnalyser::swap(int i, int j, std::span<uint8_t> cards) {
  const int n = static_cast<int>(cards.size());
  if (i < 0 || j < 0 || i >= n || j >= n) return;
  std::swap(cards[static_cast<size_t>(i)], cards[static_cast<size_t>(j)]);
}
