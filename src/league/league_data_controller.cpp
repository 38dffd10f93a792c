/*
 * Keeps the player's league season: the field of players, the current round, the hands of the
 * match in play and the season's deadline, all restored from Prefs. Init has to run first, since
 * Update does nothing before it. A completed match goes through UpdateLeague, which scores and
 * ranks the whole field and moves to the next round. When the deadline passes, EndLeague picks the
 * next league from the final position, tells subscribers and starts a new field. The player is the
 * entry with id 0, and the other entries are found by their ids.
 */
#include "league/league_data_controller.hpp"

#include <algorithm>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "league/league_dump.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/player_info_controller.hpp"
#include "services/time_util.hpp"

using platform::Prefs;

namespace {

// Indexed by league id, so the order here must follow the ids.
constexpr const char* kLeagueNames[LeagueDataController::NUM_LEAGUE] = {
    "GÀ",      "TẬP SỰ",      "CHUYÊN NGHIỆP", "TINH ANH",
    "CAO THỦ", "ĐẠI CAO THỦ", "THẦN BÀI",      "HUYỀN THOẠI"};

void Warn(const char* key, const std::string& what) {
  logger::Warn(std::string("LeagueDataController: \"") + key + "\" " + what);
}

}  // namespace

void LeagueDataController::ResetStatics() {
  OnNotifyEndLeague.Clear();
}

LeagueDataController::LeagueDataController() {
  league_dump::Register(*this);
}

// Clearing the event drops its subscribers, so none carry over to a later controller.
LeagueDataController::~LeagueDataController() {
  league_dump::Unregister();
  OnNotifyEndLeague.Clear();
}

// An id out of range falls back to league 0: both -1 and NUM_LEAGUE give the first name.
std::string LeagueDataController::GetLeagueNameUpperCase(int leagueId) {
  return kLeagueNames[leagueId >= 0 && leagueId < NUM_LEAGUE ? leagueId : 0];
}

// Ids start at 0 and sprite names at 1, so league 0 uses "league_1".
std::string LeagueDataController::GetLeagueSprite(int leagueId) {
  return "league_" + std::to_string(leagueId + 1);
}

// The order matters. Hand counts are read before LoadLeague, which may score a completed match
// from them, and the timer is checked before it too, because LoadLeague acts on bResetLeague. The
// reward lists are cleared first so that a second Init does not append to them; each is indexed by
// league id.
void LeagueDataController::Init() {
  g_Top1Rewards.clear();
  g_Top2Rewards.clear();
  g_Top3_5Rewards.clear();
  g_TopFinishLeagueRewards.clear();
  g_TopUnFinishLeagueRewards.clear();
  for (int id = 0; id < NUM_LEAGUE; ++id) {
    g_Top1Rewards.push_back(league::Top1Reward(id));
    g_Top2Rewards.push_back(league::Top2Reward(id));
    g_Top3_5Rewards.push_back(league::Top3_5Reward(id));
    g_TopFinishLeagueRewards.push_back(league::FinishReward(id));
    g_TopUnFinishLeagueRewards.push_back(league::UnFinishReward(id));
  }
  g_LeagueNumId = Prefs::GetInt(KEY_LEAGUE_NUM_ID, 1);
  g_HandNum = Prefs::GetInt(KEY_HAND_NUM, 0);
  g_WinHandNum = Prefs::GetInt(KEY_WIN_NUM, 0);
  // Valid counts satisfy 0 <= wins <= hands <= NUM_HAND_PER_MATCH; 2 hands with 3 wins resets
  // both. A full match is valid here, and LoadLeague scores it.
  if (g_HandNum < 0 || g_HandNum > NUM_HAND_PER_MATCH || g_WinHandNum < 0 ||
      g_WinHandNum > g_HandNum) {
    Warn(KEY_HAND_NUM, "and \"" + std::string(KEY_WIN_NUM) + "\" hold " +
                           std::to_string(g_HandNum) + " and " + std::to_string(g_WinHandNum) +
                           ", not hands of a league match; both start at 0");
    g_HandNum = 0;
    g_WinHandNum = 0;
    SaveHandNum();
  }
  m_Deadline = TimeUtil::ReadTimeStamp(KEY_TIMESTAMP_RUNNING_LEAGUE, TimeUtil::FirstTime());
  fTimerRunningLeague = (m_Deadline - TimeUtil::Now()).TotalSeconds();
  // Cleared before CheckTimerLeague, which sets it again if the deadline has passed.
  bResetLeague = false;
  g_bNotifyResetLeague = false;
  CheckTimerLeague();
  LoadLeague();
  m_bInit = true;
}

void LeagueDataController::Update(float delta) {
  if (!m_bInit) return;
  if (fTimerRunningLeague >= 0) fTimerRunningLeague -= delta;
  // A clock that moved on (the device's, while it is the trusted one) ends the season as a
  // restart would; a clock moved back never lengthens it.
  const DateTime now = TimeUtil::Now();
  const double left = (m_Deadline - now).TotalSeconds();
  // Takes the smaller of the two. With 5000 s on the timer, a clock set 3600 s ahead leaves about
  // 1400 s, while one set back 3600 s would give about 8600 s and is ignored.
  if (left < fTimerRunningLeague) fTimerRunningLeague = left;
  if (fTimerRunningLeague < 0) {
    // The new deadline is set before the season is closed, which also lifts the timer from below
    // zero so the next frame does not end the season again.
    SetTimerRunningLeague(league::SecondsToNextDeadline(now));
    EndLeague();
    g_bNotifyResetLeague = true;
  }
}

// Starts a new season's clock. The deadline is saved as a point in time, not as seconds left, so
// time spent with the application closed counts. The season number rises by one with each call.
void LeagueDataController::SetTimerRunningLeague(double seconds) {
  fTimerRunningLeague = seconds;
  bResetLeague = true;
  m_Deadline = TimeUtil::Now().AddSeconds(seconds);
  TimeUtil::WriteTimeStamp(KEY_TIMESTAMP_RUNNING_LEAGUE, m_Deadline);
  ++g_LeagueNumId;
  Prefs::SetInt(KEY_LEAGUE_NUM_ID, g_LeagueNumId);
}

// Only the clock is restarted here. The field is not loaded yet, so closing the old season is left
// to LoadLeague, through bResetLeague.
void LeagueDataController::CheckTimerLeague() {
  if (fTimerRunningLeague < 0) SetTimerRunningLeague(league::SecondsToNextMonday(TimeUtil::Now()));
}

void LeagueDataController::LoadLeague() {
  g_RoundId = Prefs::GetInt(KEY_ROUND_ID, 1);
  // NUM_ROUND + 1 is a legal value: UpdateLeague stores it once the last round is played.
  if (g_RoundId < 1 || g_RoundId > NUM_ROUND + 1) {
    Warn(KEY_ROUND_ID, "holds " + std::to_string(g_RoundId) + ", not a round; round 1");
    g_RoundId = 1;
  }
  const bool storedLeague = Prefs::HasKey(KEY_LEAGUE_ID);
  g_LeagueId = Prefs::GetInt(KEY_LEAGUE_ID, 0);
  if (g_LeagueId < 0 || g_LeagueId >= NUM_LEAGUE) {
    Warn(KEY_LEAGUE_ID, "holds " + std::to_string(g_LeagueId) + ", not a league; league 0");
    g_LeagueId = 0;
  }
  g_LeagueStatus = Prefs::GetInt(KEY_LEAGUE_STATUS, LEAGUE_STATUS_HAPPENNING);
  if (g_LeagueStatus != LEAGUE_STATUS_HAPPENNING && g_LeagueStatus != LEAGUE_STATUS_DONE) {
    Warn(KEY_LEAGUE_STATUS, "holds " + std::to_string(g_LeagueStatus) + ", not a status; running");
    g_LeagueStatus = LEAGUE_STATUS_HAPPENNING;
  }
  g_Players.clear();
  g_StartLeaguePlayerIds.clear();

  // With no saved field there is no season to close, so a passed deadline resets the counters
  // without calling EndLeague, and subscribers hear nothing.
  if (!Prefs::HasKey(KEY_LEAGUE_PLAYER)) {
    g_LeagueId = 0;
    CreateDefaultPlayer(0);
    Prefs::SetInt(KEY_LEAGUE_ID, 0);
    if (bResetLeague) ResetSeasonCounters();
    return;
  }
  if (!LoadField()) {
    // A damaged field starts a new one in the league the player is in: damage never demotes.
    CreateDefaultPlayer(g_LeagueId);
    if (!storedLeague) Prefs::SetInt(KEY_LEAGUE_ID, g_LeagueId);
    // The hands counted so far belonged to the lost field, so they are dropped with its round and
    // status.
    ResetSeasonCounters();
  } else if (g_HandNum >= NUM_HAND_PER_MATCH) {
    // The league match was completed by hands counted while the application was away.
    UpdateLeague();
  }
  // Comes after UpdateLeague, so a match completed before the deadline check still counts towards
  // the final position.
  if (bResetLeague) EndLeague();
}

// Parses into local variables and replaces g_Players only when both saved strings are sound and
// agree. On false the caller must create a new field.
bool LeagueDataController::LoadField() {
  std::string reason;
  std::vector<tagPlayerInLeague> field;
  if (!league::ParseLeagueField(Prefs::GetString(KEY_LEAGUE_PLAYER, ""), field, reason)) {
    Warn(KEY_LEAGUE_PLAYER, "is unreadable (" + reason + "); a new field");
    return false;
  }
  league::StartIds ids{};
  if (!league::ParseStartLeaguePlayerIds(Prefs::GetString(KEY_START_LEAGUE_PLAYER_ID, ""), ids,
                                         reason)) {
    Warn(KEY_START_LEAGUE_PLAYER_ID, "is unreadable (" + reason + "); a new field");
    return false;
  }
  // Each starting id must be in the field, because GetOpponent and UpdateLeague find players
  // through these ids.
  for (const int id : ids) {
    const bool inField = std::any_of(field.begin(), field.end(),
                                     [id](const tagPlayerInLeague& p) { return p.g_IDInfo == id; });
    if (!inField) {
      Warn(KEY_START_LEAGUE_PLAYER_ID,
           "names the id " + std::to_string(id) + ", who is not in the field; a new field");
      // The ids themselves were readable, so they are kept for CreateDefaultPlayer, which passes
      // them to CreateField as the previous field.
      g_StartLeaguePlayerIds.assign(ids.begin(), ids.end());
      return false;
    }
  }
  g_Players = std::move(field);
  g_StartLeaguePlayerIds.assign(ids.begin(), ids.end());
  FillNames();
  return true;
}

// Names and avatars are worked out from the ids after each load or creation. The player's own
// avatar comes from the profile, so a changed one shows after the next fill.
void LeagueDataController::FillNames() {
  const int avatar = Singleton<PlayerInfoController>::Instance().g_AvatarID;
  for (tagPlayerInLeague& p : g_Players) {
    p.g_Name = m_DataName.NameOf(p.g_IDInfo);
    p.g_AvatarId = p.g_IDInfo == 0 ? avatar : m_DataName.AvatarOf(p.g_IDInfo);
  }
}

void LeagueDataController::CreateDefaultPlayer(int leagueId) {
  const std::vector<int> previous = g_StartLeaguePlayerIds;
  g_Players = league::CreateField(previous, leagueId,
                                  Singleton<PlayerInfoController>::Instance().g_AvatarID,
                                  engine::Random::Get());
  g_StartLeaguePlayerIds.clear();
  // Freezes the order of creation as the pairing order. g_Players is sorted again after each
  // round, but this list stays as it is for the season.
  for (const tagPlayerInLeague& p : g_Players) g_StartLeaguePlayerIds.push_back(p.g_IDInfo);
  FillNames();
  SaveLeague();
  SaveStartLeaguePlayerId();
}

void LeagueDataController::ResetSeasonCounters() {
  g_LeagueStatus = LEAGUE_STATUS_HAPPENNING;
  g_RoundId = 1;
  g_HandNum = 0;
  g_WinHandNum = 0;
  SaveLeagueStatus();
  Prefs::SetInt(KEY_ROUND_ID, g_RoundId);
  SaveHandNum();
}

void LeagueDataController::SortField() {
  // A stable sort keeps players that com ranks equal in their earlier order, so a tie does not
  // shuffle their ranks.
  std::stable_sort(g_Players.begin(), g_Players.end(), com);
}

// Zero-based place in the current order, or -1 without an entry of id 0. It is a rank only after
// SortField.
int LeagueDataController::PlayerPosition() const {
  for (size_t i = 0; i < g_Players.size(); ++i) {
    if (g_Players[i].g_IDInfo == 0) return static_cast<int>(i);
  }
  return -1;
}

// Position and finished status are taken before the resets below wipe them.
void LeagueDataController::EndLeague() {
  SortField();
  const int position = std::max(0, PlayerPosition());
  const bool finished = g_LeagueStatus == LEAGUE_STATUS_DONE;
  const int leagueId = g_LeagueId;
  const int next = league::NextLeagueId(leagueId, position, finished);
  if (next != leagueId) {
    g_LeagueId = next;
    Prefs::SetInt(KEY_LEAGUE_ID, g_LeagueId);
  }
  logger::Info("League: season over in league " + std::to_string(leagueId) + " at position " +
               std::to_string(position + 1) + (finished ? ", finished" : ", not finished") +
               "; next league " + std::to_string(next));
  // Subscribers run before the new field is created, so g_Players still holds the final standings,
  // though g_LeagueId is already the next league.
  OnNotifyEndLeague.Invoke(leagueId, next, position, finished);
  CreateDefaultPlayer(next);
  ResetSeasonCounters();
}

// Round 1 gives index 0 and so the second starting id, since the first entry is skipped. Returns
// null if no opponent fits. The pointer goes into g_Players, so do not keep it across a sort or a
// new field.
tagPlayerInLeague* LeagueDataController::GetOpponent() {
  if (g_StartLeaguePlayerIds.size() != static_cast<size_t>(NUM_PLAYER_PER_LEAGUE)) return nullptr;
  const int index = (g_RoundId - 1) % NUM_PLAYER_PER_LEAGUE;
  if (index < 0 || index >= league::kOpponents) return nullptr;
  const int id = g_StartLeaguePlayerIds[static_cast<size_t>(index) + 1];
  for (tagPlayerInLeague& p : g_Players) {
    if (p.g_IDInfo == id) return &p;
  }
  return nullptr;
}

tagPlayerInLeague* LeagueDataController::GetRole() {
  for (tagPlayerInLeague& p : g_Players) {
    if (p.g_IDInfo == 0) return &p;
  }
  return nullptr;
}

void LeagueDataController::UpdateLeague() {
  if (g_LeagueStatus == LEAGUE_STATUS_DONE) return;
  // This check also protects the copy below, which fills the fixed array L from all the ids but
  // the first.
  if (g_StartLeaguePlayerIds.size() != static_cast<size_t>(NUM_PLAYER_PER_LEAGUE)) return;
  // Ranks are saved before the sort so that the movement can be worked out afterwards.
  for (tagPlayerInLeague& p : g_Players) p.g_OldRank = p.g_CurRank;
  std::array<int, league::kOpponents> L{};
  std::copy(g_StartLeaguePlayerIds.begin() + 1, g_StartLeaguePlayerIds.end(), L.begin());
  auto member = [this](int id) -> tagPlayerInLeague* {
    for (tagPlayerInLeague& p : g_Players) {
      if (p.g_IDInfo == id) return &p;
    }
    return nullptr;
  };
  const league::RoundPairs round = league::PairRound(L, g_RoundId);
  if (round.opponent >= 0) {
    if (tagPlayerInLeague* you = GetRole()) you->g_Point += g_WinHandNum;
    if (tagPlayerInLeague* opp = member(round.opponent)) {
      // Each match shares out NUM_HAND_PER_MATCH points: the opponent gets the hands the player
      // did not win. The simulated pairs below split theirs the same way.
      opp->g_Point += NUM_HAND_PER_MATCH - g_WinHandNum;
    }
    for (const auto& [a, b] : round.pairs) {
      tagPlayerInLeague* A = member(a);
      tagPlayerInLeague* B = member(b);
      if (!A || !B) continue;
      const int won =
          league::SimulateHands(A->g_WinPercent, B->g_WinPercent, engine::Random::Get());
      A->g_Point += won;
      B->g_Point += NUM_HAND_PER_MATCH - won;
    }
  }
  SortField();
  for (size_t i = 0; i < g_Players.size(); ++i) {
    g_Players[i].g_CurRank = static_cast<int>(i);
    // Positive means a climb: from rank 5 to rank 3 gives 2.
    g_Players[i].g_OffsetRank = g_Players[i].g_OldRank - g_Players[i].g_CurRank;
  }
  ++g_RoundId;
  // After the last round the number stays at NUM_ROUND + 1 and the status becomes done, so further
  // calls return at the top until a new season resets both.
  if (g_RoundId >= NUM_ROUND + 1) {
    g_RoundId = NUM_ROUND + 1;
    g_LeagueStatus = LEAGUE_STATUS_DONE;
    SaveLeagueStatus();
  }
  SaveLeague();
  // The zeros must be saved too: a full count left in Prefs would make LoadLeague score this match
  // again.
  g_HandNum = 0;
  g_WinHandNum = 0;
  SaveHandNum();
}

void LeagueDataController::SaveHandNum() {
  Prefs::SetInt(KEY_HAND_NUM, g_HandNum);
  Prefs::SetInt(KEY_WIN_NUM, g_WinHandNum);
}

// Saves the current hand as already played but not won, leaving the counts in memory unchanged.
// With 1 hand played and 1 won it stores 2 and 1, so quitting during the hand costs that hand. A
// later SaveHandNum overwrites this with the real result.
void LeagueDataController::SaveHandInProgress() {
  Prefs::SetInt(KEY_HAND_NUM, std::min(g_HandNum + 1, NUM_HAND_PER_MATCH));
  Prefs::SetInt(KEY_WIN_NUM, g_WinHandNum);
}

void LeagueDataController::SaveLeagueStatus() {
  Prefs::SetInt(KEY_LEAGUE_STATUS, g_LeagueStatus);
}

// Field and round are saved together, as the points are those reached before that round.
void LeagueDataController::SaveLeague() {
  Prefs::SetString(KEY_LEAGUE_PLAYER, league::FormatField(g_Players));
  Prefs::SetInt(KEY_ROUND_ID, g_RoundId);
}

void LeagueDataController::SaveStartLeaguePlayerId() {
  // The array starts zeroed and has a fixed size: a shorter list leaves zeros at the end, and
  // extra ids are not saved.
  league::StartIds ids{};
  for (size_t i = 0; i < ids.size() && i < g_StartLeaguePlayerIds.size(); ++i) {
    ids[i] = g_StartLeaguePlayerIds[i];
  }
  Prefs::SetString(KEY_START_LEAGUE_PLAYER_ID, league::FormatStartIds(ids));
}
