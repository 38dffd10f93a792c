#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scheduler.hpp"
#include "services/date_time.hpp"

namespace platform {
struct WebResponse;
}

// The trusted clock. `Now` is the only clock the game logic reads: in order of trust, the
// unbiased clock when it was found to agree with the network time, the network time read at
// start plus the time run since, or the device clock. Also stores and reads timestamps.
//
// One object per run, created before any manager reads `Now`; `instance` points to it, and a
// second copy does nothing. Without an object `Now` is the device's local time.
class TimeUtil {
 public:
  static inline TimeUtil* instance = nullptr;
  // The network time (UTC) read at the last successful request; moved forward after a pause.
  static inline DateTime GoogleTimeGMT{};

  bool hasTimeGoogle = false;         // a network time has been read in this run
  bool isUsingUnbiasedClock = false;  // the unbiased clock agreed with the network time

  static constexpr const char* KEY_TWO_TIME_USING = "TwoTimeUsing";
  static constexpr const char* KEY_SESSION_END = "SessionEnd";
  static constexpr double TIME_OUT_REQUEST = 4.0;         // seconds
  static constexpr float TIME_RETRY_REACHABILITY = 30.f;  // seconds of frame time
  static constexpr double MAX_CLOCK_DIFFERENCE = 60.0;    // seconds, either way

  // Asks the time server of the build settings (or `serverUrl`) for the network time.
  TimeUtil();
  explicit TimeUtil(std::string serverUrl);
  ~TimeUtil();
  TimeUtil(const TimeUtil&) = delete;
  TimeUtil& operator=(const TimeUtil&) = delete;

  // The current local date-time.
  static DateTime Now();
  // The unbiased clock's local time, and the device clock's.
  static DateTime UnbiasedNow();
  static DateTime DeviceNow();

  // Stores the decimal text of the packed 64-bit form under `key`.
  static void WriteTimeStamp(const std::string& key, const DateTime& time);
  // The date-time stored under `key`; `def` when absent, 0, or unreadable (with a log line).
  static DateTime ReadTimeStamp(const std::string& key, const DateTime& def);
  // 1970-01-01 00:00:00, the default of a timestamp never written.
  static DateTime FirstTime();

  // Asks once per run for the network time, after waiting for reachability (checked again
  // every 30 s). Runs at construction; later calls do nothing.
  void RequestTimeGoogle();
  // Whether the two times (both UTC) differ by at most 60 seconds.
  static bool IsUsingUnbiasedClock(const DateTime& networkTime, const DateTime& unbiasedTime);

  // The application's pause (true) and resume (false) notifications.
  void OnApplicationPause(bool paused);

  // The time an answer of the time server gives: only from a 2xx answer with exactly one date
  // header, in the web date form, within the plausible years (platform::IsPlausibleUtcMicros).
  // Nothing otherwise, with the reason in `why`.
  static std::optional<DateTime> NetworkTime(const platform::WebResponse& response,
                                             std::string& why);

  // The network request has been answered (with a time or not).
  bool IsRequestFinished() const { return m_bRequestFinished; }

 private:
  void OnTimeGoogle(const platform::WebResponse& response);
  // Seconds the application has run since the network time was read, pauses left out.
  double RunningSinceAnswer() const;

  std::string m_ServerUrl;
  bool m_bPrimary = false;
  bool m_bRequested = false;
  bool m_bRequestFinished = false;
  bool m_bPausedWithTime = false;  // "SessionEnd" was written by this run's current pause
  double m_fStartAtAnswer = 0;     // time since start when the network time was read
  double m_fStartAtPause = 0;
  double m_fPausedSinceAnswer = 0;  // running time spent paused, already made good on resume
  engine::ActionHandle m_RetryReachability;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
