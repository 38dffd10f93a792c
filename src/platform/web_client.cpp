/*
 * Fetches web addresses for their status and headers and throws the bodies away. CurlWebClient
 * queues jobs under a mutex; a single worker thread runs them one at a time in order and posts the
 * callbacks to MainThreadQueue instead of calling them itself. OnHeader and OnProgress share a
 * Transfer on the worker's stack, and through it the destructor's stop flag reaches a running
 * request. FakeWebClient posts a prepared answer through the same queue, without a network.
 */
#include "platform/web_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include "platform/dynamic_library.hpp"
#include "platform/main_thread_queue.hpp"

namespace platform {
namespace {

// libcurl, opened by the worker on the first request: runs without the real network (headless,
// the tests) never load it and its chain of libraries.
struct Curl {
  // decltype takes the signatures from curl's own header, so calls through the pointers are
  // type-checked although no libcurl symbol has to be linked.
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
};

DynamicLibrary& CurlLibrary() {
  static DynamicLibrary library{"libcurl.so.4", "libcurl.so"};
  return library;
}

// Null (with CurlLibrary().error() saying why) when the library or one of its calls is missing.
const Curl* CurlApi() {
  // A local static is initialised once even with several threads, so curl_global_init runs at most
  // once a process. A failure is remembered as null as well: later requests do not try again.
  static const Curl* const curl = []() -> const Curl* {
    static Curl c;
    DynamicLibrary& lib = CurlLibrary();
    const bool ok = lib.Bind(c.global_init, "curl_global_init") &&
                    lib.Bind(c.easy_init, "curl_easy_init") &&
                    lib.Bind(c.easy_setopt, "curl_easy_setopt") &&
                    lib.Bind(c.easy_perform, "curl_easy_perform") &&
                    lib.Bind(c.easy_getinfo, "curl_easy_getinfo") &&
                    lib.Bind(c.easy_strerror, "curl_easy_strerror") &&
                    lib.Bind(c.easy_cleanup, "curl_easy_cleanup");
    if (ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return ok ? &c : nullptr;
  }();
  return curl;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Header lines arrive with their closing CRLF, and a value may have blanks after the colon; both
// are removed here.
std::string Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// What the callbacks of one request gather. `headers` keeps the last value of a repeated name and
// `counts` how often the name came, so that a caller can tell one date header from several.
struct Transfer {
  std::map<std::string, std::string> headers;
  std::map<std::string, int> counts;
  const std::atomic<bool>* stopping = nullptr;
};

// libcurl calls this for each header line, the status line included. The data is not
// null-terminated, so its length is size * count; returning any other number would abort the
// transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response (after a 100 Continue): only the last one counts.
    t->headers.clear();
    t->counts.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    // Header names ignore case, so they are stored in lower case and the lookups in WebResponse
    // lower theirs to match: "Date: x" is kept as "date" with "x". The blank line that ends the
    // headers has no colon and is skipped.
    const std::string name = Lower(std::string(line.substr(0, colon)));
    t->headers[name] = Trim(line.substr(colon + 1));
    ++t->counts[name];
  }
  return n;
}

// Claims the whole block as handled; a smaller number would fail the transfer. Without this
// callback libcurl would write the body to standard output.
size_t OnBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

// A non-zero result makes libcurl abort the transfer, so the destructor's join need not wait for
// the full timeout.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

std::optional<std::string> WebResponse::Header(const std::string& name) const {
  const auto it = headers.find(Lower(name));
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

int WebResponse::HeaderCount(const std::string& name) const {
  const auto it = header_counts.find(Lower(name));
  return it == header_counts.end() ? 0 : it->second;
}

CurlWebClient::CurlWebClient() {
  // The queue the worker posts to must outlive this client, static destruction included.
  MainThreadQueue::Get();
  // Started in the body, when the members that Run uses are constructed, whatever their order in
  // the class.
  worker_ = std::thread([this] { Run(); });
}

// Jobs still queued are dropped without their callbacks. A callback already posted belongs to the
// queue and can still run after this client is gone.
CurlWebClient::~CurlWebClient() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock: otherwise the worker could find the flag unset, miss the notification
    // and then sleep, and the join would not return.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
  // libcurl's global state stays for the next client: initialised once a process.
}

void CurlWebClient::Get(const std::string& url, double timeout_seconds, WebCallback done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({url, timeout_seconds, std::move(done)});
  }
  wake_.notify_one();
}

void CurlWebClient::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition is tested before sleeping, so a job queued while the worker was busy is
      // found although its notification woke nobody.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.erase(jobs_.begin());
    }

    WebResponse response;
    const Curl* api = CurlApi();
    CURL* curl = api ? api->easy_init() : nullptr;
    if (!api) {
      response.error = "libcurl did not load (" + CurlLibrary().error() + ")";
    } else if (!curl) {
      response.error = "cannot start a transfer";
    } else {
      Transfer transfer;
      transfer.stopping = &stopping_;
      // libcurl takes 0 as no timeout, so zero, negative and non-finite values become 1 ms.
      // Rounding up keeps small ones above 0 too: 0.0004 s is 0.4 ms and becomes 1.
      const long timeout_ms = std::isfinite(job.timeout_seconds) && job.timeout_seconds > 0
                                  ? static_cast<long>(std::ceil(job.timeout_seconds * 1000.0))
                                  : 1L;
      api->easy_setopt(curl, CURLOPT_URL, job.url.c_str());
      api->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect is reported with its own status and headers instead of being followed.
      api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
      api->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
      api->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
      // Keeps libcurl from using signals for its timeouts, which it must not do in a program with
      // several threads.
      api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
      api->easy_setopt(curl, CURLOPT_USERAGENT, "samloc");
      api->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
      api->easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
      api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
      // libcurl calls the progress function only when this is 0; without it a stop would go
      // unnoticed during a transfer.
      api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
      api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
      api->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
      const CURLcode rc = api->easy_perform(curl);
      // CURLE_OK means that an answer came, whatever its status: a 404 sets `ok` too, so callers
      // have to look at `status`.
      if (rc == CURLE_OK) {
        response.ok = true;
        api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.headers = std::move(transfer.headers);
        response.header_counts = std::move(transfer.counts);
      } else {
        response.error = api->easy_strerror(rc);
      }
      api->easy_cleanup(curl);
    }
    if (stopping_) return;  // abandoned: the owner is gone
    // The closure owns the callback and the response, so it depends on neither this client nor the
    // loop's variables when it runs.
    MainThreadQueue::Get().Post(
        [done = std::move(job.done), response = std::move(response)] { done(response); });
  }
}

FakeWebClient::FakeWebClient() : answer_(std::make_shared<Answer>()) {}

void FakeWebClient::Get(const std::string& url, double timeout_seconds, WebCallback done) {
  requests_.push_back({url, timeout_seconds});
  // The shared pointer is copied, not the answer: what is set before the queue runs this still
  // counts, and the fake itself may be gone by then.
  MainThreadQueue::Get().Post([answer = answer_, done = std::move(done)] {
    WebResponse response;
    response.ok = answer->ok;
    response.status = answer->status;
    if (!answer->ok) response.error = "no answer";
    for (const std::string& date : answer->dates) {
      // Mirrors OnHeader: the dates "a" and "b" leave "b" as the header and 2 as its count.
      response.headers["date"] = date;
      ++response.header_counts["date"];
    }
    done(response);
  });
}

void FakeWebClient::SetDate(std::optional<std::string> date) {
  if (date) {
    SetAnswer(200, {std::move(*date)});
  } else {
    *answer_ = Answer{};
  }
}

// Overwrites the shared Answer in place, so requests already posted but not yet run see the new
// one.
void FakeWebClient::SetAnswer(long status, std::vector<std::string> dates) {
  *answer_ = Answer{true, status, std::move(dates)};
}

}  // namespace platform
