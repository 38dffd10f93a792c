#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/service_slot.hpp"

// GET requests for the game (only the network time uses one). The completion always runs on
// the frame loop, handed over through MainThreadQueue, never on a worker thread.
namespace platform {

struct WebResponse {
  bool ok = false;    // a response arrived in time (whatever its status)
  long status = 0;    // its HTTP status
  std::string error;  // why not, when !ok
  // The response's headers by lower-case name (the last one of a repeated name). Empty when
  // the request failed.
  std::map<std::string, std::string> headers;
  // How many times each lower-case header name came in the response.
  std::map<std::string, int> header_counts;

  // A header by name in any case; nothing when absent.
  std::optional<std::string> Header(const std::string& name) const;
  int HeaderCount(const std::string& name) const;
};

using WebCallback = std::function<void(const WebResponse&)>;

class WebClient {
 public:
  virtual ~WebClient() = default;
  virtual void Get(const std::string& url, double timeout_seconds, WebCallback done) = 0;
};

// libcurl on one worker thread. Only http and https, no redirects followed, certificates
// verified. Destroying the client abandons a request in flight; its completion never comes.
class CurlWebClient final : public WebClient {
 public:
  CurlWebClient();
  ~CurlWebClient() override;
  void Get(const std::string& url, double timeout_seconds, WebCallback done) override;

 private:
  struct Job {
    std::string url;
    double timeout_seconds;
    WebCallback done;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  std::atomic<bool> stopping_{false};  // also aborts the transfer in flight
  std::thread worker_;
};

// Answers every request on the next pump of the frame loop with the answer set at that moment:
// a "date" header with the given text, or no header at all (a failed request); or, for tests,
// any status with any number of "date" headers.
class FakeWebClient final : public WebClient {
 public:
  struct Request {
    std::string url;
    double timeout_seconds;
  };

  FakeWebClient();
  void Get(const std::string& url, double timeout_seconds, WebCallback done) override;
  // The "date" header of the answers from now on; nothing: the request fails.
  void SetDate(std::optional<std::string> date);
  void SetAnswer(long status, std::vector<std::string> dates);
  const std::vector<Request>& requests() const { return requests_; }

 private:
  struct Answer {
    bool ok = false;
    long status = 0;
    std::vector<std::string> dates;
  };
  std::shared_ptr<Answer> answer_;
  std::vector<Request> requests_;
};

class Web : public ServiceSlot<WebClient, CurlWebClient, FakeWebClient> {
 public:
  using ServiceSlot::Get;
  static void Get(const std::string& url, double timeout_seconds, WebCallback done) {
    Get().Get(url, timeout_seconds, std::move(done));
  }
};

}  // namespace platform
