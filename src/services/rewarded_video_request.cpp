/*
 * Carries the outcome of a rewarded video from the ad callback to the requester's own frame.
 * Request installs the listener and starts the ad, the listener writes into the shared State, and
 * Poll takes the result out, applying the cool-down and toasts.
 */
#include "services/rewarded_video_request.hpp"

#include "engine/singleton.hpp"
#include "services/ads_controller.hpp"
#include "services/config.hpp"
#include "services/toast_ui.hpp"

// Held by shared_ptr so that the listener's weak_ptr can tell when the request is gone.
struct RewardedVideoRequest::State {
  Result recorded = Result::kNone;
  bool waiting = false;
};

namespace {

void Toast(const char* text) {
  if (ToastUI::instance) {
    ToastUI::instance->Toast(text, EItemType::IT_None, RewardedVideoRequest::kToastSeconds);
  }
}

}  // namespace

RewardedVideoRequest::RewardedVideoRequest() : state_(std::make_shared<State>()) {}

RewardedVideoRequest::~RewardedVideoRequest() = default;

RewardedVideoRequest::Result RewardedVideoRequest::Record(VIDEO_TYPE type) {
  switch (type) {
    case VIDEO_TYPE::ADMOB_REWARD_VIDEO:
      return Result::kRewarded;
    case VIDEO_TYPE::ERROR:
      return Result::kError;
    case VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE:
      return Result::kNotCompleted;
    case VIDEO_TYPE::ADMOB_INTERSTITIAL:
      return Result::kNone;
  }
  // Reached for a value that matches no case above; it counts as no outcome.
  return Result::kNone;
}

bool RewardedVideoRequest::Request() {
  if (Config::WAITTING_TIME_FOR_ADS > 0.f) {
    Toast(kWaitMessage);
    return false;
  }
  state_->waiting = true;
  AdsController& ads = Singleton<AdsController>::Instance();
  // The listener outlives requesters (it is never cleared), so it holds this request weakly.
  ads.OnVideoFinished = [weak = std::weak_ptr<State>(state_)](VIDEO_TYPE type) {
    const Result r = Record(type);
    if (auto state = weak.lock(); state && r != Result::kNone) state->recorded = r;
  };
  ads.ShowRewardBasedVideoAd();
  return true;
}

RewardedVideoRequest::Result RewardedVideoRequest::Poll() {
  const Result r = state_->recorded;
  if (r == Result::kNone) return r;
  // Cleared before handling, so one outcome is returned by one Poll and cannot grant twice.
  state_->recorded = Result::kNone;
  state_->waiting = false;
  switch (r) {
    case Result::kRewarded:
      Config::WAITTING_TIME_FOR_ADS = Config::MAX_WAITTING_TIME_FOR_ADS;
      break;
    case Result::kError:
      Config::WAITTING_TIME_FOR_ADS = Config::MAX_WAITTING_TIME_FOR_ADS;
      Toast(kErrorMessage);
      break;
    // No cool-down here, so the player can ask again at once.
    case Result::kNotCompleted:
      Toast(kNotCompleteMessage);
      break;
    case Result::kNone:
      break;
  }
  return r;
}

bool RewardedVideoRequest::Waiting() const {
  return state_->waiting;
}

bool RewardedVideoRequest::HasOutcome() const {
  return state_->recorded != Result::kNone;
}
