#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "match/match_state.hpp"
#include "rules/card.hpp"
#include "rules/sam_card_set.hpp"

// The classic table's running match in the preference store: its keys, the seat and table
// texts, writing a match, and reading one back with every value checked. A stored match that
// is incomplete or inconsistent is not resumed; the log names the key that gave it away.
class SamMatchSave {
 public:
  static constexpr int MAX_PLAYER = 4;

  static constexpr const char* KEY_MATCHPLAYING = "sam_imp";
  static constexpr std::array<const char*, MAX_PLAYER> KEY_PLAYER{"sam_player_0", "sam_player_1",
                                                                  "sam_player_2", "sam_player_3"};
  static constexpr const char* KEY_MATCH_MODE = "sam_match_mode";
  static constexpr const char* KEY_PLAYER_NOTIFY_SAM = "sam_p_notify";
  static constexpr const char* KEY_LAST_PLAYER_BLOCK_CARD = "sam_lp_block";
  static constexpr const char* KEY_CUR_PLAYER_BLOCK_CARD = "sam_cp_block";
  static constexpr const char* KEY_CARD_IN_TABLE = "sam_card_in_table";
  static constexpr const char* KEY_ID_LAST_BLOCK = "sam_id_last_block";
  static constexpr const char* KEY_FIGHT_TURN = "sam_fight_turn";

  static constexpr int PLAY_NORMAL = 0;
  static constexpr int PLAY_SKIP = 1;
  static constexpr int MATCH_NORMAL = 0;
  static constexpr int MATCH_NOTIFY_SAM = 1;

  // What is stored of a running match is part of the match state: the hands of the occupied
  // seats and whether each has passed this round, the announcement, the three "who played
  // last" seats, the turn and what lies on the table.
  struct Match : match::MatchState {
    // Saved before the first play with a turn this table does not seat (the previous match's,
    // from before a change of mode): the table gives the first turn by its first-turn rule.
    bool m_bFirstTurnByRule = false;
  };

  // "3-17-40-0": each card of the hand followed by "-", then the play state.
  static std::string SeatText(std::span<const uint8_t> hand, int playState);
  // The set's cards joined by "-", or the single card ("255" for nothing).
  static std::string TableText(const std::optional<SamCardSet>& set, uint8_t single);

  // SaveData: the flag, and for a running match every seat's text (empty for a seat the mode
  // does not use, so no seat of an older save survives) and the match's values. The flag is
  // set only once everything else is written, so a save cut short is not resumed.
  static void Save(const match::MatchState& match);
  static void SaveNotPlaying();

  // InitDone's read for table mode `mode`: the stored match (a running one with the mode's
  // seats occupied and the rest of the state fresh), or none when no match is running or the
  // stored one cannot be resumed (logged with the key at fault). A refused match is given up
  // ("sam_imp" = 0), so that no later table resumes what is left of it.
  static std::optional<Match> Load(int mode);

  // The parts of a seat text: its hand and play state, or none when it is no valid seat of at
  // least one card (why in `error`).
  struct SeatState {
    CardList hand;
    int playState = PLAY_NORMAL;
  };
  static std::optional<SeatState> ParseSeatText(std::string_view text, std::string* error);
  // The cards of a table text (a single NO_CARD for nothing), or none when a part is no card.
  static std::optional<CardList> ParseTableText(std::string_view text, std::string* error);

 private:
  static std::optional<Match> LoadStored(int mode);
};
