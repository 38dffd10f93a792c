#include "rules/sam_fight_check.hpp"

#include <bit>

#include "rules/sam_analyser.hpp"

namespace {

// The bits of `keys` form one unbroken stretch.
bool IsOneStretch(unsigned keys) {
  const unsigned low_aligned = keys >> std::countr_zero(keys | (1u << 31));
  return keys != 0 && (low_aligned & (low_aligned + 1)) == 0;
}

bool IsFourOfAKind(const SamCardSet* set) {
  return set != nullptr && set->GetType() == SamCardSet::PAIR && set->GetSetSize() == 4;
}

// The check once the selection is known to be legal: `played` is its set, null for one card.
SamFightCheck CheckLegalPlay(std::span<const uint8_t> selected, const SamCardSet* played,
                             uint8_t singleCardOnTable, const SamCardSet* setOnTable) {
  SamFightCheck check;
  const int n = static_cast<int>(selected.size());
  if (singleCardOnTable == NO_CARD && setOnTable == nullptr) {
    check.result = SamFightCheck::FIGHT_GRANTED;
    return check;
  }

  bool block = false;
  if (n == 4 && played != nullptr && played->GetType() == SamCardSet::PAIR &&
      CardIsTwo(singleCardOnTable)) {
    check.blockState = SamFightCheck::BLOCK_TWO_BY_FOUR_KIND;
    block = true;
  } else if (IsFourOfAKind(played) && IsFourOfAKind(setOnTable)) {
    check.blockState = SamFightCheck::BLOCK_FOUR_KIND_BY_FOUR_KIND;
    block = true;
  }

  if (n == 1 && setOnTable == nullptr) {
    check.result = CardIsHigher(selected[0], singleCardOnTable) ? SamFightCheck::FIGHT_GRANTED
                                                                : SamFightCheck::FAILED_NOT_BIGGER;
    return check;
  }
  if (setOnTable != nullptr && setOnTable->GetSetSize() == n) {
    // A single card has no set, so it is never of a set's type.
    if (!block && (played == nullptr || setOnTable->GetType() != played->GetType())) {
      check.result = SamFightCheck::FAILED_NOT_SAME_TYPE;
      return check;
    }
  } else if (!block) {
    check.result = SamFightCheck::FAILED_NOT_SAME_TYPE;
    return check;
  }
  if (setOnTable == nullptr) {  // four of a kind on a single two
    check.result = SamFightCheck::FIGHT_GRANTED;
    return check;
  }
  check.result = played->isBiggerSpecial(*setOnTable) ? SamFightCheck::FIGHT_GRANTED
                                                      : SamFightCheck::FAILED_NOT_BIGGER;
  return check;
}

}  // namespace

std::optional<SamCardSet> ClassifyFightCards(std::span<const uint8_t> selected) {
  const int n = static_cast<int>(selected.size());
  if (n < 2) return std::nullopt;
  // Which routine holds every selected card shows in the faces and ranks present: a straight is
  // distinct consecutive keys (face order from the Ace first, then rank order without a two), a
  // group one face. That routine alone is asked, and its set is the answer.
  unsigned faces = 0;
  unsigned ranks = 0;
  bool distinct = true;
  for (uint8_t card : selected) {
    if (card >= NUMBER_CARDS) return std::nullopt;  // no card is ever part of a play
    const unsigned face = 1u << (kCardSortKeys.face[card] >> 2);
    if (faces & face) distinct = false;
    faces |= face;
    ranks |= 1u << kCardSortKeys.rank[card];
  }
  CardList cards(selected);
  const SamAnalyser analyser;
  if (distinct && n >= 3) {
    if (IsOneStretch(faces)) return analyser.extractSpecialStraightStartFromAce(cards);
    if (IsOneStretch(ranks) && (ranks & (1u << RANK_TWO)) == 0) {
      return analyser.extractSpecialStraightNotContainDeu(cards);
    }
    return std::nullopt;
  }
  const bool one_face = (faces & (faces - 1)) == 0;
  if (one_face && n <= 4) return analyser.extractSpecialPair(cards);
  return std::nullopt;
}

SamFightCheck DoCheckFightCard(std::span<const uint8_t> selected, uint8_t singleCardOnTable,
                               const SamCardSet* setOnTable) {
  if (selected.empty()) return SamFightCheck{};
  if (selected.size() == 1) {
    if (selected[0] >= NUMBER_CARDS) return SamFightCheck{};
    return CheckLegalPlay(selected, nullptr, singleCardOnTable, setOnTable);
  }
  const std::optional<SamCardSet> played = ClassifyFightCards(selected);
  if (!played) return SamFightCheck{};
  return CheckLegalPlay(selected, &*played, singleCardOnTable, setOnTable);
}
