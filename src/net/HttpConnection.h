#pragma once
// One HTTP/1.1 connection to one origin, over TLS for https, kept alive between requests.
// Its operations block the calling thread until they end; any thread may abort it. Between
// requests it waits in a ConnectionPool and belongs to no thread: whichever thread takes it
// next drives it.

#include <chrono>
#include <memory>
#include <string>

#include "net/HttpRequest.h"
#include "net/HttpUrl.h"

namespace wr::net {

// The certificates a connection trusts, in a TLS context of its own.
class TlsTrust;
// From a PEM file of CA certificates, or the system's store when `caFile` is empty; null
// with `error` set when they cannot be loaded.
std::shared_ptr<const TlsTrust> LoadTlsTrust(const std::string& caFile, std::string& error);

class HttpConnection {
public:
  using Clock = std::chrono::steady_clock;

  enum class Outcome {
    Answered,         // a whole answer came
    Unreachable,      // no connection: the name did not resolve, or the connect was refused or found no route
    ConnectTimedOut,  // the connection was not ready in time
    Untrusted,        // the TLS handshake failed: the server's certificate, or no common protocol
    Closed,           // the server closed the connection before any byte of an answer
    TimedOut,         // the answer did not come in time
    TooLarge,         // the answer's body is larger than 16 MiB
    Broken,           // the connection failed while the answer came
    Aborted,          // Abort was called
  };
  struct Result {
    Outcome outcome = Outcome::Aborted;
    HttpResponse answer;  // when Answered
    std::string error;    // why not, for the log
  };

  HttpConnection(HttpUrl origin, std::shared_ptr<const TlsTrust> trust);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // Connects (TCP, with Nagle's delay off, then TLS for https with the host verified)
  // before `deadline`. Answered means ready.
  Result Open(Clock::time_point deadline);
  // Sends `request` to `url` (of this connection's origin) with `headers` and reads its
  // whole answer before `deadline`. Headers, a content type or a method that hold a line
  // break or a blank are never sent.
  Result Exchange(const HttpRequest& request, const HttpUrl& url, const HttpHeaders& headers,
                  Clock::time_point deadline);

  // Whether it may carry another request: its last answer kept it alive, nothing is left
  // unread, and the server has not closed it meanwhile (seen without blocking).
  bool Reusable() const;
  // Whether it has carried an answer: a kept connection that the server closed while it
  // waited then fails its next request with Closed, which a new connection can carry.
  bool CarriedAnswer() const { return answers_ > 0; }

  // Any thread: the operation under way ends at once with Aborted, and so does every later one.
  void Abort();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int answers_ = 0;
  bool keepAlive_ = false;
};

}  // namespace wr::net
