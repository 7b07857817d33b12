#include "net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "net/CurlLibrary.h"
#include "platform/FrameWake.h"
#include "platform/Log.h"

namespace wr::net {
namespace {

const CurlLibrary& Curl() { return CurlLibrary::Get(); }

// An answer larger than this is refused as if none came.
constexpr std::size_t kMaxBodyBytes = 16u << 20;

struct CurlEasyDeleter {
  void operator()(CURL* h) const { Curl().easy_cleanup(h); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

struct CurlMultiDeleter {
  void operator()(CURLM* m) const { Curl().multi_cleanup(m); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// Connections and name lookups shared by every worker of every client, so that the
// start-up requests, whichever worker or client runs them (a new client is made when the
// token or the time-out changes), go over one kept-alive connection. TLS sessions stay
// with the handle that made them: a session resumed on one worker's thread while another
// replaces it in a shared cache passes OpenSSL's session objects between threads,
// synchronized only inside libcrypto, where ThreadSanitizer cannot see it, and every such
// hand-over was reported as a data race.
class CurlShare {
public:
  CurlShare() : share_(Curl().share_init()) {
    if (!share_) return;
    Curl().share_setopt(share_, CURLSHOPT_LOCKFUNC, &Lock);
    Curl().share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Unlock);
    Curl().share_setopt(share_, CURLSHOPT_USERDATA, this);
    for (curl_lock_data data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS})
      Curl().share_setopt(share_, CURLSHOPT_SHARE, data);
  }
  CurlShare(const CurlShare&) = delete;
  CurlShare& operator=(const CurlShare&) = delete;
  CURLSH* get() const { return share_; }

private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<CurlShare*>(self)->mutexes_[data].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) { static_cast<CurlShare*>(self)->mutexes_[data].unlock(); }
  CURLSH* share_;
  std::mutex mutexes_[CURL_LOCK_DATA_LAST];
};

// Made once libcurl has loaded; it lives as long as the process, so it outlasts every
// handle that uses it.
CURLSH* SharedConnections() {
  static CurlShare* const share = new CurlShare;
  return share->get();
}

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool Append(CurlList& list, const std::string& line) {
  curl_slist* grown = Curl().slist_append(list.get(), line.c_str());
  if (!grown) return false;
  list.release();
  list.reset(grown);
  return true;
}

struct Body {
  std::string text;
  bool tooLarge = false;
};

// The request's own time-out counts from the moment its connection is ready (the
// handshakes of a new one have kConnectTimeout of their own).
struct AnswerClock {
  CURL* handle;
  curl_off_t limitUs;
  bool expired = false;
};

int CheckAnswerTime(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* clock = static_cast<AnswerClock*>(user);
  curl_off_t ready = 0, now = 0;
  Curl().easy_getinfo(clock->handle, CURLINFO_PRETRANSFER_TIME_T, &ready);
  Curl().easy_getinfo(clock->handle, CURLINFO_TOTAL_TIME_T, &now);
  if (ready > 0 && now - ready > clock->limitUs) {
    clock->expired = true;
    return 1;  // aborts the transfer
  }
  return 0;
}

// The pause before try `attempt` (1, 2, ...): 250 ms doubling, less up to half at random.
std::chrono::milliseconds RetryPause(int attempt) {
  static thread_local std::minstd_rand random{std::random_device{}()};
  const long long full = 250LL << std::min(attempt - 1, 5);
  return std::chrono::milliseconds(full - std::uniform_int_distribution<long long>(0, full / 2)(random));
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  if (body->text.size() + n > kMaxBodyBytes) {
    body->tooLarge = true;
    return 0;  // aborts the transfer
  }
  body->text.append(data, n);
  return n;
}

}  // namespace

struct HttpClient::Impl {
  HttpClientOptions options;
  HttpHeaders headers;
  std::atomic<std::chrono::milliseconds> timeout{kDefaultTimeout};
  std::atomic<int> retryLimit{kDefaultRetryLimit};
  std::atomic<std::size_t> sent{0};
  std::atomic<int> unfinished{0};  // handed to Send, completion not yet queued
  std::atomic<bool> stopping{false};

  struct Job {
    HttpRequest request;
    HttpCompletion completion;
    std::chrono::milliseconds timeout;
    int retryLimit;
  };
  std::mutex jobsMutex;
  std::condition_variable jobsReady;
  std::condition_variable stopWake;  // ends a pause between two tries
  std::deque<Job> jobs;
  std::vector<std::thread> workers;

  struct Done {
    HttpResponse response;
    HttpCompletion completion;
  };
  mutable std::mutex doneMutex;
  mutable std::condition_variable doneReady;
  std::vector<Done> done;  // taken whole by Dispatch, so a vector: an empty one allocates nothing

  // Each worker's multi handle, woken when the client stops so a running transfer ends
  // at once instead of at its next poll.
  std::mutex multisMutex;
  std::vector<CURLM*> multis;

  void Work();
  HttpResponse Perform(CURLM* multi, CURL* h, const Job& job);
  CURLcode PerformOnce(CURLM* multi, CURL* h, const Job& job, const std::string& url, Body& body,
                       AnswerClock& clock);
  // Sleeps `pause` unless the client stops first; false when it stopped.
  bool Pause(std::chrono::milliseconds pause);
  CURLcode Transfer(CURLM* multi, CURL* h);
  void Queue(HttpResponse response, HttpCompletion completion) {
    {
      std::lock_guard lock(doneMutex);
      done.push_back({std::move(response), std::move(completion)});
    }
    doneReady.notify_all();
    platform::FrameWake::Wake();  // the completion runs in the next frame
  }
};

namespace {
// The request surely never reached the server: no connection was made, or the time ran
// out before the request was sent.
bool NeverReachedServer(CURLcode rc, CURL* h) {
  if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY) return true;
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    curl_off_t pretransfer = 0;
    Curl().easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    return pretransfer == 0;
  }
  return false;
}
}  // namespace

void HttpClient::Impl::Work() {
  // One handle per worker, reset between requests; the connection cache they share lets
  // requests to the same server reuse one TLS connection.
  const CurlLibrary& curl = Curl();
  CurlEasy handle(curl.ok ? curl.easy_init() : nullptr);
  CurlMulti multi(curl.ok ? curl.multi_init() : nullptr);
  {
    std::lock_guard lock(multisMutex);
    if (multi) multis.push_back(multi.get());
  }
  for (;;) {
    Job job;
    {
      std::unique_lock lock(jobsMutex);
      jobsReady.wait(lock, [&] { return stopping.load() || !jobs.empty(); });
      if (stopping) break;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    HttpResponse response = handle && multi ? Perform(multi.get(), handle.get(), job) : HttpResponse{kNoAnswer, {}};
    if (stopping) break;
    Queue(std::move(response), std::move(job.completion));
    --unfinished;
  }
  std::lock_guard lock(multisMutex);
  std::erase(multis, multi.get());
}

CURLcode HttpClient::Impl::Transfer(CURLM* multi, CURL* h) {
  if (Curl().multi_add_handle(multi, h) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_GOT_NOTHING;
  for (bool finished = false; !finished;) {
    int running = 0;
    if (Curl().multi_perform(multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* m = Curl().multi_info_read(multi, &queued)) {
      if (m->msg == CURLMSG_DONE && m->easy_handle == h) {
        result = m->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    if (stopping) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Short enough for the answer clock to be kept to within a fraction of a second.
    Curl().multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  Curl().multi_remove_handle(multi, h);
  return result;
}

CURLcode HttpClient::Impl::PerformOnce(CURLM* multi, CURL* h, const Job& job, const std::string& url, Body& body,
                                       AnswerClock& clock) {
  Curl().easy_reset(h);
  if (CURLSH* share = SharedConnections()) Curl().easy_setopt(h, CURLOPT_SHARE, share);
  CurlList list;
  for (const auto& [name, value] : headers) {
    if (HasLineBreak(name) || HasLineBreak(value)) continue;
    Append(list, name + ": " + value);
  }
  const bool isGet = job.request.method == "GET";
  if (!isGet && !job.request.contentType.empty() && !HasLineBreak(job.request.contentType))
    Append(list, "Content-Type: " + job.request.contentType);
  Append(list, "Expect:");

  Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) Curl().easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kConnectTimeout.count()));
  Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>((kConnectTimeout + job.timeout).count()));
  Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckAnswerTime);
  Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &clock);
  Curl().easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, &body);
  if (isGet) {
    Curl().easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    Curl().easy_setopt(h, CURLOPT_POST, 1L);
    Curl().easy_setopt(h, CURLOPT_POSTFIELDS, job.request.body.data());
    Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.request.body.size()));
    if (job.request.method != "POST") Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, job.request.method.c_str());
  }
  return Transfer(multi, h);
}

HttpResponse HttpClient::Impl::Perform(CURLM* multi, CURL* h, const Job& job) {
  const std::string url = Trim(job.request.url);
  const bool isGet = job.request.method == "GET";
  const auto started = std::chrono::steady_clock::now();
  for (int attempt = 0;; ++attempt) {
    if (attempt > 0 && !Pause(RetryPause(attempt))) return {kNoAnswer, {}};
    Body body;
    AnswerClock clock{h, static_cast<curl_off_t>(job.timeout.count()) * 1000};
    CURLcode rc = PerformOnce(multi, h, job, url, body, clock);
    if (clock.expired) rc = CURLE_OPERATION_TIMEDOUT;
    long status = 0;
    if (rc == CURLE_OK) Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (rc == CURLE_OK && status > 0) {
      platform::Log::Debug([&] {
        return "HTTP " + job.request.method + " " + url + " -> " + std::to_string(status) + " in " +
               std::to_string(ms) + " ms";
      });
      return {static_cast<int>(status), std::move(body.text)};
    }
    if (stopping) return {kNoAnswer, {}};
    const bool retry = NeverReachedServer(rc, h) || (isGet && rc == CURLE_OPERATION_TIMEDOUT);
    platform::Log::Debug([&] {
      return "HTTP " + job.request.method + " " + url + " attempt " + std::to_string(attempt + 1) +
             " failed: " + Curl().easy_strerror(rc) + (body.tooLarge ? " (answer too large)" : "");
    });
    if (!retry || attempt >= job.retryLimit) return {kNoAnswer, {}};
  }
}

bool HttpClient::Impl::Pause(std::chrono::milliseconds pause) {
  std::unique_lock lock(jobsMutex);
  return !stopWake.wait_for(lock, pause, [this] { return stopping.load(); });
}

HttpClient::HttpClient(HttpClientOptions options, HttpHeaders defaultHeaders) : impl_(std::make_shared<Impl>()) {
  CurlLibrary::Preload();
  impl_->options = std::move(options);
  impl_->options.workers = std::clamp(impl_->options.workers, 1, 16);
  impl_->headers = std::move(defaultHeaders);
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(impl_->jobsMutex);
    impl_->stopping = true;
    impl_->jobs.clear();
  }
  impl_->jobsReady.notify_all();
  impl_->stopWake.notify_all();
  {
    std::lock_guard lock(impl_->multisMutex);
    for (CURLM* m : impl_->multis) Curl().multi_wakeup(m);
  }
  for (auto& t : impl_->workers) t.join();
}

void HttpClient::SetTimeout(std::chrono::milliseconds timeout) {
  impl_->timeout = timeout > std::chrono::milliseconds::zero() ? timeout : kDefaultTimeout;
}
std::chrono::milliseconds HttpClient::timeout() const { return impl_->timeout; }
void HttpClient::SetRetryLimit(int retries) { impl_->retryLimit = std::clamp(retries, 0, kMaxRetryLimit); }
int HttpClient::retryLimit() const { return impl_->retryLimit; }
const HttpHeaders& HttpClient::defaultHeaders() const { return impl_->headers; }

void HttpClient::Send(HttpRequest request, HttpCompletion completion) {
  ++impl_->sent;
  ++impl_->unfinished;
  {
    std::lock_guard lock(impl_->jobsMutex);
    if (impl_->workers.empty()) {
      for (int i = 0; i < impl_->options.workers; ++i)
        impl_->workers.emplace_back([impl = impl_.get()] { impl->Work(); });
    }
    impl_->jobs.push_back({std::move(request), std::move(completion), impl_->timeout.load(), impl_->retryLimit.load()});
  }
  impl_->jobsReady.notify_one();
}

std::size_t HttpClient::Dispatch() { return Dispatch({}); }

std::size_t HttpClient::Dispatch(const std::function<bool()>& proceed) {
  std::vector<Impl::Done> batch;
  {
    std::lock_guard lock(impl_->doneMutex);
    batch.swap(impl_->done);
  }
  std::size_t ran = 0;
  for (auto& d : batch) {
    if (proceed && !proceed()) break;
    if (d.completion) d.completion(d.response);
    ++ran;
  }
  return ran;
}

void HttpClient::Complete(HttpResponse response, HttpCompletion completion) {
  impl_->Queue(std::move(response), std::move(completion));
}

bool HttpClient::Idle() const {
  if (impl_->unfinished.load() != 0) return false;
  std::lock_guard lock(impl_->doneMutex);
  return impl_->done.empty();
}

std::size_t HttpClient::requestsSent() const { return impl_->sent; }

bool HttpClient::WaitForCompletion(std::chrono::milliseconds limit) const {
  std::unique_lock lock(impl_->doneMutex);
  return impl_->doneReady.wait_for(lock, limit, [&] { return !impl_->done.empty(); });
}

}  // namespace wr::net
