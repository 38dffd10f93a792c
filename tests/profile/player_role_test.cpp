/*
 * Checks the wallet and the daily bookkeeping of the player: currencies kept encrypted in the
 * store, counters, the stake and mode of the classic table, and the detection of a new day. Most
 * tests write to the store or act on the singleton, then drop all singletons and create them
 * again, so that the loading code sees what the saving code left. Dates come from a fake clock
 * that the tests set or advance. Change notifications are static and are watched through
 * subscription objects local to each test.
 */
#include "services/player_role.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "platform/clock.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/date_time.hpp"
#include "services/dump.hpp"
#include "services/encode_data.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::Prefs;

// Notifications and other static state belong to the class and survive a registry reset, so they
// are cleared separately around each test.
class PlayerRoleTest : public test_support::FreshApp {
 protected:
  void SetUp() override {
    FreshApp::SetUp();
    PlayerRole::ResetStatics();
  }
  void TearDown() override {
    PlayerRole::ResetStatics();
    FreshApp::TearDown();
  }
  // A new run of the application on the same store.
  PlayerRole& Restart() {
    // Drops every singleton, so a PlayerRole reference taken before this call must not be used
    // after it. The store is untouched, and the next Instance() loads from it.
    SingletonRegistry::Reset();
    return Singleton<PlayerRole>::Instance();
  }
  // Comparing stored texts with this works because the cipher uses a fixed key and initial vector:
  // the same text gives the same result each time.
  static std::string Encrypted(const std::string& text) {
    return Singleton<EncodeData>::Instance().Encrypt(text);
  }
  // Usable only while a fake clock is installed, since the pointer is dereferenced without a
  // check.
  platform::FakeClock& clock() { return *platform::Clocks::GetFake(); }
};

TEST_F(PlayerRoleTest, AFreshInstallStartsWithTheDefaultsAndWritesNoCurrencyUntilAChange) {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  role.CheckNewDay();
  EXPECT_EQ(role.GetGold(), 15000);
  EXPECT_EQ(role.GetDiamond(), 5);
  EXPECT_EQ(role.GetTicketLetterCollection(), 0);
  EXPECT_TRUE(role.HasNewDay());
  // The first start ever counts as a new day, but there is no earlier login to measure from, so
  // the number of days away is 0.
  EXPECT_EQ(role.g_NumberDayLastLogin, 0);
  EXPECT_EQ(role.g_CountLauch, 1);
  // 31 days of January, 28 of February and 10 of March.
  EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_DAY_OF_YEAR), 69);  // 10 March 2026
  EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_YEAR), 2026);
  for (const char* key :
       {PlayerRole::KEY_GOLD, PlayerRole::KEY_DIAMOND, PlayerRole::KEY_TICKET_LETTER_COLLECTION}) {
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
  }
  role.UpdateDiamond(1);
  // 5 + 1 = 6. Changing one currency writes only its own key, so the gold still has none.
  EXPECT_EQ(Prefs::GetString(PlayerRole::KEY_DIAMOND), Encrypted("6"));
  EXPECT_FALSE(Prefs::HasKey(PlayerRole::KEY_GOLD));
}

TEST_F(PlayerRoleTest, CurrenciesNeverGoBelowZeroAndAreStoredEncrypted) {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  // 15000 - 20000 would be -5000; the balance stops at 0, and that 0 is what gets stored.
  role.UpdateGold(-20000, true);
  EXPECT_EQ(role.GetGold(), 0);
  EXPECT_EQ(Prefs::GetString(PlayerRole::KEY_GOLD), Encrypted("0"));
  role.UpdateGold(1234567890123LL, false);
  role.UpdateDiamond(-9);
  role.UpdateTicketLetterCollection(7);
  role.UpdateTicketLetterCollection(-3);
  EXPECT_EQ(role.GetDiamond(), 0);
  EXPECT_EQ(role.GetTicketLetterCollection(), 4);
  // No wrap-around at the top either.
  role.UpdateGold(INT64_MAX, false);
  EXPECT_EQ(role.GetGold(), INT64_MAX);
  role.UpdateGold(INT64_MIN, false);
  EXPECT_EQ(role.GetGold(), 0);

  role.UpdateGold(1234567890123LL, false);
  // From here on only the new object is used. Its balances come from decrypting the three stored
  // texts.
  PlayerRole& again = Restart();
  EXPECT_EQ(again.GetGold(), 1234567890123LL);
  EXPECT_EQ(again.GetDiamond(), 0);
  EXPECT_EQ(again.GetTicketLetterCollection(), 4);
}

TEST_F(PlayerRoleTest, EachChangeNotifiesItsOwnSubscribersBeforeItIsStored) {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  std::vector<std::string> heard;
  // The handler records the balance it sees. "gold 15100" therefore proves that the new amount is
  // already in memory when subscribers are told.
  engine::Subscription gold(PlayerRole::OnNotifyUpdateGoldUI, std::function<void()>([&] {
                              heard.push_back("gold " + std::to_string(role.GetGold()));
                            }));
  engine::Subscription diamond(PlayerRole::OnNotifyUpdateDiamondUI,
                               std::function<void()>([&] { heard.push_back("diamond"); }));
  engine::Subscription tickets(PlayerRole::OnNotifyUpdateTicketLetterCollectionUI,
                               std::function<void()>([&] { heard.push_back("tickets"); }));
  role.UpdateGold(100, true);
  // With false the balance still grows by 100 but nobody is notified, so the list below holds a
  // single gold entry.
  role.UpdateGold(100, false);  // the table refreshes its own labels
  role.UpdateDiamond(1);
  role.UpdateTicketLetterCollection(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"gold 15100", "diamond", "tickets"}));
}

TEST_F(PlayerRoleTest, ASubscriberMayLeaveWhileBeingNotified) {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  int first = 0, second = 0;
  // Declared before the first handler so that it can be captured, and filled only after that
  // handler is registered. The second subscriber thus stands behind the first in the order of
  // delivery.
  engine::Subscription later;
  engine::Subscription leaving(PlayerRole::OnNotifyUpdateGoldUI, std::function<void()>([&] {
                                 ++first;
                                 later.Reset();  // removes the next subscriber mid-delivery
                               }));
  later = engine::Subscription(PlayerRole::OnNotifyUpdateGoldUI,
                               std::function<void()>([&] { ++second; }));
  role.UpdateGold(1, true);
  role.UpdateGold(1, true);
  // The first handler runs in both updates, and its second Reset() acts on an already empty
  // subscription. The other one must not run even in the delivery that was under way when it was
  // removed.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
}

TEST_F(PlayerRoleTest, UnreadableStoredCurrenciesGiveTheDefaultsAndNameTheKey) {
  // Each text breaks a different step of loading: Base64, block size, number parsing or range. "
  // 15" is refused although many parsers skip leading spaces.
  const std::vector<std::string> stored = {
      "not base64!",                      // not Base64
      "AAAA",                             // not whole cipher blocks
      "",                                 //
      Encrypted("12abc"),                 // not a number
      Encrypted(" 15"),                   //
      Encrypted("-5"),                    // below zero
      Encrypted("99999999999999999999"),  // beyond 64 bits
  };
  for (const std::string& text : stored) {
    Prefs::SetString(PlayerRole::KEY_GOLD, text);
    Prefs::SetString(PlayerRole::KEY_DIAMOND, text);
    Prefs::SetString(PlayerRole::KEY_TICKET_LETTER_COLLECTION, text);
    // Created before the restart, because loading is what writes the messages. A new capture per
    // text keeps an earlier round from satisfying the checks.
    test_support::LogCapture log;
    PlayerRole& role = Restart();
    EXPECT_EQ(role.GetGold(), 15000) << text;
    EXPECT_EQ(role.GetDiamond(), 5) << text;
    EXPECT_EQ(role.GetTicketLetterCollection(), 0) << text;
    EXPECT_TRUE(log.Contains("Gold")) << text;
    EXPECT_TRUE(log.Contains("Diamond")) << text;
    EXPECT_TRUE(log.Contains("TicketLetterCollection")) << text;
  }
  // 32 bits for diamonds and tickets, 64 for gold.
  Prefs::SetString(PlayerRole::KEY_GOLD, Encrypted("3000000000"));
  Prefs::SetString(PlayerRole::KEY_DIAMOND, Encrypted("3000000000"));
  Prefs::SetInt(PlayerRole::KEY_TICKET_LETTER_COLLECTION, 7);  // not even a text
  PlayerRole& role = Restart();
  EXPECT_EQ(role.GetGold(), 3000000000LL);
  EXPECT_EQ(role.GetDiamond(), 5);
  EXPECT_EQ(role.GetTicketLetterCollection(), 0);
}

TEST_F(PlayerRoleTest, CountersLoadFromTheirKeysAndLaunchesAreCounted) {
  // Stored before the first Instance() call, since the counters are read when the object is
  // created.
  Prefs::SetInt(PlayerRole::KEY_COUNT_LAUNCH, 41);
  Prefs::SetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD, 3);
  Prefs::SetInt(PlayerRole::KEY_AID, 1);
  Prefs::SetInt(PlayerRole::KEY_SHOW_REVIEW, 2);
  Prefs::SetInt(PlayerRole::KEY_REMOVE_ADS, 1);
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  // Creating the object counts as a launch: 41 is loaded, raised to 42 and written back at once.
  EXPECT_EQ(role.g_CountLauch, 42);
  EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_COUNT_LAUNCH), 42);
  EXPECT_EQ(role.g_CountMatchForControlDealCard, 3);
  EXPECT_EQ(role.g_AidNum, 1);
  EXPECT_EQ(role.g_CountShowReview, 2);
  EXPECT_EQ(role.g_RemoveAds, 1);
  EXPECT_EQ(role.g_CountNumberMatchForShowAds, 0);
}

TEST_F(PlayerRoleTest, TheWalletShowsInHeadlessDumpsWhileItExists) {
  Singleton<PlayerRole>::Instance().UpdateGold(-1000, true);
  EXPECT_EQ(DumpSections::Collect()["wallet"],
            (nlohmann::json{{"gold", 14000}, {"diamonds", 5}, {"tickets", 0}}));
  SingletonRegistry::Reset();
  // The section has to disappear together with the object it reads from; a dump taken later must
  // not reach into a destroyed wallet.
  EXPECT_FALSE(DumpSections::Collect().contains("wallet"));
}

TEST_F(PlayerRoleTest, StakeAndModeBelongToTheClassicTableOnly) {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  EXPECT_EQ(role.GetTableBet(Config::GAME_ID_SAM), 1000);
  EXPECT_EQ(role.GetMode(Config::GAME_ID_SAM), Config::MODE_FULL);
  role.UpdateTableBet(50000, Config::GAME_ID_SAM);
  role.UpdateMode(Config::MODE_SOLO, Config::GAME_ID_SAM);
  EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_TABLE_BET_SAM), 50000);
  EXPECT_EQ(role.GetTableBet(Config::GAME_ID_SAM), 50000);
  EXPECT_EQ(role.GetMode(Config::GAME_ID_SAM), Config::MODE_SOLO);
  // For the other two games updates are ignored and reads give 0. The checks after the loop make
  // sure that their values did not spill into the classic table.
  for (int other : {Config::GAME_ID_SAM_CLIMBING_TOWER, Config::GAME_ID_SAM_LEAGUE}) {
    role.UpdateTableBet(5000, other);
    role.UpdateMode(Config::MODE_3PLAYER, other);
    EXPECT_EQ(role.GetTableBet(other), 0);
    EXPECT_EQ(role.GetMode(other), 0);
  }
  EXPECT_EQ(role.GetTableBet(Config::GAME_ID_SAM), 50000);
  EXPECT_EQ(role.GetMode(Config::GAME_ID_SAM), Config::MODE_SOLO);
}

TEST_F(PlayerRoleTest, ASecondStartOnTheSameDayIsNoNewDay) {
  Singleton<PlayerRole>::Instance().CheckNewDay();
  // Set both in memory and in the store: the store feeds the object created by the restart, and
  // the field keeps the present one consistent with it.
  Singleton<PlayerRole>::Instance().g_CountMatchForControlDealCard = 4;
  Prefs::SetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD, 4);
  // The fake clock starts at 09:00, so 14 hours and 59 minutes stay just within the same date.
  clock().Advance(3600 * 14 + 59 * 60);  // 23:59 the same day

  PlayerRole& role = Restart();
  int notified = 0;
  // Subscribed after the restart and before the check, the only call here that could announce a
  // new day.
  engine::Subscription newDay(PlayerRole::OnNotifyNewDay,
                              std::function<void()>([&] { ++notified; }));
  role.CheckNewDay();
  EXPECT_FALSE(role.HasNewDay());
  EXPECT_EQ(role.g_NumberDayLastLogin, 0);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(role.g_CountMatchForControlDealCard, 4);
  EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD), 4);
}

TEST_F(PlayerRoleTest, ANewDayCountsDaysAwayNotifiesThenResetsTheDealCounter) {
  // Days away are the difference of the days of the year plus 366 for each year passed. For the
  // last row that is 366 + 1 - 366 = 1.
  const struct {
    int storedDay, storedYear;
    const char* today;
    int daysAway;
  } cases[] = {
      {365, 2025, "2026-01-02T08:00:00", 3},  // 366 + 2 - 365
      {69, 2026, "2026-03-11T00:00:01", 1},
      {60, 2024, "2026-03-10T12:00:00", 741},  // 2 * 366 + 69 - 60
      {366, 2024, "2025-01-01T00:00:00", 1},
  };
  for (const auto& c : cases) {
    Prefs::SetInt(PlayerRole::KEY_DAY_OF_YEAR, c.storedDay);
    Prefs::SetInt(PlayerRole::KEY_YEAR, c.storedYear);
    Prefs::SetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD, 6);
    // The date is set before the restart, so the new object never sees the date of the previous
    // row.
    ASSERT_TRUE(clock().SetDeviceLocal(c.today));
    PlayerRole& role = Restart();
    // Starts at -1, a value the counter never has here, so a notification that is not sent cannot
    // be mistaken for a right one.
    int counterWhenNotified = -1;
    engine::Subscription newDay(PlayerRole::OnNotifyNewDay, std::function<void()>([&] {
                                  counterWhenNotified = role.g_CountMatchForControlDealCard;
                                }));
    role.CheckNewDay();
    const DateTime today = *DateTime::ParseIso(c.today);
    EXPECT_TRUE(role.HasNewDay()) << c.today;
    EXPECT_EQ(role.g_NumberDayLastLogin, c.daysAway) << c.today;
    EXPECT_EQ(counterWhenNotified, 6) << c.today;  // notified first, reset after
    EXPECT_EQ(role.g_CountMatchForControlDealCard, 0) << c.today;
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD, -1), 0) << c.today;
    EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_DAY_OF_YEAR), today.DayOfYear()) << c.today;
    EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_YEAR), today.Year()) << c.today;
  }
}

// Turning the device date back is not a new day: no bonus, no reset of the day's counters, and
// the stored date stays, so the next new day is the first date after it.
TEST_F(PlayerRoleTest, ADateTurnedBackIsNoNewDayUntilItPassesTheStoredOne) {
  // The rows are consecutive starts on one store and depend on their order: each finds the date
  // that the earlier ones left. The fifth is no new day only because the two starts with an
  // earlier date did not overwrite 2 January. For 31 December 2025 the year has to decide, since
  // its day 365 is greater than the stored 2.
  const struct {
    const char* today;
    bool newDay;
    int daysAway;
    int storedDay;  // "day_of_year" after the start
    int storedYear;
    bool clockWentBack;  // the log says so
  } starts[] = {
      {"2026-01-02T09:00:00", true, 0, 2, 2026, false},  // the first start ever
      {"2026-01-02T10:00:00", false, 0, 2, 2026, false},
      {"2026-01-01T10:00:00", false, 0, 2, 2026, true},
      {"2025-12-31T23:00:00", false, 0, 2, 2026, true},  // an earlier year, a later day of it
      {"2026-01-02T11:00:00", false, 0, 2, 2026, false},
      {"2026-01-03T08:00:00", true, 1, 3, 2026, false},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.today);
    ASSERT_TRUE(clock().SetDeviceLocal(s.today));
    // Set again for each start, so that the check below can tell a reset to 0 from a counter left
    // alone.
    Prefs::SetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD, 4);
    PlayerRole& role = Restart();
    int notified = 0;
    engine::Subscription newDay(PlayerRole::OnNotifyNewDay,
                                std::function<void()>([&] { ++notified; }));
    // Begins after the restart, so only messages from CheckNewDay itself are examined.
    test_support::LogCapture log;
    role.CheckNewDay();
    EXPECT_EQ(role.HasNewDay(), s.newDay);
    EXPECT_EQ(notified, s.newDay ? 1 : 0);
    // 0 for the first start although it is a new day, and 1 for the last, counted from the stored
    // 2 January and not from the turned-back dates.
    EXPECT_EQ(role.g_NumberDayLastLogin, s.daysAway);
    EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD), s.newDay ? 0 : 4);
    EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_DAY_OF_YEAR), s.storedDay);
    EXPECT_EQ(Prefs::GetInt(PlayerRole::KEY_YEAR), s.storedYear);
    EXPECT_EQ(log.Contains("clock went back"), s.clockWentBack);
  }
}

}  // namespace
