/*
 * Runs a match as plain functions over one MatchState. A match is reset, dealt and sorted, may end
 * on an instant win, and otherwise passes through the announcement phase, which chooses the first
 * turn. Each turn then applies a checked play or a pass to the seat in m_FightTurn, and
 * FindNextFightTurn must follow to end the match, move the turn or close the round. The seats of
 * the last two plays and the list of special sets carry what later steps need to settle blocks and
 * detect a beaten announcer.
 */
#include "match/match_core.hpp"

#include <algorithm>

namespace match {

// The spans view the seats' own storage, so they must be used before a hand changes. An empty seat
// gives an empty span.
std::array<std::span<const uint8_t>, MAX_PLAYER> MatchState::Hands() const {
  std::array<std::span<const uint8_t>, MAX_PLAYER> hands{};
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (const SeatState* seat = Seat(s)) hands[static_cast<size_t>(s)] = seat->Hand();
  }
  return hands;
}

// A set and a single card do not lie on the table together: DoPlayerFightGranted clears one when
// it stores the other.
CardList MatchState::TableCards() const {
  if (m_CurrentSetOnTable) return m_CurrentSetOnTable->GetListCards();
  if (m_CurSingleCardOnTable != NO_CARD) return CardList{m_CurSingleCardOnTable};
  return {};
}

// ------------------------------------------------------------------ the table and the deal

void ResetSeat(SeatState& seat) {
  seat.g_ListCards.clear();
  seat.g_PlayState = PLAY_NORMAL;
  seat.g_bNotifyOne = false;
  seat.g_bPenaltyByOne = false;
  seat.g_LastCardFight = NO_CARD;
  seat.g_fTimeNotifySam = 0.f;
  seat.g_bNotifiedSam = false;
  seat.g_bCanceledSam = false;
}

void ResetMatch(MatchState& state) {
  for (SeatState& seat : state.seats) {
    if (seat.occupied) ResetSeat(seat);
  }
  state.m_CurrentSetOnTable.reset();
  state.m_CurSingleCardOnTable = NO_CARD;
  state.m_PlayerIdLastBlock = state.currentPlayerBlockCard = state.lastPlayerBlockCard = -1;
  // m_Winner is deliberately absent here, since GetFirstFightTurn gives the next match's first
  // turn to that seat.
  state.m_WinnerSpecial = state.m_WinnerType = -1;
  state.m_SetSpecial.reset();
  state.m_PlayerIdNotifySam = -1;
  state.m_MatchMode = MATCH_NORMAL;
  // Blocks of an announced match are never settled; they must not be paid in the next match.
  state.m_ListSpecialSetFighted.clear();
  state.m_ListCardOnTable.clear();
  state.m_ListCardPlayed.clear();
  state.m_ListCardUndealt.clear();
}

// Assigning a fresh state also wipes the last winner and the warned card, which ResetMatch keeps.
// Occupancy is therefore saved first and written back.
void ClearTable(MatchState& state) {
  std::array<bool, MAX_PLAYER> occupied{};
  for (int s = 0; s < MAX_PLAYER; ++s) occupied[s] = state.Occupied(s);
  state = MatchState{};
  for (int s = 0; s < MAX_PLAYER; ++s) state.seats[s].occupied = occupied[s];
}

void SetOccupied(MatchState& state, int seat, bool occupied) {
  if (seat < 0 || seat >= MAX_PLAYER) return;
  SeatState& s = state.seats[static_cast<size_t>(seat)];
  ResetSeat(s);
  s.occupied = occupied;
}

// Cards are appended to whatever the hands hold, so ResetMatch or ClearTable must have emptied
// them. The cards remaining with the dealer become the undealt list.
void DealPlain(MatchState& state, CardDealer& dealer) {
  std::array<bool, MAX_PLAYER> occupied{};
  for (int s = 0; s < MAX_PLAYER; ++s) occupied[s] = state.Occupied(s);
  const auto hands = dealer.DealPlain(occupied);
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (SeatState* seat = state.Seat(s)) {
      for (uint8_t c : hands[s]) seat->g_ListCards.push_back(c);
    }
  }
  state.m_ListCardUndealt = dealer.m_ListCard;
}

void ControlDealCard(MatchState& state, CardDealer& dealer, RandomSource& random, int favoured) {
  SeatState* fav = state.Seat(favoured);
  if (!fav) return DealPlain(state, dealer);
  dealer.ShuffleCard();
  // P: the twos, threes, fours and fives; Q: the rest; both in shuffled order.
  CardList p, q;
  for (uint8_t c : dealer.m_ListCard) {
    const int face = CardFace(c);
    (face >= 1 && face <= 4 ? p : q).push_back(c);
  }
  auto take = [](CardList& pile, uint8_t card) {
    for (int i = 0; i < pile.size(); ++i) {
      if (pile[i] == card) {
        pile.erase(i);
        return true;
      }
    }
    return false;
  };
  auto give = [&](CardList& pile, uint8_t card) {
    // The patterns only name cards of the pile they take from; the other pile is a safety net.
    if (take(pile, card) || take(&pile == &p ? q : p, card)) fav->g_ListCards.push_back(card);
  };
  // The five cards of each pattern: base + a face drawn from `faces` + 13 × a suit drawn from
  // `suits` (a span of 1 draws nothing), from pile P unless Q is named. The draws are made in
  // this order, face before suit.
  struct Step {
    bool fromQ;
    int base, faces, suits;
  };
  // In the first pattern, cards 1 and 14 are fixed and a suit draw of 2 turns the third step into
  // 2 + 13 × 2 = 28. In the last, a face draw of 1 and a suit draw of 3 make the third card 2 + 1
  // + 39 = 42. No pattern can name the same card twice, so five cards are found in a full deck.
  static constexpr Step kPatterns[3][5] = {
      {{false, 1, 1, 1}, {false, 14, 1, 1}, {false, 2, 1, 4}, {false, 3, 1, 4}, {false, 4, 1, 4}},
      {{false, 1, 1, 1}, {false, 14, 1, 1}, {false, 27, 1, 2}, {false, 4, 1, 2}, {false, 30, 1, 2}},
      {{false, 1, 1, 1}, {false, 14, 1, 2}, {false, 2, 3, 4}, {true, 0, 1, 2}, {true, 26, 1, 2}},
  };
  auto draw = [&random](int span) { return span > 1 ? random.RandomInt(0, span) : 0; };
  for (const Step& step : kPatterns[random.RandomInt(0, 3)]) {
    const int face = step.base + draw(step.faces);
    const int card = face + 13 * draw(step.suits);
    give(step.fromQ ? q : p, static_cast<uint8_t>(card));
  }
  // Fill up to ten from Q: each removal shifts Q, so this takes its positions 0, 2, 4, 6, 8.
  const int fill = MAX_CARD_PER_PLAYER - fav->CardCount();
  for (int i = 0; i < fill && i < q.size(); ++i) {
    fav->g_ListCards.push_back(q[i]);
    q.erase(i);
  }
  // What is left of P goes in front of Q, so the low cards occupy the first positions and the
  // stride below spreads them over the other seats.
  CardList rest = p;
  for (uint8_t c : q) rest.push_back(c);
  std::array<bool, NUMBER_CARDS> dealt{};
  int n = 0;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    SeatState* seat = state.Seat(s);
    if (s == favoured || !seat) continue;
    for (int j = 0; j < MAX_CARD_PER_PLAYER; ++j) {
      // The n-th other seat takes every third position: with three of them, the first gets 0, 3, …
      // 27 and the third gets 2, 5, … 29. Starting from a full deck and an empty hand, 42 cards
      // remain here, so 12 stay undealt. The stride stays 3 with fewer seats, and the skipped
      // positions go undealt too.
      const int pos = n + 3 * j;
      if (pos < rest.size()) {
        seat->g_ListCards.push_back(rest[pos]);
        dealt[static_cast<size_t>(pos)] = true;
      }
    }
    ++n;
  }
  state.m_ListCardUndealt.clear();
  for (int i = 0; i < rest.size(); ++i) {
    if (!dealt[static_cast<size_t>(i)]) state.m_ListCardUndealt.push_back(rest[i]);
  }
  dealer.m_ListCard.clear();
}

void SortHands(MatchState& state) {
  for (SeatState& seat : state.seats) {
    if (seat.occupied) ::SortCard(std::span<uint8_t>(seat.g_ListCards.data(), seat.CardCount()));
  }
}

std::optional<SamFinishSpecial> CheckFinishSpecial(MatchState& state) {
  auto special = ::CheckFinishSpecial(state.Hands());
  if (special) {
    // m_Winner is set as well, so an instant winner also leads the next match. Without a special
    // hand the state is left unchanged.
    state.m_WinnerSpecial = state.m_Winner = special->m_Winner;
    state.m_WinnerType = special->m_WinnerType;
    state.m_SetSpecial = special->m_SetSpecial;
  }
  return special;
}

// ------------------------------------------------------------------ the Sâm phase

void OpenNotifySam(MatchState& state, RandomSource& random) {
  state.m_fTimeNotifySam = MAX_TIME_NOTIFY_SAM;
  for (int s = 1; s < MAX_PLAYER; ++s) {
    if (SeatState* bot = state.Seat(s)) bot->g_fTimeNotifySam = random.RandomReal(6.f, 9.f);
  }
}

bool TickNotifySam(MatchState& state, float delta) {
  if (state.m_fTimeNotifySam <= 0.f) return true;
  state.m_fTimeNotifySam -= delta;
  return false;
}

// With 9.4 s left this shows 10 and with 0.3 s it shows 1; the lower bound covers a time that has
// dropped below zero.
int NotifySamCountdown(const MatchState& state) {
  return std::max(1, static_cast<int>(state.m_fTimeNotifySam + 1.f));
}

// Empty seats count as having declined, so a table without players gives true.
bool AllDeclined(const MatchState& state) {
  return std::all_of(state.seats.begin(), state.seats.end(),
                     [](const SeatState& s) { return !s.occupied || s.g_bCanceledSam; });
}

// Returns true once per bot and match. g_bNotifiedSam records that the bot has decided, whichever
// way; the caller then asks BotWantsNotifySam and calls Announce or Decline. An existing
// announcement freezes the remaining delays.
bool TickBotNotifySam(MatchState& state, int seat, float delta) {
  SeatState* bot = state.Seat(seat);
  if (!bot || seat == 0 || state.m_PlayerIdNotifySam != -1) return false;
  if (bot->g_fTimeNotifySam > 0.f) {
    bot->g_fTimeNotifySam -= delta;
    return false;
  }
  if (bot->g_bNotifiedSam) return false;
  bot->g_bNotifiedSam = true;
  return true;
}

bool BotWantsNotifySam(const MatchState& state, const SamAIFight& ai, int seat) {
  const SeatState* bot = state.Seat(seat);
  if (!bot) return false;
  const CardList hand = bot->g_ListCards;
  return ai.CheckNotifySam(std::span<const uint8_t>(hand.data(), hand.size()));
}

bool Announce(MatchState& state, int seat) {
  if (state.m_PlayerIdNotifySam != -1 || !state.Occupied(seat)) return false;
  state.m_PlayerIdNotifySam = seat;
  state.m_MatchMode = MATCH_NOTIFY_SAM;
  return true;
}

void Decline(MatchState& state, int seat) {
  if (SeatState* s = state.Seat(seat)) s->g_bCanceledSam = true;
}

void HurryBots(MatchState& state, RandomSource& random) {
  for (int s = 1; s < MAX_PLAYER; ++s) {
    SeatState* bot = state.Seat(s);
    // The new delay is below 2 s, so this can only shorten a wait: a bot with 5 s left answers
    // within 1.9 s, while one with 1.5 s left keeps its time.
    if (bot && !bot->g_bNotifiedSam && bot->g_fTimeNotifySam > 2.f) {
      bot->g_fTimeNotifySam = random.RandomReal(0.f, 1.f) + 0.9f;
    }
  }
}

int CloseNotifySam(MatchState& state, RandomSource& random) {
  // Occupancy is checked again because the announcer's seat may have been emptied since; the first
  // turn then falls back to the ordinary rule.
  state.m_FightTurn =
      state.m_MatchMode == MATCH_NOTIFY_SAM && state.Occupied(state.m_PlayerIdNotifySam)
          ? state.m_PlayerIdNotifySam
          : GetFirstFightTurn(state, random);
  return state.m_FightTurn;
}

// ------------------------------------------------------------------ turns

int GetFirstFightTurn(const MatchState& state, RandomSource& random) {
  if (state.m_Winner != -1 && state.Occupied(state.m_Winner)) return state.m_Winner;
  return GetRandomPlayer(state, random);
}

int GetRandomPlayer(const MatchState& state, RandomSource& random) {
  std::array<int, MAX_PLAYER> seats{};
  int count = 0;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    // Packing the occupied seats to the front gives each the same chance: with seats 0, 2 and 3
    // taken, a draw of 1 selects seat 2.
    if (state.Occupied(s)) seats[count++] = s;
  }
  if (count == 0) return 0;
  return seats[random.RandomInt(0, count)];
}

// Only checks the play; hands and table stay as they are. The set pointer is null when a single
// card or nothing lies on the table.
int DoCheckFightCard(MatchState& state, std::span<const uint8_t> cards) {
  const SamFightCheck check =
      ::DoCheckFightCard(cards, state.m_CurSingleCardOnTable,
                         state.m_CurrentSetOnTable ? &*state.m_CurrentSetOnTable : nullptr);
  state.m_PenaltyBlockState = check.blockState;
  return check.result;
}

// Acts for the seat in m_FightTurn and does not check the rules, so DoCheckFightCard must have
// accepted the cards beforehand. An empty seat or an empty play changes nothing and returns an
// event with seat -1. The turn itself is not moved.
PlayEvent DoPlayerFightGranted(MatchState& state, std::span<const uint8_t> cards) {
  PlayEvent ev;
  const int s = state.m_FightTurn;
  SeatState* seat = state.Seat(s);
  if (!seat || cards.empty()) return ev;
  ev.seat = s;
  // What the play beats, read before the table takes it.
  const bool twoOnTable = !state.IsLead() && !state.m_CurrentSetOnTable &&
                          state.m_CurSingleCardOnTable != NO_CARD &&
                          CardIsTwo(state.m_CurSingleCardOnTable);
  const bool fourOnTable = !state.IsLead() && state.m_CurrentSetOnTable &&
                           state.m_CurrentSetOnTable->GetType() == SamCardSet::PAIR &&
                           state.m_CurrentSetOnTable->GetSetSize() == 4;
  // `cards` must not view the hand itself, because each erase shifts the hand while this loop is
  // still reading. A card the hand does not hold is passed over.
  for (uint8_t c : cards) {
    for (int i = 0; i < seat->g_ListCards.size(); ++i) {
      if (seat->g_ListCards[i] == c) {
        seat->g_ListCards.erase(i);
        break;
      }
    }
  }
  if (cards.size() >= 2) {
    std::optional<SamCardSet> set = ClassifyFightCards(cards);
    if (!set) set = SamCardSet(cards, SamCardSet::PAIR);  // granted plays always classify
    state.m_CurrentSetOnTable = set;
    state.m_CurSingleCardOnTable = NO_CARD;
    if (set->GetType() == SamCardSet::PAIR && set->GetSetSize() == 4) {
      SamSpecialSet special;
      special.setType(SamSpecialSet::SPECIAL_SET_FOUR_OF_KIND);
      special.setCards(set->GetListCards());
      special.setSeat(s);
      // A four of a kind is recorded even when it beats nothing special, since a later one may
      // beat it and the block is settled from this list.
      state.m_ListSpecialSetFighted.push_back(special);
      ev.fourOfKind = true;
      if (twoOnTable || fourOnTable) {
        ev.chop = twoOnTable ? SamFightCheck::BLOCK_TWO_BY_FOUR_KIND
                             : SamFightCheck::BLOCK_FOUR_KIND_BY_FOUR_KIND;
        // Still the seat of the previous play here; it is overwritten with the current seat
        // further down.
        ev.choppedSeat = state.currentPlayerBlockCard;
      }
    }
    seat->g_LastCardFight = LAST_FIGHT_SET;
    ev.laid = set->GetListCards();
  } else {
    state.m_CurrentSetOnTable.reset();
    state.m_CurSingleCardOnTable = cards[0];
    seat->g_LastCardFight = cards[0];
    // A single two is recorded as something a four of a kind may chop. Twos laid as a pair or a
    // triple are not recorded.
    if (CardIsTwo(cards[0])) {
      SamSpecialSet special;
      special.setType(SamSpecialSet::SPECIAL_SET_CARD_TWO);
      special.addSingleCard(cards[0]);
      special.setSeat(s);
      state.m_ListSpecialSetFighted.push_back(special);
    }
    ev.laid = CardList(cards);
  }
  for (uint8_t c : ev.laid) state.m_ListCardOnTable.push_back(c);
  // The two seats shift by one play: if seat 1 plays and seat 2 beats it, current becomes 2 and
  // last becomes 1. FindNextFightTurn reads the last one to see whose play was beaten.
  const int previous = state.currentPlayerBlockCard;
  state.m_PlayerIdLastBlock = s;
  state.lastPlayerBlockCard = previous;
  state.currentPlayerBlockCard = s;
  // Only a play that opens a round raises the warning. If that play was a set, the warned card
  // becomes NO_CARD, and DoFindPlayerPenaltyByOne then finds nobody.
  if (previous == -1 && seat->CardCount() == 1) {
    seat->g_bNotifyOne = true;
    state.m_CardCheckPenaltyOne = state.m_CurSingleCardOnTable;
    ev.notifyOne = true;
  }
  ev.cardsLeft = seat->CardCount();
  return ev;
}

// The skip state keeps the seat out until DoFinishRound restores it. The turn stays here until
// FindNextFightTurn is called.
bool Pass(MatchState& state) {
  SeatState* seat = state.Seat(state.m_FightTurn);
  if (state.IsLead() || !seat) return false;
  seat->g_bNotifyOne = false;
  seat->g_PlayState = PLAY_SKIP;
  seat->g_LastCardFight = LAST_FIGHT_PASS;
  return true;
}

TurnEvent FindNextFightTurn(MatchState& state) {
  TurnEvent ev;
  const int t = state.m_FightTurn;
  ev.from = t;
  // The announcer's play has been beaten when the play before the current one was the announcer's.
  // This is tested before the empty hand, so a seat that beats the announcer with its last card
  // ends the match as kNotifySamBeaten.
  const bool samFailed = state.m_MatchMode == MATCH_NOTIFY_SAM && state.lastPlayerBlockCard != -1 &&
                         state.Occupied(state.lastPlayerBlockCard) &&
                         state.lastPlayerBlockCard == state.m_PlayerIdNotifySam;
  const SeatState* seat = state.Seat(t);
  const bool out = seat && seat->CardCount() == 0;
  if (samFailed) {
    ev.end = MatchEnd::kNotifySamBeaten;
  } else if (out) {
    if (state.m_MatchMode == MATCH_NOTIFY_SAM) {
      ev.end = MatchEnd::kNotifySamOut;
    } else {
      ev.end = MatchEnd::kFinished;
      ev.block = DoCalculateBlockResult(state);
    }
  }
  if (ev.end != MatchEnd::kNone) {
    // The turn stays on the seat that ended the match, and DoFindPlayerPenaltyByOne relies on this
    // to know the winner.
    ev.turn = t;
    return ev;
  }
  // From seat 3 this tries 0, 1 and 2. If all of them are empty or have passed, the turn does not
  // move, which the next test treats as the end of the round.
  for (int i = t + 1; i <= t + 3; ++i) {
    const SeatState* next = state.Seat(i % MAX_PLAYER);
    if (next && next->g_PlayState == PLAY_NORMAL) {
      state.m_FightTurn = i % MAX_PLAYER;
      break;
    }
  }
  // If seat 1 played last and 2, 3 and 0 pass, the turn reaches seat 1 again and the round ends
  // with seat 1 to lead. The comparison must come before DoFinishRound, which clears
  // m_PlayerIdLastBlock.
  if (!state.IsLead() &&
      (state.m_FightTurn == state.m_PlayerIdLastBlock || state.m_FightTurn == t)) {
    ev.roundEnded = true;
    ev.block = DoFinishRound(state);
  }
  ev.turn = state.m_FightTurn;
  return ev;
}

// A two by seat 0, beaten by a four of a kind from seat 1 and then by one from seat 3, gives
// winner 3, loser 1 and 2 blocks. Twos alone give no block. The list is emptied in either case, so
// nothing is settled twice.
std::optional<BlockEvent> DoCalculateBlockResult(MatchState& state) {
  auto& specials = state.m_ListSpecialSetFighted;
  const int k = static_cast<int>(specials.size());
  const bool anyFourKind = std::any_of(
      specials.begin(), specials.end(),
      [](const SamSpecialSet& s) { return s.getType() > SamSpecialSet::SPECIAL_SET_CARD_TWO; });
  std::optional<BlockEvent> block;
  if (k >= 2 && anyFourKind) {
    block = BlockEvent{specials[static_cast<size_t>(k - 1)].getSeat(),
                       specials[static_cast<size_t>(k - 2)].getSeat(), k - 1};
  }
  specials.clear();
  return block;
}

// m_FightTurn is not touched, so the seat chosen by FindNextFightTurn leads the new round. The
// one-card warnings and the warned card also outlive the round.
std::optional<BlockEvent> DoFinishRound(MatchState& state) {
  std::optional<BlockEvent> block = DoCalculateBlockResult(state);
  state.m_PlayerIdLastBlock = -1;
  state.m_CurSingleCardOnTable = NO_CARD;
  state.m_CurrentSetOnTable.reset();
  state.currentPlayerBlockCard = state.lastPlayerBlockCard = -1;
  for (SeatState& seat : state.seats) {
    if (seat.occupied) seat.g_PlayState = PLAY_NORMAL;
  }
  for (uint8_t c : state.m_ListCardOnTable) state.m_ListCardPlayed.push_back(c);
  state.m_ListCardOnTable.clear();
  return block;
}

// ------------------------------------------------------------------ questions on the state

int DoFindPlayerPenaltyByOne(const MatchState& state) {
  const int w = state.m_FightTurn;
  if (!state.Occupied(w) || state.m_CardCheckPenaltyOne == NO_CARD) return -1;
  for (int i = w + 1; i <= w + 3; ++i) {
    const SeatState* seat = state.Seat(i % MAX_PLAYER);
    if (!seat || seat->CardCount() == 0) continue;
    const uint8_t m = GetMaxCardInHand(seat->Hand());
    const uint8_t a = seat->g_LastCardFight;
    // Say the warned card has rank 5 and a seat's best card has rank 9: it pays if its last single
    // had rank 7 or it passed, but not if it played another card of rank 9. A seat that has not
    // acted in this match is skipped.
    const bool lastWasNotBest = a != NO_CARD && (a == LAST_FIGHT_PASS || CardRank(a) < CardRank(m));
    if (lastWasNotBest && CardRank(m) > CardRank(state.m_CardCheckPenaltyOne)) {
      return i % MAX_PLAYER;
    }
  }
  return -1;
}

bool CheckOppRemainOneCard(const MatchState& state, int seat) {
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (s != seat && state.Occupied(s) && state.seats[s].CardCount() == 1) return true;
  }
  return false;
}

bool LastPlayTwosOnly(const MatchState& state) {
  if (state.m_CurrentSetOnTable) {
    const CardList& cards = state.m_CurrentSetOnTable->GetListCards();
    return !cards.empty() && std::all_of(cards.begin(), cards.end(), CardIsTwo);
  }
  return CardIsTwo(state.m_CurSingleCardOnTable);
}

CardList ChooseBotPlay(const MatchState& state, const SamAIFight& ai, int seat) {
  const SeatState* bot = state.Seat(seat);
  if (!bot) return {};
  const CardList hand = bot->g_ListCards;
  const std::span<const uint8_t> h(hand.data(), hand.size());
  // In an announced match only the announcer is given cards to lead with. The other seats answer
  // through the ordinary GetFight below, as in a normal match.
  if (state.IsLead()) {
    if (state.m_MatchMode == MATCH_NOTIFY_SAM) {
      return seat == state.m_PlayerIdNotifySam ? ai.GetFightWhenNotifySam(h) : CardList{};
    }
    return CheckOppRemainOneCard(state, seat) ? ai.GetFightWhenNewRoundAndOppRemainOneCard(h)
                                              : ai.GetFightWhenNewRound(h);
  }
  const CardList table = state.TableCards();
  if (table.empty()) return {};
  return ai.GetFight(h, std::span<const uint8_t>(table.data(), table.size()),
                     CheckOppRemainOneCard(state, seat));
}

bool CheckPass(const MatchState& state, const SamAIFight& ai, int seat) {
  const SeatState* s = state.Seat(seat);
  if (!s) return false;
  const CardList table = state.TableCards();
  return ai.CheckPass(s->Hand(), std::span<const uint8_t>(table.data(), table.size()));
}

// Works for the seat in m_FightTurn and, unlike ChooseBotPlay, makes no distinction for an
// announced match or an opponent with one card left.
CardList Suggest(const MatchState& state, const SamAIFight& ai, std::span<const uint8_t> selected) {
  const SeatState* seat = state.Seat(state.m_FightTurn);
  if (!seat) return {};
  if (state.IsLead()) return ai.GetSuggestWhenNewRound(seat->Hand(), selected);
  const CardList table = state.TableCards();
  if (table.empty()) return {};
  return ai.GetSuggest(seat->Hand(), selected,
                       std::span<const uint8_t>(table.data(), table.size()));
}

// With 15 cards in the hands and 7 on the table, the other 30 go to the played list, in card
// number order rather than the order of play. The undealt list is left empty so that no card is
// counted twice.
void PlaceUnseenCards(MatchState& state) {
  std::array<bool, NUMBER_CARDS> placed{};
  for (uint8_t c : state.m_ListCardOnTable) placed[c] = true;
  for (const SeatState& seat : state.seats) {
    if (!seat.occupied) continue;
    for (uint8_t c : seat.g_ListCards) placed[c] = true;
  }
  state.m_ListCardPlayed.clear();
  state.m_ListCardUndealt.clear();
  for (int c = 0; c < NUMBER_CARDS; ++c) {
    if (!placed[c]) state.m_ListCardPlayed.push_back(static_cast<uint8_t>(c));
  }
}

}  // namespace match
