#pragma once
// The HTTPS client: requests run on a small pool of worker threads, over HTTP/1.1
// connections kept alive in a ConnectionPool; each finished request is queued under a lock
// and its completion runs on the main thread when Dispatch drains the queue, once per frame.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "net/HttpRequest.h"

namespace wr::net {

class ConnectionPool;

struct HttpClientOptions {
  std::string caFile;  // trusted CA certificates (PEM); empty: the system store
  // Worker threads, started with the first request. Each carries one request at a time
  // over a connection of its own: three serve the requests the start-up sends together.
  int workers = 3;
  // Where idle connections wait; clients given the same pool share their connections.
  // Null: a pool of the client's own.
  std::shared_ptr<ConnectionPool> connections;
};

class HttpClient {
public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};
  // TCP and TLS handshakes of a new connection, before the time-out starts: on a slow
  // mobile link (700 ms round trips, lost segments) they alone take seconds.
  static constexpr std::chrono::milliseconds kConnectTimeout{15000};
  static constexpr int kDefaultRetryLimit = 2;
  static constexpr int kMaxRetryLimit = 10;

  // `defaultHeaders` go with every request of this client. A header whose name or value
  // holds a line break is never sent.
  explicit HttpClient(HttpClientOptions options, HttpHeaders defaultHeaders = {});
  // Stops the workers: requests not yet started are dropped, running ones are aborted,
  // and completions still queued are dropped without being called. Joins every worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The request's time-out once its connection is ready (kConnectTimeout covers the
  // handshakes), applied to requests sent from now on. Zero or less keeps the default: a
  // request without any limit could hang for ever.
  void SetTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds timeout() const;
  // How often a request that never reached the server is tried again (0..kMaxRetryLimit).
  void SetRetryLimit(int retries);
  int retryLimit() const;
  const HttpHeaders& defaultHeaders() const;

  // Opens connections to the origin of `address` ahead of any request, on the workers, one
  // per worker less those already idle in the pool, so that requests sent together later
  // each find one ready and wait for no handshake. Sends nothing; a connection that cannot
  // be opened is left out (the request that needs one tries again).
  void Preconnect(const std::string& address);

  // Hands the request to a worker and returns at once. A request is tried again only
  // when it never reached the server (no connection); a GET also after a time-out; never
  // after any answer; each try after a pause that doubles, less a random part. A kept
  // connection that the server closed while it waited carries nothing: the request goes at
  // once over a new one. Without an answer the completion gets kNoAnswer and an empty body.
  void Send(HttpRequest request, HttpCompletion completion);

  // Main thread: runs the completions queued before the call, in the order queued;
  // completions queued meanwhile run at the next call. With `proceed`, stops (and drops
  // the rest of this batch) as soon as it returns false. Returns how many ran.
  std::size_t Dispatch();
  std::size_t Dispatch(const std::function<bool()>& proceed);

  // Queues a completion as a worker does when a request ends (benchmarks, tests).
  void Complete(HttpResponse response, HttpCompletion completion);

  // Nothing waiting, running or queued for dispatch.
  bool Idle() const;
  // Requests handed to Send so far.
  std::size_t requestsSent() const;
  // Waits until a completion is queued or the time passes; true when one is queued.
  bool WaitForCompletion(std::chrono::milliseconds limit) const;

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace wr::net
