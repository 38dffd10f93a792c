/*
 * Exercises the player profile against a store that starts empty: defaults, experience and levels,
 * match statistics, the avatar shop, the collection reward and the nickname. A test usually fills
 * the store first, loads the profile through the fixture, acts on it, and then compares both the
 * fields in memory and the stored keys. Gold and diamonds live in a separate wallet singleton,
 * which purchases and rewards change. Notifications are static, so a handler added by a test has
 * to be removed before the test's locals go away.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/player_info_controller.hpp"
#include "services/player_role.hpp"
#include "support/fresh_app.hpp"

namespace {

using platform::Prefs;
using PIC = PlayerInfoController;

// The static state of the profile class outlives any single object, so it is reset on both sides
// of a test. The order mirrors itself: after the base has set up, and before the base tears down.
class PlayerInfoTest : public test_support::FreshApp {
 protected:
  void SetUp() override {
    FreshApp::SetUp();
    PIC::ResetStatics();
  }
  void TearDown() override {
    PIC::ResetStatics();
    FreshApp::TearDown();
  }
  // Init reads the store again into the one shared object, so values put into Prefs beforehand
  // take effect, and references from earlier calls see them too.
  PIC& Fresh() {
    PIC& p = Singleton<PIC>::Instance();
    p.Init();
    return p;
  }
  std::vector<int> ShopIds(const PIC& p) {
    std::vector<int> ids;
    for (const auto& item : p.g_ShopItems) ids.push_back(item.g_AvaId);
    return ids;
  }
  PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
};

TEST_F(PlayerInfoTest, AFreshProfileHasItsDefaultsAndTheShopInPriceOrder) {
  PIC& p = Fresh();
  EXPECT_EQ(p.g_Level, 1);
  EXPECT_EQ(p.g_Exp, 0);
  EXPECT_EQ(p.g_NickName, "Bạn");
  EXPECT_EQ(p.g_AvatarID, 1);
  EXPECT_EQ(p.g_CollectionAvatarID, (std::vector<int>{1, 2}));
  EXPECT_EQ(p.g_CollectionStatus, PIC::STATUS_NOT_COMPLETE);
  EXPECT_EQ(p.g_BestClimbingTower, 1);
  // The starting collection is stored during the load itself, without waiting for a purchase.
  EXPECT_EQ(Prefs::GetString(PIC::KEY_COLLECTION_AVATAR_ID, ""), "1#2");  // written at once
  EXPECT_EQ(ShopIds(p), (std::vector<int>{7, 8, 9, 10, 11, 6, 5, 13, 12, 4, 3, 14}));
  EXPECT_EQ(p.WinRatioText(), "N/A");
}

TEST_F(PlayerInfoTest, ExperienceGainsAtMostOneLevelAMatch) {
  struct Case {
    int level, exp, mode;
    int64_t gold;
    int want_level, want_exp;
  };
  // A win gives 5 experience in MODE_FULL and 4 in MODE_3PLAYER. Row one: 9 + 5 = 14, less the 10
  // that level 1 needs, leaves 4 at level 2. Row three: 30 + 4 - 10 = 24, which is above the 14 of
  // level 2, yet the level rises only once.
  const Case cases[] = {
      {1, 9, Config::MODE_FULL, 500, 2, 4},       // 14 ≥ 10
      {3, 15, Config::MODE_SOLO, -200, 4, 0},     // a loss still gives 1: 16 ≥ 16
      {1, 30, Config::MODE_3PLAYER, 100, 2, 24},  // two thresholds' worth, one level
      {5, 0, Config::MODE_SOLO, 0, 5, 1},         // a draw counts as a loss
      {2, 0, 7, 100, 2, 0},                       // an unknown mode wins nothing
      {51, 109, Config::MODE_SOLO, -1, 52, 0},    // 110 above level 50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " exp " << c.exp);
    // The store is filled before Fresh() so that the load starts from this row and not from what
    // the previous one left behind.
    Prefs::SetInt(PIC::KEY_LEVEL, c.level);
    Prefs::SetInt(PIC::KEY_EXP, c.exp);
    PIC& p = Fresh();
    // 30 at level 1 is no stored state (the load repairs it), but a gain may bring it about.
    p.g_Level = c.level;
    p.g_Exp = c.exp;
    p.HandleStatistic(c.mode, c.gold);
    EXPECT_EQ(p.g_Level, c.want_level);
    EXPECT_EQ(p.g_Exp, c.want_exp);
    EXPECT_EQ(Prefs::GetInt(PIC::KEY_LEVEL, 0), c.want_level);
    EXPECT_EQ(Prefs::GetInt(PIC::KEY_EXP, -1), c.want_exp);
  }
  EXPECT_EQ(PIC::GetMaxExp(1), 10);
  EXPECT_EQ(PIC::GetMaxExp(2), 14);
  // The requirement stops growing at level 50, so level 51 needs the same 110.
  EXPECT_EQ(PIC::GetMaxExp(50), 110);
  EXPECT_EQ(PIC::GetMaxExp(51), 110);
}

TEST_F(PlayerInfoTest, MatchesWinsAndBestWinAreCountedAndStored) {
  PIC& p = Fresh();
  p.HandleStatistic(Config::MODE_FULL, 500);
  p.HandleStatistic(Config::MODE_FULL, 300);
  p.HandleStatistic(Config::MODE_FULL, -100);
  EXPECT_EQ(p.g_NumberMatch, 3);
  EXPECT_EQ(p.g_NumberMatchWin, 2);
  EXPECT_EQ(p.g_BestWin, 500);
  // Two wins of three are 66.67 percent; the fraction is cut, not rounded up to 67.
  EXPECT_EQ(p.WinRatioText(), "66%");
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_NUMBER_MATCH, 0), 3);
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_NUMBER_MATCH_WIN, 0), 2);
  // A gain beyond 32 bits is kept as the largest record, not wrapped into a negative one.
  p.HandleStatistic(Config::MODE_FULL, 3'000'000'000LL);
  EXPECT_EQ(p.g_BestWin, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_BEST_WIN, 0), std::numeric_limits<int32_t>::max());

  p.HandleExpSamClimbingTower();
  p.HandleExpSamLeague();
  EXPECT_EQ(p.g_NumberMatch, 4);  // tower and league matches are not classic matches
  // Only a higher floor replaces the record, so the 3 that follows leaves 5 in place.
  p.HandleStatisticClimbingTower(5);
  p.HandleStatisticClimbingTower(3);
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_BEST_CLIMBING_TOWER, 0), 5);
  p.IncrementNumCLTour();
  p.IncrementNumCLTour();
  EXPECT_EQ(p.GetNumCLTour(), 2);
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_NUMBER_CL_TOUR, 0), 2);
}

TEST_F(PlayerInfoTest, BuyingWithExactlyThePriceLeavesNoGoldAndShortGoldBuysNothing) {
  PIC& p = Fresh();
  // UpdateGold takes a difference, not a new balance. Subtracting the current gold makes the
  // balance exactly 100000 whatever the default is.
  Wallet().UpdateGold(100000 - Wallet().GetGold(), false);
  p.BuyAvatar(6, 200000);
  EXPECT_FALSE(p.Owns(6));
  EXPECT_EQ(Wallet().GetGold(), 100000);
  p.BuyAvatar(11, 100000);
  EXPECT_TRUE(p.Owns(11));
  EXPECT_EQ(Wallet().GetGold(), 0);
  EXPECT_EQ(Prefs::GetString(PIC::KEY_COLLECTION_AVATAR_ID, ""), "1#2#11");
  EXPECT_EQ(p.g_ShopItems.size(), 11u);
  p.BuyAvatar(7, 0);  // by video: free
  EXPECT_EQ(Prefs::GetString(PIC::KEY_COLLECTION_AVATAR_ID, ""), "1#2#11#7");
  p.BuyAvatar(7, 0);  // owned already: no second entry
  EXPECT_EQ(p.g_CollectionAvatarID.size(), 4u);
  // An id that the shop does not know and a negative price are both refused. Without the second
  // check, a price of -5 would add gold to the wallet.
  p.BuyAvatar(99, 0);
  p.BuyAvatar(8, -5);
  EXPECT_EQ(p.g_CollectionAvatarID.size(), 4u);
}

TEST_F(PlayerInfoTest, TheTwelfthPurchaseCompletesTheCollectionWhichPaysTwentyDiamondsOnce) {
  PIC& p = Fresh();
  int notified = 0;
  auto token = PIC::OnNotifyUpdateStatusCollection.Subscribe([&] { ++notified; });
  Wallet().UpdateGold(300'000'000, false);
  // A bought avatar leaves the shop list, so the front entry is a different one each round. Eleven
  // purchases leave exactly one of the twelve.
  for (int i = 0; i < 11; ++i)
    p.BuyAvatar(p.g_ShopItems.front().g_AvaId, p.g_ShopItems.front().g_Gold);
  EXPECT_EQ(p.g_CollectionStatus, PIC::STATUS_NOT_COMPLETE);
  // The reward is measured against this balance, so the test does not depend on how many diamonds
  // a new player has.
  const int diamonds = Wallet().GetDiamond();
  p.ClaimCollectionReward();  // not complete: nothing
  EXPECT_EQ(Wallet().GetDiamond(), diamonds);
  p.BuyAvatar(p.g_ShopItems.front().g_AvaId, p.g_ShopItems.front().g_Gold);
  EXPECT_TRUE(p.g_ShopItems.empty());
  EXPECT_EQ(p.g_CollectionStatus, PIC::STATUS_CLAIM_REWARD);
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_COLLECTION_STATUS_AVATAR_ID, -1), PIC::STATUS_CLAIM_REWARD);
  EXPECT_EQ(notified, 1);
  p.ClaimCollectionReward();
  // The second claim finds the status already at STATUS_DONE. It pays nothing and notifies nobody,
  // which is why the totals below are 20 diamonds and two notifications.
  p.ClaimCollectionReward();
  EXPECT_EQ(Wallet().GetDiamond(), diamonds + 20);
  EXPECT_EQ(p.g_CollectionStatus, PIC::STATUS_DONE);
  EXPECT_EQ(notified, 2);
  PIC::OnNotifyUpdateStatusCollection.Unsubscribe(token);
}

TEST_F(PlayerInfoTest, NicknamesAreCleanedTrimmedAndCutToSixteenCharacters) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The limit counts characters, not UTF-8 bytes. The first 16 characters of the long name end in
  // the space after "Ngọc", and that space is trimmed as well, leaving 15. Control characters are
  // removed without a space in their place, so the tab joins "Lan" and "Anh".
  const Case cases[] = {
      {"  Minh Anh  ", "Minh Anh"},
      {"   ", ""},
      {"", ""},
      {"Lan\tAnh\n", "LanAnh"},
      {"Nguyễn Thị Ngọc Ánh Dương", "Nguyễn Thị Ngọc"},
      {"Tuấn", "Tuấn"},
  };
  for (const Case& c : cases) EXPECT_EQ(PIC::CleanNickName(c.in), c.out) << c.in;

  PIC& p = Fresh();
  int notified = 0;
  auto token = PIC::OnNotifyUpdateNickNameUI.Subscribe([&] { ++notified; });
  p.SetNickName("  Hoa  ");
  EXPECT_EQ(p.g_NickName, "Hoa");
  EXPECT_EQ(Prefs::GetString(PIC::KEY_NICK_NAME, ""), "Hoa");
  // A name that is empty after cleaning changes nothing and sends no notification, so the count
  // stays at 1.
  p.SetNickName("    ");
  EXPECT_EQ(p.g_NickName, "Hoa");
  EXPECT_EQ(notified, 1);
  PIC::OnNotifyUpdateNickNameUI.Unsubscribe(token);
}

TEST_F(PlayerInfoTest, StoredProfileIsReadBackAndBadCollectionIdsAreDropped) {
  test_support::LogCapture log;
  // Three entries are dropped here: "x" is no number, 99 is no known avatar, and the second 7 is a
  // duplicate. What remains is 1, 2 and 7, in stored order.
  Prefs::SetString(PIC::KEY_COLLECTION_AVATAR_ID, "1#2#x#99#7#7");
  Prefs::SetInt(PIC::KEY_AVATAR_ID, 7);
  Prefs::SetString(PIC::KEY_NICK_NAME, "Tí");
  PIC& p = Fresh();
  EXPECT_EQ(p.g_CollectionAvatarID, (std::vector<int>{1, 2, 7}));
  EXPECT_TRUE(log.Contains("avatar collection"));
  EXPECT_EQ(p.g_AvatarID, 7);
  EXPECT_EQ(p.g_NickName, "Tí");
  EXPECT_EQ(p.g_ShopItems.size(), 11u);

  // An empty collection falls back to the two starting avatars. Avatar 40 is not among them, so
  // the current avatar goes back to 1.
  Prefs::SetString(PIC::KEY_COLLECTION_AVATAR_ID, "");
  Prefs::SetInt(PIC::KEY_AVATAR_ID, 40);
  p.Init();
  EXPECT_EQ(p.g_CollectionAvatarID, (std::vector<int>{1, 2}));
  EXPECT_EQ(p.g_AvatarID, 1);
}

TEST_F(PlayerInfoTest, ChangingAvatarNotifiesThenStoresAndOnlyForOwnedOnes) {
  PIC& p = Fresh();
  int seen = 0;
  // The handler reads the field itself, so seeing 2 proves that the new avatar was in place before
  // the notification went out.
  auto token = PIC::OnNotifyUpdateAvatarUI.Subscribe([&] { seen = p.g_AvatarID; });
  EXPECT_FALSE(p.ChangeAvatar(9));
  EXPECT_TRUE(p.ChangeAvatar(2));
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(Prefs::GetInt(PIC::KEY_AVATAR_ID, 0), 2);
  PIC::OnNotifyUpdateAvatarUI.Unsubscribe(token);
}

}  // namespace
