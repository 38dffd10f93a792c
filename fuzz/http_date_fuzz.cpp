// The time server's answer: its status, its date headers and their text.
#include "fuzz_support.hpp"
#include "platform/main_thread_queue.hpp"
#include "platform/web_client.hpp"
#include "services/date_time.hpp"
#include "services/time_util.hpp"

// Feeds arbitrary text to the date parser and a made-up response to the time code, first directly
// and then, if marked ok, as the fake web client's answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshGame();
  FuzzedDataProvider in(data, size);
  platform::WebResponse r;
  r.ok = in.ConsumeBool();
  r.status = in.ConsumeIntegral<long>();
  const int dates = in.ConsumeIntegralInRange(0, 3);
  std::string text;
  for (int i = 0; i < dates; ++i) {
    text = in.ConsumeRandomLengthString(64);
    // Each pass overwrites the text but raises the count: two dates leave the second text and a
    // count of 2.
    r.headers["date"] = text;
    ++r.header_counts["date"];
  }
  DateTime::ParseHttpDate(in.ConsumeRemainingBytesAsString());
  std::string why;
  TimeUtil::NetworkTime(r, why);
  // The game's own request with that answer.
  if (r.ok) {
    // Repeats the last text: dates = 2 passes two equal strings, 0 an empty list.
    platform::Web::GetFake()->SetAnswer(
        r.status, dates ? std::vector<std::string>(dates, text) : std::vector<std::string>{});
    TimeUtil time;
    platform::MainThreadQueue::Get().Pump();
    TimeUtil::Now().ToIsoString();
  }
  return 0;
}
