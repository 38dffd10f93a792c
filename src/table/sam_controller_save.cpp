// The classic table's running match across closing the application: written on pause, resume
// and quit, read back when the table is built.
#include "table/sam_controller.hpp"

#include "table/sam_match_save.hpp"

void SamController::SaveData() {
  if (!IsShown()) return;
  SamMatchSave::Save(State());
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
  ResumeMatch(resumed);
}
