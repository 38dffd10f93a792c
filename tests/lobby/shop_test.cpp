/*
 * Tests buying in the shop inside a booted headless game, from the labels on the cards to the
 * wallet. ShopTest installs a fake purchase store, boots into the lobby and clears the daily bonus
 * away, so a test body starts with 5 diamonds and no coins in flight. Purchases start from click
 * commands or direct calls to the panel's handlers, and their results are read from the wallet,
 * the toast, the dumped labels and the stored preferences. A diamond purchase first waits for an
 * answer from the checkout, which reaches the wallet on a later frame, so the clock must advance
 * before the balance is checked. ShopVideoTest adds a loaded rewarded video and answers it with
 * the ad command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "platform/purchase_store.hpp"
#include "services/checkout_ui.hpp"
#include "services/config.hpp"
#include "services/daily_bonus_controller.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/player_role.hpp"
#include "services/rewarded_video_request.hpp"
#include "services/shop_controller.hpp"
#include "services/shop_panel_ui.hpp"
#include "services/toast_ui.hpp"
#include "support/headless_app.hpp"

namespace {

// Ends with a slash so that Click and Label can append a relative path such as
// PageGold/Items/Gold0/BtnBuy. The checkout lies outside this subtree, so its nodes are addressed
// by their own paths.
constexpr const char* kPanel = "UIRoot/Overlay/GlobalController/ShopPanel/Panel/";

// The game in the lobby with the shop's store being the fake one; the first launch's daily
// bonus is claimed out of the way.
class ShopTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    // Set before Boot() so that the fake is the store the game comes up with. store_ is null until
    // this hook has run.
    before_boot_ = [this] { store_ = &platform::Store::InstallFake(); };
    Boot();
    Advance(0.2);
    // A fatal failure here leaves SetUp at once and keeps the test body from running, so nothing
    // below touches a panel in the wrong state.
    ASSERT_EQ(app().main().m_GameState, GameState::HALL);
    // Coins still flying from this claim would be counted by Flying(), and the purchase from a
    // match expects exactly 0 of them.
    Holder().m_DailyBonusPanel->ClaimNormal();
    Advance(3.0);  // the bonus's coins home and its sounds done
  }
  static GlobalController& Holder() { return *GlobalController::instance; }
  static ShopPanelUI& Shop() { return *Holder().m_ShopPanel; }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
  // Gives "" when no toast is showing, so an expired toast compares as empty whatever text the
  // object still holds.
  static std::string Toast() {
    return ToastUI::instance->Showing() ? ToastUI::instance->Text() : "";
  }
  // Gives "" when there is no icon sprite or its node is inactive. It does not ask whether the
  // toast itself is showing, so check Toast() alongside it.
  static std::string ToastIcon() {
    const auto* icon = ToastUI::instance->m_ItemSpr;
    return icon && icon->node()->active() ? icon->sprite_name : "";
  }
  static size_t Flying() { return EffectClaimRewardUI::instance->FlyingCount(); }
  // Returns the command's reply, which is "" on success. The path is pasted into the JSON
  // unescaped, so it must hold no quotes or backslashes.
  std::string Click(const std::string& path) {
    return Run(R"({"cmd":"click","node":")" + std::string(kPanel) + path + R"("})");
  }
  std::string Label(const std::string& path) {
    const auto labels = Dump()["labels"];
    const std::string key = std::string(kPanel) + path;
    return labels.contains(key) ? labels[key].get<std::string>() : "<none>";
  }
  // UpdateDiamond takes a difference, not a balance: from 5 diamonds, SetDiamonds(4) passes -1.
  void SetDiamonds(int n) { Wallet().UpdateDiamond(n - Wallet().GetDiamond()); }

  // Points at the store that InstallFake returned by reference; the fixture does not own it and
  // must not delete it.
  platform::FakePurchaseStore* store_ = nullptr;
};

// The refusal takes nothing and moves the shop to the page that sells diamonds. The toast names
// the full price, 5, not the single diamond that is lacking.
TEST_F(ShopTest, FourDiamondsCannotBuyTheFiveDiamondPackAndTheDiamondPageOpens) {
  SetDiamonds(4);
  const int64_t gold = Wallet().GetGold();
  ShopController::OpenShop(ShopPage::kGold);
  ASSERT_TRUE(Shop().ShowingGoldPage());
  EXPECT_EQ(Click("PageGold/Items/Gold0/BtnBuy"), "");
  EXPECT_TRUE(Shop().Showing());
  EXPECT_FALSE(Shop().ShowingGoldPage());
  EXPECT_EQ(Toast(), "Rất tiếc, bạn không đủ 5");
  EXPECT_EQ(ToastIcon(), "item_diamond");
  EXPECT_EQ(Wallet().GetDiamond(), 4);
  EXPECT_EQ(Wallet().GetGold(), gold);
  Advance(2.05);
  EXPECT_EQ(Toast(), "") << "this toast lasts 2 s";
}

// The labels are read before the click because a successful purchase closes the shop. Paying 5 of
// 5 diamonds also covers the boundary where the balance exactly meets the price.
TEST_F(ShopTest, FiveDiamondsBuyTheFirstGoldPackWithTheCoinEffectInTheLobby) {
  SetDiamonds(5);
  const int64_t gold = Wallet().GetGold();
  Holder().ShowShop(true);
  EXPECT_EQ(Label("PageGold/Items/Gold0/Ribbon/Amount"), "+200.000");
  EXPECT_EQ(Label("PageGold/Items/Gold0/BtnBuy/Price"), "5");
  EXPECT_EQ(Label("PageGold/Items/Gold0/Badge/Text"), "x2");
  EXPECT_EQ(Click("PageGold/Items/Gold0/BtnBuy"), "");
  EXPECT_EQ(Wallet().GetDiamond(), 0);
  EXPECT_EQ(Wallet().GetGold(), gold + 200000);
  EXPECT_FALSE(Shop().Showing());
  EXPECT_EQ(Toast(), "Chúc mừng bạn nhận được 200.000");
  EXPECT_EQ(ToastIcon(), "item_gold");
  EXPECT_GE(Flying(), 16u);
}

TEST_F(ShopTest, AGoldPurchaseFromAMatchHasNoFlyingCoins) {
  SetDiamonds(20);
  // Only the state value is changed and no match is started; that is enough to suppress the flying
  // coins. Pack 1 costs all 20 diamonds and pays 2,000,000 gold.
  app().main().m_GameState = GameState::SAM;
  const int64_t gold = Wallet().GetGold();
  Shop().Show(true);
  Shop().OnBuyGold(1);
  EXPECT_EQ(Wallet().GetGold(), gold + 2000000);
  EXPECT_EQ(Wallet().GetDiamond(), 0);
  EXPECT_EQ(Toast(), "Chúc mừng bạn nhận được 2.000.000");
  EXPECT_EQ(Flying(), 0u);
}

TEST_F(ShopTest, UnknownGoldPacksAndAnUnaffordableDirectGrantChangeNothing) {
  SetDiamonds(3);
  const int64_t gold = Wallet().GetGold();
  Shop().Show(true);
  // 255 is the largest id a uint8_t can carry. Staying on the gold page shows that an unknown id
  // is ignored, not refused as too expensive, which would have opened the diamond page.
  for (int id : {4, 5, 255}) Shop().OnBuyGold(static_cast<uint8_t>(id));
  EXPECT_TRUE(Shop().ShowingGoldPage());
  // Goes past the panel straight to the grant, which must check the balance itself: 3 diamonds do
  // not cover the price of 5.
  EXPECT_FALSE(Singleton<ShopController>::Instance().BuyGoldSuccess(0));
  EXPECT_EQ(Wallet().GetGold(), gold);
  EXPECT_EQ(Wallet().GetDiamond(), 3);
}

TEST_F(ShopTest, TheDiamondPageShowsBuiltInPricesUnlessTheStoreKnowsOne) {
  // Products are numbered from 1 and items from 0, so diamond_pack_2 is the row Diamond1. The
  // price is set before the shop opens, and the other four rows keep their built-in prices.
  store_->SetPrice("diamond_pack_2", "1,99 US$");
  Holder().ShowShop(false);
  const struct {
    const char* item;
    const char* amount;
    const char* price;
    const char* badge;  // null: hidden
    bool no_ads;
  } rows[] = {
      {"Diamond0", "+20", "10.000đ", nullptr, false}, {"Diamond1", "+42", "1,99 US$", "5%", false},
      {"Diamond2", "+110", "50.000đ", "10%", true},   {"Diamond3", "+240", "100.000đ", "20%", true},
      {"Diamond4", "+500", "200.000đ", "25%", true},
  };
  for (const auto& r : rows) {
    const std::string item = std::string("PageDiamond/Items/") + r.item + "/";
    EXPECT_EQ(Label(item + "Ribbon/Amount"), r.amount) << r.item;
    EXPECT_EQ(Label(item + "BtnBuy/Price"), r.price) << r.item;
    // The null badge is replaced before the comparison, since a std::string must not be compared
    // with a null pointer.
    EXPECT_EQ(Label(item + "Badge/Text"), r.badge ? r.badge : "<none>") << r.item;
    EXPECT_EQ(Label(item + "NoAds/Text") != "<none>", r.no_ads) << r.item;
  }
}

TEST_F(ShopTest, TheCheckoutNamesThePackAndItsPriceAndACancelGrantsNothing) {
  Holder().ShowShop(false);
  EXPECT_EQ(Click("PageDiamond/Items/Diamond0/BtnBuy"), "");
  const CheckoutUI& checkout = *Holder().m_Checkout;
  ASSERT_TRUE(checkout.Showing());
  EXPECT_EQ(checkout.product(), "diamond_pack_1");
  const auto labels = Dump()["labels"];
  const std::string base = "UIRoot/Overlay/GlobalController/CheckoutUI/Base/Product/";
  EXPECT_EQ(labels[base + "Name"], "Gói 20 Kim cương");
  EXPECT_EQ(labels[base + "Price"], "10.000đ");

  EXPECT_EQ(Run(R"({"cmd":"click","node":"CheckoutUI/Base/Buttons/BtnCancel"})"), "");
  Advance(0.1);
  EXPECT_FALSE(checkout.Showing());
  EXPECT_TRUE(Shop().Showing()) << "a cancelled purchase leaves the shop open";
  EXPECT_EQ(Wallet().GetDiamond(), 5);

  // The failed outcome must end like the cancel above: shop open, 5 diamonds, and no ads key
  // stored at all, not even a zero.
  Shop().OnBuyDiamond(0);
  EXPECT_EQ(Run(R"({"cmd":"purchase","outcome":"fail"})"), "");
  Advance(0.1);
  EXPECT_TRUE(Shop().Showing());
  EXPECT_EQ(Wallet().GetDiamond(), 5);
  EXPECT_FALSE(platform::Prefs::HasKey(PlayerRole::KEY_REMOVE_ADS));
}

TEST_F(ShopTest, APaidCheckoutClosesTheShopAndGrantsTheDiamondsWithTheirToast) {
  Holder().ShowShop(false);
  Click("PageDiamond/Items/Diamond1/BtnBuy");
  EXPECT_EQ(Run(R"({"cmd":"purchase","outcome":"success"})"), "");
  EXPECT_EQ(Wallet().GetDiamond(), 5) << "the store reports on the next frame";
  Advance(1.0 / 60);
  EXPECT_FALSE(Shop().Showing());
  EXPECT_FALSE(Holder().m_Checkout->Showing());
  EXPECT_EQ(Wallet().GetDiamond(), 5 + 42);
  EXPECT_EQ(Toast(), "Giao dịch thành công! Bạn nhận được 42");
  EXPECT_EQ(ToastIcon(), "item_diamond");
  EXPECT_GE(Flying(), 16u);
}

// The order of the steps matters: pack 0 comes back last to show that a small pack bought after a
// large one leaves the stored flag at 1.
TEST_F(ShopTest, OnlyTheLargerPacksSwitchAdsOffAndOnlyOnce) {
  const struct {
    int pack;
    int diamonds;
    int remove_ads;  // -1: never stored
  } steps[] = {{0, 20, -1}, {1, 42, -1}, {2, 110, 1}, {3, 240, 1}, {0, 20, 1}};
  for (const auto& step : steps) {
    const int before = Wallet().GetDiamond();
    Shop().OnBuyDiamond(static_cast<uint8_t>(step.pack));
    ASSERT_TRUE(store_->AnswerCheckout(true)) << step.pack;
    Advance(1.0 / 60);
    EXPECT_EQ(Wallet().GetDiamond(), before + step.diamonds) << step.pack;
    // The default of -1 tells a key that was never written apart from a stored 0, while
    // g_RemoveAds reads 0 in that case.
    EXPECT_EQ(platform::Prefs::GetInt(PlayerRole::KEY_REMOVE_ADS, -1), step.remove_ads)
        << step.pack;
    EXPECT_EQ(Wallet().g_RemoveAds, step.remove_ads < 0 ? 0 : 1) << step.pack;
  }
}

TEST_F(ShopTest, APurchaseTheStoreCompletesWhileTheShopIsClosedStillPaysAndToasts) {
  ASSERT_FALSE(Shop().Showing());
  // The completion arrives by product name with no checkout opened first, so the grant cannot
  // depend on the panel or on a pending purchase.
  ASSERT_TRUE(store_->CompleteLater("diamond_pack_5"));
  Advance(1.0 / 60);
  EXPECT_EQ(Wallet().GetDiamond(), 5 + 500);
  EXPECT_EQ(Toast(), "Giao dịch thành công! Bạn nhận được 500");
  EXPECT_EQ(Wallet().g_RemoveAds, 1);
  EXPECT_FALSE(Shop().Showing());

  // A completion naming no pack changes nothing.
  Singleton<ShopController>::Instance().PurchaseDiamondSuccess(9);
  EXPECT_EQ(Wallet().GetDiamond(), 5 + 500);
}

TEST_F(ShopTest, ThePurchaseCommandNeedsAnOpenCheckoutAndAKnownOutcome) {
  EXPECT_NE(Run(R"({"cmd":"purchase","outcome":"success"})").find("no checkout"),
            std::string::npos);
  Shop().OnBuyDiamond(0);
  EXPECT_NE(Run(R"({"cmd":"purchase","outcome":"maybe"})").find("error"), std::string::npos);
  // An unknown outcome is rejected without using up the checkout, which can still be answered.
  EXPECT_TRUE(store_->PendingCheckout());
  // A second purchase while the checkout is open is refused by the store.
  Shop().OnBuyDiamond(1);
  EXPECT_EQ(store_->PendingCheckout(), "diamond_pack_1");
}

// Free packs go through the game's simulated ad service (FreshApp installs it).
class ShopVideoTest : public ShopTest {
 protected:
  // The base SetUp must come first, because the video can load only in a booted game.
  void SetUp() override {
    ShopTest::SetUp();
    Advance(5.0);  // the first rewarded video has loaded
  }
  std::string Answer(const char* outcome) {
    return Run(std::string(R"({"cmd":"ad","outcome":")") + outcome + R"("})");
  }
};

TEST_F(ShopVideoTest, AWatchedVideoPaysTheFreeGoldAndClosesTheShop) {
  const int64_t gold = Wallet().GetGold();
  Holder().ShowShop(true);
  EXPECT_EQ(Click("PageGold/Items/FreeGold/BtnBuy"), "");
  EXPECT_EQ(Answer("reward"), "");
  Advance(0.3);
  EXPECT_EQ(Wallet().GetGold(), gold + 20000);
  EXPECT_EQ(Toast(), "Chúc mừng bạn nhận được 20.000");
  EXPECT_FALSE(Shop().Showing());
  // The cool-down starts afresh at its maximum when the video pays. The tolerance of 0.3 matches
  // the 0.3 s advanced since the answer.
  EXPECT_NEAR(Config::WAITTING_TIME_FOR_ADS, Config::MAX_WAITTING_TIME_FOR_ADS, 0.3f);
}

TEST_F(ShopVideoTest, AFreePackWithinTheCoolDownShowsTheWaitingToast) {
  Holder().ShowShop(false);
  Shop().OnGetFreeDiamond();
  Answer("reward");
  Advance(0.3);
  EXPECT_EQ(Wallet().GetDiamond(), 5 + 2);
  EXPECT_EQ(Toast(), "Chúc mừng bạn nhận được 2");
  Advance(1.0);
  Holder().ShowShop(false);
  Shop().OnGetFreeDiamond();
  EXPECT_EQ(Toast(), RewardedVideoRequest::kWaitMessage);
  // Waits long enough for a late payment to show up; the balance must still hold the 2 diamonds of
  // the first video and no more.
  Advance(4.0);
  EXPECT_EQ(Wallet().GetDiamond(), 5 + 2);
  EXPECT_TRUE(Shop().Showing());
}

// Neither outcome pays. They differ in what happens to the shop: closing early leaves it open for
// another try, an error closes it.
TEST_F(ShopVideoTest, AVideoClosedEarlyKeepsTheShopOpenAndAnErrorClosesIt) {
  const int64_t gold = Wallet().GetGold();
  Holder().ShowShop(true);
  Shop().OnGetFreeGold();
  Answer("close_early");
  Advance(0.3);
  EXPECT_EQ(Toast(), RewardedVideoRequest::kNotCompleteMessage);
  EXPECT_TRUE(Shop().Showing());

  Advance(5.0);  // the next video loads
  Shop().OnGetFreeGold();
  Answer("error");
  Advance(0.3);
  EXPECT_EQ(Toast(), RewardedVideoRequest::kErrorMessage);
  EXPECT_FALSE(Shop().Showing());
  EXPECT_EQ(Wallet().GetGold(), gold);
}

}  // namespace
