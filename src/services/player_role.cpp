#include "services/player_role.hpp"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "engine/saturating.hpp"
#include "engine/singleton.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/driver_commands.hpp"
#include "services/dump.hpp"
#include "services/encode_data.hpp"
#include "services/time_util.hpp"

using platform::Prefs;

namespace {

// A count of things given at most `max` times: past it, as many as were allowed (nothing more is
// given); below 0 or no number, none.
int ReadCountUpTo(const char* key, int max) {
  const int64_t n = Prefs::GetIntInRange(key, 0, std::numeric_limits<int64_t>::max(), 0);
  if (n <= max) return static_cast<int>(n);
  logger::Warn(std::string("PlayerRole: \"") + key + "\" holds " + std::to_string(n) +
               ", more than " + std::to_string(max) + "; using " + std::to_string(max));
  return max;
}

// Amounts have no upper limit but must not wrap around.
template <class T>
T AddAtLeastZero(T amount, T change) {
  T sum;
  if (__builtin_add_overflow(amount, change, &sum)) {
    return change > 0 ? std::numeric_limits<T>::max() : T{0};
  }
  return sum < 0 ? T{0} : sum;
}

// The stored amount, or `def` (with a log line naming the key) when the text is not Base64,
// does not decrypt, or is not a decimal amount in range.
template <class T>
T LoadAmount(const char* key, T def) {
  if (!Prefs::HasKey(key)) return def;
  const auto plain = Singleton<EncodeData>::Instance().TryDecrypt(Prefs::GetString(key, ""));
  T value{};
  if (plain) {
    const char* first = plain->data();
    const char* last = first + plain->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (!plain->empty() && ec == std::errc() && end == last && value >= 0) return value;
  }
  logger::Error(std::string("PlayerRole: the stored ") + key +
                (plain ? " is not an amount" : " cannot be decrypted") + "; using " +
                std::to_string(def));
  return def;
}

template <class T>
void SaveAmount(const char* key, T amount) {
  Prefs::SetString(key, Singleton<EncodeData>::Instance().Encrypt(std::to_string(amount)));
}

}  // namespace

void PlayerRole::ResetStatics() {
  OnNotifyUpdateGoldUI.Clear();
  OnNotifyUpdateDiamondUI.Clear();
  OnNotifyUpdateTicketLetterCollectionUI.Clear();
  OnNotifyNewDay.Clear();
}

PlayerRole::PlayerRole() {
  InitGold();
  InitDiamond();
  InitEventTicketLetterCollection();
  constexpr int kMax = std::numeric_limits<int>::max();
  // Counters stop at the largest int rather than wrap around.
  g_CountLauch = engine::SaturatingIncrement(
      static_cast<int>(Prefs::GetIntInRange(KEY_COUNT_LAUNCH, 0, kMax, 0)));
  Prefs::SetInt(KEY_COUNT_LAUNCH, g_CountLauch);
  g_CountNumberMatchForShowAds = 0;
  g_CountMatchForControlDealCard =
      static_cast<int>(Prefs::GetIntInRange(KEY_COUNT_CONTROL_DEAL_CARD, 0, kMax, 0));
  g_AidNum = ReadCountUpTo(KEY_AID, Config::MAX_AID_NUM);
  g_CountShowReview = ReadCountUpTo(KEY_SHOW_REVIEW, Config::MAX_SHOW_REVIEW_NUM);
  g_RemoveAds = static_cast<int>(Prefs::GetIntInRange(KEY_REMOVE_ADS, 0, 1, 0));
  DumpSections::Set("wallet", [this] {
    return nlohmann::json{
        {"gold", m_lGold}, {"diamonds", m_Diamond}, {"tickets", m_TicketLetterCollection}};
  });
  // Scripts set up a wallet the way the game changes it (stored encrypted, notified).
  DriverCommands::Register(
      "wallet",
      {CommandArg::Integer("gold", 0, 9e18).Optional(),
       CommandArg::Integer("diamonds", 0, std::numeric_limits<int32_t>::max()).Optional()},
      [this](const nlohmann::json& cmd) -> std::string {
        const int64_t gold = cmd.value("gold", m_lGold);
        const int64_t diamonds = cmd.value("diamonds", int64_t{m_Diamond});
        UpdateGold(gold - m_lGold, true);
        UpdateDiamond(static_cast<int32_t>(diamonds - m_Diamond));
        return "";
      });
}

PlayerRole::~PlayerRole() {
  DriverCommands::Unregister("wallet");
  DumpSections::Remove("wallet");
}

void PlayerRole::InitGold() {
  m_lGold = LoadAmount<int64_t>(KEY_GOLD, DEFAULT_GOLD);
}
void PlayerRole::InitDiamond() {
  m_Diamond = LoadAmount<int32_t>(KEY_DIAMOND, DEFAULT_DIAMOND);
}
void PlayerRole::InitEventTicketLetterCollection() {
  m_TicketLetterCollection =
      LoadAmount<int32_t>(KEY_TICKET_LETTER_COLLECTION, DEFAULT_TICKET_LETTER_COLLECTION);
}

void PlayerRole::UpdateGold(int64_t change, bool notify) {
  m_lGold = AddAtLeastZero(m_lGold, change);
  if (notify) OnNotifyUpdateGoldUI.Invoke();
  SaveGold();
}

void PlayerRole::UpdateDiamond(int32_t change) {
  m_Diamond = AddAtLeastZero(m_Diamond, change);
  OnNotifyUpdateDiamondUI.Invoke();
  SaveDiamond();
}

void PlayerRole::UpdateTicketLetterCollection(int32_t amount) {
  m_TicketLetterCollection = AddAtLeastZero(m_TicketLetterCollection, amount);
  OnNotifyUpdateTicketLetterCollectionUI.Invoke();
  SaveTicketLetterCollection();
}

void PlayerRole::SaveGold() {
  SaveAmount(KEY_GOLD, m_lGold);
}
void PlayerRole::SaveDiamond() {
  SaveAmount(KEY_DIAMOND, m_Diamond);
}
void PlayerRole::SaveTicketLetterCollection() {
  SaveAmount(KEY_TICKET_LETTER_COLLECTION, m_TicketLetterCollection);
}

void PlayerRole::UpdateTableBet(int bet, int gameId) {
  if (gameId == Config::GAME_ID_SAM) Prefs::SetInt(KEY_TABLE_BET_SAM, bet);
}

int PlayerRole::GetTableBet(int gameId) const {
  if (gameId != Config::GAME_ID_SAM) return 0;
  return Prefs::GetInt(KEY_TABLE_BET_SAM, DEFAULT_TABLE_BET_SAM);
}

void PlayerRole::UpdateMode(int mode, int gameId) {
  if (gameId == Config::GAME_ID_SAM) Prefs::SetInt(KEY_MODE_SAM, mode);
}

int PlayerRole::GetMode(int gameId) const {
  if (gameId != Config::GAME_ID_SAM) return 0;
  return Prefs::GetInt(KEY_MODE_SAM, Config::MODE_FULL);
}

void PlayerRole::CheckNewDay() {
  const DateTime today = TimeUtil::Now();
  const int dayOfYear = today.DayOfYear();
  const int year = today.Year();
  g_NumberDayLastLogin = 0;
  // A day no calendar has, or a year past any real present, counts as no day at all (a first
  // start): a stored year far ahead would otherwise read as the clock turned back, for ever.
  int storedDay = static_cast<int>(Prefs::GetIntInRange(KEY_DAY_OF_YEAR, 0, 366, 0));
  const int storedYear =
      static_cast<int>(Prefs::GetIntInRange(KEY_YEAR, 1, platform::LatestPlausibleYear(), 0));
  if (storedDay != 0 && storedYear == 0) {
    logger::Warn("PlayerRole: the last login has a day but no readable year; a first start");
    storedDay = 0;
  }
  if (storedDay == 0) {
    m_bNewDay = true;
    Prefs::SetInt(KEY_DAY_OF_YEAR, dayOfYear);
    Prefs::SetInt(KEY_YEAR, year);
  } else if (dayOfYear == storedDay && year == storedYear) {
    m_bNewDay = false;
    return;
  } else if (std::pair(year, dayOfYear) < std::pair(storedYear, storedDay)) {
    // A date before the last login is the device clock turned back, not a new day: the bonus
    // and the day's progress wait until the date passes the stored one.
    m_bNewDay = false;
    logger::Warn("The clock went back: today is day " + std::to_string(dayOfYear) + " of " +
                 std::to_string(year) + ", the last login was day " + std::to_string(storedDay) +
                 " of " + std::to_string(storedYear) + "; no new day");
    return;
  } else {
    m_bNewDay = true;
  }
  if (storedDay != 0) {
    g_NumberDayLastLogin = (year - storedYear) * DAYS_PER_YEAR + dayOfYear - storedDay;
  }
  Prefs::SetInt(KEY_DAY_OF_YEAR, dayOfYear);
  Prefs::SetInt(KEY_YEAR, year);
  OnNotifyNewDay.Invoke();
  g_CountMatchForControlDealCard = 0;
  Prefs::SetInt(KEY_COUNT_CONTROL_DEAL_CARD, 0);
}
