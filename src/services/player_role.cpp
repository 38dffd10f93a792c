#include "services/player_role.hpp"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "engine/singleton.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/driver_commands.hpp"
#include "services/dump.hpp"
#include "services/encode_data.hpp"
#include "services/time_util.hpp"

using platform::Prefs;

namespace {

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
  g_CountLauch = Prefs::GetInt(KEY_COUNT_LAUNCH, 0) + 1;
  Prefs::SetInt(KEY_COUNT_LAUNCH, g_CountLauch);
  g_CountNumberMatchForShowAds = 0;
  g_CountMatchForControlDealCard = Prefs::GetInt(KEY_COUNT_CONTROL_DEAL_CARD, 0);
  g_AidNum = Prefs::GetInt(KEY_AID, 0);
  g_CountShowReview = Prefs::GetInt(KEY_SHOW_REVIEW, 0);
  g_RemoveAds = Prefs::GetInt(KEY_REMOVE_ADS, 0);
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
  if (Prefs::GetInt(KEY_DAY_OF_YEAR, 0) == 0) {
    m_bNewDay = true;
    Prefs::SetInt(KEY_DAY_OF_YEAR, dayOfYear);
    Prefs::SetInt(KEY_YEAR, year);
  } else if (dayOfYear == Prefs::GetInt(KEY_DAY_OF_YEAR, 0) && year == Prefs::GetInt(KEY_YEAR, 0)) {
    m_bNewDay = false;
    return;
  } else if (std::pair(year, dayOfYear) <
             std::pair(Prefs::GetInt(KEY_YEAR, 0), Prefs::GetInt(KEY_DAY_OF_YEAR, 0))) {
    // A date before the last login is the device clock turned back, not a new day: the bonus
    // and the day's progress wait until the date passes the stored one.
    m_bNewDay = false;
    logger::Warn("The clock went back: today is day " + std::to_string(dayOfYear) + " of " +
                 std::to_string(year) + ", the last login was day " +
                 std::to_string(Prefs::GetInt(KEY_DAY_OF_YEAR, 0)) + " of " +
                 std::to_string(Prefs::GetInt(KEY_YEAR, 0)) + "; no new day");
    return;
  } else {
    m_bNewDay = true;
  }
  g_NumberDayLastLogin = (year - Prefs::GetInt(KEY_YEAR, 0)) * DAYS_PER_YEAR + dayOfYear -
                         Prefs::GetInt(KEY_DAY_OF_YEAR, 0);
  Prefs::SetInt(KEY_DAY_OF_YEAR, dayOfYear);
  Prefs::SetInt(KEY_YEAR, year);
  OnNotifyNewDay.Invoke();
  g_CountMatchForControlDealCard = 0;
  Prefs::SetInt(KEY_COUNT_CONTROL_DEAL_CARD, 0);
}
