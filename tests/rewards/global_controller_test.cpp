/*
 * Boots the game headlessly and checks the popups reached through the GlobalController instance:
 * daily bonus, rate prompt, shop and checkout. The fixture boots and runs 0.2 s of game time, then
 * the tests act through JSON commands given to Run or by calling the controllers directly. Results
 * are read back from the panels, the wallet, stored preferences, the fake URL opener and the JSON
 * dump. Relaunch plays closing the game and opening it later, so the day and prompt-count tests
 * rest on what is stored across it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.hpp"
#include "engine/singleton.hpp"
#include "platform/prefs.hpp"
#include "platform/purchase_store.hpp"
#include "platform/url_opener.hpp"
#include "services/checkout_ui.hpp"
#include "services/config.hpp"
#include "services/daily_bonus_controller.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/online_reward_controller.hpp"
#include "services/player_role.hpp"
#include "services/shop_panel_ui.hpp"
#include "support/headless_app.hpp"

namespace {

// The accessors look their objects up on every call and keep no pointer, so they can still be used
// after a Relaunch.
class GlobalControllerTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(0.2);
  }
  static GlobalController& Holder() { return *GlobalController::instance; }
  static DailyBonusController& Bonus() { return *Holder().m_DailyBonusPanel; }
  static PlayerRole& Wallet() { return Singleton<PlayerRole>::Instance(); }
  static std::vector<std::string> OpenedUrls() { return platform::UrlOpening::GetFake()->opened(); }
  // The 25-minute online reward, reached and claimed.
  static void ClaimRateReward() {
    auto& online = Singleton<OnlineRewardController>::Instance();
    // Sets the reward claimable by hand instead of playing 25 minutes. g_RewardNum counts the
    // claimable rewards and a claim lowers it, so it has to go up together with the status.
    online.g_StatusRewards[OnlineRewardController::RATE_APP_REWARD] =
        OnlineRewardController::STATUS_CLAIM_REWARD;
    ++online.g_RewardNum;
    online.ClaimReward(OnlineRewardController::RATE_APP_REWARD);
  }
};

TEST_F(GlobalControllerTest, TheFirstLaunchOfADayShowsTheDailyBonusAndClaimingPaysOnce) {
  ASSERT_TRUE(Bonus().Showing()) << "the new day of start-up reached the holder";
  EXPECT_TRUE(Holder().m_bInLobby);
  EXPECT_EQ(Dump()["labels"]["UIRoot/Overlay/GlobalController/DailyBonusPanel/Base/Amount/Num"],
            "+10.000");
  const int64_t gold = Wallet().GetGold();
  // Run returns an empty string when the command worked and an error text otherwise.
  EXPECT_EQ(Run(R"({"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"})"), "");
  EXPECT_FALSE(Bonus().Showing());
  EXPECT_EQ(Wallet().GetGold(), gold + Config::DAILY_BONUS);
  EXPECT_GE(EffectClaimRewardUI::instance->FlyingCount(), 16u);
  // The button is hidden by now, so this calls the claim directly: the controller itself must
  // refuse a second payment.
  Bonus().ClaimNormal();
  EXPECT_EQ(Wallet().GetGold(), gold + Config::DAILY_BONUS);
}

TEST_F(GlobalControllerTest, ALaterLaunchTheSameDayShowsNoBonusAndTheNextDayDoes) {
  Relaunch(60 * 60);
  Advance(0.2);
  EXPECT_FALSE(Bonus().Showing());
  EXPECT_EQ(Wallet().GetGold(), PlayerRole::DEFAULT_GOLD) << "an unclaimed bonus is lost";
  // A full day after the second launch, so the date has changed and a new bonus is due.
  Relaunch(24 * 60 * 60);
  Advance(0.2);
  EXPECT_TRUE(Bonus().Showing());
}

TEST_F(GlobalControllerTest, TheRatePromptIsOfferedOnTwoLaunchesAndNeverAThirdTime) {
  ClaimRateReward();
  EXPECT_TRUE(Holder().RateAppShowing());
  EXPECT_EQ(platform::Prefs::GetInt(PlayerRole::KEY_SHOW_REVIEW, 0), 1);
  EXPECT_EQ(Run(R"({"cmd":"click","node":"RateAppPanel/Base/BtnClose"})"), "");
  EXPECT_FALSE(Holder().RateAppShowing());

  // A relaunch also resets the online rewards, which lets the same reward be claimed again to
  // trigger the next offer.
  Relaunch(60);
  ClaimRateReward();
  EXPECT_TRUE(Holder().RateAppShowing());
  EXPECT_EQ(Wallet().g_CountShowReview, 2);
  Holder().HideRateAppPanel();

  Relaunch(60);
  ClaimRateReward();
  // The stored count went 0, 1, 2 over the offers; the third claim shows no prompt and leaves it
  // at 2.
  EXPECT_FALSE(Holder().RateAppShowing());
  EXPECT_EQ(platform::Prefs::GetInt(PlayerRole::KEY_SHOW_REVIEW, 0), 2);
}

TEST_F(GlobalControllerTest, AnyStarEndsThePromptsAndOnlyFiveOpenTheStorePage) {
  // Stars are numbered from 0, so star 4 is the fifth and lights five. The one row that opens a
  // page is last, so the empty lists expected before it need no clearing.
  const struct {
    int star;
    bool opens;
  } cases[] = {{0, false}, {2, false}, {3, false}, {4, true}};
  for (const auto& c : cases) {
    // The previous row left the count at its maximum. It is reset before the relaunch because the
    // running game works from its own copy, g_CountShowReview.
    platform::Prefs::SetInt(PlayerRole::KEY_SHOW_REVIEW, 0);
    Relaunch(60);
    ASSERT_TRUE(Holder().ShowRateApp()) << c.star;
    EXPECT_EQ(Run(R"({"cmd":"click","node":"RateAppPanel/Base/Stars/Star)" +
                  std::to_string(c.star) + R"("})"),
              "");
    EXPECT_EQ(Holder().LitStars(), c.star + 1);
    EXPECT_EQ(platform::Prefs::GetInt(PlayerRole::KEY_SHOW_REVIEW, 0), Config::MAX_SHOW_REVIEW_NUM);
    // The panel is still up 0.9 s after the click and gone at 1.1 s; the store page opens with the
    // closing, not with the click.
    Advance(0.9);
    EXPECT_TRUE(Holder().RateAppShowing()) << c.star;
    EXPECT_TRUE(OpenedUrls().empty());
    Advance(0.2);
    EXPECT_FALSE(Holder().RateAppShowing()) << c.star;
    EXPECT_EQ(OpenedUrls(), c.opens ? std::vector<std::string>{build_settings::kAppStoreUrl}
                                    : std::vector<std::string>{})
        << c.star;
    EXPECT_FALSE(Holder().ShowRateApp()) << "never offered again after a star";
  }
}

TEST_F(GlobalControllerTest, ASecondStarInTheSameRunChangesNothing) {
  ASSERT_TRUE(Holder().ShowRateApp());
  // Star 1 lights two stars. The later star 4 must neither light more nor turn the result into one
  // that opens the store.
  Holder().RateApp(1);
  Holder().RateApp(4);
  EXPECT_EQ(Holder().LitStars(), 2);
  Advance(1.2);
  EXPECT_TRUE(OpenedUrls().empty());
  // Forced open again in the same run, the stars still do nothing.
  platform::Prefs::SetInt(PlayerRole::KEY_SHOW_REVIEW, 0);
  // Both the stored and the live count are cleared, otherwise ShowRateApp would refuse.
  Wallet().g_CountShowReview = 0;
  ASSERT_TRUE(Holder().ShowRateApp());
  Holder().RateApp(4);
  Advance(1.2);
  // The ignored star starts no closing delay, so the panel stays up past 1.2 s.
  EXPECT_TRUE(Holder().RateAppShowing());
  EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(GlobalControllerTest, EscapeClosesTheTopPanelAndLeavesTheDailyBonusToBeClaimed) {
  ASSERT_TRUE(Bonus().Showing());
  Holder().ShowShop(false);
  // Three panels are now stacked: the daily bonus, the shop over it and the checkout on top.
  Holder().m_ShopPanel->OnBuyDiamond(0);
  ASSERT_TRUE(Holder().m_Checkout->Showing());
  EXPECT_EQ(Run(R"({"cmd":"key","key":"escape"})"), "");
  EXPECT_TRUE(Holder().EscapeTaken());
  EXPECT_FALSE(Holder().m_Checkout->Showing());
  EXPECT_FALSE(platform::Store::Get().PendingCheckout()) << "Esc cancels the checkout";
  EXPECT_TRUE(Holder().m_ShopPanel->Showing());
  Run(R"({"cmd":"key","key":"escape"})");
  EXPECT_FALSE(Holder().m_ShopPanel->Showing());
  // With shop and checkout gone this press meets the daily bonus, which stays open because it has
  // to be claimed.
  Run(R"({"cmd":"key","key":"escape"})");
  EXPECT_TRUE(Bonus().Showing());
  EXPECT_TRUE(Holder().HasOpenPanel());
  // EscapeTaken holds for the frame of the key press; one more frame clears it.
  Advance(1.0 / 60);
  EXPECT_FALSE(Holder().EscapeTaken());
  Bonus().ClaimNormal();
  EXPECT_FALSE(Holder().CloseTopPanel());
  EXPECT_FALSE(Holder().HasOpenPanel());
}

TEST_F(GlobalControllerTest, TheOpenCommandOpensTheHoldersPanelsByName) {
  // The start-up bonus is hidden first, so that seeing it later proves the open command showed it.
  Bonus().Hide();
  EXPECT_EQ(Run(R"({"cmd":"open","panel":"shop_gold"})"), "");
  EXPECT_TRUE(Holder().m_ShopPanel->ShowingGoldPage());
  EXPECT_EQ(Run(R"({"cmd":"open","panel":"shop"})"), "");
  EXPECT_FALSE(Holder().m_ShopPanel->ShowingGoldPage());
  Holder().m_ShopPanel->Hide();
  EXPECT_EQ(Run(R"({"cmd":"open","panel":"daily_bonus"})"), "");
  EXPECT_TRUE(Bonus().Showing());
  EXPECT_EQ(Run(R"({"cmd":"open","panel":"rate_app"})"), "");
  EXPECT_TRUE(Holder().RateAppShowing());
  EXPECT_NE(Run(R"({"cmd":"open","panel":"nowhere"})").find("unknown panel"), std::string::npos);
  const auto global = Dump()["global"];
  EXPECT_EQ(global["rate_app"]["open"], true);
  EXPECT_EQ(global["daily_bonus"], true);
}

}  // namespace
