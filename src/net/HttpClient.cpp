#include "net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "net/ConnectionPool.h"
#include "net/HttpConnection.h"
#include "net/HttpUrl.h"
#include "platform/FrameWake.h"
#include "platform/Log.h"

namespace wr::net {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = HttpConnection::Outcome;

// The pause before try `attempt` (1, 2, ...): 250 ms doubling, less up to half at random.
std::chrono::milliseconds RetryPause(int attempt) {
  static thread_local std::minstd_rand random{std::random_device{}()};
  const long long full = 250LL << std::min(attempt - 1, 5);
  return std::chrono::milliseconds(full - std::uniform_int_distribution<long long>(0, full / 2)(random));
}

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The request surely never reached the server: no connection was made in time.
bool NeverReachedServer(Outcome o) { return o == Outcome::Unreachable || o == Outcome::ConnectTimedOut; }

}  // namespace

struct HttpClient::Impl {
  HttpClientOptions options;
  HttpHeaders headers;
  // The client's first load of its trusted certificates: whether they load at all.
  std::shared_ptr<const TlsTrust> trust;
  std::string trustError;
  std::atomic<std::chrono::milliseconds> timeout{kDefaultTimeout};
  std::atomic<int> retryLimit{kDefaultRetryLimit};
  std::atomic<std::size_t> sent{0};
  std::atomic<int> unfinished{0};  // handed to Send, completion not yet queued
  std::atomic<bool> stopping{false};

  struct Job {
    HttpRequest request;  // for a connection opened ahead, only its url
    HttpCompletion completion;
    std::chrono::milliseconds timeout{};
    int retryLimit = 0;
    bool openAhead = false;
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

  // The connections the workers drive right now, aborted when the client stops so that a
  // request under way ends at once.
  std::mutex activeMutex;
  std::vector<HttpConnection*> active;

  void Work();
  // A connection with a TLS context and certificate store of its own, as each connection
  // is used by one thread at a time. Shared, two handshakes on two workers at once read
  // and update the store's certificates under libcrypto's own synchronization, which
  // ThreadSanitizer cannot see: every such pair was reported as a data race.
  std::unique_ptr<HttpConnection> NewConnection(const HttpUrl& url) const {
    std::string ignored;  // the first load gave the reason, and this one finds the same
    return std::make_unique<HttpConnection>(url, LoadTlsTrust(options.caFile, ignored));
  }
  void StartWorkers();  // under jobsMutex
  HttpResponse Perform(const Job& job);
  // One try: over a kept connection, or a new one when none is idle (or the kept one
  // turns out closed).
  HttpConnection::Result TryOnce(const Job& job, const HttpUrl& url, Clock::time_point started);
  void OpenAhead(const HttpUrl& url);
  HttpConnection::Result Open(HttpConnection& connection);
  // Drives `connection` in `step` while it can be aborted.
  template <class Step>
  HttpConnection::Result Drive(HttpConnection& connection, Step step);
  std::string PoolKey(const HttpUrl& url) const { return url.Origin() + " " + options.caFile; }
  // Sleeps `pause` unless the client stops first; false when it stopped.
  bool Pause(std::chrono::milliseconds pause);
  void Queue(HttpResponse response, HttpCompletion completion) {
    {
      std::lock_guard lock(doneMutex);
      done.push_back({std::move(response), std::move(completion)});
    }
    doneReady.notify_all();
    platform::FrameWake::Wake();  // the completion runs in the next frame
  }
};

void HttpClient::Impl::StartWorkers() {
  if (!workers.empty()) return;
  for (int i = 0; i < options.workers; ++i) workers.emplace_back([this] { Work(); });
}

void HttpClient::Impl::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(jobsMutex);
      jobsReady.wait(lock, [&] { return stopping.load() || !jobs.empty(); });
      if (stopping) break;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    if (job.openAhead) {
      const auto url = ParseHttpUrl(job.request.url);  // Preconnect read it
      OpenAhead(*url);
      options.connections->Opened(PoolKey(*url));
      continue;
    }
    HttpResponse response = Perform(job);
    if (stopping) break;
    Queue(std::move(response), std::move(job.completion));
    --unfinished;
  }
}

template <class Step>
HttpConnection::Result HttpClient::Impl::Drive(HttpConnection& connection, Step step) {
  {
    std::lock_guard lock(activeMutex);
    active.push_back(&connection);
    if (stopping) connection.Abort();
  }
  HttpConnection::Result r = step();
  std::lock_guard lock(activeMutex);
  std::erase(active, &connection);
  return r;
}

HttpConnection::Result HttpClient::Impl::Open(HttpConnection& connection) {
  const auto deadline = Clock::now() + kConnectTimeout;
  return Drive(connection, [&] { return connection.Open(deadline); });
}

void HttpClient::Impl::OpenAhead(const HttpUrl& url) {
  const auto started = Clock::now();
  auto connection = NewConnection(url);
  const auto r = Open(*connection);
  if (r.outcome != Outcome::Answered) {
    platform::Log::Debug([&] { return "HTTP connection to " + url.Origin() + " not opened ahead: " + r.error; });
    return;
  }
  platform::Log::Debug([&] {
    return "HTTP connection to " + url.Origin() + " opened ahead in " + std::to_string(MillisecondsSince(started)) +
           " ms";
  });
  options.connections->Put(PoolKey(url), std::move(connection));
}

HttpConnection::Result HttpClient::Impl::TryOnce(const Job& job, const HttpUrl& url, Clock::time_point started) {
  const std::string key = PoolKey(url);
  for (;;) {
    std::unique_ptr<HttpConnection> connection = options.connections->Take(key);
    const bool kept = connection != nullptr;
    if (!kept) {
      connection = NewConnection(url);
      if (auto opened = Open(*connection); opened.outcome != Outcome::Answered) return opened;
    }
    const bool carriedOne = connection->CarriedAnswer();
    // The request's own time-out counts from the moment its connection is ready (the
    // handshakes of a new one have kConnectTimeout of their own).
    const auto deadline = Clock::now() + job.timeout;
    auto r = Drive(*connection, [&] { return connection->Exchange(job.request, url, headers, deadline); });
    if (r.outcome == Outcome::Closed && kept && carriedOne && !stopping) {
      platform::Log::Debug([&] {
        return "HTTP " + job.request.method + " " + url.Origin() + url.target +
               ": the kept connection was closed by the server; again over a new one after " +
               std::to_string(MillisecondsSince(started)) + " ms";
      });
      continue;
    }
    if (r.outcome == Outcome::Answered && connection->Reusable()) options.connections->Put(key, std::move(connection));
    return r;
  }
}

HttpResponse HttpClient::Impl::Perform(const Job& job) {
  const auto url = ParseHttpUrl(job.request.url);
  const std::string shown = url ? url->Origin() + url->target : job.request.url;
  if (!url || !trust) {
    platform::Log::Debug([&] {
      return "HTTP " + job.request.method + " " + shown + " failed: " +
             (url ? trustError : std::string("not an http or https address"));
    });
    return {kNoAnswer, {}};
  }
  const bool isGet = job.request.method == "GET";
  const auto started = Clock::now();
  for (int attempt = 0;; ++attempt) {
    if (attempt > 0 && !Pause(RetryPause(attempt))) return {kNoAnswer, {}};
    HttpConnection::Result r = TryOnce(job, *url, started);
    if (r.outcome == Outcome::Answered) {
      platform::Log::Debug([&] {
        return "HTTP " + job.request.method + " " + shown + " -> " + std::to_string(r.answer.status) + " in " +
               std::to_string(MillisecondsSince(started)) + " ms";
      });
      return std::move(r.answer);
    }
    if (stopping) return {kNoAnswer, {}};
    const bool retry = NeverReachedServer(r.outcome) || (isGet && r.outcome == Outcome::TimedOut);
    platform::Log::Debug([&] {
      return "HTTP " + job.request.method + " " + shown + " attempt " + std::to_string(attempt + 1) +
             " failed: " + r.error;
    });
    if (!retry || attempt >= job.retryLimit) return {kNoAnswer, {}};
  }
}

bool HttpClient::Impl::Pause(std::chrono::milliseconds pause) {
  std::unique_lock lock(jobsMutex);
  return !stopWake.wait_for(lock, pause, [this] { return stopping.load(); });
}

HttpClient::HttpClient(HttpClientOptions options, HttpHeaders defaultHeaders) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
  impl_->options.workers = std::clamp(impl_->options.workers, 1, 16);
  if (!impl_->options.connections) impl_->options.connections = std::make_shared<ConnectionPool>();
  impl_->headers = std::move(defaultHeaders);
  impl_->trust = LoadTlsTrust(impl_->options.caFile, impl_->trustError);
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(impl_->jobsMutex);
    impl_->stopping = true;
    for (const Impl::Job& job : impl_->jobs)
      if (job.openAhead) impl_->options.connections->Opened(impl_->PoolKey(*ParseHttpUrl(job.request.url)));
    impl_->jobs.clear();
  }
  impl_->jobsReady.notify_all();
  impl_->stopWake.notify_all();
  {
    std::lock_guard lock(impl_->activeMutex);
    for (HttpConnection* c : impl_->active) c->Abort();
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

void HttpClient::Preconnect(const std::string& address) {
  const auto url = ParseHttpUrl(address);
  if (!url || !impl_->trust) return;
  const std::string key = impl_->PoolKey(*url);
  ConnectionPool& pool = *impl_->options.connections;
  const std::size_t available = pool.Available(key);
  const auto wanted = static_cast<std::size_t>(impl_->options.workers);
  if (available >= wanted) return;
  {
    std::lock_guard lock(impl_->jobsMutex);
    impl_->StartWorkers();
    for (std::size_t i = available; i < wanted; ++i) {
      Impl::Job job;
      job.request.url = address;
      job.openAhead = true;
      pool.Opening(key);
      impl_->jobs.push_back(std::move(job));
    }
  }
  impl_->jobsReady.notify_all();
}

void HttpClient::Send(HttpRequest request, HttpCompletion completion) {
  ++impl_->sent;
  ++impl_->unfinished;
  {
    std::lock_guard lock(impl_->jobsMutex);
    impl_->StartWorkers();
    impl_->jobs.push_back(
        {std::move(request), std::move(completion), impl_->timeout.load(), impl_->retryLimit.load(), false});
  }
  impl_->jobsReady.notify_one();
}

std::size_t HttpClient::Dispatch() { return Dispatch({}); }

std::size_t HttpClient::Dispatch(const std::function<bool()>& proceed) {
  std::vector<Impl::Done> batch;
  {
    std::lock_guard lock(impl_->doneMutex);
    // Takes the whole queue and lets go of the lock before any completion runs, so a completion
    // may call Complete or Idle without blocking on itself.
    batch.swap(impl_->done);
  }
  std::size_t ran = 0;
  for (auto& d : batch) {
    // Asked before each completion, since the one before may have destroyed the owner.
    if (proceed && !proceed()) break;
    if (d.completion) d.completion(d.response);
    ++ran;
  }
  return ran;
}

void HttpClient::Complete(HttpResponse response, HttpCompletion completion) {
  // Leaves the sent and unfinished counts alone, because this answer did not come through Send.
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
