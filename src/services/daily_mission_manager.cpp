/*
 * Tracks the daily missions and the star goal they feed, from progress to payment. Init fills the
 * list from a fixed table, lays the stored progress over it unless a new day has begun, and sorts
 * it. Game results then enter through the Handle methods, which advance matching missions, tell
 * subscribers when the claimable count changes and save. Claiming pays gold and adds stars, and
 * enough stars open a diamond reward. g_NumberClaimReward must equal the number of claimable
 * missions in the list, so every change of status has to keep it in step.
 */
#include "services/daily_mission_manager.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/singleton.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/dump.hpp"
#include "services/player_role.hpp"

using platform::Prefs;

namespace {

// The factor weighs each missing step when missions in progress are sorted; gold and stars are
// paid when the mission is claimed.
struct MissionRow {
  int game;
  int type;
  float factor;
  const char* text;
  int64_t target;
  int gold;
  int stars;
};

using M = DailyMissionManager;
// A row's position is the mission's id, and stored progress refers to it. Inserting or reordering
// rows would hand saved progress to a different mission.
constexpr MissionRow kMissions[M::MAX_DAILYMISSION] = {
    {Config::GAME_ID_SAM, M::TYPE_WIN_CONSECUTIVE, 5.0f, "Thắng 3 ván Sâm liên tiếp", 3, 10000, 5},
    {Config::GAME_ID_SAM, M::TYPE_WIN_CONSECUTIVE, 5.0f, "Thắng 5 ván Sâm liên tiếp", 5, 20000, 10},
    {Config::GAME_ID_SAM, M::TYPE_WIN_NUMBER_MATCH, 1.5f, "Về nhất 3 ván Sâm", 3, 5000, 3},
    {Config::GAME_ID_SAM, M::TYPE_WIN_NUMBER_MATCH, 1.5f, "Về nhất 10 ván Sâm", 10, 15000, 6},
    {Config::GAME_ID_SAM, M::TYPE_NUMBER_MATCH, 0.8f, "Chơi 3 ván Sâm", 3, 5000, 3},
    {Config::GAME_ID_SAM, M::TYPE_NUMBER_MATCH, 0.8f, "Chơi 20 ván Sâm", 20, 15000, 6},
    {Config::GAME_ID_SAM, M::TYPE_BLOCK_CARD_TWO, 19.0f, "Chặt 1 con Heo Sâm", 1, 20000, 10},
    {Config::GAME_ID_SAM, M::TYPE_WIN_SPECIAL, 20.0f, "Tới trắng 1 ván Sâm", 1, 20000, 10},
    {Config::GAME_ID_SAM, M::TYPE_WIN_NOTIFY_SAM, 18.0f, "Báo Sâm thắng 1 ván", 1, 20000, 10},
    {Config::GAME_ID_SAM_CLIMBING_TOWER, M::TYPE_NUMBER_TOUR, 3.0f, "Chơi 2 trận đấu Leo Tháp", 2,
     10000, 5},
    {Config::GAME_ID_SAM_CLIMBING_TOWER, M::TYPE_NUMBER_TOUR, 3.0f, "Chơi 5 trận đấu Leo Tháp", 5,
     15000, 10},
    {Config::GAME_ID_SAM_CLIMBING_TOWER, M::TYPE_WIN_CLIMBING_TOWER_TOUR, 21.0f,
     "Leo Tháp 1 lần lên Tầng >= 12", 1, 25000, 10},
};

// A whole decimal integer (an optional minus sign, then digits only), or nothing.
template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
  T value{};
  const char* first = text.data();
  const char* last = first + text.size();
  if (text.empty() || text.front() == '+') return std::nullopt;
  // The parse must end at the last character and fit the type: "12" gives 12, while "12a" and a
  // number too large for T give nothing.
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

// Empty parts are kept, so "5--1" yields three parts with an empty one in the middle, and an empty
// text yields one empty part. The views point into the given text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool ValidId(int id) {
  return id >= 0 && id < DailyMissionManager::MAX_DAILYMISSION;
}

}  // namespace

int ComparatorDailyMission::Compare(const DailyMissionItem& a, const DailyMissionItem& b) const {
  // Unless both missions are in progress, status alone decides: claimable ones come first, then
  // those in progress, then the finished ones.
  if (a.g_Status != DailyMissionManager::STATUS_NOT_COMPLETE ||
      b.g_Status != DailyMissionManager::STATUS_NOT_COMPLETE) {
    return a.g_Status - b.g_Status;
  }
  // The weight is the factor times the steps left. Playing 3 matches from zero weighs 0.8 * 3 =
  // 2.4 and finishing first in 3 weighs 1.5 * 3 = 4.5, so the former sorts first. Against a weight
  // of 3.0 the 2.4 would count as equal.
  const float left_a = a.g_Factor * static_cast<float>(a.g_MaxValue - a.g_CurValue);
  const float left_b = b.g_Factor * static_cast<float>(b.g_MaxValue - b.g_CurValue);
  // Truncated towards zero: weights less than 1 apart compare equal. Only the sign is given, as a
  // stored progress far beyond its target makes a difference no int can hold.
  const float difference = left_a - left_b;
  if (difference <= -1.f) return -1;
  if (difference >= 1.f) return 1;
  return 0;
}

DailyMissionManager::DailyMissionManager() {
  // The section reads the live members through this each time it is called, so the destructor has
  // to remove it.
  DumpSections::Set("daily_mission", [this] {
    nlohmann::json list = nlohmann::json::array();
    for (const DailyMissionItem& m : m_ListDailyMissions) {
      list.push_back({{"id", m.g_Id},
                      {"text", m.g_Content},
                      {"progress", m.g_CurValue},
                      {"target", m.g_MaxValue},
                      {"status", m.g_Status}});
    }
    return nlohmann::json{{"missions", list},
                          {"claimable", g_NumberClaimReward},
                          {"stars", g_NumberStar},
                          {"star_status", g_StatusCollectStar},
                          {"dot_count", GetTotalNumClaimReward()}};
  });
}

DailyMissionManager::~DailyMissionManager() {
  DumpSections::Remove("daily_mission");
  OnDailyMissionNotifyClaimReward.Clear();
}

// PlayerRole must have settled m_bNewDay before this runs, as it decides whether the stored state
// is read or replaced.
void DailyMissionManager::Init() {
  std::array<int64_t, MAX_DAILYMISSION> progress{};
  std::array<int, MAX_DAILYMISSION> status{};
  for (int i = 0; i < MAX_DAILYMISSION; ++i) {
    const MissionRow& row = kMissions[i];
    g_GameId[i] = row.game;
    g_Type[i] = row.type;
    g_Factor[i] = row.factor;
    g_Content[i] = row.text;
    g_MaxValue[i] = row.target;
    g_GoldReward[i] = row.gold;
    g_EXPReward[i] = row.stars;
    progress[i] = 0;
    status[i] = STATUS_NOT_COMPLETE;
  }
  g_CollectStarRewardDiamond = 3;
  g_NumberStar = 0;
  g_StatusCollectStar = STATUS_NOT_COMPLETE;

  const bool newDay = Singleton<PlayerRole>::Instance().m_bNewDay;
  if (Prefs::HasKey(KEY_DAILY_MISSION) && !newDay) LoadStoredMissions(progress, status);
  if (Prefs::HasKey(KEY_DAILY_MISSION_NUMBER_STAR) && !newDay) {
    g_NumberStar = Prefs::GetInt(KEY_DAILY_MISSION_NUMBER_STAR, 0);
    g_StatusCollectStar = Prefs::GetInt(KEY_DAILY_MISSION_STATUS_COLLECT_STAR, STATUS_NOT_COMPLETE);
    if (g_NumberStar < 0 || g_NumberStar > MAX_STAR_POINT ||
        g_StatusCollectStar < STATUS_CLAIM_REWARD || g_StatusCollectStar > STATUS_DONE) {
      logger::Warn("DailyMissionManager: the stored stars (" + std::to_string(g_NumberStar) +
                   ", status " + std::to_string(g_StatusCollectStar) +
                   ") are damaged; starting at 0");
      g_NumberStar = 0;
      g_StatusCollectStar = STATUS_NOT_COMPLETE;
    }
    // The goal is reached exactly at 60 stars; the nearest state that agrees with the stars.
    const bool full = g_NumberStar == MAX_STAR_POINT;
    // Examples: 60 stars still marked as collecting become claimable, 45 marked claimable go back
    // to collecting, and 45 marked done are raised to 60. A reward already taken is thus never
    // offered again.
    if (g_StatusCollectStar == STATUS_NOT_COMPLETE && full) {
      g_StatusCollectStar = STATUS_CLAIM_REWARD;
    } else if (g_StatusCollectStar == STATUS_CLAIM_REWARD && !full) {
      logger::Warn("DailyMissionManager: the star goal is claimable with " +
                   std::to_string(g_NumberStar) + " stars; collecting again");
      g_StatusCollectStar = STATUS_NOT_COMPLETE;
    } else if (g_StatusCollectStar == STATUS_DONE && !full) {
      g_NumberStar = MAX_STAR_POINT;
    }
  }

  // Counted afresh from the items below, so calling Init again does not add to an old count.
  g_NumberClaimReward = 0;
  m_ListDailyMissions.clear();
  for (int i = 0; i < MAX_DAILYMISSION; ++i) {
    DailyMissionItem item;
    item.g_Id = i;
    item.g_GameId = g_GameId[i];
    item.g_Type = g_Type[i];
    item.g_Factor = g_Factor[i];
    item.g_Content = g_Content[i];
    item.g_MaxValue = g_MaxValue[i];
    item.g_CurValue = progress[i];
    item.g_Status = status[i];
    item.g_GoldReward = g_GoldReward[i];
    item.g_StarReward = g_EXPReward[i];
    if (item.g_Status == STATUS_CLAIM_REWARD || item.g_Status == STATUS_DONE) {
      // A claimable or finished mission shows full progress, whatever number was stored with it.
      item.g_CurValue = item.g_MaxValue;
    }
    if (item.g_Status == STATUS_CLAIM_REWARD) ++g_NumberClaimReward;
    m_ListDailyMissions.push_back(std::move(item));
  }
  Sort();
  // Overwrites the previous day's state at once. Otherwise a restart later the same day, no longer
  // a new day, would load the old progress.
  if (newDay) {
    Save();
    SaveNumberStar();
  }
}

void DailyMissionManager::LoadStoredMissions(std::array<int64_t, MAX_DAILYMISSION>& progress,
                                             std::array<int, MAX_DAILYMISSION>& status) const {
  // Entries have the form id-progress-status and are joined by '#'. A mission with no valid entry
  // keeps the defaults set by Init, and if an id appears twice the later valid entry wins.
  const std::string text = Prefs::GetString(KEY_DAILY_MISSION, "");
  for (std::string_view entry : Split(text, '#')) {
    const std::vector<std::string_view> parts = Split(entry, '-');
    std::optional<int> id, state;
    std::optional<int64_t> value;
    if (parts.size() == 3) {
      id = ParseDecimal<int>(parts[0]);
      value = ParseDecimal<int64_t>(parts[1]);
      state = ParseDecimal<int>(parts[2]);
    }
    // A status outside the three known ones or a negative progress would leave a mission that
    // can never move or be shown; such an entry is damaged like one of the wrong shape.
    if (!id || !value || !state || !ValidId(*id) || *value < 0 || *state < STATUS_CLAIM_REWARD ||
        *state > STATUS_DONE) {
      logger::Warn("DailyMissionManager: skipped the stored mission entry \"" + std::string(entry) +
                   "\"");
      continue;
    }
    // Progress stops at the target, where the mission becomes claimable.
    const int64_t target = kMissions[*id].target;
    // For a target of 3, a stored progress of 3 or more still marked in progress becomes 3 and
    // claimable. Left alone, it would need one more game event to get there.
    if (*state == STATUS_NOT_COMPLETE && *value >= target) {
      logger::Warn("DailyMissionManager: mission " + std::to_string(*id) + " holds progress " +
                   std::to_string(*value) + " of " + std::to_string(target) +
                   " in progress; claimable at its target");
      progress[*id] = target;
      status[*id] = STATUS_CLAIM_REWARD;
      continue;
    }
    progress[*id] = *value;
    status[*id] = *state;
  }
}

bool DailyMissionManager::Advance(DailyMissionItem& item) {
  // Completed missions are left alone, so one mission cannot raise the claimable count twice. The
  // result says whether the item moved and thus needs saving.
  if (item.g_Status != STATUS_NOT_COMPLETE) return false;
  ++item.g_CurValue;
  if (item.g_CurValue >= item.g_MaxValue) {
    item.g_CurValue = item.g_MaxValue;
    item.g_Status = STATUS_CLAIM_REWARD;
    ++g_NumberClaimReward;
  }
  return true;
}

bool DailyMissionManager::AdvanceAll(int gameId, int type) {
  bool moved = false;
  for (DailyMissionItem& item : m_ListDailyMissions) {
    // The |= form calls Advance for every match even once moved is true; a short-circuiting ||
    // would stop after the first. One win has to count for both the 3-win and the 10-win mission.
    if (item.g_GameId == gameId && item.g_Type == type) moved |= Advance(item);
  }
  return moved;
}

void DailyMissionManager::FinishReport(int before, bool changed) {
  // Subscribers hear only about a changed claimable count, while any progress at all is saved.
  // They are called before the save.
  if (g_NumberClaimReward != before) NotifyClaimReward();
  if (changed) Save();
}

void DailyMissionManager::HandleGameSam(bool bFinishSpecial, bool bFinishMatch, int64_t lGoldChange,
                                        bool bBlockOverrideCardTwo, bool bFinishWinNotify) {
  constexpr int game = Config::GAME_ID_SAM;
  const int before = g_NumberClaimReward;
  bool changed = false;
  if (bFinishMatch) {
    // A gold change of zero counts as not winning and breaks a streak just as a loss does.
    if (lGoldChange <= 0) {
      for (DailyMissionItem& item : m_ListDailyMissions) {
        if (item.g_GameId == game && item.g_Type == TYPE_WIN_CONSECUTIVE &&
            item.g_Status == STATUS_NOT_COMPLETE) {
          item.g_CurValue = 0;
          changed = true;
        }
      }
    } else {
      changed |= AdvanceAll(game, TYPE_WIN_NUMBER_MATCH);
      changed |= AdvanceAll(game, TYPE_WIN_CONSECUTIVE);
    }
    changed |= AdvanceAll(game, TYPE_NUMBER_MATCH);
    if (bFinishSpecial) changed |= AdvanceAll(game, TYPE_WIN_SPECIAL);
    if (bFinishWinNotify) changed |= AdvanceAll(game, TYPE_WIN_NOTIFY_SAM);
  }
  // Stands outside the finished-match branch, so a block can be reported while a match is still
  // going on.
  if (bBlockOverrideCardTwo) changed |= AdvanceAll(game, TYPE_BLOCK_CARD_TWO);
  FinishReport(before, changed);
}

void DailyMissionManager::HandleGameSamClimbingTower(int finishRank) {
  constexpr int game = Config::GAME_ID_SAM_CLIMBING_TOWER;
  const int before = g_NumberClaimReward;
  bool changed = AdvanceAll(game, TYPE_NUMBER_TOUR);
  // The bound is exclusive: a rank equal to TOWER_TOUR_FLOOR_COUNTED counts as a tour played but
  // not as a high climb.
  if (finishRank > TOWER_TOUR_FLOOR_COUNTED) {
    changed |= AdvanceAll(game, TYPE_WIN_CLIMBING_TOWER_TOUR);
  }
  FinishReport(before, changed);
}

void DailyMissionManager::HandleAddStar(int amount) {
  // Once the goal is reached, further stars are dropped until a new day resets it. Stars beyond
  // the goal are lost too: 57 plus 5 stops at 60.
  if (amount <= 0 || g_StatusCollectStar != STATUS_NOT_COMPLETE) return;
  g_NumberStar += amount;
  if (g_NumberStar >= MAX_STAR_POINT) {
    g_NumberStar = MAX_STAR_POINT;
    g_StatusCollectStar = STATUS_CLAIM_REWARD;
  }
  SaveNumberStar();
}

int DailyMissionManager::GetTotalNumClaimReward() const {
  return g_NumberClaimReward + (g_StatusCollectStar == STATUS_CLAIM_REWARD ? 1 : 0);
}

void DailyMissionManager::NotifyClaimReward() const {
  if (OnDailyMissionNotifyClaimReward.HasSubscribers()) {
    OnDailyMissionNotifyClaimReward.Invoke(GetTotalNumClaimReward());
  }
}

// The text follows the current sorted order, which is harmless because each entry carries its id.
void DailyMissionManager::Save() const {
  std::string text;
  for (const DailyMissionItem& m : m_ListDailyMissions) {
    if (!text.empty()) text += '#';
    text += std::to_string(m.g_Id) + '-' + std::to_string(m.g_CurValue) + '-' +
            std::to_string(m.g_Status);
  }
  Prefs::SetString(KEY_DAILY_MISSION, text);
}

void DailyMissionManager::SaveNumberStar() const {
  Prefs::SetInt(KEY_DAILY_MISSION_NUMBER_STAR, g_NumberStar);
  Prefs::SetInt(KEY_DAILY_MISSION_STATUS_COLLECT_STAR, g_StatusCollectStar);
}

void DailyMissionManager::Sort() {
  // An insertion sort: each mission moves back past every one it compares strictly before, so
  // missions that compare equal keep their order. The comparison is not a strict weak order
  // (equality has a width of 1), which std::sort must never be given; with it the algorithm
  // decides the order, so the tests pin this one.
  const ComparatorDailyMission comparator;
  auto& list = m_ListDailyMissions;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    // The items before i + 1 are already placed. The next one is moved out to leave a gap, larger
    // ones shift up into it, and it lands where the shifting stops.
    DailyMissionItem t = std::move(list[i + 1]);
    size_t j = i + 1;
    while (j > 0 && comparator.Compare(t, list[j - 1]) < 0) {
      list[j] = std::move(list[j - 1]);
      --j;
    }
    list[j] = std::move(t);
  }
}

DailyMissionItem* DailyMissionManager::FindMission(int id) {
  // The list is sorted, so an id is not an index and has to be searched for. The returned pointer
  // refers to a slot, which may hold another mission after Sort or Init.
  for (DailyMissionItem& m : m_ListDailyMissions) {
    if (m.g_Id == id) return &m;
  }
  return nullptr;
}

const DailyMissionItem* DailyMissionManager::FindMission(int id) const {
  // Dropping const is sound here because the other overload only reads.
  return const_cast<DailyMissionManager*>(this)->FindMission(id);
}

std::optional<int> DailyMissionManager::ClaimMission(int id) {
  DailyMissionItem* mission = FindMission(id);
  if (!mission || mission->g_Status != STATUS_CLAIM_REWARD) return std::nullopt;
  // The status changes before anything is paid, so a repeated claim finds the mission done and
  // returns nothing.
  mission->g_Status = STATUS_DONE;
  const int gold = mission->g_GoldReward;
  Singleton<PlayerRole>::Instance().UpdateGold(gold, true);
  // Stars are added before the notification, so the count sent out already includes a star goal
  // this claim has completed. Claiming the last open mission while reaching 60 stars reports 1,
  // not 0.
  HandleAddStar(mission->g_StarReward);
  Save();
  --g_NumberClaimReward;
  NotifyClaimReward();
  // The list is not sorted again here, so the claimed mission keeps its place until Sort runs.
  return gold;
}

std::optional<int> DailyMissionManager::ClaimCollectStar() {
  if (g_StatusCollectStar != STATUS_CLAIM_REWARD) return std::nullopt;
  // The stars themselves stay at the goal; only the status records that the diamonds were taken.
  g_StatusCollectStar = STATUS_DONE;
  Singleton<PlayerRole>::Instance().UpdateDiamond(g_CollectStarRewardDiamond);
  SaveNumberStar();
  NotifyClaimReward();
  return g_CollectStarRewardDiamond;
}

std::optional<int> DailyMissionManager::MissionIdFromName(std::string_view name) {
  const std::vector<std::string_view> parts = Split(name, '_');
  // Exactly one underscore is accepted: "Item_4" gives 4, while "Item_4_1" and "Item" give
  // nothing. "Item_-1" parses but fails the range check.
  if (parts.size() != 2) return std::nullopt;
  const std::optional<int> id = ParseDecimal<int>(parts[1]);
  if (!id || !ValidId(*id)) return std::nullopt;
  return id;
}
