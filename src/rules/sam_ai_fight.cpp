/*
 * Picks plays for a hand of cards: leads, answers to the table, suggestions around a selection,
 * and the Sâm decision. The hand is split into fours, threes, pairs, runs and loose cards, and the
 * ranks of those groups decide. Results are built afresh from the arguments, and an empty list
 * means no play. Hands must arrive in hand order, because groups are found between neighbours and
 * the last card is read as the highest.
 */
#include "rules/sam_ai_fight.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

// Card sets as bit masks over the 52 card bytes (no-card bytes never belong).
uint64_t CardMask(std::span<const uint8_t> cards) {
  // Values from 52 up are skipped, which also keeps the shift below 64.
  uint64_t mask = 0;
  for (uint8_t card : cards) {
    if (card < NUMBER_CARDS) mask |= uint64_t{1} << card;
  }
  return mask;
}
bool InMask(uint64_t mask, uint8_t card) {
  return card < NUMBER_CARDS && ((mask >> card) & 1u) != 0;
}
// Keeps the input order, so what is left of a hand can be grouped again without sorting.
CardList KeepOutside(std::span<const uint8_t> cards, uint64_t mask) {
  uint8_t kept[NUMBER_CARDS];
  size_t count = 0;
  for (uint8_t card : cards) {
    if (!InMask(mask, card) && count < std::size(kept)) kept[count++] = card;
  }
  return CardList(std::span<const uint8_t>(kept, count));
}

// Rank of a group's top (last) card; -1 for an empty group.
int TopRank(std::span<const uint8_t> group) {
  // -1 lies below the three's rank 0, so an empty group never ranks above a limit of -1 or more.
  return group.empty() ? -1 : CardRank(group.back());
}
int TopRank(const SamCardCombination& group) {
  return TopRank(group.cards);
}

// Calls visit(start, length) for each stretch of equal faces; in a hand in hand order these are
// the groups of equal rank.
template <class Visit>
void ForEachFaceRun(std::span<const uint8_t> hand, Visit visit) {
  const int n = static_cast<int>(hand.size());
  int i = 0;
  while (i < n) {
    int j = i + 1;
    while (j < n && CardSameRank(hand[i], hand[j])) ++j;
    visit(i, j - i);
    i = j;
  }
}

CombinationList RunsOfLength(std::span<const uint8_t> hand, int length) {
  CombinationList groups;
  ForEachFaceRun(hand, [&](int start, int run) {
    // The length must match exactly, so a three of a kind is not also reported as a pair. Groups
    // come out in hand order, lowest rank first.
    if (run == length) groups.push_back(SamCardCombination(hand.subspan(start, run)));
  });
  return groups;
}

// The first group ranked above `aboveRank` that holds the selection; empty when none. A copy, so
// that it may be taken from a list made in the same expression.
CardList FirstContaining(const CombinationList& groups, std::span<const uint8_t> selected,
                         int aboveRank) {
  // An empty selection is contained in every group, so answers pass {} to get the first group
  // above the rank, while suggestions pass the chosen cards.
  for (const SamCardCombination& group : groups) {
    if (TopRank(group) > aboveRank && SamAIFight::IsContainArray(group.cards, selected)) {
      return group.cards;
    }
  }
  return CardList{};
}

CardList Single(uint8_t card) {
  return card == NO_CARD ? CardList{} : CardList{card};
}

bool AllTwos(std::span<const uint8_t> cards) {
  return std::all_of(cards.begin(), cards.end(), CardIsTwo);
}

// Consecutive selected cards are exactly one rank apart.
bool OneRankApart(std::span<const uint8_t> selected) {
  for (size_t k = 1; k < selected.size(); ++k) {
    if (CardRank(selected[k]) != CardRank(selected[k - 1]) + 1) return false;
  }
  return true;
}

// The candidate spans at least as many ranks as the table straight and ends above it.
bool CoversStraight(const SamCardCombination& candidate, std::span<const uint8_t> table) {
  // Both lists must hold a card; callers turn an empty table away first. Against 5 6 7 (span 2), 4
  // 5 6 7 8 qualifies, while 4 5 6 7 fails on its top.
  return candidate.Distance() >= SamAIFight::GetDistance(table) &&
         CardRank(candidate.cards.back()) > CardRank(table.back());
}

// The candidate's cards ranked from `top` minus the table's span up to `top`, one per rank: the
// straight of the table's length that ends at `top`.
CardList StraightEndingAt(std::span<const uint8_t> candidate, int top,
                          std::span<const uint8_t> table) {
  // For a table of 5 6 7 (ranks 2 to 4) and top 5, the eight, bottom is 3, so the cards from six
  // to eight are kept.
  const int bottom = top - SamAIFight::GetDistance(table);
  CardList window;
  for (uint8_t card : candidate) {
    if (CardRank(card) >= bottom && CardRank(card) <= top) window.push_back(card);
  }
  return SamAIFight::EliminateCardSameRank(window);
}

// Each card of `window` is replaced by the first selected card of its rank.
void Substitute(CardList& window, std::span<const uint8_t> selected) {
  // The window holds one card per rank, perhaps in another suit than the selected one. Swapping
  // within a rank leaves the straight intact and lets the containment test that follows succeed.
  for (uint8_t& card : window) {
    for (uint8_t chosen : selected) {
      if (CardSameRank(card, chosen)) {
        card = chosen;
        break;
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grouping

CombinationList SamAIFight::GetListFourKind(std::span<const uint8_t> hand) const {
  return RunsOfLength(hand, 4);
}

CombinationList SamAIFight::GetListThreeKinds(std::span<const uint8_t> hand) const {
  // A four of a kind is a run of four, so it never counts as a run of three.
  return RunsOfLength(hand, 3);
}

CombinationList SamAIFight::GetListThreeKindsIncludeFourKinds(std::span<const uint8_t> hand) const {
  CombinationList groups;
  ForEachFaceRun(hand, [&](int start, int run) {
    // A run of four gives two overlapping threes, a run of three gives one, and shorter runs give
    // none.
    for (int k = start; k + 3 <= start + run; ++k) {
      groups.push_back(SamCardCombination(hand.subspan(k, 3)));
    }
  });
  return groups;
}

CombinationList SamAIFight::GetOnlyListPairs(std::span<const uint8_t> hand) const {
  return RunsOfLength(hand, 2);
}

CombinationList SamAIFight::GetListPairs(std::span<const uint8_t> hand) const {
  // Real pairs come before pairs cut from threes, so a caller taking the first that fits breaks a
  // three only when no pair does. The list is therefore not in rank order: a pair of Kings stands
  // before one cut from three fives.
  CombinationList groups = GetOnlyListPairs(hand);
  for (const SamCardCombination& three : GetListThreeKinds(hand)) {
    groups.push_back(SamCardCombination(std::span<const uint8_t>(three.cards).first(2)));
  }
  return groups;
}

std::optional<SamCardCombination> SamAIFight::GetCardTwos(std::span<const uint8_t> hand) const {
  SamCardCombination twos;
  for (uint8_t card : hand) {
    if (CardIsTwo(card)) twos.cards.push_back(card);
  }
  if (twos.cards.empty()) return std::nullopt;
  return twos;
}

CombinationList SamAIFight::GetListCombineCardsNotSort(std::span<const uint8_t> hand) const {
  CombinationList candidates;
  if (hand.empty()) return candidates;
  // Equal ranks stay in the run, so 5 5 6 7 is one candidate of four cards, to be thinned to one
  // card per rank before it is played.
  SamCardCombination run;
  auto close_run = [&] {
    // Three cards are not enough by themselves: 5 5 6 spans only one step, so the span is tested
    // too.
    if (run.size() >= 3 && run.Distance() >= 2) candidates.push_back(run);
  };
  run.cards.push_back(hand[0]);
  for (size_t k = 1; k < hand.size(); ++k) {
    const uint8_t card = hand[k];
    const uint8_t last = run.cards.back();
    // Twos are kept out on either side, as their rank 12 would otherwise join onto the Ace's 11.
    if (!CardIsTwo(card) && !CardIsTwo(last) && std::abs(CardRank(card) - CardRank(last)) <= 1) {
      run.cards.push_back(card);
    } else {
      close_run();
      run.cards = CardList{card};
    }
  }
  close_run();
  return candidates;
}

CombinationList SamAIFight::GetListCombineCards(std::span<const uint8_t> hand) const {
  CombinationList candidates = GetListCombineCardsNotSort(hand);
  // Callers that take the first or last candidate depend on the order comp gives; the unsorted
  // list runs from low to high.
  comp.Sort(candidates);
  return candidates;
}

CardList SamAIFight::ReduceToListOneCard(std::span<const uint8_t> hand) const {
  // Each stage works on what the one before left, so a card in a straight no longer counts towards
  // a three or a pair. Whole runs go, repeated ranks included: from 5 5 6 7 9 only the nine
  // remains. A four of a kind outside a straight passes through, so GetFightWhenNewRound removes
  // fours beforehand.
  const CardList without_straights = ReduceCards(hand, GetListCombineCardsNotSort(hand));
  const CardList without_threes =
      ReduceCards(without_straights, GetListThreeKinds(without_straights));
  return ReduceCards(without_threes, GetListPairs(without_threes));
}

// ---------------------------------------------------------------------------------------------
// Card helpers

CardList SamAIFight::ReduceCards(std::span<const uint8_t> cards, const CombinationList& groups) {
  uint64_t grouped = 0;
  for (const SamCardCombination& group : groups) grouped |= CardMask(group.cards);
  return KeepOutside(cards, grouped);
}

CardList SamAIFight::ReduceCards(std::span<const uint8_t> cards, const SamCardCombination& group) {
  return KeepOutside(cards, CardMask(group.cards));
}

CardList SamAIFight::ReduceCards(std::span<const uint8_t> cards, std::span<const uint8_t> other) {
  return KeepOutside(cards, CardMask(other));
}

// Thins a run to one card per rank: the last card of the top rank and the first card of the ranks
// below. From 5 6 6 7 7 it keeps the five, the first six and the second seven. Fewer than three
// cards give an empty list.
CardList SamAIFight::EliminateCardSameRank(std::span<const uint8_t> group) {
  CardList kept;
  const size_t n = group.size();
  if (n < 3) return kept;
  const uint8_t last = group[n - 1];
  kept.push_back(group[0]);
  for (size_t k = 1; k < n; ++k) {
    if (k == n - 1) {
      kept.push_back(group[k]);
    } else if (!CardSameRank(group[k], kept.back()) && !CardSameRank(group[k], last)) {
      kept.push_back(group[k]);
    }
  }
  return kept;
}

CardList SamAIFight::EliminateHigherCardSameRank(std::span<const uint8_t> group) {
  CardList kept;
  const size_t n = group.size();
  if (n < 3) return kept;
  // Finds the first card of the top rank, stopping at n - 1 at the latest. That card is kept here
  // instead of the last: 5 6 6 7 7 keeps the first seven.
  size_t found = 0;
  while (CardRank(group[found]) != CardRank(group[n - 1])) ++found;
  kept.push_back(group[0]);
  for (size_t k = 1; k < n; ++k) {
    if (k == found) {
      kept.push_back(group[k]);
    } else if (!CardSameRank(group[k], kept.back()) && !CardSameRank(group[k], group[found])) {
      kept.push_back(group[k]);
    }
  }
  return kept;
}

// In hand order the first higher card is also the lowest that wins; an equal rank does not win,
// whatever its suit.
uint8_t SamAIFight::QuickSelectOneCard(std::span<const uint8_t> cards, uint8_t card) {
  for (uint8_t candidate : cards) {
    if (CardIsHigher(candidate, card)) return candidate;
  }
  return NO_CARD;
}

int SamAIFight::GetDistance(std::span<const uint8_t> cards) {
  return cards.empty() ? 0 : CardRank(cards.back()) - CardRank(cards.front());
}

// By face the Ace is 0 and the two is 1, so A 2 3 sorted by face spans 2, although its ranks are
// 11, 12 and 0.
int SamAIFight::GetDistanceBaseOnId(std::span<const uint8_t> cards) {
  return cards.empty() ? 0 : CardFace(cards.back()) - CardFace(cards.front());
}

int SamAIFight::CountSameRank(std::span<const uint8_t> cards, int rank) {
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [rank](uint8_t c) { return CardRank(c) == rank; }));
}

bool SamAIFight::CheckContainCardTwo(std::span<const uint8_t> cards) {
  return std::any_of(cards.begin(), cards.end(), CardIsTwo);
}

bool SamAIFight::IsContainArray(std::span<const uint8_t> whole, std::span<const uint8_t> part) {
  const uint64_t in_whole = CardMask(whole);
  for (uint8_t card : part) {
    if (!InMask(in_whole, card)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Leads

CardList SamAIFight::GetFightWhenNewRound(std::span<const uint8_t> hand) const {
  // Fours and twos are set aside before grouping, so the lists below describe the ordinary cards.
  // They can overlap: a pair inside a straight appears in both.
  const std::optional<SamCardCombination> twos = GetCardTwos(hand);
  const CombinationList fours = GetListFourKind(hand);
  CardList rest = ReduceCards(hand, fours);
  if (twos) rest = ReduceCards(rest, *twos);
  const CombinationList straights = GetListCombineCardsNotSort(rest);
  const CombinationList threes = GetListThreeKinds(rest);
  const CombinationList pairs = GetOnlyListPairs(rest);
  const CardList singles = ReduceToListOneCard(rest);

  if (twos) {
    // With one thing beside the twos, the twos lead and it is left to follow: 7 2 2 has one single
    // and leads 2 2.
    const int things = straights.size() + threes.size() + pairs.size() + singles.size();
    if (things == 0) return twos->cards;
    if (things == 1) {
      // A lone candidate that repeats a rank goes out as a plain straight; else the twos lead.
      if (straights.size() == 1 && straights[0].size() != straights[0].Distance() + 1) {
        return EliminateCardSameRank(straights[0].cards);
      }
      return twos->cards;
    }
  }

  if (!straights.empty()) {
    const SamCardCombination& straight = straights[0];
    // Rank 4 is the seven: a straight starting there or lower leads at once. Otherwise a low three
    // goes first, or a low pair when there are no threes; with neither kind of group, two or more
    // loose cards put the lowest one ahead of the straight. When the groups are higher, control
    // falls through to the choices below, which do not play the straight.
    if (CardRank(straight.cards.front()) <= 4) return EliminateCardSameRank(straight.cards);
    if (!threes.empty()) {
      if (TopRank(threes[0]) <= 4) return threes[0].cards;
    } else if (!pairs.empty()) {
      if (TopRank(pairs[0]) <= 4) return pairs[0].cards;
    } else {
      return singles.size() >= 2 ? Single(singles[0]) : EliminateCardSameRank(straight.cards);
    }
  }

  if (pairs.empty() && threes.empty()) {
    if (!singles.empty()) return Single(singles[0]);
    if (!fours.empty()) return fours[0].cards;
    return Single(First(rest));  // empty only for an empty hand
  }
  if (pairs.empty()) {
    if (singles.size() <= 1) return threes[0].cards;
    // The loose card leads only when it lies at least four ranks below the three: a five (2) goes
    // ahead of three nines (6), a six (3) does not.
    return CardRank(singles[0]) + 4 <= TopRank(threes[0]) ? Single(singles[0]) : threes[0].cards;
  }
  if (threes.empty()) {
    if (singles.empty()) return pairs[0].cards;
    // The same margin for pairs: beside a loose five (2), a pair of eights (5) leads and a pair of
    // nines (6) waits.
    return TopRank(pairs[0]) < CardRank(singles[0]) + 4 ? pairs[0].cards : Single(singles[0]);
  }
  const int lowest = std::min(TopRank(pairs[0]), TopRank(threes[0]));
  // Rank 6 is the nine. Up to it the lower of the two groups leads; above it the lowest loose card
  // goes first, if there is one.
  if (lowest <= 6 || singles.empty()) {
    return TopRank(threes[0]) < TopRank(pairs[0]) ? threes[0].cards : pairs[0].cards;
  }
  return Single(singles[0]);
}

CardList SamAIFight::GetFightWhenNewRoundAndOppRemainOneCard(std::span<const uint8_t> hand) const {
  // One card cannot match a pair, a three or a straight, so groups are led before loose cards.
  // Even a lone two leads here, as no card outranks it.
  if (const std::optional<SamCardCombination> twos = GetCardTwos(hand)) return twos->cards;
  const CombinationList fours = GetListFourKind(hand);
  if (!fours.empty()) return fours[0].cards;
  const CombinationList straights = GetListCombineCards(hand);
  if (!straights.empty()) return EliminateCardSameRank(straights[0].cards);
  const CombinationList threes = GetListThreeKinds(hand);
  const CombinationList pairs = GetOnlyListPairs(hand);
  if (!threes.empty() && !pairs.empty()) {
    return TopRank(pairs[0]) <= TopRank(threes[0]) ? pairs[0].cards : threes[0].cards;
  }
  if (!threes.empty()) return threes[0].cards;
  if (!pairs.empty()) return pairs[0].cards;
  const CardList singles = ReduceToListOneCard(hand);
  return Single(singles.empty() ? Last(hand) : singles.back());
}

CardList SamAIFight::GetFightWhenNotifySam(std::span<const uint8_t> hand) const {
  // Tries groups in a fixed order like the one-card case, but takes the last straight, three or
  // pair instead of the first. Threes and pairs are listed in ascending rank, so that is the
  // highest.
  if (const std::optional<SamCardCombination> twos = GetCardTwos(hand)) return twos->cards;
  const CombinationList fours = GetListFourKind(hand);
  if (!fours.empty()) return fours[0].cards;
  const CombinationList straights = GetListCombineCards(hand);
  if (!straights.empty()) return EliminateCardSameRank(straights.back().cards);
  const CombinationList threes = GetListThreeKinds(hand);
  if (!threes.empty()) return threes.back().cards;
  const CombinationList pairs = GetOnlyListPairs(hand);
  if (!pairs.empty()) return pairs.back().cards;
  const CardList singles = ReduceToListOneCard(hand);
  return Single(singles.empty() ? Last(hand) : singles.back());
}

// ---------------------------------------------------------------------------------------------
// Answers

CardList SamAIFight::GetFight(std::span<const uint8_t> hand, std::span<const uint8_t> table,
                              bool oppRemainOneCard) const {
  const int n = static_cast<int>(table.size());
  CardList choice;
  if (n == 0) return choice;  // nothing to answer
  // The shape is read from the count and the end cards, which needs the table in rank order: 7 7 7
  // has equal ends and goes to the threes, 7 8 9 goes to the straights.
  if (n == 1) {
    choice = SelectOneCard(hand, table[0], oppRemainOneCard);
  } else if (n == 2) {
    choice = QuickSelectPair(hand, table);
  } else if (n == 3 && CardSameRank(table[0], table[2])) {
    choice = QuickSelectThreeKind(hand, table);
  } else if (n == 4 && CardSameRank(table[0], table[3])) {
    choice = QuickSelectFourKind(hand, table);
  } else if (oppRemainOneCard) {
    choice = QuickFightCombineCard(hand, table);
  } else {
    // Fours of a kind are kept back to block with.
    choice = QuickFightCombineCard(ReduceCards(hand, GetListFourKind(hand)), table);
  }
  return KeepUnlessOnlyTwosLeft(hand, table, choice);
}

CardList SamAIFight::KeepUnlessOnlyTwosLeft(std::span<const uint8_t> hand,
                                            std::span<const uint8_t> table,
                                            const CardList& choice) const {
  const int n = static_cast<int>(table.size());
  if (choice.empty()) return choice;
  if (n == 1 && choice.size() == 1 && CardIsTwo(choice[0])) return choice;
  if ((n == 2 || n == 3) && CardIsTwo(choice[0])) return choice;
  // An empty rest means the choice plays the last cards, so it stands.
  const CardList left = ReduceCards(hand, std::span<const uint8_t>(choice));
  if (left.empty() || !AllTwos(left)) return choice;
  // Only twos would be left: play them now while they still win, or pass.
  switch (n) {
    case 1:
      // With 9 2 against an eight the first choice is the nine, which would leave the two alone;
      // the two is played instead and the nine stays. Another two on the table cannot be
      // outranked, so then it passes.
      return CardIsTwo(table[0]) ? CardList{} : CardList{left[0]};
    case 2:
      // Likewise 9 9 2 2 against 8 8 plays the twos, while 9 9 2 passes.
      return left.size() >= 2 ? CardList{left[0], left[1]} : CardList{};
    case 3:
      // Three twos beat a three of a kind only; a straight cannot be answered by them.
      return CardSameRank(table[0], table[2]) && left.size() == 3 ? left : CardList{};
    default:
      return CardList{};
  }
}

CardList SamAIFight::SelectOneCard(std::span<const uint8_t> hand, uint8_t card,
                                   bool oppRemainOneCard) const {
  // Without a four of a kind the steps below still run, but find no card ranked above the two's
  // 12.
  if (CardIsTwo(card) && hand.size() >= 4) {
    const CombinationList fours = GetListFourKind(hand);
    if (!fours.empty()) return fours[0].cards;
  }
  if (oppRemainOneCard) {
    // The highest card goes out, whatever group it belongs to, to leave the opponent's one card
    // the least chance.
    return !hand.empty() && CardIsHigher(hand.back(), card) ? CardList{hand.back()} : CardList{};
  }
  const uint8_t single = QuickSelectOneCard(ReduceToListOneCard(hand), card);
  if (single != NO_CARD) return CardList{single};
  // Break a pair rather than a straight.
  for (const SamCardCombination& pair : GetListPairs(hand)) {
    // A card taken from a pair or three leaves another of its rank behind, so a straight through
    // that rank survives: 5 6 6 7 answers a five with a six and still holds 5 6 7.
    const uint8_t broken = QuickSelectOneCard(pair.cards, card);
    if (broken != NO_CARD) return CardList{broken};
  }
  return CardList{};
}

CardList SamAIFight::QuickSelectPair(std::span<const uint8_t> hand,
                                     std::span<const uint8_t> table) const {
  const int table_rank = TopRank(table);
  if (hand.empty() || table_rank >= CardRank(hand.back())) return CardList{};
  // A pair that wins is taken before any three is broken, even when the three ranks lower.
  return FirstContaining(GetListPairs(hand), {}, table_rank);
}

CardList SamAIFight::QuickSelectThreeKind(std::span<const uint8_t> hand,
                                          std::span<const uint8_t> table) const {
  if (hand.size() <= 2) return CardList{};
  return FirstContaining(GetListThreeKinds(hand), {}, TopRank(table));
}

CardList SamAIFight::QuickSelectFourKind(std::span<const uint8_t> hand,
                                         std::span<const uint8_t> table) const {
  if (hand.size() <= 3) return CardList{};
  return FirstContaining(GetListFourKind(hand), {}, TopRank(table));
}

CardList SamAIFight::QuickFightCombineCard(std::span<const uint8_t> hand,
                                           std::span<const uint8_t> table) const {
  if (table.empty()) return CardList{};
  CardList sorted(table);
  const bool holds_two = CheckContainCardTwo(sorted);
  // In rank order A 2 3 reads 3 A 2 and spans 12 steps, more than any candidate, since runs hold
  // no twos. By face it is 0 1 2, and 4 5 6 (faces 3 to 5) answers it.
  if (holds_two) {
    // A straight from the Ace compares by face: sort the table's copy by ascending face.
    for (int i = 1; i < sorted.size(); ++i) {
      for (int j = i; j > 0 && CardFace(sorted[j]) < CardFace(sorted[j - 1]); --j) {
        std::swap(sorted[j], sorted[j - 1]);
      }
    }
  }
  // The first candidate that qualifies in comp's order decides the play.
  for (const SamCardCombination& candidate : GetListCombineCards(hand)) {
    if (!holds_two) {
      if (CoversStraight(candidate, sorted)) return GetSubList(candidate.cards, sorted);
    } else if (GetDistanceBaseOnId(candidate.cards) >= GetDistanceBaseOnId(sorted) &&
               CardFace(candidate.cards.back()) > CardFace(sorted.back())) {
      return GetSubListBaseOnId(candidate.cards, sorted);
    }
  }
  return CardList{};
}

CardList SamAIFight::GetSubList(std::span<const uint8_t> candidate,
                                std::span<const uint8_t> table) {
  if (candidate.empty() || table.empty()) return CardList{};
  // When the candidate starts above the table, its lowest cards already win: 5 6 7 8 against 4 5 6
  // plays 5 6 7. The cut relies on CoversStraight having found enough ranks.
  if (CardRank(candidate.front()) > CardRank(table.front())) {
    CardList play = EliminateHigherCardSameRank(candidate);
    play.resize_down(static_cast<int>(table.size()));
    return play;
  }
  // The lowest straight of the table's length that ends just above the table.
  const uint8_t above = QuickSelectOneCard(candidate, table.back());
  if (above == NO_CARD) return CardList{};
  // The candidate 3 4 5 6 7 8 against 4 5 6 has the seven as its first higher card, giving 5 6 7.
  return StraightEndingAt(candidate, CardRank(above), table);
}

CardList SamAIFight::GetSubListBaseOnId(std::span<const uint8_t> candidate,
                                        std::span<const uint8_t> table) {
  if (candidate.empty() || table.empty()) return CardList{};
  if (CardFace(table.front()) >= CardFace(candidate.front())) return CardList{};
  // Repeats go before the cut so they use up no places: 4 4 5 6 against A 2 3 gives 4 5 6.
  CardList play = EliminateHigherCardSameRank(candidate);
  play.resize_down(static_cast<int>(table.size()));
  return play;
}

// True when the hand has no answer. An empty table gives false, as there is nothing to pass on.
bool SamAIFight::CheckPass(std::span<const uint8_t> hand, std::span<const uint8_t> table) const {
  const int n = static_cast<int>(table.size());
  if (n == 0) return false;
  if (n == 1) {
    const uint8_t card = table[0];
    if (QuickSelectOneCard(hand, card) != NO_CARD) return false;
    if (CardIsTwo(card) && hand.size() >= 4 && !GetListFourKind(hand).empty()) return false;
    return true;
  }
  if (n == 2) return QuickSelectPair(hand, table).empty();
  if (n == 3 && CardSameRank(table[0], table[2])) {
    // A three cut from a four counts as an answer here, although QuickSelectThreeKind leaves fours
    // whole.
    return FirstContaining(GetListThreeKindsIncludeFourKinds(hand), {}, TopRank(table)).empty();
  }
  if (n == 4 && CardSameRank(table[0], table[3])) return QuickSelectFourKind(hand, table).empty();
  // Straights compare in rank order here, even a table straight that holds a two.
  for (const SamCardCombination& candidate : GetListCombineCards(hand)) {
    if (CoversStraight(candidate, table)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Suggestions

CardList SamAIFight::GetSuggestWhenNewRound(std::span<const uint8_t> hand,
                                            std::span<const uint8_t> selected) const {
  const CombinationList fours = GetListFourKind(hand);
  const CardList rest = ReduceCards(hand, fours);
  const CombinationList straights = GetListCombineCardsNotSort(rest);
  const CombinationList threes = GetListThreeKinds(rest);
  const CombinationList pairs = GetOnlyListPairs(rest);

  const bool in_straight = !FirstContaining(straights, selected, -1).empty();
  if (!in_straight) {
    for (const SamCardCombination& three : threes) {
      // The Ace limit leaves out three twos, as the pair loop leaves out two twos.
      if (TopRank(three) <= RANK_ACE && IsContainArray(three.cards, selected)) return three.cards;
    }
    for (const SamCardCombination& pair : pairs) {
      if (!CardIsTwo(pair.cards.front()) && IsContainArray(pair.cards, selected)) return pair.cards;
    }
    return CardList{};
  }

  // A selected card that also belongs to a group of one rank is left alone.
  if (!FirstContaining(fours, selected, -1).empty() ||
      !FirstContaining(threes, selected, -1).empty() ||
      !FirstContaining(pairs, selected, -1).empty()) {
    return CardList{};
  }
  // The selected cards go into the suggestion as they are, so a gap or a repeated rank among them
  // would stay in it.
  if (selected.empty() || !OneRankApart(selected)) return CardList{};
  const int lowest = CardRank(selected.front());
  const int highest = CardRank(selected.back());
  for (const SamCardCombination& straight : straights) {
    if (!IsContainArray(straight.cards, selected)) continue;
    const CardList& cards = straight.cards;
    // Cards below the selection are added from the nearest down, so the list is not in hand order:
    // 4 5 6 7 with the six selected gives 5 4 6 7.
    CardList suggestion;
    // Extend downwards, then upwards, through ranks the candidate holds only once.
    for (int k = cards.size() - 1; k >= 0; --k) {
      if (CardRank(cards[k]) >= lowest) continue;
      // A repeated rank stops the extension instead of being skipped: 4 5 5 6 7 with the six
      // selected adds only the seven.
      if (CountSameRank(cards, CardRank(cards[k])) != 1) break;
      suggestion.push_back(cards[k]);
    }
    for (uint8_t card : selected) suggestion.push_back(card);
    for (int k = 0; k < cards.size(); ++k) {
      if (CardRank(cards[k]) <= highest) continue;
      if (CountSameRank(cards, CardRank(cards[k])) != 1) break;
      suggestion.push_back(cards[k]);
    }
    if (suggestion.size() > static_cast<int>(selected.size())) return suggestion;
  }
  return CardList{};
}

CardList SamAIFight::GetSuggest(std::span<const uint8_t> hand, std::span<const uint8_t> selected,
                                std::span<const uint8_t> table) const {
  const int n = static_cast<int>(table.size());
  if (n == 0) return CardList{};
  if (n == 1) {
    // For a single, only a four of a kind against a two is suggested. The limit is -1 because the
    // four's own rank does not matter then.
    if (!CardIsTwo(table[0]) || hand.size() < 4) return CardList{};
    return FirstContaining(GetListFourKind(hand), selected, -1);
  }
  if (n == 2) {
    const int table_rank = TopRank(table);
    if (hand.empty() || table_rank >= CardRank(hand.back())) return CardList{};
    return FirstContaining(GetListPairs(hand), selected, table_rank);
  }
  if (n == 3 && CardSameRank(table[0], table[2])) {
    if (hand.size() <= 2) return CardList{};
    return FirstContaining(GetListThreeKinds(hand), selected, TopRank(table));
  }
  if (n == 4 && CardSameRank(table[0], table[3])) {
    if (hand.size() <= 3) return CardList{};
    return FirstContaining(GetListFourKind(hand), selected, TopRank(table));
  }
  return QuickSuggestCombineCard(ReduceCards(hand, GetListFourKind(hand)), selected, table);
}

CardList SamAIFight::QuickSuggestCombineCard(std::span<const uint8_t> hand,
                                             std::span<const uint8_t> selected,
                                             std::span<const uint8_t> table) const {
  // GetSuggest removes fours before the call, so selecting a card of a four gives nothing here.
  if (table.empty() || !IsContainArray(hand, selected)) return CardList{};
  for (size_t k = 1; k < selected.size(); ++k) {
    // A straight has one card per rank. Comparing neighbours is enough for a selection in hand
    // order.
    if (CardSameRank(selected[k], selected[k - 1])) return CardList{};
  }
  for (const SamCardCombination& candidate : GetListCombineCards(hand)) {
    if (CoversStraight(candidate, table) && IsContainArray(candidate.cards, selected)) {
      return GetSuggestSubList(candidate.cards, selected, table);
    }
  }
  return CardList{};
}

CardList SamAIFight::GetSuggestSubList(std::span<const uint8_t> candidate,
                                       std::span<const uint8_t> selected,
                                       std::span<const uint8_t> table) {
  if (candidate.empty() || table.empty()) return CardList{};
  const int n = static_cast<int>(table.size());
  const int table_top = CardRank(table.back());
  if (CardRank(candidate.front()) > CardRank(table.front())) {
    const CardList reduced = EliminateHigherCardSameRank(candidate);
    // Each window of n cards wins here, so the lowest one holding the selection is returned.
    // Against 3 4 5, the candidate 5 6 7 8 with the eight selected skips 5 6 7 and gives 6 7 8.
    for (int i = 0; i + n <= reduced.size(); ++i) {
      CardList window(std::span<const uint8_t>(reduced).subspan(i, n));
      Substitute(window, selected);
      if (IsContainArray(window, selected)) return window;
    }
    return CardList{};
  }
  // Tops are tried from the lowest that wins. Against 5 6 7, the candidate 4 5 6 7 8 9 with the
  // nine selected tries 6 7 8, then gives 7 8 9.
  for (uint8_t top_card : candidate) {
    if (CardRank(top_card) <= table_top) continue;
    CardList window = StraightEndingAt(candidate, CardRank(top_card), table);
    Substitute(window, selected);
    // A table straight holding a two leaves an empty window here: nothing to suggest.
    if (!window.empty() && IsContainArray(window, selected) &&
        CardRank(window.back()) > table_top) {
      return window;
    }
  }
  return CardList{};
}

// ---------------------------------------------------------------------------------------------
// The Sâm decision

bool SamAIFight::CheckNotifySam(std::span<const uint8_t> hand) const {
  // Twos and fours of a kind are sure winners: judge the rest.
  CardList rest = ReduceCards(hand, GetListFourKind(hand));
  if (const std::optional<SamCardCombination> twos = GetCardTwos(rest)) {
    rest = ReduceCards(rest, *twos);
  }
  const CombinationList straights = GetListCombineCardsNotSort(rest);
  // A run holds no twos and ascends by rank, so its last card is its top and an Ace can only stand
  // there.
  auto ends_with = [](const SamCardCombination& s, int face) {
    return CardFace(s.cards.back()) == face;
  };
  if (straights.size() == 2) {
    // Each straight gives up one card per rank, so a repeated rank stays in left and makes the
    // answer no. 3 4 5 6 with 10 J Q K A leaves nothing and ends in the Ace, so it passes.
    const CardList left = ReduceCards(ReduceCards(rest, EliminateCardSameRank(straights[0].cards)),
                                      EliminateCardSameRank(straights[1].cards));
    return left.empty() && (ends_with(straights[0], FACE_ACE) || ends_with(straights[1], FACE_ACE));
  }
  if (straights.size() != 1) return false;
  const SamCardCombination& straight = straights[0];
  const CardList left = ReduceCards(rest, EliminateCardSameRank(straight.cards));
  if (left.empty()) return true;
  const int distance = straight.Distance();
  // The lower the top, the longer the straight must be. Distance is one less than the number of
  // ranks: a King needs six, as from 8 to K, a Queen seven, as from 6 to Q, and lower tops eight.
  const bool strong = ends_with(straight, FACE_ACE) || distance >= 7 ||
                      (ends_with(straight, FACE_KING) && distance >= 5) ||
                      (ends_with(straight, FACE_QUEEN) && distance >= 6);
  if (!strong) return false;
  // The leftover must go out in one play: a card, a pair, a three or a straight.
  switch (left.size()) {
    case 1:
      return true;
    case 2:
      return CardSameRank(left[0], left[1]);
    case 3:
      // Repeated ranks can leave a second straight: 10 J J Q Q K K A is one run, and taking 10 J Q
      // K A from it leaves J Q K.
      return (CardSameRank(left[0], left[1]) && CardSameRank(left[1], left[2])) ||
             GetListCombineCardsNotSort(left).size() == 1;
    default: {
      const CombinationList runs = GetListCombineCardsNotSort(left);
      // The run must use up the leftover with one card per rank. 7 8 9 9 spans 2, and 2 + 1 is not
      // its 4 cards, so it fails.
      return runs.size() == 1 && runs[0].Distance() + 1 == left.size();
    }
  }
}
