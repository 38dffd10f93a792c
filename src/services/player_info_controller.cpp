/*
 * Loads the local player's profile from the preferences, corrects values that contradict each
 * other, and then writes each changed field back as it changes. Init must run before the other
 * calls, because they build on the loaded fields. Match results flow through the statistics
 * handlers into AddExp, which alone raises the level. Purchases take gold from PlayerRole, extend
 * the owned collection, rebuild the shop list and may unlock the collection reward, which is paid
 * in diamonds. Screens learn of changes through static multicasts.
 */
#include "services/player_info_controller.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/saturating.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/player_role.hpp"

using platform::Prefs;

namespace {

// One index serves both arrays, in PriceOf and BuildShopItems, so a missing price would be read
// past the end.
static_assert(std::size(PlayerInfoController::SHOP_AVATAR_IDS) ==
              std::size(PlayerInfoController::SHOP_AVATAR_PRICES));

// "1#2#7" → {1, 2, 7}. Ids that are not avatars, or repeat, are dropped with a log line; a text
// without any avatar gives the starting collection.
std::vector<int> ParseCollection(const std::string& text) {
  std::vector<int> ids;
  bool bad = false;
  size_t start = 0;
  // With <=, the piece after the last '#' is also read, even when empty: "1#2#" gives 1, 2 and one
  // bad piece. An empty text is a single bad piece, so it is logged and yields the starting pair.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('#', start), text.size());
    int id = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, id);
    // The whole piece must be a number: "7x" parses as 7 but stops before the end, so it is
    // dropped. Distinct ids from 1 to 14 let the collection's size alone tell whether it is
    // complete.
    if (ec == std::errc() && ptr == last && id >= 1 && id <= PlayerInfoController::TOTAL_AVATAR &&
        std::find(ids.begin(), ids.end(), id) == ids.end()) {
      ids.push_back(id);
    } else {
      bad = true;
    }
    start = end + 1;
  }
  if (ids.empty()) ids = {1, 2};
  if (bad) {
    logger::Error("PlayerInfoController: the stored avatar collection \"" + text +
                  "\" has ids that are not avatars; they are dropped");
  }
  return ids;
}

}  // namespace

// The lists are static and outlive any one controller, so destroying it does not empty them.
void PlayerInfoController::ResetStatics() {
  OnNotifyUpdateAvatarUI.Clear();
  OnNotifyUpdateNickNameUI.Clear();
  OnNotifyUpdateStatusCollection.Clear();
}

PlayerInfoController::PlayerInfoController() {
  // The section's function captures this, so the destructor has to remove it before the object
  // goes.
  DumpSections::Set("profile", [this] {
    nlohmann::json shop = nlohmann::json::array();
    for (const ShopAvatarItem& item : g_ShopItems) shop.push_back({item.g_AvaId, item.g_Gold});
    return nlohmann::json{{"avatar", g_AvatarID},
                          {"collection", g_CollectionAvatarID},
                          {"collection_status", g_CollectionStatus},
                          {"shop", shop},
                          {"nickname", g_NickName},
                          {"level", g_Level},
                          {"exp", g_Exp},
                          {"max_exp", GetMaxExp(g_Level)},
                          {"matches", g_NumberMatch},
                          {"wins", g_NumberMatchWin},
                          {"best_win", g_BestWin},
                          {"best_tower", g_BestClimbingTower},
                          {"tower_tours", m_NumCLTour}};
  });
}

PlayerInfoController::~PlayerInfoController() {
  DumpSections::Remove("profile");
}

// The order matters: the avatar, the collection status and the shop list all depend on the
// collection, and the experience limit on the level. Corrections made here change the fields in
// memory; the store gets them when a later change saves that field.
void PlayerInfoController::Init() {
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  // The bounds passed in lie within int, so narrowing the 64-bit result loses nothing.
  auto read = [](const char* key, int64_t lo, int64_t hi, int64_t def) {
    return static_cast<int>(Prefs::GetIntInRange(key, lo, hi, def));
  };
  auto repaired = [](const char* key, const std::string& what) {
    logger::Warn(std::string("PlayerInfoController: \"") + key + "\" " + what);
  };
  if (Prefs::HasKey(KEY_COLLECTION_AVATAR_ID)) {
    g_CollectionAvatarID = ParseCollection(Prefs::GetString(KEY_COLLECTION_AVATAR_ID, ""));
  } else {
    g_CollectionAvatarID = {1, 2};
    SaveCollectionAvatar();
  }
  // Everybody starts owning the first two avatars, and nothing takes one away.
  for (int id : {2, 1}) {
    // Each missing id goes to the front, so 2 is handled before 1 to end in order: {7} becomes {2,
    // 7}, then {1, 2, 7}.
    if (!Owns(id)) {
      g_CollectionAvatarID.insert(g_CollectionAvatarID.begin(), id);
      repaired(KEY_COLLECTION_AVATAR_ID, "lacked avatar " + std::to_string(id) + "; it is added");
    }
  }
  g_AvatarID = read(KEY_AVATAR_ID, 1, TOTAL_AVATAR, 1);
  if (!Owns(g_AvatarID)) {
    repaired(KEY_AVATAR_ID, "names avatar " + std::to_string(g_AvatarID) + ", not owned; using 1");
    g_AvatarID = 1;
  }
  g_CollectionStatus =
      read(KEY_COLLECTION_STATUS_AVATAR_ID, STATUS_CLAIM_REWARD, STATUS_DONE, STATUS_NOT_COMPLETE);
  const bool complete = static_cast<int>(g_CollectionAvatarID.size()) >= TOTAL_AVATAR;
  // The status must agree with the collection: an incomplete one can be neither claimable nor
  // done, while a complete one marked done stays done, so the reward is not offered twice.
  if (!complete && g_CollectionStatus != STATUS_NOT_COMPLETE) {
    repaired(KEY_COLLECTION_STATUS_AVATAR_ID, "says complete for an incomplete collection");
    g_CollectionStatus = STATUS_NOT_COMPLETE;
  } else if (complete && g_CollectionStatus == STATUS_NOT_COMPLETE) {
    // The last purchase's state change did not reach the disk.
    g_CollectionStatus = STATUS_CLAIM_REWARD;
  }
  g_NumberMatch = read(KEY_NUMBER_MATCH, 0, kMax, 0);
  g_NumberMatchWin = read(KEY_NUMBER_MATCH_WIN, 0, kMax, 0);
  // Keeping wins at or below matches holds the win ratio at 100% or less.
  if (g_NumberMatchWin > g_NumberMatch) {
    repaired(KEY_NUMBER_MATCH_WIN, "counts more wins than matches; as many as the matches");
    g_NumberMatchWin = g_NumberMatch;
  }
  g_BestWin = read(KEY_BEST_WIN, 0, kMax, 0);
  g_BestClimbingTower = read(KEY_BEST_CLIMBING_TOWER, 1, MAX_RANK_CLIMBING_TOWER, 1);
  // Stored text passes through the same cleaning as a typed name; one made only of spaces comes
  // out empty and gives way to the default.
  g_NickName = CleanNickName(Prefs::GetString(KEY_NICK_NAME, DEFAULT_NICK_NAME));
  if (g_NickName.empty()) g_NickName = DEFAULT_NICK_NAME;
  g_Level = read(KEY_LEVEL, 1, kMax, 1);
  g_Exp = read(KEY_EXP, 0, kMax, 0);
  if (g_Exp >= GetMaxExp(g_Level)) {
    // Enough to leave the level is never stored: the level-up takes it.
    repaired(KEY_EXP, "holds " + std::to_string(g_Exp) + ", enough to leave level " +
                          std::to_string(g_Level) + "; one short of it");
    // At level 1 the limit is 10, so a stored 25 becomes 9 and the next point gained levels up.
    g_Exp = GetMaxExp(g_Level) - 1;
  }
  m_NumCLTour = read(KEY_NUMBER_CL_TOUR, 0, kMax, 0);
  BuildShopItems();
}

void PlayerInfoController::Update(float) {
  // The step is empty until a panel sets it, and calling an empty std::function would throw.
  if (panel_frame_) panel_frame_();
}

// Level 1 needs 10, level 2 needs 14 and level 50 needs 110, where the growth stops.
int PlayerInfoController::GetMaxExp(int level) {
  if (level <= 1) return 10;
  if (level <= 50) return 2 * level + 10;
  return 110;
}

void PlayerInfoController::AddExp(int gain) {
  g_Exp = engine::SaturatingAdd(g_Exp, gain);
  // Taken before the level rises, since the old level's cost is what gets subtracted. At level 1
  // with 8 experience, a gain of 5 makes 13, which leaves level 2 with 3.
  const int threshold = GetMaxExp(g_Level);
  // At most one level a match, however much was earned.
  if (g_Exp >= threshold) {
    g_Level = engine::SaturatingIncrement(g_Level);
    Prefs::SetInt(KEY_LEVEL, g_Level);
    g_Exp = std::max(0, g_Exp - threshold);
  }
  Prefs::SetInt(KEY_EXP, g_Exp);
}

void PlayerInfoController::HandleStatistic(int mode, int64_t goldChange) {
  g_NumberMatch = engine::SaturatingIncrement(g_NumberMatch);
  Prefs::SetInt(KEY_NUMBER_MATCH, g_NumberMatch);
  // A loss or an even result earns 1; a win replaces this with an amount set by the seating mode.
  int gain = 1;
  if (goldChange > 0) {
    // The match count was raised first, so the cap does not hold back a normal win. It matters
    // once both counters saturate.
    g_NumberMatchWin = std::min(g_NumberMatch, engine::SaturatingIncrement(g_NumberMatchWin));
    Prefs::SetInt(KEY_NUMBER_MATCH_WIN, g_NumberMatchWin);
    if (goldChange > g_BestWin) {
      // The record is a 32-bit number: a larger gain is kept as the largest it can hold.
      g_BestWin =
          static_cast<int>(std::min<int64_t>(goldChange, std::numeric_limits<int32_t>::max()));
      Prefs::SetInt(KEY_BEST_WIN, g_BestWin);
    }
    switch (mode) {
      case Config::MODE_SOLO:
        gain = 3;
        break;
      case Config::MODE_3PLAYER:
        gain = 4;
        break;
      case Config::MODE_FULL:
        gain = 5;
        break;
      default:
        gain = 0;
        break;
    }
  }
  AddExp(gain);
}

void PlayerInfoController::HandleExpSamClimbingTower() {
  AddExp(3);
}

void PlayerInfoController::HandleExpSamLeague() {
  AddExp(3);
}

void PlayerInfoController::HandleStatisticClimbingTower(int floor) {
  // The record only rises; an equal or lower floor writes nothing.
  if (floor <= g_BestClimbingTower) return;
  g_BestClimbingTower = floor;
  Prefs::SetInt(KEY_BEST_CLIMBING_TOWER, g_BestClimbingTower);
}

void PlayerInfoController::IncrementNumCLTour() {
  m_NumCLTour = engine::SaturatingIncrement(m_NumCLTour);
  Prefs::SetInt(KEY_NUMBER_CL_TOUR, m_NumCLTour);
}

std::string PlayerInfoController::CleanNickName(const std::string& text) {
  // The cut to 16 comes before the trim, so leading spaces use up part of the length: three spaces
  // and 16 letters keep 13 letters. A space left at the end by the cut is trimmed too.
  std::string name = engine::Utf8Prefix(engine::Utf8Clean(text), MAX_NICK_NAME_LENGTH);
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

void PlayerInfoController::SetNickName(const std::string& name) {
  const std::string clean = CleanNickName(name);
  if (clean.empty()) return;
  g_NickName = clean;
  Prefs::SetString(KEY_NICK_NAME, g_NickName);
  // Invoked after the field is set, so subscribers that read g_NickName see the new name.
  OnNotifyUpdateNickNameUI.Invoke();
}

bool PlayerInfoController::Owns(int id) const {
  return std::find(g_CollectionAvatarID.begin(), g_CollectionAvatarID.end(), id) !=
         g_CollectionAvatarID.end();
}

int PlayerInfoController::PriceOf(int id) {
  for (size_t i = 0; i < std::size(SHOP_AVATAR_IDS); ++i) {
    if (SHOP_AVATAR_IDS[i] == id) return SHOP_AVATAR_PRICES[i];
  }
  // Distinct from 0, which is a real price. The starting avatars 1 and 2 also give -1.
  return -1;
}

int PlayerInfoController::ComparatorItemInShopAvatar(const ShopAvatarItem& a,
                                                     const ShopAvatarItem& b) {
  // Prices in the shop table run from 0 to 100000000, so the difference fits an int.
  return a.g_Gold - b.g_Gold;
}

// Has to run again whenever ownership changes, as the list holds just the avatars not yet owned.
// For a new player it begins 7, 8, 9, 10 (price 0), then 11 and 6.
void PlayerInfoController::BuildShopItems() {
  g_ShopItems.clear();
  for (size_t i = 0; i < std::size(SHOP_AVATAR_IDS); ++i) {
    if (!Owns(SHOP_AVATAR_IDS[i]))
      g_ShopItems.push_back({SHOP_AVATAR_IDS[i], SHOP_AVATAR_PRICES[i]});
  }
  // Stable: avatars of one price stay in id order.
  std::stable_sort(g_ShopItems.begin(), g_ShopItems.end(),
                   [](const ShopAvatarItem& a, const ShopAvatarItem& b) {
                     return ComparatorItemInShopAvatar(a, b) < 0;
                   });
}

// Writes the form ParseCollection reads back, such as "1#2#7", in the order the avatars were
// acquired.
void PlayerInfoController::SaveCollectionAvatar() {
  std::string text;
  for (int id : g_CollectionAvatarID) text += (text.empty() ? "" : "#") + std::to_string(id);
  Prefs::SetString(KEY_COLLECTION_AVATAR_ID, text);
}

void PlayerInfoController::BuyAvatar(int id, int price) {
  if (id < 1 || id > TOTAL_AVATAR || price < 0) return;
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  if (role.GetGold() < price) return;
  // A price of 0 leaves the wallet alone, so no gold notification or save happens. The cast widens
  // the price before it is negated, to match the 64-bit change.
  if (price > 0) role.UpdateGold(-static_cast<int64_t>(price), true);
  // A duplicate would inflate the size that the completeness test below relies on.
  if (!Owns(id)) {
    g_CollectionAvatarID.push_back(id);
    SaveCollectionAvatar();
  }
  BuildShopItems();
  // Moves on only from not complete, so a reward already claimable or paid is not opened again.
  if (g_CollectionStatus == STATUS_NOT_COMPLETE &&
      static_cast<int>(g_CollectionAvatarID.size()) >= TOTAL_AVATAR) {
    g_CollectionStatus = STATUS_CLAIM_REWARD;
    Prefs::SetInt(KEY_COLLECTION_STATUS_AVATAR_ID, g_CollectionStatus);
    OnNotifyUpdateStatusCollection.Invoke();
  }
}

void PlayerInfoController::ClaimCollectionReward() {
  if (g_CollectionStatus != STATUS_CLAIM_REWARD ||
      static_cast<int>(g_CollectionAvatarID.size()) < TOTAL_AVATAR) {
    return;
  }
  // The status is changed and stored before the diamonds are paid, so a subscriber that calls back
  // in during the notifications finds the reward already claimed.
  g_CollectionStatus = STATUS_DONE;
  Prefs::SetInt(KEY_COLLECTION_STATUS_AVATAR_ID, g_CollectionStatus);
  Singleton<PlayerRole>::Instance().UpdateDiamond(COLLECTION_AVATAR_REWARD_DIAMOND_NUM);
  OnNotifyUpdateStatusCollection.Invoke();
  // The effect is for show: the diamonds are already in the wallet, so a missing effect object
  // costs the player nothing.
  if (EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Diamond,
                                              COLLECTION_AVATAR_REWARD_DIAMOND_NUM);
  }
}

// Expects g_AvatarID to hold the new avatar already; the overload taking an id checks ownership
// and sets it first.
void PlayerInfoController::ChangeAvatar() {
  OnNotifyUpdateAvatarUI.Invoke();
  Prefs::SetInt(KEY_AVATAR_ID, g_AvatarID);
}

bool PlayerInfoController::ChangeAvatar(int id) {
  if (!Owns(id)) return false;
  g_AvatarID = id;
  ChangeAvatar();
  return true;
}

std::string PlayerInfoController::WinRatioText() const {
  if (g_NumberMatch <= 0) return "N/A";
  // Widened because wins times 100 would overflow an int above about 21 million wins. The division
  // truncates: 2 wins in 3 give 200 / 3 = 66.
  const int64_t ratio = int64_t{g_NumberMatchWin} * 100 / g_NumberMatch;
  return std::to_string(ratio) + "%";
}
