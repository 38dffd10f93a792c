/*
 * Checks how rewarded videos and interstitials travel from a request, through the ads controller,
 * to an ad service and back to whoever asked. One fixture uses a fake service whose loads, rewards
 * and closes are fired by hand, another boots under start-up failures, and a third runs the
 * simulated service with its overlay. A requester asks once and then polls after every frame,
 * because outcomes arrive about 0.2 s late. The cool-down in `Config` is shared by all requesters,
 * so tests wait it out or reset it between requests.
 */
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "platform/ad_service.hpp"
#include "services/ads_controller.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/config.hpp"
#include "services/player_role.hpp"
#include "services/rewarded_video_request.hpp"
#include "services/toast_ui.hpp"
#include "support/headless_app.hpp"

namespace {

using platform::AdFormat;
using Result = RewardedVideoRequest::Result;

// What every requester does: ask, then act on the outcome in its own frame step.
struct TestRequester {
  RewardedVideoRequest video;
  int grants = 0;
  Result last = Result::kNone;
  void Frame() {
    // `Poll` gives `kNone` while nothing has arrived, and that must not overwrite `last`. `grants`
    // counts instead of flagging, so a reward delivered twice would show as 2.
    const Result r = video.Poll();
    if (r == Result::kNone) return;
    last = r;
    if (r == Result::kRewarded) ++grants;
  }
};

// The game booted on the fake ad service: consent and start-up answer at once, loads wait for
// the test.
class AdsFakeTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    // The fake is installed from the hook that runs during `Boot`, so the start-up consent and
    // loads already go to it. The pointer is therefore usable only after `Boot`.
    before_boot_ = [this] { fake_ = &platform::Ads::InstallFake(); };
    Boot();
    Advance(0.1);
  }
  AdsController& ads() { return Singleton<AdsController>::Instance(); }
  // Frames for `seconds`, with the requesters' frame steps after each.
  void Run(double seconds, std::initializer_list<TestRequester*> requesters) {
    // Adding 0.5 rounds to the nearest frame, so 0.15 s gives 9 frames even if the product lands
    // just under 9. Polling after each frame matters: one long `Advance` would hide when an
    // outcome arrived. In `AdsSimulatedTest`, by contrast, `Run` takes a JSON command.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Advance(1.0 / 60);
      for (TestRequester* r : requesters) r->Frame();
    }
  }
  std::string Toast() { return ToastUI::instance->Showing() ? ToastUI::instance->Text() : ""; }
  platform::FakeAdService* fake_ = nullptr;
};

TEST_F(AdsFakeTest, StartUpLoadsOneOfEachWithTheBuildsUnitIds) {
  EXPECT_EQ(ads().state(), AdsController::ServiceState::kReady);
  EXPECT_EQ(fake_->initialize_calls(), 1);
  EXPECT_EQ(fake_->PendingLoads(AdFormat::kInterstitial), 1u);
  EXPECT_EQ(fake_->PendingLoads(AdFormat::kRewarded), 1u);
  // The fake remembers only the latest unit id, so this holds as long as the rewarded load is the
  // last one start-up issues.
  EXPECT_EQ(ads().m_AdUnitIDRewardBasedVideo, fake_->last_unit_id());
  EXPECT_FALSE(ads().appID.empty());
}

TEST_F(AdsFakeTest, RemoveAdsStopsInterstitialsButRewardedVideosStillPlayAndPay) {
  // Both loads are answered first, so an interstitial that stays away is held back by
  // `g_RemoveAds` and not by having nothing to show.
  fake_->CompleteLoad(AdFormat::kInterstitial, true);
  fake_->CompleteLoad(AdFormat::kRewarded, true);
  Singleton<PlayerRole>::Instance().g_RemoveAds = 1;
  ads().ShowAdsVideo();
  EXPECT_EQ(fake_->shows(), 0);
  EXPECT_EQ(fake_->load_calls(AdFormat::kInterstitial), 1);  // not even a reload

  TestRequester r;
  ASSERT_TRUE(r.video.Request());
  ASSERT_EQ(fake_->shows(), 1);
  EXPECT_EQ(fake_->shown()->format(), AdFormat::kRewarded);
  // The reward has to come before the close; a close with no reward counts as an unfinished video.
  fake_->EarnReward();
  fake_->Close();
  Run(0.15, {&r});
  EXPECT_EQ(r.grants, 0);  // the outcome comes 0.2 s after the reward
  // 9 frames and then 6 more make 0.25 s, which passes the 0.2 s delay.
  Run(0.1, {&r});
  EXPECT_EQ(r.grants, 1);
  // Paying a reward starts the cool-down, which must still have more than 4 s to run.
  EXPECT_GT(Config::WAITTING_TIME_FOR_ADS, 4.f);
  EXPECT_EQ(fake_->load_calls(AdFormat::kRewarded), 2);  // closing loads the next

  Singleton<PlayerRole>::Instance().g_RemoveAds = 0;
  // The interstitial loaded at the top was never used up, so clearing the flag is enough for it to
  // show.
  ads().ShowAdsVideo();
  EXPECT_EQ(fake_->shows(), 2);
}

TEST_F(AdsFakeTest, OnlyTheLastInstalledRequesterHearsTheOutcome) {
  TestRequester a, b;
  // Neither has a video ready: both are answered with ERROR, but both answers go to b.
  ASSERT_TRUE(a.video.Request());
  // The second request is accepted while the first is still unanswered, and it takes over as the
  // receiver of outcomes.
  ASSERT_TRUE(b.video.Request());
  Run(0.3, {&a, &b});
  EXPECT_EQ(a.last, Result::kNone);
  EXPECT_EQ(b.last, Result::kError);
  // The first requester is not told it was replaced; it goes on waiting until it asks again.
  EXPECT_TRUE(a.video.Waiting());

  // In turn: a watches after the cool-down, then b asks and gets its own answer.
  Run(Config::MAX_WAITTING_TIME_FOR_ADS + 0.1, {&a, &b});
  // This answers the load from start-up, which was still in flight through both errors.
  fake_->CompleteLoad(AdFormat::kRewarded, true);
  // A requester that is still waiting may ask again, and doing so makes it the receiver once more.
  ASSERT_TRUE(a.video.Request());
  fake_->EarnReward();
  fake_->Close();
  Run(0.3, {&a, &b});
  EXPECT_EQ(a.grants, 1);
  EXPECT_EQ(b.grants, 0);
}

TEST_F(AdsFakeTest, ARequestOneSecondAfterARewardIsRefusedAndAccepted42SecondsAfter) {
  fake_->CompleteLoad(AdFormat::kRewarded, true);
  TestRequester r;
  ASSERT_TRUE(r.video.Request());
  fake_->EarnReward();
  fake_->Close();
  Run(0.25, {&r});
  ASSERT_EQ(r.grants, 1);
  // A video is ready again before the early request, so the refusal below can come only from the
  // cool-down.
  fake_->CompleteLoad(AdFormat::kRewarded, true);

  Run(1.0, {&r});
  // A refusal is immediate: `Request` returns false, the wait message appears and no ad is shown.
  // No outcome follows to be polled.
  EXPECT_FALSE(r.video.Request());
  EXPECT_EQ(Toast(), RewardedVideoRequest::kWaitMessage);
  EXPECT_EQ(fake_->shows(), 1);

  Run(3.25, {&r});  // 4.25 s after the reward was handled
  EXPECT_TRUE(r.video.Request());
  EXPECT_EQ(fake_->shows(), 2);
}

TEST_F(AdsFakeTest, NoVideoLoadedGivesErrorAfterAFifthOfASecondThenALoadThenSuccess) {
  TestRequester r;
  // `Request` returns true even with no video held. True means that an answer will come, not that
  // an ad is playing.
  ASSERT_TRUE(r.video.Request());  // the start-up load has not answered
  EXPECT_EQ(fake_->shows(), 0);
  Run(0.15, {&r});
  EXPECT_EQ(r.last, Result::kNone);
  Run(0.1, {&r});
  EXPECT_EQ(r.last, Result::kError);
  EXPECT_EQ(Toast(), RewardedVideoRequest::kErrorMessage);
  // An error starts the cool-down too, so the test has to wait before each new try.
  EXPECT_GT(Config::WAITTING_TIME_FOR_ADS, 4.f);
  // The start-up load was still in flight, so none was added; once it fails, the next request
  // starts one.
  fake_->CompleteLoad(AdFormat::kRewarded, false);
  Run(Config::MAX_WAITTING_TIME_FOR_ADS, {&r});
  ASSERT_TRUE(r.video.Request());
  // One load from start-up plus one made by this request. The new load is unanswered when the
  // outcome falls due, so the result is an error again.
  EXPECT_EQ(fake_->load_calls(AdFormat::kRewarded), 2);
  Run(0.25, {&r});
  EXPECT_EQ(r.last, Result::kError);

  Run(Config::MAX_WAITTING_TIME_FOR_ADS, {&r});
  // The asserted return value proves that the load started by the failed request was still
  // pending.
  ASSERT_TRUE(fake_->CompleteLoad(AdFormat::kRewarded, true));
  ASSERT_TRUE(r.video.Request());
  fake_->EarnReward();
  fake_->Close();
  Run(0.25, {&r});
  EXPECT_EQ(r.last, Result::kRewarded);
  EXPECT_EQ(r.grants, 1);
}

TEST_F(AdsFakeTest, ClosingEarlyOrAFailedShowTellsTheRequester) {
  fake_->CompleteLoad(AdFormat::kRewarded, true);
  TestRequester r;
  ASSERT_TRUE(r.video.Request());
  fake_->Close();
  Run(0.25, {&r});
  EXPECT_EQ(r.last, Result::kNotCompleted);
  EXPECT_EQ(Toast(), RewardedVideoRequest::kNotCompleteMessage);
  EXPECT_EQ(Config::WAITTING_TIME_FOR_ADS, 0.f);  // an unfinished video starts no cool-down
  EXPECT_EQ(r.grants, 0);

  fake_->CompleteLoad(AdFormat::kRewarded, true);
  // No wait is needed here, since the unfinished video left the cool-down at zero.
  ASSERT_TRUE(r.video.Request());
  fake_->FailShow();
  Run(0.25, {&r});
  EXPECT_EQ(r.last, Result::kError);
  // A failed show uses the video up just as a close does, and one replacement load is already
  // under way.
  EXPECT_EQ(fake_->PendingLoads(AdFormat::kRewarded), 1u);
}

TEST_F(AdsFakeTest, AnInterstitialIsUsedOnceAndTheNextOneLoadsWhenItCloses) {
  ads().ShowInterstitialAd();  // none held yet: only the load in flight
  EXPECT_EQ(fake_->shows(), 0);
  EXPECT_EQ(fake_->load_calls(AdFormat::kInterstitial), 1);
  fake_->CompleteLoad(AdFormat::kInterstitial, true);
  // The first call found nothing to show and was not remembered, so the loaded ad appears only on
  // this second call.
  ads().ShowInterstitialAd();
  EXPECT_EQ(fake_->shows(), 1);
  fake_->Close();
  EXPECT_EQ(fake_->load_calls(AdFormat::kInterstitial), 2);
  EXPECT_TRUE(ads().pending_deliveries().empty());  // interstitials tell no one
}

TEST_F(AdsFakeTest, LoadFailuresAreLoggedAndHoldNothing) {
  test_support::LogCapture log;
  fake_->CompleteLoad(AdFormat::kRewarded, false);
  fake_->CompleteLoad(AdFormat::kInterstitial, false);
  // The two spaces after "Rewarded" are part of the logged text, and the match fails without them.
  EXPECT_TRUE(log.Contains("Rewarded  ad failed to load an ad with error : No fill."));
  EXPECT_TRUE(log.Contains("Interstitial ad failed to load an ad with error : No fill."));
  EXPECT_EQ(ads().m_oRewardBasedVideoAd, nullptr);
  // The failed load left no ad behind, so a new load is started by hand to give the next
  // `CompleteLoad` something to answer.
  ads().LoadRewardBasedVideoAd();
  fake_->CompleteLoad(AdFormat::kRewarded, true);
  EXPECT_TRUE(log.Contains("Rewarded ad loaded."));
}

// Leaves booting to each test, because the failure must be set in the hook before start-up reaches
// the ad service.
class AdsStartUpTest : public test_support::HeadlessApp {};

TEST_F(AdsStartUpTest, AFailedConsentLeavesTheServiceOffAndRewardedRequestsAnswerError) {
  platform::FakeAdService* fake = nullptr;
  before_boot_ = [&] {
    fake = &platform::Ads::InstallFake();
    fake->consent_info_error = true;
  };
  Boot();
  Advance(0.1);
  AdsController& ads = Singleton<AdsController>::Instance();
  EXPECT_EQ(ads.state(), AdsController::ServiceState::kUninitialised);
  // Initialisation comes after consent, so a consent error means it is never attempted.
  EXPECT_EQ(fake->initialize_calls(), 0);
  TestRequester r;
  ASSERT_TRUE(r.video.Request());
  EXPECT_EQ(fake->load_calls(AdFormat::kRewarded), 1);  // only a load attempt
  Advance(0.25);
  r.Frame();
  EXPECT_EQ(r.last, Result::kError);
}

TEST_F(AdsStartUpTest, AServiceThatThrowsIsLoggedAndStartUpGoesOn) {
  test_support::LogCapture log;
  before_boot_ = [] { platform::Ads::InstallFake().consent_info_throws = true; };
  Boot();
  Advance(0.2);
  // The capture spans both boots, so the two failures are told apart by their wording: "failed to
  // start" for consent, "did not start" for initialisation. In both cases the game must still
  // reach the lobby.
  EXPECT_TRUE(log.Contains("Ads: the ad service failed to start"));
  EXPECT_EQ(Dump()["state"], "__HALL__");

  // A failure inside the service's own start is swallowed by the wrapper.
  before_boot_ = [] { platform::Ads::InstallFake().initialize_throws = true; };
  Boot();
  Advance(0.2);
  EXPECT_TRUE(log.Contains("Ads: the ad service did not start"));
  EXPECT_EQ(Singleton<AdsController>::Instance().state(),
            AdsController::ServiceState::kUninitialised);
  EXPECT_EQ(Dump()["state"], "__HALL__");

  EXPECT_THROW(Singleton<AdsController>::Instance().Init("", "a", "b"), std::invalid_argument);
}

// The simulated service as the game runs it: the overlay, the countdown, the headless answers.
class AdsSimulatedTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    Advance(1.5);  // the start-up loads take a second
  }
  void Step(double seconds, TestRequester& r) {
    // Uses the same frame rounding as the fake fixture and polls after every frame, as a real
    // requester would.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Advance(1.0 / 60);
      r.Frame();
    }
  }
};

TEST_F(AdsSimulatedTest, AWatchedVideoCountsDownEarnsAndClosesThroughTheOverlay) {
  nlohmann::json d = Dump()["ads"];
  EXPECT_EQ(d["service"], "ready");
  EXPECT_EQ(d["rewarded"], "held");
  EXPECT_EQ(d["interstitial"], "held");

  TestRequester r;
  ASSERT_TRUE(r.video.Request());
  Step(0.1, r);
  AdsOverlayUI* ui = Singleton<AdsController>::Instance().overlay();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->VideoShown());
  EXPECT_TRUE(AdsOverlayUI::Covering());
  // The seconds left are rounded up: after 0.1 s, 4.9 remain and 5 is shown; after 2.1 s, 2.9
  // remain and 3 is shown. At 5.1 s the reward has been earned.
  EXPECT_EQ(ui->m_CountdownLB->text(), "Nhận thưởng sau 5 giây");
  // `Dump` returns a snapshot, so it is taken again to see the overlay that opened after the first
  // one.
  d = Dump();
  EXPECT_EQ(d["labels"]["UIRoot/Overlay/AdsOverlay/Video/Badge/Text"], "Quảng cáo");
  EXPECT_EQ(d["ads"]["overlay"]["kind"], "rewarded");
  Step(2.0, r);
  EXPECT_EQ(ui->m_CountdownLB->text(), "Nhận thưởng sau 3 giây");
  Step(3.0, r);
  EXPECT_EQ(ui->m_CountdownLB->text(), "Đã nhận thưởng! Bạn có thể đóng video");
  EXPECT_TRUE(ui->VideoShown());  // the player closes it
  // The reward is paid after the usual short delay even though the player has not closed the video
  // yet.
  Step(0.25, r);
  EXPECT_EQ(r.grants, 1);
  // An empty reply means the command was carried out; a refused command answers with text.
  EXPECT_EQ(Run(R"({"cmd":"click","node":"AdsOverlay/Video/BtnClose"})"), "");
  Step(0.1, r);
  EXPECT_FALSE(ui->VideoShown());
  EXPECT_EQ(r.grants, 1);  // a close after the reward is no second outcome
  EXPECT_EQ(r.last, Result::kRewarded);
  EXPECT_EQ(Dump()["ads"]["rewarded"], "loading");
}

TEST_F(AdsSimulatedTest, TheHeadlessAnswerCoversEachOutcome) {
  struct Case {
    const char* outcome;
    Result result;
    const char* toast;
  };
  const Case cases[] = {
      {"reward", Result::kRewarded, ""},
      {"close_early", Result::kNotCompleted, RewardedVideoRequest::kNotCompleteMessage},
      {"error", Result::kError, RewardedVideoRequest::kErrorMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // The reward and error cases start the cool-down, which would make the next case's `Request`
    // return false.
    Config::WAITTING_TIME_FOR_ADS = 0.f;
    TestRequester r;
    // Replaces the message left by the previous case, so the check below sees only what this case
    // put up.
    ToastUI::instance->Toast("", EItemType::IT_None, 0.f);
    Step(0.1, r);
    ASSERT_TRUE(r.video.Request());
    Step(1.0, r);
    EXPECT_EQ(Run(std::string(R"({"cmd":"ad","outcome":")") + c.outcome + "\"}"), "");
    Step(0.3, r);
    EXPECT_EQ(r.last, c.result);
    EXPECT_EQ(Dump()["toast"], c.toast);
    Step(1.1, r);  // the next video loads
  }
  EXPECT_NE(Run(R"({"cmd":"ad","outcome":"reward"})"), "");  // nothing is showing
  EXPECT_NE(Run(R"({"cmd":"ad","outcome":"maybe"})"), "");
}

TEST_F(AdsSimulatedTest, ALoadSetToFailAnswersErrorAndAnInterstitialClosesAtOnce) {
  // The new settings affect later loads only; the two ads loaded at start-up stay held and can
  // still be shown.
  EXPECT_EQ(Run(R"({"cmd":"ad_settings","load_fails":true,"load_seconds":0.5})"), "");
  Singleton<AdsController>::Instance().ShowInterstitialAd();
  Advance(0.1);
  AdsOverlayUI* ui = Singleton<AdsController>::Instance().overlay();
  ASSERT_TRUE(ui->VideoShown());
  EXPECT_EQ(ui->m_CountdownLB->text(), "Quảng cáo kết thúc sau 5 giây");
  // An interstitial can be closed with its countdown still running, because it has no reward to
  // lose.
  EXPECT_EQ(Run(R"({"cmd":"click","node":"AdsOverlay/Video/BtnClose"})"), "");
  Advance(0.1);
  EXPECT_FALSE(ui->VideoShown());

  TestRequester r;
  ASSERT_TRUE(r.video.Request());  // the held video plays; its replacement will fail
  EXPECT_EQ(Run(R"({"cmd":"ad","outcome":"reward"})"), "");
  Step(0.3, r);
  ASSERT_EQ(r.grants, 1);
  // Long enough for both waits: the cool-down, and the 0.5 s the replacement load takes to fail.
  Step(Config::MAX_WAITTING_TIME_FOR_ADS + 0.6, r);
  EXPECT_EQ(Dump()["ads"]["rewarded"], "none");
  ASSERT_TRUE(r.video.Request());
  Step(0.3, r);
  EXPECT_EQ(r.last, Result::kError);
  EXPECT_EQ(Run(R"({"cmd":"ad_settings","video_seconds":-1})").empty(), false);
}

TEST_F(AdsSimulatedTest, AConsentFormWaitsForThePlayerBeforeTheServiceStarts) {
  // The fixture has already booted once without a form. The setting is made in the hook of a
  // second boot, since consent is asked for during start-up.
  before_boot_ = [] {
    auto* service = platform::Ads::Simulated();
    service->settings().consent_required = true;
  };
  Boot();
  Advance(0.5);
  AdsController& ads = Singleton<AdsController>::Instance();
  // Half a second on, the service is still held at the consent step; no timeout has moved it
  // along.
  EXPECT_EQ(ads.state(), AdsController::ServiceState::kConsent);
  EXPECT_TRUE(ads.overlay()->ConsentShown());
  EXPECT_EQ(Dump()["ads"]["overlay"]["kind"], "consent");
  EXPECT_EQ(Run(R"({"cmd":"click","node":"Consent/Panel/BtnDecline"})"), "");
  // Declining does not turn ads off. The service still starts, and 1.5 s also covers the
  // one-second load, so a rewarded video is held while the refusal is recorded.
  Advance(1.5);
  EXPECT_FALSE(ads.overlay()->ConsentShown());
  EXPECT_EQ(ads.state(), AdsController::ServiceState::kReady);
  EXPECT_EQ(platform::Ads::Simulated()->consent_agreed(), false);
  EXPECT_EQ(Dump()["ads"]["rewarded"], "held");
}

}  // namespace
