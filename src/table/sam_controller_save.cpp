// The classic table's running match across closing the application: written on pause, resume
// and quit, read back when the table is built.
#include "table/sam_controller.hpp"

#include "table/sam_match_save.hpp"

void SamController::SaveData() {
  if (!IsShown()) return;
  SamMatchSave::Match m;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (const MatchSeat* seat = Seat(s)) {
      m.hands[s] = seat->g_ListCards;
      m.playState[s] = seat->g_PlayState;
    }
  }
  m.m_MatchMode = m_MatchMode;
  m.m_PlayerIdNotifySam = m_PlayerIdNotifySam;
  m.lastPlayerBlockCard = lastPlayerBlockCard;
  m.currentPlayerBlockCard = currentPlayerBlockCard;
  m.m_PlayerIdLastBlock = m_PlayerIdLastBlock;
  // Before the first turn is given, m_FightTurn still holds the previous match's, which may be
  // a seat the table no longer has: store the turn this match starts with.
  const bool beforeFirstTurn = m_GameState == STATE_DEAL_CARD || m_GameState == STATE_NOTIFY_SAM;
  m.m_FightTurn = beforeFirstTurn && m_bMatchPlaying ? GetFirstFightTurn() : m_FightTurn;
  m.m_CurrentSetOnTable = m_CurrentSetOnTable;
  m.m_CurSingleCardOnTable = m_CurSingleCardOnTable;
  SamMatchSave::Save(m_bMatchPlaying, m);
}

void SamController::InitDone() {
  // The loader checks the stored match against this table's seats; anything it cannot trust
  // leaves the table waiting for a new match.
  const auto m = SamMatchSave::Load(m_Mode);
  if (!m) {
    m_GameState = STATE_NEW_MATCH;
    ShowButtonStart(true);
    return;
  }
  m_bMatchPlaying = true;
  for (int s = 0; s < MAX_PLAYER; ++s) {
    MatchSeat* seat = Seat(s);
    if (!seat || !m->hands[s]) continue;
    seat->Reset();
    for (uint8_t c : *m->hands[s]) seat->AddCard(c);
    seat->g_PlayState = m->playState[s];
  }
  // A match saved before its first play by an older game may need its first turn given here;
  // an announced one leads with its announcer, which the loader has given already.
  m_FightTurn = m->m_bFirstTurnByRule && m->m_MatchMode == MATCH_NORMAL ? GetFirstFightTurn()
                                                                        : m->m_FightTurn;
  m_PlayerIdLastBlock = m->m_PlayerIdLastBlock;
  m_MatchMode = m->m_MatchMode;
  m_PlayerIdNotifySam = m->m_PlayerIdNotifySam;
  lastPlayerBlockCard = m->lastPlayerBlockCard;
  currentPlayerBlockCard = m->currentPlayerBlockCard;
  m_CurrentSetOnTable = m->m_CurrentSetOnTable;
  m_CurSingleCardOnTable = m->m_CurSingleCardOnTable;
  CreatePreMatch();
}
