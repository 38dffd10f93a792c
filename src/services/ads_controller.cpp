/*
 * Drives full-screen ads as a chain of asynchronous steps: Init stores the ids, consent is
 * settled, the service starts, and then one ad of each format is loaded. From there Load and
 * OnAdEnded form a cycle, since the end of a shown ad loads its successor. Both formats share this
 * code through SlotOf, which picks the members to work on. Callbacks handed to the service are
 * wrapped by Guarded so that they do nothing once the controller is gone. Rewarded outcomes pass
 * through Deliver, which delays them before the listener is called.
 */
#include "services/ads_controller.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "build_settings.hpp"
#include "engine/scene.hpp"
#include "engine/singleton.hpp"
#include "platform/log.hpp"
#include "platform/main_thread_queue.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/config.hpp"
#include "services/driver_commands.hpp"
#include "services/dump.hpp"
#include "services/main.hpp"
#include "services/player_role.hpp"

using platform::AdFormat;

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; the final
// "?" covers values outside the enum.
const char* VideoTypeName(VIDEO_TYPE type) {
  switch (type) {
    case VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE:
      return "WATCH_VIDEO_NOT_COMPLETE";
    case VIDEO_TYPE::ERROR:
      return "ERROR";
    case VIDEO_TYPE::ADMOB_INTERSTITIAL:
      return "ADMOB_INTERSTITIAL";
    case VIDEO_TYPE::ADMOB_REWARD_VIDEO:
      return "ADMOB_REWARD_VIDEO";
  }
  return "?";
}

const char* AdsController::StateName(ServiceState state) {
  switch (state) {
    case ServiceState::kUninitialised:
      return "uninitialised";
    case ServiceState::kConsent:
      return "consent";
    case ServiceState::kInitialising:
      return "initialising";
    case ServiceState::kReady:
      return "ready";
  }
  return "?";
}

namespace {

// A load can end with neither an ad nor an error. Load counts that as a failure too, and this
// supplies the text for it.
std::string ErrorText(const std::optional<platform::AdError>& error) {
  return error ? error->message : std::string("no ad was returned");
}

// Works only on the simulated service; with any other the command is answered by a message and
// nothing happens. The text returned on the normal path is whatever the service wrote to error.
std::string AnswerAdCommand(const nlohmann::json& cmd) {
  platform::SimulatedAdService* service = platform::Ads::Simulated();
  if (!service) return "the ad service in use is not the simulated one";
  const std::string outcome = cmd.at("outcome").get<std::string>();
  using Outcome = platform::SimulatedAdService::Outcome;
  Outcome o;
  if (outcome == "reward") {
    o = Outcome::kReward;
  } else if (outcome == "close_early") {
    o = Outcome::kCloseEarly;
  } else {
    // The command is registered with three outcomes, so the one left for this branch is "error".
    o = Outcome::kError;
  }
  std::string error;
  service->Answer(o, error);
  return error;
}

// Each field left out falls back to its current value, so {"load_seconds": 5} changes that setting
// alone. The reference s is the service's own settings object, so the changes take effect there
// directly.
std::string ChangeAdSettings(const nlohmann::json& cmd) {
  platform::SimulatedAdService* service = platform::Ads::Simulated();
  if (!service) return "the ad service in use is not the simulated one";
  auto& s = service->settings();
  // Both numbers are read before either is stored: if video_seconds has the wrong type and value()
  // throws, load_seconds is still unchanged.
  const float load = cmd.value("load_seconds", s.load_seconds);
  const float video = cmd.value("video_seconds", s.video_seconds);
  s.load_seconds = load;
  s.video_seconds = video;
  s.load_fails = cmd.value("load_fails", s.load_fails);
  s.consent_required = cmd.value("consent_required", s.consent_required);
  s.consent_info_fails = cmd.value("consent_info_fails", s.consent_info_fails);
  return "";
}

}  // namespace

// The closure holds only a weak pointer to alive_, so it neither keeps the controller alive nor
// touches it after alive_ is released. As the closure is not mutable, fn must be callable as
// const. The deduced return type requires this definition to stand above the first use.
template <class F>
auto AdsController::Guarded(F fn) {
  return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) {
    if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
  };
}

// The two command handlers are free functions and hold no pointer to the controller, but the dump
// section captures this, so the destructor has to remove it.
AdsController::AdsController() {
  DriverCommands::Register(
      "ad", {CommandArg::String("outcome", {"reward", "close_early", "error"})}, AnswerAdCommand);
  DriverCommands::Register("ad_settings",
                           {CommandArg::Number("load_seconds", 0, 600).Optional(),
                            CommandArg::Number("video_seconds", 0, 600).Optional(),
                            CommandArg::Boolean("load_fails").Optional(),
                            CommandArg::Boolean("consent_required").Optional(),
                            CommandArg::Boolean("consent_info_fails").Optional()},
                           ChangeAdSettings);
  DumpSections::Set("ads", [this] {
    // An ad object that exists but can no longer be shown does not count as held; it reads as
    // "loading" or "none" according to the flag.
    auto held = [](const std::shared_ptr<platform::FullScreenAd>& ad, bool loading) {
      if (ad && ad->CanShowAd()) return "held";
      return loading ? "loading" : "none";
    };
    nlohmann::json pending = nlohmann::json::array();
    for (VIDEO_TYPE t : pending_) pending.push_back(VideoTypeName(t));
    nlohmann::json d{{"service", StateName(state_)},
                     {"interstitial", held(m_oInterstitialAd, interstitial_loading_)},
                     {"rewarded", held(m_oRewardBasedVideoAd, rewarded_loading_)},
                     {"showing", rewarded_showing_       ? "rewarded"
                                 : interstitial_showing_ ? "interstitial"
                                                         : ""},
                     {"listener", static_cast<bool>(OnVideoFinished)},
                     {"pending", pending},
                     {"cooldown", Config::WAITTING_TIME_FOR_ADS},
                     {"remove_ads", Singleton<PlayerRole>::Instance().g_RemoveAds}};
    // Stays null unless the simulated service is presenting an ad or showing its consent form. The
    // "settings" and "loads_in_flight" keys appear only with that service.
    nlohmann::json overlay = nullptr;
    if (platform::SimulatedAdService* s = platform::Ads::Simulated()) {
      if (const auto* p = s->presenting()) {
        overlay = {{"kind", platform::AdFormatName(p->format)},
                   {"seconds_left", p->seconds_left},
                   {"reward_earned", p->reward_earned}};
      } else if (s->ConsentFormShown()) {
        overlay = {{"kind", "consent"}};
      }
      d["settings"] = {{"load_seconds", s->settings().load_seconds},
                       {"video_seconds", s->settings().video_seconds},
                       {"load_fails", s->settings().load_fails}};
      d["loads_in_flight"] = s->LoadsInFlight();
    }
    d["overlay"] = overlay;
    return d;
  });
}

// alive_ is the last member declared and therefore the first destroyed, which switches off Guarded
// callbacks before the other members go.
AdsController::~AdsController() {
  // Stops the delayed deliveries still waiting, so no listener is called after this point by them.
  actions_.StopAll();
  if (m_oInterstitialAd) m_oInterstitialAd->Destroy();
  if (m_oRewardBasedVideoAd) m_oRewardBasedVideoAd->Destroy();
  // The scene may have removed the overlay already; the reference then yields null and there is
  // nothing to destroy.
  if (engine::Node* n = overlay_node_.get()) n->Destroy();
  DriverCommands::Unregister("ad");
  DriverCommands::Unregister("ad_settings");
  DumpSections::Remove("ads");
}

// Looked up through the node reference on each call, so the result is null when no overlay was
// built or its node is gone. Callers should not keep the pointer.
AdsOverlayUI* AdsController::overlay() const {
  engine::Node* n = overlay_node_.get();
  return n ? n->Get<AdsOverlayUI>() : nullptr;
}

void AdsController::Init() {
  Init(build_settings::kAdAppId, build_settings::kAdUnitInterstitial,
       build_settings::kAdUnitRewarded);
}

void AdsController::Init(std::string app_id, std::string interstitial_unit,
                         std::string rewarded_unit) {
  appID = std::move(app_id);
  m_AdUnitIDInterstitial = std::move(interstitial_unit);
  m_AdUnitIDRewardBasedVideo = std::move(rewarded_unit);
  // One empty id is enough to stop before the consent step. The members keep the values just
  // assigned, and state_ is not changed.
  if (appID.empty() || m_AdUnitIDInterstitial.empty() || m_AdUnitIDRewardBasedVideo.empty()) {
    throw std::invalid_argument("the ad service ids are not set in this build");
  }
  // The simulated service's videos are drawn above every screen.
  if (!overlay_node_ && platform::Ads::Simulated()) {
    engine::Node* root = engine::Scene::Get().root();
    engine::Node* layer = root->Find("UIRoot/Overlay");
    // Without the overlay layer the scene root is the parent. If Create gives null, overlay_node_
    // stays unset and a later Init tries again; once it is set, a repeated Init builds no second
    // overlay.
    if (AdsOverlayUI* ui = AdsOverlayUI::Create(layer ? layer : root)) {
      overlay_node_ = engine::NodeRef(ui->node());
    }
  }
  StartConsent();
}

// Two steps must succeed in order, the information update and then the form; only the second one's
// success leads to InitializeService. A failure in either puts the state back to uninitialised,
// and nothing here retries: it takes another Init.
void AdsController::StartConsent() {
  state_ = ServiceState::kConsent;
  platform::AdService& service = platform::Ads::Get();
  service.RequestConsentInfoUpdate(Guarded([this](std::optional<platform::AdError> error) {
    if (error) {
      logger::Warn("Ads: consent information update failed: " + error->message +
                   "; ads stay off in this run");
      state_ = ServiceState::kUninitialised;
      return;
    }
    platform::Ads::Get().LoadAndShowConsentFormIfRequired(
        Guarded([this](std::optional<platform::AdError> form_error) {
          if (form_error) {
            logger::Warn("Ads: consent form failed: " + form_error->message +
                         "; ads stay off in this run");
            state_ = ServiceState::kUninitialised;
            return;
          }
          InitializeService();
        }));
  }));
}

// A std::exception thrown by Initialize is caught and logged here, so it does not reach the caller
// of Init.
void AdsController::InitializeService() {
  state_ = ServiceState::kInitialising;
  try {
    // Guarded is applied twice because time passes twice: the controller may go before the service
    // answers, or between the post and the frame that runs it.
    platform::Ads::Get().Initialize(appID, Guarded([this] {
                                      // The service may answer on its own thread; loading waits for
                                      // the frame loop.
                                      platform::MainThreadQueue::Get().Post(Guarded([this] {
                                        state_ = ServiceState::kReady;
                                        LoadInterstitialAd();
                                        LoadRewardBasedVideoAd();
                                      }));
                                    }));
  } catch (const std::exception& e) {
    logger::Error(std::string("Ads: the ad service did not start: ") + e.what());
    state_ = ServiceState::kUninitialised;
  }
}

// The Slot is made of references, so writing to its fields changes the controller's members. Any
// format other than interstitial gets the rewarded members.
AdsController::Slot AdsController::SlotOf(AdFormat format) {
  if (format == AdFormat::kInterstitial) {
    return {m_oInterstitialAd,      interstitial_loading_, interstitial_showing_,
            m_AdUnitIDInterstitial, kLoadedInterstitial,   kFailedInterstitial};
  }
  return {m_oRewardBasedVideoAd,      rewarded_loading_, rewarded_showing_,
          m_AdUnitIDRewardBasedVideo, kLoadedRewarded,   kFailedRewarded};
}

void AdsController::LoadInterstitialAd() {
  Load(AdFormat::kInterstitial);
}

void AdsController::LoadRewardBasedVideoAd() {
  Load(AdFormat::kRewarded);
}

void AdsController::Load(AdFormat format) {
  Slot slot = SlotOf(format);
  // One load at a time; a second would leave the first's ad without an owner. The ad on screen
  // stays until it is closed, which loads the next.
  if (slot.loading || slot.showing) return;
  // What is still held here is an ad that has ended or was never shown; it is destroyed explicitly
  // before the pointer is dropped.
  if (slot.held) {
    slot.held->Destroy();
    slot.held.reset();
  }
  // Set before the call: if the service answered during Load, setting it afterwards would
  // overwrite the callback's false and block later loads.
  slot.loading = true;
  platform::Ads::Get().Load(
      format, slot.unit,
      Guarded([this, format](std::shared_ptr<platform::FullScreenAd> ad,
                             std::optional<platform::AdError> error) {
        // Looked up again because the outer slot is a local that is gone when the answer arrives.
        Slot s = SlotOf(format);
        s.loading = false;
        // After a failure the slot stays empty and no retry is scheduled; the next load comes with
        // the next request to load or show this format.
        if (error || !ad) {
          logger::Warn(s.failed + ErrorText(error));
          return;
        }
        logger::Info(s.loaded);
        s.held = ad;
        // The handlers capture the format and not the ad, as an ad owning a pointer to itself
        // would never be released.
        ad->OnAdFullScreenContentClosed = Guarded([this, format] { OnAdEnded(format, {}); });
        ad->OnAdFullScreenContentFailed =
            Guarded([this, format](const platform::AdError& e) { OnAdEnded(format, e); });
      }));
}

void AdsController::OnAdEnded(AdFormat format, std::optional<platform::AdError> failure) {
  if (failure) {
    logger::Warn(std::string(platform::AdFormatName(format)) +
                 " ad failed to show: " + failure->message);
  }
  // Must be cleared before the Load at the end, which returns at once while the flag is set.
  SlotOf(format).showing = false;
  // A rewarded video that ends before its reward tells the requester why.
  if (format == AdFormat::kRewarded && !reward_earned_ && OnVideoFinished) {
    // Closing early gives WATCH_VIDEO_NOT_COMPLETE and a playback failure gives ERROR. After an
    // earned reward nothing is sent here, since the reward callback has already delivered, so the
    // listener does not get two outcomes for one video.
    Deliver(failure ? VIDEO_TYPE::ERROR : VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE);
  }
  Load(format);
}

void AdsController::ShowInterstitialAd() {
  // Returns before the load as well, so with ads removed this call does not fetch an ad either.
  if (Singleton<PlayerRole>::Instance().g_RemoveAds) return;
  if (m_oInterstitialAd && m_oInterstitialAd->CanShowAd() && !rewarded_showing_) {
    // Raised before Show so that an end reported during the call can still clear it. The rewarded
    // path does the same, and each path tests the other's flag to keep two ads from overlapping.
    interstitial_showing_ = true;
    m_oInterstitialAd->Show(nullptr);
    return;
  }
  LoadInterstitialAd();
}

void AdsController::ShowRewardBasedVideoAd() {
  if (m_oRewardBasedVideoAd && m_oRewardBasedVideoAd->CanShowAd() && !interstitial_showing_) {
    rewarded_showing_ = true;
    // Reset for each video; a reward left over from the previous one would make OnAdEnded keep
    // silent about this one.
    reward_earned_ = false;
    m_oRewardBasedVideoAd->Show(Guarded([this] {
      reward_earned_ = true;
      if (OnVideoFinished) Deliver(VIDEO_TYPE::ADMOB_REWARD_VIDEO);
    }));
    return;
  }
  // The requester gets ERROR now, while the load that follows serves a later request.
  if (OnVideoFinished) Deliver(VIDEO_TYPE::ERROR);
  LoadRewardBasedVideoAd();
}

// pending_ mirrors the deliveries still waiting, for the dump and the accessor.
void AdsController::Deliver(VIDEO_TYPE type) {
  pending_.push_back(type);
  auto fire = Guarded([this, type] {
    // Removes one entry of this type, so with two ERROR outcomes waiting the first delivery leaves
    // one. This happens before the listener runs, so a listener that asks for another video finds
    // the list up to date.
    auto it = std::find(pending_.begin(), pending_.end(), type);
    if (it != pending_.end()) pending_.erase(it);
    // Whoever is the listener when the outcome arrives gets it.
    if (OnVideoFinished) OnVideoFinished(type);
  });
  // Either way the action goes into actions_, which is what lets the destructor cancel it.
  actions_.Add(Main::Instance ? Main::Instance->DelayAction(kDeliveryDelay, fire)
                              : engine::DelayAction(kDeliveryDelay, fire));
}
