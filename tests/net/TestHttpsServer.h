#pragma once
// A small HTTPS server on loopback for tests: it records every request and answers from a
// script. Its certificate comes from a test CA. Runs on its own I/O thread.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/TestCa.h"

namespace wr::nettest {

struct RecordedRequest {
  std::string method;
  std::string target;                          // path and query, e.g. "/api/launch"
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string Line() const { return method + " " + target; }
  bool Has(const std::string& header) const { return headers.count(header) != 0; }
};

struct ScriptedAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0};  // wait before answering
  bool hangUp = false;                 // close the connection without any answer
};

class TestHttpsServer {
public:
  explicit TestHttpsServer(const testing::TestCa& ca);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  // "https://127.0.0.1:<port>/"
  std::string BaseAddress() const;

  // Answers for "METHOD /target", used in order; the last one repeats. Unscripted
  // requests get 404.
  void Script(const std::string& line, ScriptedAnswer answer);

  std::vector<RecordedRequest> Requests() const;
  std::vector<std::string> Lines() const;
  std::size_t Count() const;
  // TCP connections accepted so far.
  std::size_t Connections() const;
  // The most requests that were received and not yet answered at one time.
  std::size_t PeakInFlight() const;
  // Closes every connection that waits for its next request, as a server does with
  // connections idle too long; returns once they are closed.
  void CloseIdleConnections();

  struct Impl;  // public so the connection code in the .cpp can reach it

private:
  std::unique_ptr<Impl> impl_;
};

// A loopback port where nothing listens.
int ClosedPort();

}  // namespace wr::nettest
