/*
 * Supplies local time from one of three sources and corrects it across pauses. Construction claims
 * `instance`, loads the stored verdict on the unbiased clock and starts the single network
 * request. The answer sets the time base, the verdict and the starting point of the running time,
 * which `Now` combines on each call. A pause stores the unbiased time, and the matching resume
 * moves the base forward by the gap. Timestamps travel through the preferences as decimal text.
 */
#include "services/time_util.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "build_settings.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/unbiased_clock.hpp"
#include "platform/web_client.hpp"
#include "services/dump.hpp"

TimeUtil::TimeUtil() : TimeUtil(build_settings::kTimeServerUrl) {}

TimeUtil::TimeUtil(std::string serverUrl) : m_ServerUrl(std::move(serverUrl)) {
  if (instance) {
    logger::Warn("TimeUtil: a second copy was created; it does nothing");
    return;
  }
  instance = this;
  // A second copy returns above with this flag still false, which also makes RequestTimeGoogle and
  // OnApplicationPause return at once.
  m_bPrimary = true;
  // The base is static and outlives the object, so a value left by an earlier object is cleared
  // here.
  GoogleTimeGMT = DateTime();
  // The previous run's verdict holds until the network answers again.
  isUsingUnbiasedClock = platform::Prefs::GetInt(KEY_TWO_TIME_USING, 0) == 1;
  DumpSections::Set("clock", [this] {
    return nlohmann::json{{"now", Now().ToIsoString()},
                          {"device", DeviceNow().ToIsoString()},
                          {"network_time", hasTimeGoogle},
                          {"unbiased_clock", isUsingUnbiasedClock},
                          {"request_finished", m_bRequestFinished}};
  });
  RequestTimeGoogle();
}

TimeUtil::~TimeUtil() {
  // The pending retry captures `this`, so it must not fire after destruction.
  m_RetryReachability.Stop();
  // A second copy must not clear the pointer or the dump section, which belong to the first.
  if (instance == this) {
    instance = nullptr;
    DumpSections::Remove("clock");
  }
}

DateTime TimeUtil::Now() {
  const TimeUtil* self = instance;
  // The verdict is tested before hasTimeGoogle, so one stored by the previous run selects the
  // unbiased clock even before this run has an answer.
  if (self && self->isUsingUnbiasedClock) return UnbiasedNow();
  if (!self || !self->hasTimeGoogle) return DeviceNow();
  // With the answer read 10 s after start, 20 s of pause taken out and 100 s on the clock now,
  // this adds 70 s to the base.
  return GoogleTimeGMT.AddSeconds(self->RunningSinceAnswer()).ToLocalTime();
}

DateTime TimeUtil::UnbiasedNow() {
  return DateTime::FromUnixMicros(platform::UnbiasedClock::LocalMicros(), DateTimeKind::Local);
}

DateTime TimeUtil::DeviceNow() {
  return DateTime::FromUnixMicros(platform::Clocks::Get().DeviceLocalMicros(), DateTimeKind::Local);
}

void TimeUtil::WriteTimeStamp(const std::string& key, const DateTime& time) {
  platform::Prefs::SetString(key, std::to_string(time.ToBinary()));
}

DateTime TimeUtil::ReadTimeStamp(const std::string& key, const DateTime& def) {
  const std::string text = platform::Prefs::GetString(key, "0");
  int64_t packed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
  // The whole text must be a number: "12x" parses as 12 but stops before the end, so it is
  // rejected.
  if (ec != std::errc() || end != text.data() + text.size()) {
    logger::Error("TimeUtil: the timestamp under " + key + " is not a number; using the default");
    return def;
  }
  // An absent key reads as "0" and ends here, without an error line.
  if (packed == 0) return def;
  const auto time = DateTime::FromBinary(packed);
  if (!time) {
    logger::Error("TimeUtil: the timestamp under " + key + " is out of range; using the default");
    return def;
  }
  return *time;
}

DateTime TimeUtil::FirstTime() {
  return DateTime(1970, 1, 1);
}

bool TimeUtil::IsUsingUnbiasedClock(const DateTime& networkTime, const DateTime& unbiasedTime) {
  return std::abs((networkTime - unbiasedTime).TotalSeconds()) <= MAX_CLOCK_DIFFERENCE;
}

void TimeUtil::RequestTimeGoogle() {
  // m_bRequested is set only once the network is reachable, so the delayed retries still pass this
  // test.
  if (!m_bPrimary || m_bRequested) return;
  m_RetryReachability.Stop();
  if (!platform::Reachability::IsReachable()) {
    m_RetryReachability =
        engine::DelayAction(TIME_RETRY_REACHABILITY, [this] { RequestTimeGoogle(); });
    return;
  }
  m_bRequested = true;
  // The answer can arrive after the object is gone. m_Alive dies with the object, so the lock then
  // fails and `this` is not touched.
  std::weak_ptr<bool> alive = m_Alive;
  platform::Web::Get(m_ServerUrl, TIME_OUT_REQUEST,
                     [this, alive](const platform::WebResponse& response) {
                       if (alive.lock()) OnTimeGoogle(response);
                     });
}

// The checks run from transport to content, and the first failure sets `why`; on success `why` is
// left as it was.
std::optional<DateTime> TimeUtil::NetworkTime(const platform::WebResponse& response,
                                              std::string& why) {
  if (!response.ok) {
    why = response.error.empty() ? "no answer" : response.error;
    return std::nullopt;
  }
  // An error page's date is some server's clock, not necessarily the time server's.
  if (response.status < 200 || response.status > 299) {
    why = "the answer is status " + std::to_string(response.status);
    return std::nullopt;
  }
  const int dates = response.HeaderCount("date");
  const auto header = response.Header("date");
  if (dates != 1 || !header || header->empty()) {
    why = dates == 0 || !header || header->empty() ? "no date header"
                                                   : std::to_string(dates) + " date headers";
    return std::nullopt;
  }
  // A date that does not parse says nothing about the time: the same as no answer.
  const auto network = DateTime::ParseHttpDate(*header);
  if (!network) {
    why = "the date header is not a web date";
    return std::nullopt;
  }
  if (!platform::IsPlausibleUtcMicros(network->UnixMicros())) {
    why = "the date " + network->ToIsoString() + " is before this version or more than " +
          std::to_string(platform::PLAUSIBLE_YEARS) + " years after it";
    return std::nullopt;
  }
  return network;
}

void TimeUtil::OnTimeGoogle(const platform::WebResponse& response) {
  m_bRequestFinished = true;
  std::string why;
  const auto network = NetworkTime(response, why);
  if (!network) {
    // A failed answer leaves the stored verdict and isUsingUnbiasedClock as they were.
    // m_bRequested stays true, so this run does not ask again.
    hasTimeGoogle = false;
    logger::Info("TimeUtil: no network time (" + why + ")");
    return;
  }
  GoogleTimeGMT = *network;
  // Read before Confirm below, which ties the unbiased clock to the network time; read afterwards,
  // the comparison would say nothing about how far the clock had been off.
  const DateTime unbiased = UnbiasedNow().ToUniversalTime();
  isUsingUnbiasedClock = IsUsingUnbiasedClock(GoogleTimeGMT, unbiased);
  platform::Prefs::SetInt(KEY_TWO_TIME_USING, isUsingUnbiasedClock ? 1 : 0);
  // From now on, within this boot, the unbiased clock counts from the network time.
  platform::UnbiasedClock::Confirm(GoogleTimeGMT.UnixMicros());
  hasTimeGoogle = true;
  m_fStartAtAnswer = platform::Clocks::Get().SecondsSinceStart();
  m_fPausedSinceAnswer = 0;
  logger::Info("TimeUtil: network time " + GoogleTimeGMT.ToIsoString() +
               " UTC; the unbiased clock " + (isUsingUnbiasedClock ? "agrees" : "differs"));
}

double TimeUtil::RunningSinceAnswer() const {
  return platform::Clocks::Get().SecondsSinceStart() - m_fStartAtAnswer - m_fPausedSinceAnswer;
}

void TimeUtil::OnApplicationPause(bool paused) {
  if (!m_bPrimary) return;
  if (paused) {
    // Set on each pause, so a resume acts only if the pause before it stored a time.
    m_bPausedWithTime = hasTimeGoogle;
    if (!hasTimeGoogle) return;
    m_fStartAtPause = platform::Clocks::Get().SecondsSinceStart();
    WriteTimeStamp(KEY_SESSION_END, UnbiasedNow());
    return;
  }
  // Only a pause that wrote "SessionEnd" in this run is made good: one left by an earlier run
  // (or written before this run's network time) would add time that Now already counts.
  if (!hasTimeGoogle || !m_bPausedWithTime) return;
  // Cleared at once, so a repeated resume notification cannot add the same gap twice.
  m_bPausedWithTime = false;
  const DateTime now = UnbiasedNow();
  // An unreadable stamp falls back to `now`, which gives a gap of 0 and no correction.
  const DateTime end = ReadTimeStamp(KEY_SESSION_END, now);
  const auto gap = static_cast<int64_t>((now - end).TotalSeconds());  // fractions dropped
  if (gap <= 0) return;
  GoogleTimeGMT = GoogleTimeGMT.AddSeconds(static_cast<double>(gap));
  // The part of the pause that the running time counted anyway is taken out of it, so that
  // a pause during which the application kept running is not counted twice.
  const double ran = platform::Clocks::Get().SecondsSinceStart() - m_fStartAtPause;
  // For a 120 s pause during which the running clock advanced 5 s, the base moves 120 and 5 is
  // subtracted, so `Now` advances 120 in total. The clamp keeps the subtraction between 0 and the
  // gap.
  m_fPausedSinceAnswer += std::clamp(ran, 0.0, static_cast<double>(gap));
}
