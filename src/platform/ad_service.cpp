/*
 * Provides two in-process ad services behind one interface, both handing out ads that can be shown
 * once. The simulated one behaves over time: Initialize must come before Load, Advance counts
 * loads and the running video down, and a caller shows the ad it received, which then occupies the
 * single presentation slot until it is closed, failed or destroyed. Its consent, start-up and
 * refusal answers go through the main-thread queue. The fake one answers consent and start-up
 * inside the call itself, and leaves loads and shown ads waiting until its owner completes,
 * rewards, closes or fails them.
 */
#include "platform/ad_service.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/main_thread_queue.hpp"

namespace platform {

const char* AdFormatName(AdFormat format) {
  return format == AdFormat::kInterstitial ? "interstitial" : "rewarded";
}

namespace {

// Error codes as an ad network reports them.
constexpr int kErrorInternal = 0;
constexpr int kErrorInvalidRequest = 1;
constexpr int kErrorNoFill = 3;
constexpr int kErrorNotReady = 4;

// An ad is shown once: loaded → shown → gone (closed, failed or destroyed).
enum class AdState { kLoaded, kShown, kGone };

}  // namespace

// ---------------------------------------------------------------------------------------------
// Simulated service

class SimulatedAdService::Ad final : public FullScreenAd,
                                     public std::enable_shared_from_this<SimulatedAdService::Ad> {
 public:
  // Callers hold the ad by shared pointer, so it can outlive the service. The raw service pointer
  // is therefore used only after `alive_` shows that the service still exists.
  Ad(SimulatedAdService* service, std::weak_ptr<bool> alive, AdFormat format)
      : service_(service), alive_(std::move(alive)), format_(format) {}

  AdFormat format() const override { return format_; }
  bool CanShowAd() const override { return state_ == AdState::kLoaded && !alive_.expired(); }
  // Showing an ad a second time reports a not-ready error, while an ad that is already gone
  // refuses silently.
  void Show(std::function<void()> on_reward) override {
    if (!CanShowAd()) {
      if (OnAdFullScreenContentFailed && state_ != AdState::kGone) {
        OnAdFullScreenContentFailed(AdError{kErrorNotReady, "The ad was already shown."});
      }
      return;
    }
    // The state moves before Present, which may mark the ad gone when another one holds the slot;
    // setting it afterwards would undo that.
    state_ = AdState::kShown;
    service_->Present(shared_from_this(), std::move(on_reward));
  }
  void Destroy() override {
    // Worked out before the state changes, since the test depends on the ad still being in its
    // shown state.
    const bool was_presented =
        state_ == AdState::kShown && !alive_.expired() && service_->presented_.get() == this;
    state_ = AdState::kGone;
    OnAdFullScreenContentClosed = nullptr;
    OnAdFullScreenContentFailed = nullptr;
    if (was_presented) {
      service_->presented_.reset();
      service_->on_reward_ = nullptr;
    }
  }
  bool gone() const { return state_ == AdState::kGone; }
  void MarkGone() { state_ = AdState::kGone; }

 private:
  SimulatedAdService* service_;
  std::weak_ptr<bool> alive_;
  AdFormat format_;
  AdState state_ = AdState::kLoaded;
};

// Only the lifetime of this flag matters here, not its value: queued answers and ads keep weak
// references, which expire with the service.
SimulatedAdService::SimulatedAdService() : alive_(std::make_shared<bool>(true)) {}

SimulatedAdService::~SimulatedAdService() = default;

void SimulatedAdService::RequestConsentInfoUpdate(AdResultCallback done) {
  std::optional<AdError> error;
  if (settings_.consent_info_fails) {
    error = AdError{kErrorInternal, "Consent information could not be updated."};
  }
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue::Get().Post([alive, done = std::move(done), error] {
    if (!alive.expired() && done) done(error);
  });
}

// A stored callback is what marks the form as open, so a null one is replaced by a function that
// does nothing. Asking again while the form is up replaces the earlier callback.
void SimulatedAdService::LoadAndShowConsentFormIfRequired(AdResultCallback dismissed) {
  if (!settings_.consent_required) {
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::Get().Post([alive, dismissed = std::move(dismissed)] {
      if (!alive.expired() && dismissed) dismissed(std::nullopt);
    });
    return;
  }
  // The form stays up until the player answers it.
  consent_dismissed_ = dismissed ? std::move(dismissed) : [](std::optional<AdError>) {};
}

void SimulatedAdService::AnswerConsentForm(bool agreed) {
  if (!consent_dismissed_) return;
  consent_agreed_ = agreed;
  // Moved out and cleared before the call, so that a callback which opens the form again does not
  // have its new request wiped.
  AdResultCallback dismissed = std::move(consent_dismissed_);
  consent_dismissed_ = nullptr;
  dismissed(std::nullopt);  // declining is an answer too, not an error
}

void SimulatedAdService::Initialize(const std::string& app_id, std::function<void()> done) {
  if (app_id.empty()) throw std::invalid_argument("the ad application id is empty");
  // Set at once rather than when `done` runs, so a Load made straight after this call is accepted.
  initialized_ = true;
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue::Get().Post([alive, done = std::move(done)] {
    if (!alive.expired() && done) done();
  });
}

// A refused load is answered through the queue with a null ad. An accepted one waits in `loads_`,
// and even with a load time of zero it is answered by the next Advance, not here.
void SimulatedAdService::Load(AdFormat format, const std::string& unit_id, AdLoadCallback done) {
  std::optional<AdError> refused;
  if (!initialized_) {
    refused = AdError{kErrorInternal, "The ad service is not initialized."};
  } else if (unit_id.empty()) {
    refused = AdError{kErrorInvalidRequest, "Invalid ad unit id."};
  }
  if (refused) {
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::Get().Post([alive, done = std::move(done), error = *refused] {
      if (!alive.expired() && done) done(nullptr, error);
    });
    return;
  }
  loads_.push_back({format, unit_id, std::max(0.f, settings_.load_seconds), std::move(done)});
}

void SimulatedAdService::Advance(float seconds) {
  // Loads that are due are answered after the sweep: an answer may start the next load.
  std::vector<PendingLoad> due;
  // With 1.5 seconds remaining and steps of 0.5, a load falls due on the third call. Due loads
  // keep the order in which they were requested.
  for (auto it = loads_.begin(); it != loads_.end();) {
    it->remaining -= seconds;
    if (it->remaining <= 0.f) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (PendingLoad& load : due) {
    if (!load.done) continue;
    // The failure setting is read when the load falls due, so changing it affects loads already
    // under way.
    if (load.force_error || settings_.load_fails) {
      load.done(nullptr, AdError{kErrorNoFill, "No fill."});
    } else {
      load.done(std::make_shared<Ad>(this, alive_, load.format), std::nullopt);
    }
  }
  // This runs after the load answers, so an ad shown from one of them already loses this step: a 5
  // second video shown during Advance(1) has 4 seconds left.
  if (presented_ && !presentation_.reward_earned && presentation_.seconds_left > 0.f) {
    presentation_.seconds_left = std::max(0.f, presentation_.seconds_left - seconds);
  }
  // Running out of time earns the reward but does not close the ad. An interstitial simply stays
  // at zero until it is closed.
  if (presented_ && presentation_.seconds_left <= 0.f && !presentation_.reward_earned &&
      presentation_.format == AdFormat::kRewarded) {
    EarnReward();
  }
}

// One ad holds the slot at a time. A second one is used up by the attempt: it is marked gone
// before its failure callback runs, so it cannot be shown again.
void SimulatedAdService::Present(std::shared_ptr<Ad> ad, std::function<void()> on_reward) {
  if (presented_) {
    ad->MarkGone();
    if (ad->OnAdFullScreenContentFailed) {
      ad->OnAdFullScreenContentFailed(AdError{kErrorNotReady, "Another ad is showing."});
    }
    return;
  }
  presented_ = std::move(ad);
  on_reward_ = std::move(on_reward);
  const float total = std::max(0.f, settings_.video_seconds);
  presentation_ = Presentation{presented_->format(), total, total, false, true};
}

// Points at the service's own record, which the next presentation overwrites.
const SimulatedAdService::Presentation* SimulatedAdService::presenting() const {
  return presented_ ? &presentation_ : nullptr;
}

void SimulatedAdService::EarnReward() {
  if (!presented_ || presentation_.reward_earned) return;
  // The flag is set and the callback moved out before it runs, so a callback that closes the ad or
  // re-enters this method cannot cause a second payment.
  presentation_.reward_earned = true;
  presentation_.seconds_left = 0.f;
  std::function<void()> reward = std::move(on_reward_);
  on_reward_ = nullptr;
  if (reward) reward();
}

// The slot is emptied before the ad's callback runs, so that callback can show the next ad. A
// reward not yet earned is dropped, which is why closing early pays nothing.
void SimulatedAdService::EndPresentation(bool failed) {
  if (!presented_) return;
  std::shared_ptr<Ad> ad = std::move(presented_);
  presented_.reset();
  on_reward_ = nullptr;
  if (ad->gone()) return;
  ad->MarkGone();
  if (failed) {
    if (ad->OnAdFullScreenContentFailed) {
      ad->OnAdFullScreenContentFailed(AdError{kErrorInternal, "The video could not be played."});
    }
  } else if (ad->OnAdFullScreenContentClosed) {
    ad->OnAdFullScreenContentClosed();
  }
}

void SimulatedAdService::ClosePresented() {
  EndPresentation(false);
}

bool SimulatedAdService::Answer(Outcome outcome, std::string& error) {
  if (presented_) {
    switch (outcome) {
      case Outcome::kReward:
        // Pays without waiting for the countdown, and pays nothing more if the countdown already
        // did. An interstitial is just closed.
        if (presentation_.format == AdFormat::kRewarded) EarnReward();
        EndPresentation(false);
        break;
      case Outcome::kCloseEarly:
        EndPresentation(false);
        break;
      case Outcome::kError:
        EndPresentation(true);
        break;
    }
    return true;
  }
  if (outcome == Outcome::kError && !loads_.empty()) {
    // The oldest rewarded load if there is one, else the oldest load.
    auto it = std::find_if(loads_.begin(), loads_.end(),
                           [](const PendingLoad& l) { return l.format == AdFormat::kRewarded; });
    if (it == loads_.end()) it = loads_.begin();
    // Taken out of the list before it is answered, because the callback may start another load and
    // change the list.
    PendingLoad load = std::move(*it);
    loads_.erase(it);
    if (load.done) load.done(nullptr, AdError{kErrorNoFill, "No fill."});
    return true;
  }
  error =
      loads_.empty() ? "no ad is showing or loading" : "no ad is showing (one is still loading)";
  return false;
}

// ---------------------------------------------------------------------------------------------
// Fake

class FakeAdService::FakeAd final : public FullScreenAd,
                                    public std::enable_shared_from_this<FakeAdService::FakeAd> {
 public:
  FakeAd(FakeAdService* service, AdFormat format) : service_(service), format_(format) {}
  AdFormat format() const override { return format_; }
  bool CanShowAd() const override { return state_ == AdState::kLoaded; }
  // An ad that is not loaded is ignored without a failure callback. Unlike the simulated service,
  // showing a second ad replaces the first one instead of being refused.
  void Show(std::function<void()> on_reward) override {
    if (state_ != AdState::kLoaded) return;
    state_ = AdState::kShown;
    on_reward_ = std::move(on_reward);
    ++service_->shows_;
    service_->shown_ = shared_from_this();
  }
  // The service may still hold this ad as the shown one, so its reward, close and failure methods
  // check for a destroyed ad first.
  void Destroy() override {
    state_ = AdState::kGone;
    OnAdFullScreenContentClosed = nullptr;
    OnAdFullScreenContentFailed = nullptr;
    on_reward_ = nullptr;
  }
  bool destroyed() const { return state_ == AdState::kGone; }
  std::function<void()> on_reward_;

 private:
  FakeAdService* service_;
  AdFormat format_;
  AdState state_ = AdState::kLoaded;
};

void FakeAdService::RequestConsentInfoUpdate(AdResultCallback done) {
  if (consent_info_throws) throw std::runtime_error("the fake ad service has no consent");
  if (!done) return;
  if (consent_info_error) {
    done(AdError{kErrorInternal, "consent info error"});
  } else {
    done(std::nullopt);
  }
}

void FakeAdService::LoadAndShowConsentFormIfRequired(AdResultCallback dismissed) {
  if (!dismissed) return;
  if (consent_form_error) {
    dismissed(AdError{kErrorInternal, "consent form error"});
  } else {
    dismissed(std::nullopt);
  }
}

void FakeAdService::Initialize(const std::string&, std::function<void()> done) {
  // Counted before the throw, so failed attempts are included.
  ++initialize_calls_;
  if (initialize_throws) throw std::runtime_error("the fake ad service refuses to start");
  if (done) done();
}

// Needs no earlier Initialize and never answers by itself; the request waits for CompleteLoad.
void FakeAdService::Load(AdFormat format, const std::string& unit_id, AdLoadCallback done) {
  (format == AdFormat::kInterstitial ? loads_interstitial_ : loads_rewarded_)++;
  last_unit_id_ = unit_id;
  loads_.push_back({format, std::move(done)});
}

int FakeAdService::load_calls(AdFormat format) const {
  return format == AdFormat::kInterstitial ? loads_interstitial_ : loads_rewarded_;
}

size_t FakeAdService::PendingLoads(AdFormat format) const {
  return static_cast<size_t>(std::count_if(
      loads_.begin(), loads_.end(), [format](const PendingLoad& l) { return l.format == format; }));
}

// Answers the oldest waiting load of the format. After two rewarded loads and one completion,
// load_calls gives 2 and PendingLoads gives 1. A load without a callback is still used up and
// counts as completed.
bool FakeAdService::CompleteLoad(AdFormat format, bool ok) {
  auto it = std::find_if(loads_.begin(), loads_.end(),
                         [format](const PendingLoad& l) { return l.format == format; });
  if (it == loads_.end()) return false;
  AdLoadCallback done = std::move(it->done);
  loads_.erase(it);
  if (!done) return true;
  if (ok) {
    done(std::make_shared<FakeAd>(this, format), std::nullopt);
  } else {
    done(nullptr, AdError{kErrorNoFill, "No fill."});
  }
  return true;
}

FullScreenAd* FakeAdService::shown() const {
  return shown_.get();
}

// Pays at most once per showing and leaves the ad shown, so a close can follow.
void FakeAdService::EarnReward() {
  if (!shown_ || shown_->destroyed()) return;
  std::function<void()> reward = std::move(shown_->on_reward_);
  shown_->on_reward_ = nullptr;
  if (reward) reward();
}

void FakeAdService::Close() {
  // Emptied first, so the callback can show another ad without it being cleared afterwards.
  std::shared_ptr<FakeAd> ad = std::move(shown_);
  shown_.reset();
  if (ad && !ad->destroyed() && ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
}

// Ends the showing through the failure callback instead of the closed one. The ad keeps its shown
// state, so it cannot be shown again.
void FakeAdService::FailShow() {
  std::shared_ptr<FakeAd> ad = std::move(shown_);
  shown_.reset();
  if (ad && !ad->destroyed() && ad->OnAdFullScreenContentFailed) {
    ad->OnAdFullScreenContentFailed(AdError{kErrorInternal, "show failed"});
  }
}

}  // namespace platform
