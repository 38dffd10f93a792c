/*
 * Answers HTTP requests on the loopback interface with canned replies, and lets a test wait while
 * main-thread work keeps running. The constructor starts an acceptor thread, which gives each
 * connection a thread that reads one request, looks up its path and writes one reply. One mutex
 * guards the reply table, the stop flag and the list of connection threads. Setting the flag ends
 * the acceptor's loop and wakes delayed replies.
 */
#include "support/test_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/main_thread_queue.hpp"

namespace test_support {

TestHttpServer::TestHttpServer() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listen_fd_, 16) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return;  // port_ stays 0: every request fails to connect, which the tests notice
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_cv_.notify_all();
  // The acceptor goes first because it alone appends to connections_, so the loop below walks a
  // list that no longer changes. The mutex must be free by now, as these threads take it too.
  if (acceptor_.joinable()) acceptor_.join();
  for (auto& t : connections_) t.join();
  if (listen_fd_ >= 0) close(listen_fd_);
}

void TestHttpServer::Serve(const std::string& path, const std::string& headers,
                           double delay_seconds, const std::string& status) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[path] = {headers, delay_seconds, status};
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::Accept() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listen_fd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;  // wakes often enough to notice the stop
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back([this, fd] { Respond(fd); });
  }
}

void TestHttpServer::Respond(int fd) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Counted before the lookup and delay, so 404s and replies cut short by the stop are included.
  ++requests_;
  // "GET /path HTTP/1.1"
  const size_t start = request.find(' ') + 1;
  // For "GET /a HTTP/1.1" start is 4 and the next space is at 6, giving "/a". With no space, npos
  // + 1 wraps to 0 and the whole text becomes the path.
  const std::string path = request.substr(start, request.find(' ', start) - start);

  Reply answer;
  bool known = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto it = answers_.find(path);
    if (it != answers_.end()) {
      answer = it->second;
      known = true;
    }
    // Waiting releases the mutex, so other connections are served meanwhile. A true result means
    // the server is stopping, and the client gets no reply.
    if (answer.delay_seconds > 0 &&
        stop_cv_.wait_for(lock, std::chrono::duration<double>(answer.delay_seconds),
                          [this] { return stopping_; })) {
      close(fd);
      return;
    }
  }
  const std::string response = "HTTP/1.1 " +
                               (known ? answer.status : std::string("404 Not Found")) + "\r\n" +
                               answer.headers + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
  for (size_t sent = 0; sent < response.size();) {
    // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that would
    // end the test process.
    const ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(fd);
}

bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    platform::MainThreadQueue::Get().Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asked again because the last pump may have completed the work just as time ran out.
  return done();
}

}  // namespace test_support
