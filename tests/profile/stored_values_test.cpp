// Every loader of stored values against hostile stores: out-of-range numbers, relations that
// cannot hold, numbers past 32 bits. Each is repaired to the nearest valid state or the default,
// with a log line naming the key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "platform/clock.hpp"
#include "platform/main_thread_queue.hpp"
#include "platform/prefs.hpp"
#include "platform/web_client.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/date_time.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "services/time_bonus_controller.hpp"
#include "services/time_util.hpp"
#include "support/fresh_app.hpp"
#include "support/test_http_server.hpp"

namespace {

using platform::Prefs;
using test_support::LogCapture;
// Kept as int64_t, not int, so that it can go straight into a stored value and be compared with
// int fields without narrowing. Its value is 2147483647, the largest number a counter may still
// accept.
constexpr int64_t kIntMax = std::numeric_limits<int>::max();
// 2^62 fits the store but not an int. Its low 32 bits are all zero, so a loader that merely cut it
// to an int would get 0, which looks valid for many counters; the log assertions tell a noticed
// repair from such a lucky cut.
constexpr int64_t kHuge = int64_t{1} << 62;

// One entry to plant before a loader runs. The value carries its own type, so numbers are written
// as int64_t and texts as std::string; a bare literal could pick another alternative. The key is a
// borrowed pointer to a constant.
struct Stored {
  const char* key;
  platform::PrefValue value;
};

// Several tests run FreshApp::SetUp again inside their loops, so one test body can start the
// application many times, each time from a different store.
class StoredValuesTest : public test_support::FreshApp {
 protected:
  // Puts values into the store without going through the typed setters, which lets a test leave
  // text under a key that is read as a number. Call it before the singleton under test is first
  // asked for, or the values come too late to be loaded.
  void Store(const std::vector<Stored>& values) {
    for (const Stored& v : values) Prefs::Store().Put(v.key, v.value);
  }
};

// ------------------------------------------------------------------ the wallet's counters

TEST_F(StoredValuesTest, TheWalletsCountersAreReadInRangeAndSaturate) {
  // A null logged means that the log is not looked at; it does not assert silence.
  struct Case {
    std::vector<Stored> stored;
    std::function<int(const PlayerRole&)> field;
    int want;
    const char* logged;  // the key the log names, or nothing
  };
  using R = PlayerRole;
  // These readers let one table cover five different fields. The role is built inside the loop, so
  // a row can hold a way to reach its field but not a pointer to it.
  const auto launches = [](const R& r) { return r.g_CountLauch; };
  const auto deals = [](const R& r) { return r.g_CountMatchForControlDealCard; };
  const auto aids = [](const R& r) { return r.g_AidNum; };
  const auto reviews = [](const R& r) { return r.g_CountShowReview; };
  const auto noads = [](const R& r) { return r.g_RemoveAds; };
  // The repairs differ by field, so the expected values are not interchangeable. An aid count of 5
  // comes down to MAX_AID_NUM and -3 comes up to 0, while a launch count of -5 or 2^62 becomes 1.
  // A remove-ads value of 7 becomes 0, not 1: a damaged value must not grant the purchase. The
  // first row shows that the largest int itself is accepted.
  const Case cases[] = {
      {{{R::KEY_COUNT_LAUNCH, kIntMax}}, launches, static_cast<int>(kIntMax), nullptr},
      {{{R::KEY_COUNT_LAUNCH, int64_t{-5}}}, launches, 1, R::KEY_COUNT_LAUNCH},
      {{{R::KEY_COUNT_LAUNCH, kHuge}}, launches, 1, R::KEY_COUNT_LAUNCH},
      {{{R::KEY_COUNT_LAUNCH, std::string("3")}}, launches, 1, R::KEY_COUNT_LAUNCH},
      {{{R::KEY_COUNT_CONTROL_DEAL_CARD, kHuge}}, deals, 0, R::KEY_COUNT_CONTROL_DEAL_CARD},
      {{{R::KEY_COUNT_CONTROL_DEAL_CARD, int64_t{-1}}}, deals, 0, R::KEY_COUNT_CONTROL_DEAL_CARD},
      {{{R::KEY_AID, int64_t{5}}}, aids, Config::MAX_AID_NUM, R::KEY_AID},
      {{{R::KEY_AID, int64_t{-3}}}, aids, 0, R::KEY_AID},
      {{{R::KEY_SHOW_REVIEW, kHuge}}, reviews, Config::MAX_SHOW_REVIEW_NUM, R::KEY_SHOW_REVIEW},
      {{{R::KEY_REMOVE_ADS, int64_t{7}}}, noads, 0, R::KEY_REMOVE_ADS},
      {{{R::KEY_REMOVE_ADS, int64_t{1}}}, noads, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored[0].key);
    // gtest has already run this once before the body. Running it again per row drops the role
    // loaded for the row before, which would otherwise answer with its old fields.
    FreshApp::SetUp();
    Store(c.stored);
    // The capture must exist before the role does, because the role reads its values as it is
    // first created, with no Init call, and that is when the repair is logged.
    LogCapture log;
    const PlayerRole& role = Singleton<PlayerRole>::Instance();
    EXPECT_EQ(c.field(role), c.want);
    if (c.logged) {
      // The quotes are part of the search, so a longer key that merely contains this one does not
      // satisfy it.
      EXPECT_TRUE(log.Contains(std::string("\"") + c.logged + "\""));
    }
  }
}

// A last login with a day or year no calendar has, or a year beyond any real present, is no
// last login: the start is a first one, not a day count in the millions or a clock turned
// back for ever.
TEST_F(StoredValuesTest, ALastLoginOutOfTheCalendarIsAFirstStart) {
  using R = PlayerRole;
  // Day first, year second: the trace below relies on that order. Either half can spoil the pair:
  // day 100 is fine but the year 2147483647 is not, and 2026 is fine but day 400 is not. The year
  // 9999 can be written as a date and is still refused as implausible.
  const std::vector<std::vector<Stored>> cases = {
      {{R::KEY_DAY_OF_YEAR, int64_t{100}}, {R::KEY_YEAR, kIntMax}},
      {{R::KEY_DAY_OF_YEAR, int64_t{100}}, {R::KEY_YEAR, kHuge}},
      {{R::KEY_DAY_OF_YEAR, int64_t{400}}, {R::KEY_YEAR, int64_t{2026}}},
      {{R::KEY_DAY_OF_YEAR, int64_t{-2}}, {R::KEY_YEAR, int64_t{2026}}},
      {{R::KEY_DAY_OF_YEAR, int64_t{1}}, {R::KEY_YEAR, int64_t{9999}}},
      {{R::KEY_DAY_OF_YEAR, int64_t{1}}, {R::KEY_YEAR, int64_t{-2026}}},
  };
  for (const auto& stored : cases) {
    // Slot 1 is the year. It has to be held as int64_t, since std::get throws on any other
    // alternative.
    SCOPED_TRACE(std::get<int64_t>(stored[1].value));
    FreshApp::SetUp();
    Store(stored);
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    // Compares the stored login with the fake clock's today, 10 March 2026, and then stores today
    // in its place. The last two checks read that back: year 2026 and day 31 + 28 + 10 = 69, so
    // the bad pair does not survive to the next start.
    role.CheckNewDay();
    EXPECT_TRUE(role.m_bNewDay);
    EXPECT_EQ(role.g_NumberDayLastLogin, 0);
    EXPECT_EQ(Prefs::GetInt(R::KEY_YEAR, 0), 2026);
    EXPECT_EQ(Prefs::GetInt(R::KEY_DAY_OF_YEAR, 0), DateTime(2026, 3, 10).DayOfYear());
  }
}

// ------------------------------------------------------------------ the profile

TEST_F(StoredValuesTest, TheProfileIsRepairedToTheNearestValidState) {
  using P = PlayerInfoController;
  // The check is a predicate rather than a field and a number, because some rows are about two
  // fields that must agree, such as wins and matches.
  struct Case {
    const char* name;
    std::vector<Stored> stored;
    std::function<bool(const P&)> holds;
    const char* logged;
  };
  // 1 << 20 is 1048576 characters, of which the nickname row expects 16 to remain.
  const std::string megabyte(1 << 20, 'A');
  // Where two values disagree, one is kept and the other is bent to it: 10 wins in 3 matches
  // become 3 wins, and 500 experience at level 3 becomes 15 with the level untouched. An avatar is
  // judged against the collection, so 9 falls back to 1 with the default collection but stands
  // when "1#2#9" is stored. Rows with a null last field repair or accept without a log check.
  const Case cases[] = {
      {"level 0",
       {{P::KEY_LEVEL, int64_t{0}}},
       [](const P& p) { return p.g_Level == 1; },
       P::KEY_LEVEL},
      {"negative level",
       {{P::KEY_LEVEL, int64_t{-3}}},
       [](const P& p) { return p.g_Level == 1; },
       P::KEY_LEVEL},
      {"level past 32 bits",
       {{P::KEY_LEVEL, kHuge}},
       [](const P& p) { return p.g_Level == 1; },
       P::KEY_LEVEL},
      {"negative experience",
       {{P::KEY_EXP, int64_t{-1}}},
       [](const P& p) { return p.g_Exp == 0; },
       P::KEY_EXP},
      {"experience past the level",
       {{P::KEY_LEVEL, int64_t{3}}, {P::KEY_EXP, int64_t{500}}},
       [](const P& p) { return p.g_Level == 3 && p.g_Exp == 15; },
       P::KEY_EXP},
      {"negative best win",
       {{P::KEY_BEST_WIN, int64_t{-9}}},
       [](const P& p) { return p.g_BestWin == 0; },
       P::KEY_BEST_WIN},
      {"more wins than matches",
       {{P::KEY_NUMBER_MATCH, int64_t{3}}, {P::KEY_NUMBER_MATCH_WIN, int64_t{10}}},
       [](const P& p) { return p.g_NumberMatch == 3 && p.g_NumberMatchWin == 3; },
       P::KEY_NUMBER_MATCH_WIN},
      {"negative matches",
       {{P::KEY_NUMBER_MATCH, int64_t{-4}}},
       [](const P& p) { return p.g_NumberMatch == 0; },
       P::KEY_NUMBER_MATCH},
      {"tower floor 0",
       {{P::KEY_BEST_CLIMBING_TOWER, int64_t{0}}},
       [](const P& p) { return p.g_BestClimbingTower == 1; },
       P::KEY_BEST_CLIMBING_TOWER},
      {"tower floor past the top",
       {{P::KEY_BEST_CLIMBING_TOWER, int64_t{99}}},
       [](const P& p) { return p.g_BestClimbingTower == 1; },
       P::KEY_BEST_CLIMBING_TOWER},
      {"negative tours",
       {{P::KEY_NUMBER_CL_TOUR, int64_t{-1}}},
       [](const P& p) { return p.m_NumCLTour == 0; },
       P::KEY_NUMBER_CL_TOUR},
      {"an avatar not owned",
       {{P::KEY_AVATAR_ID, int64_t{9}}},
       [](const P& p) { return p.g_AvatarID == 1; },
       P::KEY_AVATAR_ID},
      {"an owned avatar",
       {{P::KEY_COLLECTION_AVATAR_ID, std::string("1#2#9")}, {P::KEY_AVATAR_ID, int64_t{9}}},
       [](const P& p) { return p.g_AvatarID == 9; },
       nullptr},
      {"no avatar at all",
       {{P::KEY_AVATAR_ID, int64_t{99}}},
       [](const P& p) { return p.g_AvatarID == 1; },
       P::KEY_AVATAR_ID},
      {"a collection without the first two",
       {{P::KEY_COLLECTION_AVATAR_ID, std::string("3#5")}},
       [](const P& p) {
         // Vector equality also checks order and duplicates: the missing 1 and 2 have to come in
         // ahead of the stored 3 and 5, each once.
         return p.g_CollectionAvatarID == std::vector<int>{1, 2, 3, 5};
       },
       P::KEY_COLLECTION_AVATAR_ID},
      {"complete for two avatars",
       {{P::KEY_COLLECTION_STATUS_AVATAR_ID, int64_t{0}}},
       [](const P& p) { return p.g_CollectionStatus == P::STATUS_NOT_COMPLETE; },
       P::KEY_COLLECTION_STATUS_AVATAR_ID},
      {"claimed for two avatars",
       {{P::KEY_COLLECTION_STATUS_AVATAR_ID, int64_t{2}}},
       [](const P& p) { return p.g_CollectionStatus == P::STATUS_NOT_COMPLETE; },
       P::KEY_COLLECTION_STATUS_AVATAR_ID},
      {"a collection state that is none",
       {{P::KEY_COLLECTION_STATUS_AVATAR_ID, int64_t{7}}},
       [](const P& p) { return p.g_CollectionStatus == P::STATUS_NOT_COMPLETE; },
       P::KEY_COLLECTION_STATUS_AVATAR_ID},
      {"every avatar but still collecting",
       {{P::KEY_COLLECTION_AVATAR_ID, std::string("1#2#3#4#5#6#7#8#9#10#11#12#13#14")},
        {P::KEY_COLLECTION_STATUS_AVATAR_ID, int64_t{1}}},
       [](const P& p) { return p.g_CollectionStatus == P::STATUS_CLAIM_REWARD; },
       nullptr},
      {"a megabyte nickname",
       {{P::KEY_NICK_NAME, megabyte}},
       [](const P& p) { return p.g_NickName == std::string(16, 'A'); },
       nullptr},
      {"a nickname of control characters",
       {{P::KEY_NICK_NAME, std::string("\x01\x02 \x7f")}},
       [](const P& p) { return p.g_NickName == "Bạn"; },
       nullptr},
      {"a nickname with invalid bytes",
       {{P::KEY_NICK_NAME, std::string("An\xff\xfe Bình")}},
       [](const P& p) { return p.g_NickName == "An Bình"; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshApp::SetUp();
    Store(c.stored);
    LogCapture log;
    P& p = Singleton<P>::Instance();
    // Unlike the wallet, the profile is loaded by an explicit Init. The capture above is already
    // open by then, so the repairs logged during loading are seen.
    p.Init();
    EXPECT_TRUE(c.holds(p));
    if (c.logged) {
      EXPECT_TRUE(log.Contains(std::string("\"") + c.logged + "\""));
    }
  }
}

// Counters at the top of an int stay there instead of wrapping negative.
TEST_F(StoredValuesTest, ProfileCountersSaturate) {
  using P = PlayerInfoController;
  // Wins equal matches on purpose: a larger win count would be cut on loading and the test would
  // no longer start from the top. The level may also be the largest int, since it has no lower
  // ceiling on loading.
  Store({{P::KEY_NUMBER_MATCH, kIntMax},
         {P::KEY_NUMBER_MATCH_WIN, kIntMax},
         {P::KEY_LEVEL, kIntMax},
         {P::KEY_EXP, int64_t{109}},
         {P::KEY_NUMBER_CL_TOUR, kIntMax}});
  P& p = Singleton<P>::Instance();
  p.Init();
  // This call and the next would each take a counter from 2147483647 to 2147483648, which an int
  // cannot hold.
  p.HandleStatistic(Config::MODE_FULL, 1000);
  p.IncrementNumCLTour();
  EXPECT_EQ(p.g_NumberMatch, kIntMax);
  EXPECT_EQ(p.g_NumberMatchWin, kIntMax);
  EXPECT_EQ(p.g_Level, kIntMax);
  EXPECT_EQ(p.m_NumCLTour, kIntMax);
  EXPECT_GE(p.g_Exp, 0);
  // Reads the store in 64 bits, so a count saved as 2147483648 would show up here even if the
  // field in memory had been held back.
  EXPECT_EQ(Prefs::GetInt64(P::KEY_NUMBER_MATCH, 0), kIntMax);
  // Multiplying 2147483647 wins by 100 overflows 32 bits, so the percentage has to be worked out
  // in a wider type to come to 100 here.
  EXPECT_EQ(p.WinRatioText(), "100%");
}

// ------------------------------------------------------------------ the daily missions

TEST_F(StoredValuesTest, MissionsAndStarsAgreeWithTheirTargets) {
  using D = DailyMissionManager;
  // Here logged is any piece of text: a mission's name, the raw entry, or a key. It is therefore
  // searched for without added quotes.
  struct Case {
    const char* name;
    std::vector<Stored> stored;
    std::function<bool(const D&)> holds;
    const char* logged;
  };
  // Finds a mission by its id, because its place in the list is not part of what is tested. The
  // written return type keeps it a reference into the manager; plain deduction would copy the
  // item.
  auto mission = [](const D& d, int id) -> const DailyMissionItem& {
    for (const auto& m : d.m_ListDailyMissions) {
      if (m.g_Id == id) return m;
    }
    // An unknown id yields the first mission instead of failing, so a mistyped id would test the
    // wrong item. The list must not be empty, as front() needs an element.
    return d.m_ListDailyMissions.front();
  };
  // A stored mission reads id-progress-status, so "5-21-1" is mission 5 with progress 21 in state
  // 1. A number that parses but is too large is capped, while one that cannot be parsed costs the
  // entry its progress and the raw text is logged. In "2--4-1" the minus sign is also the
  // separator, so the entry does not split into three numbers.
  const Case cases[] = {
      {"progress at the largest number in progress",
       {{D::KEY_DAILY_MISSION, std::string("2-9223372036854775807-1")}},
       [&](const D& d) {
         // 9223372036854775807 still fits 64 bits, so it is read and then cut to this mission's
         // target of 3. Reaching the target makes the state claimable, and the count of waiting
         // rewards has to follow, or the two would disagree.
         const auto& m = mission(d, 2);
         return m.g_CurValue == 3 && m.g_Status == D::STATUS_CLAIM_REWARD &&
                d.g_NumberClaimReward == 1;
       },
       "mission 2"},
      {"progress past the target in progress",
       {{D::KEY_DAILY_MISSION, std::string("5-21-1")}},
       [&](const D& d) { return mission(d, 5).g_Status == D::STATUS_CLAIM_REWARD; },
       "mission 5"},
      {"progress past 64 bits",
       {{D::KEY_DAILY_MISSION, std::string("2-99999999999999999999-1")}},
       [&](const D& d) { return mission(d, 2).g_CurValue == 0; },
       "2-99999999999999999999-1"},
      {"negative progress",
       {{D::KEY_DAILY_MISSION, std::string("2--4-1")}},
       [&](const D& d) { return mission(d, 2).g_CurValue == 0; },
       "2--4-1"},
      {"sixty stars still collecting",
       {{D::KEY_DAILY_MISSION_NUMBER_STAR, int64_t{60}},
        {D::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, int64_t{1}}},
       [](const D& d) { return d.g_StatusCollectStar == D::STATUS_CLAIM_REWARD; },
       nullptr},
      {"claimable with thirty stars",
       {{D::KEY_DAILY_MISSION_NUMBER_STAR, int64_t{30}},
        {D::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, int64_t{0}}},
       [](const D& d) {
         // Stars and state can contradict each other in two ways, resolved differently. Claimable
         // with 30 stars keeps the stars and takes the state back to not complete; claimed with 30
         // stars keeps the state and raises the stars to 60, so a reward already taken cannot be
         // earned again.
         return d.g_NumberStar == 30 && d.g_StatusCollectStar == D::STATUS_NOT_COMPLETE;
       },
       "star goal"},
      {"claimed with thirty stars",
       {{D::KEY_DAILY_MISSION_NUMBER_STAR, int64_t{30}},
        {D::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, int64_t{2}}},
       [](const D& d) { return d.g_NumberStar == 60 && d.g_StatusCollectStar == D::STATUS_DONE; },
       nullptr},
      {"stars past 32 bits",
       {{D::KEY_DAILY_MISSION_NUMBER_STAR, kHuge},
        {D::KEY_DAILY_MISSION_STATUS_COLLECT_STAR, int64_t{1}}},
       [](const D& d) { return d.g_NumberStar == 0; },
       D::KEY_DAILY_MISSION_NUMBER_STAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshApp::SetUp();
    // The same day as the stored progress.
    Prefs::SetInt(PlayerRole::KEY_DAY_OF_YEAR, DateTime(2026, 3, 10).DayOfYear());
    Prefs::SetInt(PlayerRole::KEY_YEAR, 2026);
    Store(c.stored);
    // The day check runs before the capture opens, so whatever it logs cannot satisfy the
    // assertion meant for the missions.
    Singleton<PlayerRole>::Instance().CheckNewDay();
    LogCapture log;
    D& d = Singleton<D>::Instance();
    d.Init();
    EXPECT_TRUE(c.holds(d));
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    // The list stays usable: a win moves what may move, and nothing passes its target.
    d.HandleGameSam(false, true, 100, false, false);
    for (const auto& m : d.m_ListDailyMissions) EXPECT_LE(m.g_CurValue, m.g_MaxValue);
  }
}

// ------------------------------------------------------------------ the time bonus deadlines

TEST_F(StoredValuesTest, TimeBonusDeadlinesReadBackNoFurtherThanTheirLongestWait) {
  using T = TimeBonusController;
  // The bound in seconds grows by 1800 per pack: pack 2 gives 3600, pack 4 gives 7200, and pack
  // 255 gives 459000, more than five days.
  struct Case {
    int64_t pack;
    double longest_wait;
  };
  // The last day a DateTime can express. It is written in the normal timestamp form and reads back
  // without error, so the limit has to come from the controller and not from a failed parse.
  const DateTime far = DateTime(9999, 12, 31, 0, 0, 0, DateTimeKind::Local);
  for (const Case c : {Case{0, 0}, Case{2, 3600}, Case{4, 7200}, Case{255, 459000}}) {
    SCOPED_TRACE(c.pack);
    FreshApp::SetUp();
    Prefs::SetInt(T::KEY_CURRENT_PACK, c.pack);
    TimeUtil::WriteTimeStamp(T::TIMESTAMP_WAIT_PACK, far);
    TimeUtil::WriteTimeStamp(T::TIMESTAMP_REFRESH_TIME_BONUS, far);
    LogCapture log;
    T& bonus = Singleton<T>::Instance();
    bonus.Init();
    // An upper bound is enough, since a repair may also shorten the wait. For pack 0 the bound is
    // 0: the free pack has nothing to wait for.
    EXPECT_LE(bonus.fTimerWaitPack, c.longest_wait);
    EXPECT_LE(bonus.fTimerWaitRefresh, T::SECONDS_PER_DAY);
    EXPECT_TRUE(log.Contains(T::TIMESTAMP_REFRESH_TIME_BONUS));
    // By the next midnight at the latest the day starts again with the first pack free.
    for (int i = 0; i < 86400 + 2; ++i) bonus.Update(1.f);
    // The loop feeds 86402 one-second updates, two more than a day, while the fake clock stands
    // still. Pack 255 could still have most of its 459000 seconds to go, so it is the daily
    // refresh, not the pack's own wait, that must bring it back to 0.
    EXPECT_EQ(bonus.g_CurrentPack, 0);
    EXPECT_TRUE(bonus.g_bFreePack);
  }
}

// ------------------------------------------------------------------ the volumes

TEST_F(StoredValuesTest, VolumesOutsideZeroToOneAreTheDefault) {
  // NaN deserves its own row: it compares false with everything, so a test of the form "below 0 or
  // above 1" would let it through.
  for (const float bad : {-1.f, 7.f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    Prefs::SetFloat(Config::KEY_SOUND, bad);
    // A good value beside the bad one shows that each volume is judged alone; resetting both would
    // lose the 0.25.
    Prefs::SetFloat(Config::KEY_MUSIC, 0.25f);
    Singleton<Config>::Instance().Init();
    EXPECT_FLOAT_EQ(Config::SOUND, 0.5f);
    EXPECT_FLOAT_EQ(Config::MUSIC, 0.25f);
  }
}

// ------------------------------------------------------------------ the network date

TEST_F(StoredValuesTest, ANetworkDateIsBelievedOnlyFromAGoodAnswerInThePlausibleYears) {
  // ok says whether an answer came at all, and status what the server said. A 500 with ok true is
  // an answer, but not one to take the time from.
  struct Case {
    const char* name;
    bool ok;
    long status;
    std::vector<std::string> dates;
    bool believed;
  };
  // The lower edge is exact to the second: 28 February 2026 23:59:59 is refused and the next
  // second, 1 March 00:00:00, is accepted. The upper edge is only bracketed, between 2075 and
  // 2077. Two equal date headers are refused although they agree.
  const Case cases[] = {
      {"a plain answer", true, 200, {"Tue, 10 Mar 2026 02:00:00 GMT"}, true},
      {"another 2xx", true, 204, {"Tue, 10 Mar 2026 02:00:00 GMT"}, true},
      {"a server error", true, 500, {"Tue, 10 Mar 2026 02:00:00 GMT"}, false},
      {"a redirect", true, 302, {"Tue, 10 Mar 2026 02:00:00 GMT"}, false},
      {"two date headers",
       true,
       200,
       {"Tue, 10 Mar 2026 02:00:00 GMT", "Tue, 10 Mar 2026 02:00:00 GMT"},
       false},
      {"no date header", true, 200, {}, false},
      {"year 1", true, 200, {"Mon, 01 Jan 0001 00:00:00 GMT"}, false},
      {"the last day of 9999", true, 200, {"Fri, 31 Dec 9999 23:59:59 GMT"}, false},
      {"before this version", true, 200, {"Sat, 28 Feb 2026 23:59:59 GMT"}, false},
      {"this version's day", true, 200, {"Sun, 01 Mar 2026 00:00:00 GMT"}, true},
      {"49 years on", true, 200, {"Fri, 01 Mar 2075 00:00:00 GMT"}, true},
      {"51 years on", true, 200, {"Mon, 01 Mar 2077 00:00:00 GMT"}, false},
      {"no answer", false, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WebResponse r;
    r.ok = c.ok;
    r.status = c.status;
    for (const auto& d : c.dates) {
      r.headers["date"] = d;
      // The header map keeps one value per name, so the second date overwrites the first without a
      // trace. The count is what reveals the duplicate: 2 for that row, 1 for a plain answer.
      ++r.header_counts["date"];
    }
    std::string why;
    EXPECT_EQ(TimeUtil::NetworkTime(r, why).has_value(), c.believed) << why;
    if (!c.believed) {
      // A refusal must come with its reason, which NetworkTime hands back through the second
      // argument.
      EXPECT_FALSE(why.empty());
    }

    // The same answer through the game's own request.
    FreshApp::SetUp();
    auto* web = platform::Web::GetFake();
    if (c.ok) {
      web->SetAnswer(c.status, c.dates);
    } else {
      // The row without an answer has no status or headers to pass on, so the fake is told to have
      // no date.
      web->SetDate(std::nullopt);
    }
    // Constructing the object sends the request; its answer waits in the main thread's queue until
    // Pump runs it.
    TimeUtil time;
    platform::MainThreadQueue::Get().Pump();
    EXPECT_TRUE(time.IsRequestFinished());
    EXPECT_EQ(time.hasTimeGoogle, c.believed);
    // The key is written only once a network time has been accepted, so after a refusal the
    // freshly cleared store must still lack it.
    EXPECT_EQ(Prefs::HasKey(TimeUtil::KEY_TWO_TIME_USING), c.believed);
  }
}

// Hostile time servers, through the real web client and the game's own request: only the plain
// answer in the plausible years gives a network time.
TEST_F(StoredValuesTest, HostileTimeServersGiveNoNetworkTime) {
  test_support::TestHttpServer server;
  server.Serve("/now", "Date: Tue, 10 Mar 2026 02:00:00 GMT\r\n");
  // The date is a good one, so nothing but the status can be the reason for refusing it.
  server.Serve("/error", "Date: Tue, 10 Mar 2026 02:00:00 GMT\r\n", 0, "500 Internal Server Error");
  // The first date alone would be accepted and the second refused, so taking either one silently
  // would hide that the server contradicts itself.
  server.Serve("/twice",
               "Date: Tue, 10 Mar 2026 02:00:00 GMT\r\nDate: Fri, 31 Dec 9999 23:59:59 GMT\r\n");
  server.Serve("/far", "Date: Fri, 31 Dec 9999 23:59:59 GMT\r\n");
  server.Serve("/first", "Date: Mon, 01 Jan 0001 00:00:00 GMT\r\n");
  platform::Web::Install(std::make_unique<platform::CurlWebClient>());
  for (const auto& [path, believed] :
       std::vector<std::pair<std::string, bool>>{{"/now", true},
                                                 {"/error", false},
                                                 {"/twice", false},
                                                 {"/far", false},
                                                 {"/first", false}}) {
    SCOPED_TRACE(path);
    // A new object per path, because each sends its request once. It is gone before the next is
    // built, so the success on "/now" cannot carry over into the later paths.
    TimeUtil time(server.Url(path));
    ASSERT_TRUE(test_support::PumpUntil([&] { return time.IsRequestFinished(); }, 10.0));
    EXPECT_EQ(time.hasTimeGoogle, believed);
  }
  // Takes the real client down while the server it talked to still exists, and leaves the fake in
  // place for whatever runs next.
  platform::Web::InstallFake();
}

}  // namespace
