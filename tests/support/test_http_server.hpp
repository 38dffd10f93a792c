#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A small HTTP server on 127.0.0.1 (a port of its own) for the web client's tests. Each path
// answers with its status ("200 OK" unless told) and the given header lines after an optional
// delay; other paths get 404. One thread per connection; destruction cuts every delay short and
// joins them all.
class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // `headers`: complete lines, each ending in "\r\n" ("Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n").
  // `status`: the status line's code and reason ("500 Internal Server Error").
  void Serve(const std::string& path, const std::string& headers, double delay_seconds = 0,
             const std::string& status = "200 OK");
  std::string Url(const std::string& path) const;
  int requests() const { return requests_.load(); }

 private:
  struct Reply {
    std::string headers;
    double delay_seconds = 0;
    std::string status;
  };
  void Accept();
  void Respond(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::map<std::string, Reply> answers_;
  std::vector<std::thread> connections_;
  std::atomic<int> requests_{0};
  std::thread acceptor_;
};

// Runs the frame loop's hand-over queue until `done` holds or `seconds` of real time passed;
// returns `done()`. For waiting on the real web client's worker.
bool PumpUntil(const std::function<bool()>& done, double seconds);

}  // namespace test_support
