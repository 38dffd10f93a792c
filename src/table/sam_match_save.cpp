#include "table/sam_match_save.hpp"

#include <bitset>
#include <charconv>
#include <climits>
#include <vector>

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "rules/sam_fight_check.hpp"
#include "table/sam_stakes.hpp"

namespace {

using platform::Prefs;

constexpr size_t kMaxStoredText = 256;  // far above any real text: 10 cards and a state
constexpr int kCardsPerHand = 10;       // a hand as dealt

// The parts of `text` between "-"; none when a part is empty or no decimal number.
std::optional<std::vector<int>> SplitNumbers(std::string_view text, std::string* error) {
  std::vector<int> parts;
  if (text.size() > kMaxStoredText) {
    *error = "is too long";
    return std::nullopt;
  }
  size_t start = 0;
  while (true) {
    const size_t dash = text.find('-', start);
    const std::string_view part =
        text.substr(start, dash == std::string_view::npos ? dash : dash - start);
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
      *error = "holds \"" + std::string(part) + "\", which is no number";
      return std::nullopt;
    }
    parts.push_back(value);
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  return parts;
}

bool IsCard(int v) {
  return v >= 0 && v < NUMBER_CARDS;
}

// An integer key, or none when it is missing or holds another kind of value.
std::optional<int> ReadInt(const char* key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  const int a = Prefs::GetInt(key, INT_MIN);
  if (a == INT_MIN && Prefs::GetInt(key, INT_MAX) == INT_MAX) return std::nullopt;
  return a;
}

std::nullopt_t Reject(const std::string& key, const std::string& why) {
  logger::Warn("The saved match is not resumed: \"" + key + "\" " + why);
  return std::nullopt;
}

}  // namespace

std::string SamMatchSave::SeatText(std::span<const uint8_t> hand, int playState) {
  std::string s;
  for (uint8_t c : hand) s += std::to_string(c) + "-";
  return s + std::to_string(playState);
}

std::string SamMatchSave::TableText(const std::optional<SamCardSet>& set, uint8_t single) {
  if (!set) return std::to_string(single);
  std::string s;
  for (uint8_t c : set->GetListCards()) {
    if (!s.empty()) s += "-";
    s += std::to_string(c);
  }
  return s;
}

void SamMatchSave::SaveNotPlaying() {
  Prefs::SetInt(KEY_MATCHPLAYING, 0);
}

void SamMatchSave::Save(const match::MatchState& m) {
  if (!m.m_bMatchPlaying) {
    SaveNotPlaying();
    return;
  }
  // While the texts change the flag says "no match", so that a write cut short leaves no mix
  // of two moments of the match to resume.
  if (Prefs::GetInt(KEY_MATCHPLAYING, 0) != 0) Prefs::SetInt(KEY_MATCHPLAYING, 0);
  for (int s = 0; s < MAX_PLAYER; ++s) {
    const match::SeatState* seat = m.Seat(s);
    Prefs::SetString(KEY_PLAYER[s],
                     seat ? SeatText(seat->Hand(), seat->g_PlayState) : std::string());
  }
  Prefs::SetInt(KEY_MATCH_MODE, m.m_MatchMode);
  Prefs::SetInt(KEY_PLAYER_NOTIFY_SAM, m.m_PlayerIdNotifySam);
  Prefs::SetInt(KEY_LAST_PLAYER_BLOCK_CARD, m.lastPlayerBlockCard);
  Prefs::SetInt(KEY_CUR_PLAYER_BLOCK_CARD, m.currentPlayerBlockCard);
  Prefs::SetString(KEY_CARD_IN_TABLE, TableText(m.m_CurrentSetOnTable, m.m_CurSingleCardOnTable));
  Prefs::SetInt(KEY_ID_LAST_BLOCK, m.m_PlayerIdLastBlock);
  Prefs::SetInt(KEY_FIGHT_TURN, m.m_FightTurn);
  Prefs::SetInt(KEY_MATCHPLAYING, 1);
}

std::optional<SamMatchSave::SeatState> SamMatchSave::ParseSeatText(std::string_view text,
                                                                   std::string* error) {
  std::string why;
  const auto parts = SplitNumbers(text, &why);
  if (!parts) {
    *error = why;
    return std::nullopt;
  }
  if (parts->size() < 2) {
    *error = "holds no card";
    return std::nullopt;
  }
  if (parts->size() - 1 > 10) {
    *error = "holds more than ten cards";
    return std::nullopt;
  }
  SeatState seat;
  for (size_t i = 0; i + 1 < parts->size(); ++i) {
    if (!IsCard((*parts)[i])) {
      *error = "holds " + std::to_string((*parts)[i]) + ", which is no card";
      return std::nullopt;
    }
    seat.hand.push_back(static_cast<uint8_t>((*parts)[i]));
  }
  seat.playState = parts->back();
  if (seat.playState != PLAY_NORMAL && seat.playState != PLAY_SKIP) {
    *error = "ends with play state " + std::to_string(seat.playState) + " (0 or 1 expected)";
    return std::nullopt;
  }
  return seat;
}

std::optional<CardList> SamMatchSave::ParseTableText(std::string_view text, std::string* error) {
  std::string why;
  const auto parts = SplitNumbers(text, &why);
  if (!parts) {
    *error = why;
    return std::nullopt;
  }
  if (parts->size() > 13) {
    *error = "holds more cards than a play";
    return std::nullopt;
  }
  CardList cards;
  for (int v : *parts) {
    if (!IsCard(v) && !(parts->size() == 1 && v == NO_CARD)) {
      *error = "holds " + std::to_string(v) + ", which is no card";
      return std::nullopt;
    }
    cards.push_back(static_cast<uint8_t>(v));
  }
  return cards;
}

std::optional<SamMatchSave::Match> SamMatchSave::Load(int mode) {
  if (Prefs::GetInt(KEY_MATCHPLAYING, 0) != 1) return std::nullopt;
  auto m = LoadStored(mode);
  if (!m) {
    SaveNotPlaying();
    logger::Warn(std::string("The saved match is given up: \"") + KEY_MATCHPLAYING + "\" = 0");
  }
  return m;
}

std::optional<SamMatchSave::Match> SamMatchSave::LoadStored(int mode) {
  Match m;
  m.m_bMatchPlaying = true;
  std::bitset<NUMBER_CARDS> seen;
  auto occupied = [&](int seat) { return m.Occupied(seat); };
  auto playState = [&](int seat) { return m.seats[static_cast<size_t>(seat)].g_PlayState; };
  std::string why;
  for (int s : SamStakes::SeatsOfMode(mode)) {
    const char* key = KEY_PLAYER[s];
    if (!Prefs::HasKey(key)) return Reject(key, "is missing");
    const std::string text = Prefs::GetString(key, "");
    const auto seat = ParseSeatText(text, &why);
    if (!seat) return Reject(key, why + " (\"" + text.substr(0, 64) + "\")");
    for (uint8_t c : seat->hand) {
      if (seen[c]) return Reject(key, "holds card " + std::to_string(c) + " twice in the match");
      seen[c] = true;
    }
    // Hands are held in hand order, which the rules and bots rely on.
    CardList hand = seat->hand;
    ExchangeSortDistinct(std::span<uint8_t>(hand.data(), hand.size()), kCardSortKeys.hand);
    m.seats[s].occupied = true;
    m.seats[s].g_ListCards = hand;
    m.seats[s].g_PlayState = seat->playState;
  }

  struct IntKey {
    const char* key;
    int* field;
  };
  const IntKey ints[] = {{KEY_FIGHT_TURN, &m.m_FightTurn},
                         {KEY_ID_LAST_BLOCK, &m.m_PlayerIdLastBlock},
                         {KEY_MATCH_MODE, &m.m_MatchMode},
                         {KEY_PLAYER_NOTIFY_SAM, &m.m_PlayerIdNotifySam},
                         {KEY_LAST_PLAYER_BLOCK_CARD, &m.lastPlayerBlockCard},
                         {KEY_CUR_PLAYER_BLOCK_CARD, &m.currentPlayerBlockCard}};
  for (const IntKey& k : ints) {
    const auto v = ReadInt(k.key);
    if (!v) return Reject(k.key, "is missing or no integer");
    *k.field = *v;
  }

  // The turn is at a seat of this table that may still play. A save taken during the deal or
  // the Sâm phase by an older game holds the previous match's turn, which after a change of
  // mode can be a seat this table no longer has: before the first play (a lead, every hand
  // full) the match is still whole, and only its first turn is to be given.
  const bool lead = m.m_PlayerIdLastBlock == -1;
  bool fullHands = true;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (occupied(s) && m.seats[s].CardCount() != kCardsPerHand) fullHands = false;
  }
  if (!occupied(m.m_FightTurn) && lead && fullHands) {
    logger::Info("The saved match resumes before its first play: \"" + std::string(KEY_FIGHT_TURN) +
                 "\" names seat " + std::to_string(m.m_FightTurn) +
                 ", which is not at this table; the first turn goes by the first-turn rule");
    m.m_bFirstTurnByRule = true;
    m.m_FightTurn = m.m_MatchMode == MATCH_NOTIFY_SAM && occupied(m.m_PlayerIdNotifySam)
                        ? m.m_PlayerIdNotifySam
                        : 0;
  }
  if (!occupied(m.m_FightTurn)) {
    return Reject(KEY_FIGHT_TURN,
                  "names seat " + std::to_string(m.m_FightTurn) + ", which is not at this table");
  }
  if (playState(m.m_FightTurn) != PLAY_NORMAL) {
    return Reject(KEY_FIGHT_TURN, "names a seat that has passed this round");
  }
  if (!lead && !occupied(m.m_PlayerIdLastBlock)) {
    return Reject(KEY_ID_LAST_BLOCK, "names seat " + std::to_string(m.m_PlayerIdLastBlock) +
                                         ", which is not at this table");
  }
  if (m.currentPlayerBlockCard != m.m_PlayerIdLastBlock) {
    return Reject(KEY_CUR_PLAYER_BLOCK_CARD, "disagrees with the seat of the last play");
  }
  if (m.lastPlayerBlockCard != -1 && (lead || !occupied(m.lastPlayerBlockCard))) {
    return Reject(KEY_LAST_PLAYER_BLOCK_CARD,
                  "names seat " + std::to_string(m.lastPlayerBlockCard) + " out of the round");
  }
  if (!lead) {
    // The round would have ended had the turn come back to the seat of the last play, and
    // that seat cannot have passed since it made it.
    if (m.m_FightTurn == m.m_PlayerIdLastBlock) {
      return Reject(KEY_FIGHT_TURN, "names the seat of the last play while the round goes on");
    }
    if (playState(m.m_PlayerIdLastBlock) != PLAY_NORMAL) {
      return Reject(KEY_PLAYER[m.m_PlayerIdLastBlock], "has passed although it made the last play");
    }
  }
  if (lead) {
    for (int s = 0; s < MAX_PLAYER; ++s) {
      if (occupied(s) && playState(s) != PLAY_NORMAL) {
        return Reject(KEY_PLAYER[s], "has passed although the round has not started");
      }
    }
  }

  // The cards on the table: nothing at a lead, else the last play, a single card or a set.
  if (!Prefs::HasKey(KEY_CARD_IN_TABLE)) return Reject(KEY_CARD_IN_TABLE, "is missing");
  const std::string tableText = Prefs::GetString(KEY_CARD_IN_TABLE, "");
  const auto table = ParseTableText(tableText, &why);
  if (!table) return Reject(KEY_CARD_IN_TABLE, why + " (\"" + tableText.substr(0, 64) + "\")");
  const bool empty = table->size() == 1 && (*table)[0] == NO_CARD;
  if (lead != empty) {
    return Reject(KEY_CARD_IN_TABLE, lead ? "holds cards at the start of a round"
                                          : "holds nothing although a play was made");
  }
  if (!empty) {
    for (uint8_t c : *table) {
      if (seen[c]) return Reject(KEY_CARD_IN_TABLE, "holds card " + std::to_string(c) + " twice");
      seen[c] = true;
    }
  }
  if (table->size() == 1) {
    m.m_CurSingleCardOnTable = (*table)[0];
  } else {
    m.m_CurrentSetOnTable =
        ClassifyFightCards(std::span<const uint8_t>(table->data(), table->size()));
    if (!m.m_CurrentSetOnTable)
      return Reject(KEY_CARD_IN_TABLE, "is no play (\"" + tableText + "\")");
  }

  // The announcement: a seat of this table, which leads every round of the match.
  if (m.m_MatchMode == MATCH_NORMAL) {
    if (m.m_PlayerIdNotifySam != -1) {
      return Reject(KEY_PLAYER_NOTIFY_SAM, "names an announcer in a match without one");
    }
  } else if (m.m_MatchMode == MATCH_NOTIFY_SAM) {
    if (!occupied(m.m_PlayerIdNotifySam)) {
      return Reject(KEY_PLAYER_NOTIFY_SAM, "names seat " + std::to_string(m.m_PlayerIdNotifySam) +
                                               ", which is not at this table");
    }
    if (lead && m.m_FightTurn != m.m_PlayerIdNotifySam) {
      return Reject(KEY_FIGHT_TURN, "gives the lead to another seat than the announcer");
    }
    // The first play beating the announcer ends the match, so a round in play is its own.
    if (!lead && m.m_PlayerIdLastBlock != m.m_PlayerIdNotifySam) {
      return Reject(KEY_ID_LAST_BLOCK,
                    "names another seat than the announcer in an announced match");
    }
  } else {
    return Reject(KEY_MATCH_MODE, "holds " + std::to_string(m.m_MatchMode) + " (0 or 1 expected)");
  }
  return m;
}
