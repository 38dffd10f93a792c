#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/service_slot.hpp"

// The rewarded-video and interstitial ad service. A desktop has no ad network, so the real
// implementation is a simulated in-game service (a "video" the game draws as an overlay with a
// countdown); a fake answers tests exactly as told. Every callback runs on the frame loop.
namespace platform {

enum class AdFormat { kInterstitial, kRewarded };
const char* AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
};

// One loaded full-screen ad. It is shown at most once; the owner destroys it when done.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdFormat format() const = 0;
  // Loaded, not shown yet, not destroyed.
  virtual bool CanShowAd() const = 0;
  // Shows the ad; for a rewarded ad `on_reward` runs when the reward is earned (at most once).
  virtual void Show(std::function<void()> on_reward) = 0;
  // Forgets the ad; its events never come after this.
  virtual void Destroy() = 0;

  // The shown ad was closed by the player.
  std::function<void()> OnAdFullScreenContentClosed;
  // The ad could not be shown after all; no closed event follows.
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

using AdResultCallback = std::function<void(std::optional<AdError>)>;
using AdLoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdService {
 public:
  virtual ~AdService() = default;
  // Consent: refresh what the service knows of the player's consent (error or none) ...
  virtual void RequestConsentInfoUpdate(AdResultCallback done) = 0;
  // ... then show the consent form only when one is required; `dismissed` gets an error or none.
  virtual void LoadAndShowConsentFormIfRequired(AdResultCallback dismissed) = 0;
  // Starts the service; may throw when the application id is unusable.
  virtual void Initialize(const std::string& app_id, std::function<void()> done) = 0;
  // Loads one ad of a unit; `done` gets the ad, or an error with a message.
  virtual void Load(AdFormat format, const std::string& unit_id, AdLoadCallback done) = 0;
  // Frame time passes for the service (loads and countdowns move only here).
  virtual void Advance(float /*seconds*/) {}
};

// The simulated ad network. Loads take `load_seconds` of frame time and fail when told to; a
// shown ad is "presented" until the player closes it (the game draws the presentation and asks
// the service to close it). A rewarded ad earns its reward when its countdown has run out.
class SimulatedAdService final : public AdService {
 public:
  struct Settings {
    float load_seconds = 1.0f;   // how long a load takes
    float video_seconds = 5.0f;  // the countdown of a shown ad
    bool load_fails = false;     // every load answers "no fill"
    bool consent_info_fails = false;
    bool consent_required = false;  // a consent form is shown before the service starts
  };
  // What the game draws while an ad is presented.
  struct Presentation {
    AdFormat format = AdFormat::kRewarded;
    float seconds_total = 0.f;
    float seconds_left = 0.f;
    bool reward_earned = false;
    // An interstitial may be closed at once; a rewarded video too, but then earns nothing.
    bool closable = true;
  };
  enum class Outcome { kReward, kCloseEarly, kError };

  SimulatedAdService();
  ~SimulatedAdService() override;

  void RequestConsentInfoUpdate(AdResultCallback done) override;
  void LoadAndShowConsentFormIfRequired(AdResultCallback dismissed) override;
  void Initialize(const std::string& app_id, std::function<void()> done) override;
  void Load(AdFormat format, const std::string& unit_id, AdLoadCallback done) override;
  void Advance(float seconds) override;

  Settings& settings() { return settings_; }
  bool initialized() const { return initialized_; }
  // The consent form waiting for the player's answer.
  bool ConsentFormShown() const { return static_cast<bool>(consent_dismissed_); }
  void AnswerConsentForm(bool agreed);
  std::optional<bool> consent_agreed() const { return consent_agreed_; }

  const Presentation* presenting() const;
  // The player closes the presented ad (earned or not).
  void ClosePresented();
  // Answers the pending ad: the presented one (watched to the end, closed early, or failed to
  // play), else a load in flight (`kError` fails it). False when nothing is pending.
  bool Answer(Outcome outcome, std::string& error);
  size_t LoadsInFlight() const { return loads_.size(); }

 private:
  class Ad;
  struct PendingLoad {
    AdFormat format;
    std::string unit_id;
    float remaining;
    AdLoadCallback done;
    bool force_error = false;
  };
  void Present(std::shared_ptr<Ad> ad, std::function<void()> on_reward);
  void EndPresentation(bool failed);
  void EarnReward();

  Settings settings_;
  bool initialized_ = false;
  AdResultCallback consent_dismissed_;
  std::optional<bool> consent_agreed_;
  std::vector<PendingLoad> loads_;
  std::shared_ptr<Ad> presented_;
  std::function<void()> on_reward_;
  Presentation presentation_;
  std::shared_ptr<bool> alive_;
};

// Answers exactly as told: consent and start-up at once (or with the errors set), loads stay
// pending until the test completes them, shown ads wait for EarnReward / Close.
class FakeAdService final : public AdService {
 public:
  class FakeAd;
  bool consent_info_error = false;
  bool consent_info_throws = false;
  bool consent_form_error = false;
  bool initialize_throws = false;

  void RequestConsentInfoUpdate(AdResultCallback done) override;
  void LoadAndShowConsentFormIfRequired(AdResultCallback dismissed) override;
  void Initialize(const std::string& app_id, std::function<void()> done) override;
  void Load(AdFormat format, const std::string& unit_id, AdLoadCallback done) override;

  int initialize_calls() const { return initialize_calls_; }
  int load_calls(AdFormat format) const;
  const std::string& last_unit_id() const { return last_unit_id_; }
  // Answers the oldest pending load of that format; false when there is none.
  bool CompleteLoad(AdFormat format, bool ok);
  size_t PendingLoads(AdFormat format) const;
  // The shown ad, if any: earn its reward, close it, or fail it.
  FullScreenAd* shown() const;
  int shows() const { return shows_; }
  void EarnReward();
  void Close();
  void FailShow();

 private:
  struct PendingLoad {
    AdFormat format;
    AdLoadCallback done;
  };
  std::vector<PendingLoad> loads_;
  std::shared_ptr<FakeAd> shown_;
  int initialize_calls_ = 0;
  int loads_interstitial_ = 0, loads_rewarded_ = 0;
  int shows_ = 0;
  std::string last_unit_id_;
};

class Ads : public ServiceSlot<AdService, SimulatedAdService, FakeAdService> {
 public:
  // The simulated service when it is the one in use, else null.
  static SimulatedAdService* Simulated() { return dynamic_cast<SimulatedAdService*>(&Get()); }
};

}  // namespace platform
