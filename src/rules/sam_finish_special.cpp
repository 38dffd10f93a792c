/*
 * Looks through four hands for one that wins outright by its pattern, and maps a winning pattern
 * to the key of its banner text. Seats are tried in index order, each hand against one colour, a
 * ten-card straight, five consecutive pairs, four twos and three triples, in that order. Any match
 * but four twos ends the search at once; four twos stand only if no later seat matches.
 */
#include "rules/sam_finish_special.hpp"

#include "rules/sam_analyser.hpp"

namespace {

constexpr int kTenCards = 10;

bool AllOneColour(std::span<const uint8_t> hand) {
  for (uint8_t card : hand) {
    if (CardIsRed(card) != CardIsRed(hand[0])) return false;
  }
  return true;
}

}  // namespace

std::optional<SamFinishSpecial> CheckFinishSpecial(
    const std::array<std::span<const uint8_t>, 4>& hands) {
  const SamAnalyser analyser;
  std::optional<SamFinishSpecial> winner;
  for (int seat = 0; seat < static_cast<int>(hands.size()); ++seat) {
    const std::span<const uint8_t> hand = hands[seat];
    // AllOneColour is true of an empty hand, so without this skip an empty seat would win.
    if (hand.empty()) continue;
    SamFinishSpecial found;
    found.m_Winner = seat;
    if (AllOneColour(hand)) {
      found.m_WinnerType = SamFinishSpecial::FINISH_DONG_HOA;
      found.m_SetSpecial = SamCardSet(hand, SamCardSet::FLUSH);
      return found;
    }
    // Each routine works on the order the previous one left.
    CardList cards(hand);
    std::optional<SamCardSet> straight = analyser.extractSpecialStraightContainCardTwo(cards);
    // In rank order a hand of ace to ten yields only the eight cards three to ten, so face order
    // gets a second try.
    if (!straight || straight->GetSetSize() != kTenCards) {
      straight = analyser.extractSpecialStraightStartFromAce(cards);
    }
    if (straight && straight->GetSetSize() == kTenCards) {
      found.m_WinnerType = SamFinishSpecial::FINISH_SANH_RONG;
      found.m_SetSpecial = *straight;
      return found;
    }
    if (std::optional<SamCardSet> pairs =
            analyser.extractSpecialPairs(cards, SamCardSet::SIZE_FIVE_PAIR)) {
      found.m_WinnerType = SamFinishSpecial::FINISH_NAM_THONG;
      found.m_SetSpecial = *pairs;
      return found;
    }
    // extractAllPair groups neighbours without sorting; it relies on the rank order
    // extractSpecialPairs leaves even when it finds nothing.
    const CardSetList groups = analyser.extractAllPair(cards);
    bool four_twos = false;
    for (const SamCardSet& group : groups) {
      if (group.GetSetSize() == 4 && CardIsTwo(group.GetCardId(0))) {
        found.m_WinnerType = SamFinishSpecial::FINISH_BON_HAI;
        found.m_SetSpecial = group;
        winner = found;
        four_twos = true;
        break;
      }
    }
    if (four_twos) continue;
    if (groups.size() == 3) {
      SamCardSet nine(SamCardSet::BA_XAM);
      for (const SamCardSet& group : groups) {
        if (group.GetSetSize() != 3) break;
        for (uint8_t card : group.m_ListCards) nine.m_ListCards.push_back(card);
      }
      // The break leaves at most six cards, so groups of 3, 3 and 4 fail, while three triples and
      // a loose card pass.
      if (nine.GetSetSize() == 9) {
        found.m_WinnerType = SamFinishSpecial::FINISH_BA_XAM;
        found.m_SetSpecial = nine;
        return found;
      }
    }
  }
  return winner;
}

const char* SpecialFinishBanner(int finishType) {
  switch (finishType) {
    case SamFinishSpecial::FINISH_SANH_RONG:
      return "txt_special_sanhrong";
    case SamFinishSpecial::FINISH_NAM_THONG:
      return "txt_special_5doithong";
    case SamFinishSpecial::FINISH_BON_HAI:
      return "txt_special_tuquy";
    case SamFinishSpecial::FINISH_BA_XAM:
      return "txt_special_basam";
    case SamFinishSpecial::FINISH_DONG_HOA:
      return "txt_special_cungmau";
    // Any other type gives an empty string, never null.
    default:
      return "";
  }
}
