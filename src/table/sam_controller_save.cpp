// The classic table's running match across closing the application: written on pause, resume
// and quit, read back when the table is built.
#include "table/sam_controller.hpp"

#include "engine/random.hpp"
#include "table/sam_match_save.hpp"

void SamController::SaveData() {
  if (!IsShown()) return;
  match::MatchState m = State();
  // Before the first turn is given, m_FightTurn still holds the previous match's, which may be
  // a seat the table no longer has: store the turn this match starts with.
  const bool beforeFirstTurn = TableState() == STATE_DEAL_CARD || TableState() == STATE_NOTIFY_SAM;
  if (beforeFirstTurn && m.m_bMatchPlaying) {
    m.m_FightTurn = match::GetFirstFightTurn(m, engine::Random::Get());
  }
  SamMatchSave::Save(m);
}

void SamController::InitDone() {
  // The loader checks the stored match against this table's seats; anything it cannot trust
  // leaves the table waiting for a new match.
  const auto m = SamMatchSave::Load(m_Mode);
  if (!m) {
    SetTableState(STATE_NEW_MATCH);
    ShowButtonStart(true);
    return;
  }
  // What the store does not hold stays as the table was built.
  match::MatchState resumed = *m;
  resumed.m_Winner = State().m_Winner;
  resumed.m_CardCheckPenaltyOne = State().m_CardCheckPenaltyOne;
  // A match saved before its first play by an older game may need its first turn given here;
  // an announced one leads with its announcer, which the loader has given already.
  if (m->m_bFirstTurnByRule && m->m_MatchMode == MATCH_NORMAL) {
    resumed.m_FightTurn = match::GetFirstFightTurn(resumed, engine::Random::Get());
  }
  ResumeMatch(resumed);
}
