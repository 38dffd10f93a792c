// Stored time stamps and the unbiased clock's anchor, read and used.
#include "fuzz_support.hpp"
#include "platform/prefs.hpp"
#include "platform/unbiased_clock.hpp"
#include "services/time_util.hpp"

// Sends one string through a time stamp round trip (stored, read, subtracted, formatted, written
// back) and the rest through the clock's anchor, first parsed directly and then by way of the
// store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  const std::string stamp = in.ConsumeRandomLengthString(64);
  platform::Prefs::SetString("ts_fuzz", stamp);
  const DateTime t = TimeUtil::ReadTimeStamp("ts_fuzz", TimeUtil::FirstTime());
  (void)(t - TimeUtil::Now()).TotalSeconds();
  t.ToIsoString();
  TimeUtil::WriteTimeStamp("ts_back", t);
  const std::string anchor = in.ConsumeRemainingBytesAsString();
  platform::UnbiasedClock::ParseAnchor(anchor);
  // Stored before LocalMicros and UnbiasedNow run, so that an anchor they read from this key is
  // the fuzzed one.
  platform::Prefs::SetString(platform::UnbiasedClock::KEY_ANCHOR, anchor);
  platform::UnbiasedClock::LocalMicros();
  TimeUtil::UnbiasedNow().ToIsoString();
  return 0;
}
