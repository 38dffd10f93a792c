#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "platform/ad_service.hpp"

// The outcome of a video, as the requesters receive it.
enum class VIDEO_TYPE : int {
  WATCH_VIDEO_NOT_COMPLETE = 0,  // a rewarded video closed before its end
  ERROR = 1,                     // no rewarded video was ready, or it could not be played
  ADMOB_INTERSTITIAL = 2,        // never delivered
  ADMOB_REWARD_VIDEO = 3,        // the reward was earned
};
const char* VideoTypeName(VIDEO_TYPE type);

class AdsOverlayUI;

// Wraps the platform's ad service: the consent step, one interstitial and one rewarded video
// kept loaded, showing them on request, and the outcome of a rewarded video reported 0.2 s later
// to the single listener `OnVideoFinished`. Requesters go through RewardedVideoRequest, which
// keeps the cool-down and the listener contract. Reached through Singleton.
class AdsController {
 public:
  static constexpr float kDeliveryDelay = 0.2f;
  static constexpr const char* kLoadedInterstitial = "Interstitial ad loaded.";
  static constexpr const char* kFailedInterstitial =
      "Interstitial ad failed to load an ad with error : ";
  static constexpr const char* kLoadedRewarded = "Rewarded ad loaded.";
  static constexpr const char* kFailedRewarded = "Rewarded  ad failed to load an ad with error : ";

  enum class ServiceState { kUninitialised, kConsent, kInitialising, kReady };

  std::string appID;
  std::string m_AdUnitIDInterstitial;
  std::string m_AdUnitIDRewardBasedVideo;
  std::shared_ptr<platform::FullScreenAd> m_oInterstitialAd;
  std::shared_ptr<platform::FullScreenAd> m_oRewardBasedVideoAd;
  // The one listener of rewarded-video outcomes: each requester installs itself before asking,
  // replacing the previous one. It is never cleared.
  std::function<void(VIDEO_TYPE)> OnVideoFinished;

  // Shows the service state in headless dumps and answers the "ad" and "ad_settings" commands.
  AdsController();
  ~AdsController();
  AdsController(const AdsController&) = delete;
  AdsController& operator=(const AdsController&) = delete;

  // Start-up with the build's ids: set them and start the consent step. Throws when an id is
  // empty or the service refuses to start (start-up catches and logs it).
  void Init();
  void Init(std::string app_id, std::string interstitial_unit, std::string rewarded_unit);

  void ShowAdsVideo() { ShowInterstitialAd(); }
  // Nothing with remove-ads; otherwise the held interstitial, or a load for next time.
  void ShowInterstitialAd();
  // The held rewarded video, or ERROR to the listener after 0.2 s and a load.
  void ShowRewardBasedVideoAd();
  void LoadInterstitialAd();
  void LoadRewardBasedVideoAd();

  ServiceState state() const { return state_; }
  static const char* StateName(ServiceState state);
  bool interstitial_loading() const { return interstitial_loading_; }
  bool rewarded_loading() const { return rewarded_loading_; }
  bool rewarded_showing() const { return rewarded_showing_; }
  bool interstitial_showing() const { return interstitial_showing_; }
  // Outcomes scheduled and not yet delivered.
  const std::vector<VIDEO_TYPE>& pending_deliveries() const { return pending_; }
  // The overlay that draws the simulated service's videos, when one was built.
  AdsOverlayUI* overlay() const;

 private:
  // One of the two ad kinds: what is held, its flags, its unit and its log lines.
  struct Slot {
    std::shared_ptr<platform::FullScreenAd>& held;
    bool& loading;
    bool& showing;
    const std::string& unit;
    const char* loaded;
    const char* failed;
  };
  Slot SlotOf(platform::AdFormat format);
  void Load(platform::AdFormat format);
  // The shown ad was closed, or failed to play (`failure`).
  void OnAdEnded(platform::AdFormat format, std::optional<platform::AdError> failure);
  void StartConsent();
  void InitializeService();
  void Deliver(VIDEO_TYPE type);
  // Runs `fn` only while this controller lives.
  template <class F>
  auto Guarded(F fn);

  ServiceState state_ = ServiceState::kUninitialised;
  bool interstitial_loading_ = false;
  bool rewarded_loading_ = false;
  bool rewarded_showing_ = false;
  bool interstitial_showing_ = false;
  bool reward_earned_ = false;
  std::vector<VIDEO_TYPE> pending_;
  engine::ActionGroup actions_;
  engine::NodeRef overlay_node_;  // owns the AdsOverlayUI; lives in the scene's overlay layer
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
