/*
 * Runs the real curl client against a local HTTP server, then the fake client behind the static
 * Web calls. A request is started with Get, and its completion waits in the main thread queue
 * until the test pumps, as a frame loop would. The tests rely on that split: they pump to receive
 * an answer, or hold back the pump to show that nothing arrives early. A response separates
 * transport success (ok) from the HTTP status.
 */
#include "platform/web_client.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/main_thread_queue.hpp"
#include "support/fresh_app.hpp"
#include "support/test_http_server.hpp"

namespace {

using platform::CurlWebClient;
using platform::WebResponse;
using test_support::PumpUntil;
using test_support::TestHttpServer;

class CurlWebClientTest : public test_support::FreshApp {
 protected:
  void SetUp() override {
    FreshApp::SetUp();
    server_.Serve("/good", "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n");
    server_.Serve("/missing", "Server: test\r\n");
    server_.Serve("/empty", "Date:\r\n");
    // The answer is held back for 3 seconds, longer than the 0.5 second timeout of the test that
    // expects a failure.
    server_.Serve("/slow", "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n", 3.0);
    server_.Serve("/error", "Date: Tue, 10 Mar 2026 02:00:00 GMT\r\n", 0,
                  "500 Internal Server Error");
    server_.Serve("/twice",
                  "Date: Tue, 10 Mar 2026 02:00:00 GMT\r\nDate: Fri, 31 Dec 9999 23:59:59 GMT\r\n");
    server_.Serve("/now", "Date: Tue, 10 Mar 2026 02:00:00 GMT\r\n");
  }

  // One request through the real client; the completion as the frame loop received it.
  std::optional<WebResponse> Fetch(const std::string& path, double timeout) {
    std::optional<WebResponse> got;
    client_.Get(server_.Url(path), timeout, [&](const WebResponse& r) { got = r; });
    // The completion writes to a local variable, so this wait has to outlast the request's own
    // timeout; the tests here pass at most 4 seconds against the 10 allowed.
    PumpUntil([&] { return got.has_value(); }, 10.0);
    return got;
  }

  // Members are destroyed in reverse order, so the client goes first, while the server is still
  // there for any request in flight.
  TestHttpServer server_;
  CurlWebClient client_;
};

TEST_F(CurlWebClientTest, ExposesTheResponseHeadersByNameInAnyCase) {
  const auto r = Fetch("/good", 4.0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->Header("date"), "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(r->Header("Date"), "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(r->Header("content-length"), "2");
}

// The status and every repeat of a header reach the game, for it to judge the answer.
TEST_F(CurlWebClientTest, TheStatusAndRepeatedHeadersAreReported) {
  struct Case {
    const char* path;
    long status;
    int dates;
  };
  // /twice sends two different Date lines, and both must be counted rather than merged or
  // overwritten.
  for (const Case& c : {Case{"/now", 200, 1}, Case{"/error", 500, 1}, Case{"/twice", 200, 2},
                        Case{"/missing", 200, 0}}) {
    SCOPED_TRACE(c.path);
    const auto r = Fetch(c.path, 4.0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->HeaderCount("Date"), c.dates);
  }
}

TEST_F(CurlWebClientTest, MissingAndEmptyHeadersAreToldApart) {
  const auto missing = Fetch("/missing", 4.0);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->ok);
  // A header that was not sent gives no value, while one sent without text gives an empty string.
  EXPECT_FALSE(missing->Header("date"));
  const auto empty = Fetch("/empty", 4.0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Header("date"), "");
}

TEST_F(CurlWebClientTest, AnErrorStatusStillCarriesItsHeaders) {
  // No route was set up for this path, so the server answers 404. ok stays true because an answer
  // did arrive.
  const auto r = Fetch("/nowhere", 4.0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->status, 404);
  EXPECT_FALSE(r->Header("date"));
}

TEST_F(CurlWebClientTest, AnAnswerPastTheTimeOutIsAFailureWithoutHeaders) {
  const auto r = Fetch("/slow", 0.5);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_FALSE(r->error.empty());
  EXPECT_TRUE(r->headers.empty());
}

TEST_F(CurlWebClientTest, OnlyWebAddressesAreFetched) {
  std::optional<WebResponse> got;
  client_.Get("file:///etc/hostname", 2.0, [&](const WebResponse& r) { got = r; });
  // A refused address is still reported through the queue, so a caller waiting for its completion
  // is not left hanging.
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 10.0));
  EXPECT_FALSE(got->ok);
}

TEST_F(CurlWebClientTest, TheCompletionRunsOnlyInThePumpOfTheFrameLoop) {
  const auto main_thread = std::this_thread::get_id();
  bool called = false;
  std::thread::id ran_on;
  client_.Get(server_.Url("/good"), 4.0, [&](const WebResponse&) {
    called = true;
    ran_on = std::this_thread::get_id();
  });
  // Long enough for the worker to finish; without a pump nothing is delivered.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(called);
  ASSERT_TRUE(PumpUntil([&] { return called; }, 10.0));
  // The transfer may run on a worker, but the callback has to run on the thread that pumps, so
  // game code needs no locking there.
  EXPECT_EQ(ran_on, main_thread);
}

TEST_F(CurlWebClientTest, DestroyingTheClientAbandonsARequestInFlight) {
  bool called = false;
  {
    CurlWebClient client;
    // The 10 second timeout exceeds the server's 3 second delay, so the request is still open when
    // the client is destroyed; the short sleep gives it time to start.
    client.Get(server_.Url("/slow"), 10.0, [&](const WebResponse&) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Had destruction queued a completion, this pump would run it.
  platform::MainThreadQueue::Get().Pump();
  EXPECT_FALSE(called);
}

class FakeWebClientTest : public test_support::FreshApp {};

TEST_F(FakeWebClientTest, AnswersOnTheNextPumpWithTheDateSetByThen) {
  platform::FakeWebClient& fake = platform::Web::InstallFake();
  std::optional<WebResponse> got;
  platform::Web::Get("https://time.example/", 4.0, [&](const WebResponse& r) { got = r; });
  // Set after the request but before the pump: the fake builds its answer at delivery, so this
  // date is the one seen.
  fake.SetDate("Tue, 22 Dec 2026 10:00:00 GMT");
  EXPECT_FALSE(got);
  platform::MainThreadQueue::Get().Pump();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Header("date"), "Tue, 22 Dec 2026 10:00:00 GMT");
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].url, "https://time.example/");
  EXPECT_EQ(fake.requests()[0].timeout_seconds, 4.0);

  got.reset();
  // Without a date the fake answers with a failure, standing for a time server that cannot be
  // reached.
  fake.SetDate(std::nullopt);
  platform::Web::Get("https://time.example/", 4.0, [&](const WebResponse& r) { got = r; });
  platform::MainThreadQueue::Get().Pump();
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_FALSE(got->Header("date"));
}

}  // namespace
