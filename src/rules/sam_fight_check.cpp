#include "rules/sam_fight_check.hpp"

#include "rules/sam_analyser.hpp"

std::optional<SamCardSet> ClassifyFightCards(std::span<const uint8_t> selected) {
  const int n = static_cast<int>(selected.size());
  if (n < 2) return std::nullopt;
  // A straight holds distinct faces and a group one face, so a selection that is neither cannot
  // be held whole by any routine; skipping those routines changes no answer.
  unsigned faces = 0;
  bool distinct = true;
  for (uint8_t card : selected) {
    const unsigned bit = 1u << CardFace(card);
    if (faces & bit) distinct = false;
    faces |= bit;
  }
  const bool one_face = (faces & (faces - 1)) == 0;
  CardList cards(selected);
  const SamAnalyser analyser;
  if (distinct) {
    if (std::optional<SamCardSet> set = analyser.extractSpecialStraightStartFromAce(cards);
        set && set->GetSetSize() == n) {
      return set;
    }
    if (std::optional<SamCardSet> set = analyser.extractSpecialStraightNotContainDeu(cards);
        set && set->GetSetSize() == n) {
      return set;
    }
  }
  if (one_face) {
    if (std::optional<SamCardSet> set = analyser.extractSpecialPair(cards);
        set && set->GetSetSize() == n) {
      return set;
    }
  }
  return std::nullopt;
}

namespace {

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

SamFightCheck DoCheckFightCard(std::span<const uint8_t> selected, uint8_t singleCardOnTable,
                               const SamCardSet* setOnTable) {
  if (selected.empty()) return SamFightCheck{};
  if (selected.size() == 1) {
    return CheckLegalPlay(selected, nullptr, singleCardOnTable, setOnTable);
  }
  const std::optional<SamCardSet> played = ClassifyFightCards(selected);
  if (!played) return SamFightCheck{};
  return CheckLegalPlay(selected, &*played, singleCardOnTable, setOnTable);
}
