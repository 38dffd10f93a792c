#include "rules/sam_fight_check.hpp"

#include "rules/sam_analyser.hpp"

std::optional<SamCardSet> ClassifyFightCards(std::span<const uint8_t> selected) {
  const int n = static_cast<int>(selected.size());
  if (n < 2) return std::nullopt;
  CardList cards(selected);
  const SamAnalyser analyser;
  std::optional<SamCardSet> set = analyser.extractSpecialStraightStartFromAce(cards);
  if (set && set->GetSetSize() == n) return set;
  set = analyser.extractSpecialStraightNotContainDeu(cards);
  if (set && set->GetSetSize() == n) return set;
  set = analyser.extractSpecialPair(cards);
  if (set && set->GetSetSize() == n) return set;
  return std::nullopt;
}

namespace {

bool IsFourOfAKind(const std::optional<SamCardSet>& set) {
  return set && set->GetType() == SamCardSet::PAIR && set->GetSetSize() == 4;
}

}  // namespace

SamFightCheck DoCheckFightCard(std::span<const uint8_t> selected, uint8_t singleCardOnTable,
                               const SamCardSet* setOnTable) {
  SamFightCheck check;
  const int n = static_cast<int>(selected.size());
  if (n == 0) return check;
  std::optional<SamCardSet> played;
  if (n >= 2) {
    played = ClassifyFightCards(selected);
    if (!played) return check;
  }
  if (singleCardOnTable == NO_CARD && setOnTable == nullptr) {
    check.result = SamFightCheck::FIGHT_GRANTED;
    return check;
  }

  bool block = false;
  if (n == 4 && played && played->GetType() == SamCardSet::PAIR && CardIsTwo(singleCardOnTable)) {
    check.blockState = SamFightCheck::BLOCK_TWO_BY_FOUR_KIND;
    block = true;
  } else if (IsFourOfAKind(played) && setOnTable != nullptr &&
             setOnTable->GetType() == SamCardSet::PAIR && setOnTable->GetSetSize() == 4) {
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
    if (!block && (!played || setOnTable->GetType() != played->GetType())) {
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
