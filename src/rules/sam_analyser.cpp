#include "rules/sam_analyser.hpp"

#include <utility>

namespace {

// Exchange sort: for each i, for each later j, exchange when the card at j must come first.
template <class ComesFirst>
void ExchangeSort(std::span<uint8_t> cards, ComesFirst comes_first) {
  const size_t n = cards.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (comes_first(cards[j], cards[i])) std::swap(cards[i], cards[j]);
    }
  }
}

bool FaceOrderFirst(uint8_t a, uint8_t b) {
  return CardFace(a) < CardFace(b) || (CardFace(a) == CardFace(b) && CardSuit(a) > CardSuit(b));
}
bool RankOnlyFirst(uint8_t a, uint8_t b) {
  return CardRank(a) < CardRank(b);
}

// The run search shared by the straight routines, on an array sorted by `key`: the first start
// whose run reaches three distinct consecutive keys, as far as it goes, one card per key.
template <class Key>
std::optional<SamCardSet> FindRun(std::span<const uint8_t> cards, Key key) {
  const int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) {
    int matches = 0;
    int duplicates = 0;
    for (int p = i + 1; p < n; ++p) {
      const int expected = key(cards[i]) + matches + 1;
      if (key(cards[p]) == expected) {
        ++matches;
      } else if (key(cards[p]) == expected - 1) {
        ++duplicates;
      } else {
        break;
      }
    }
    if (matches < 2) continue;
    SamCardSet set(SamCardSet::STRAIGHT);
    for (int p = i; p <= i + matches + duplicates; ++p) {
      if (set.m_ListCards.empty() || key(set.m_ListCards.back()) != key(cards[p])) {
        set.m_ListCards.push_back(cards[p]);
      }
    }
    return set;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SamCardSet> SamAnalyser::extractSpecialStraightStartFromAce(
    std::span<uint8_t> cards) const {
  ExchangeSort(cards, FaceOrderFirst);
  return FindRun(cards, CardFace);
}

std::optional<SamCardSet> SamAnalyser::extractSpecialStraightNotContainDeu(
    std::span<uint8_t> cards) const {
  ExchangeSort(cards, CardComesFirstInHand);
  std::optional<SamCardSet> run = FindRun(cards, CardRank);
  if (run) {
    for (uint8_t card : run->m_ListCards) {
      if (CardIsTwo(card)) return std::nullopt;
    }
  }
  return run;
}

std::optional<SamCardSet> SamAnalyser::extractSpecialStraightContainCardTwo(
    std::span<uint8_t> cards) const {
  ExchangeSort(cards, RankOnlyFirst);
  return FindRun(cards, CardRank);
}

std::optional<SamCardSet> SamAnalyser::extractSpecialPair(std::span<uint8_t> cards) const {
  ExchangeSort(cards, CardComesFirstInHand);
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
  const int n = static_cast<int>(cards.size());
  int i = 0;
  while (i < n) {
    int j = i + 1;
    while (j < n && !CardSameRank(cards[i], cards[j])) ++j;
    if (j >= n) {
      ++i;
      continue;
    }
    int size = 2;
    if (j + 1 < n && CardSameRank(cards[i], cards[j + 1])) {
      size = 3;
      if (j + 2 < n && CardSameRank(cards[i], cards[j + 2])) size = 4;
    }
    // The group is taken from i on: the same cards as i, j, ... in a hand where equal ranks
    // stand together.
    groups.push_back(SamCardSet(cards.subspan(static_cast<size_t>(i), static_cast<size_t>(size)),
                                SamCardSet::PAIR));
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
