#pragma once
// The real development server as a child of the test, which can kill it as a crash would
// (SIGKILL) and start it again on the same port with the same data. Its standard input
// is a pipe of the test's: if the test dies, the server stops too.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "app/EmbeddedServer.h"

namespace wr::testing {

// Where a client finds a server: its base address, host and CA file.
struct ServerAddress {
  std::string base, host, ca;
};

class ServerProcess {
public:
  // Where and how it runs: on loopback by default; `launcher` goes before the program
  // (a network namespace's, with `address` one of that namespace's).
  void Place(std::vector<std::string> launcher, std::string address) {
    launcher_ = std::move(launcher);
    address_ = std::move(address);
  }

  // Starts the server on `port` (0: a free one) with its data in `dataDir`.
  void Start(const std::filesystem::path& dataDir, std::vector<std::string> flags, int port = 0) {
    dataDir_ = dataDir;
    flags_ = std::move(flags);
    std::vector<std::string> args = launcher_;
    args.insert(args.end(), {WR_SERVER_BIN, "--address", address_, "--port", std::to_string(port), "--data",
                             dataDir.string(), "--exit-with-stdin"});
    args.insert(args.end(), flags_.begin(), flags_.end());
    std::filesystem::create_directories(dataDir);
    ASSERT_TRUE(child_.Start(args, (dataDir / "server-errors.txt").string(), true)) << WR_SERVER_BIN;
    // The announcement lines, read the way the game reads them (on loopback).
    app::EmbeddedServer announced;
    const std::string listening = "listening on " + address_ + ":";
    bool ready = false;
    while (!ready)
      if (auto line = child_.ReadLine(std::chrono::seconds(15)))
        ready = announced.Announce(line->rfind(listening, 0) == 0
                                       ? "listening on 127.0.0.1:" + line->substr(listening.size())
                                       : *line);
      else
        break;
    ASSERT_TRUE(ready) << "the server did not announce its port\n" << child_.output();
    port_ = announced.port();
    ca_ = announced.caFile();
  }
  // A crash: no chance to close anything.
  void Kill() { child_.Kill(); }
  // The same server again, on the port and data it had.
  void Restart() {
    child_.Kill();
    Start(dataDir_, flags_, port_);
  }

  ServerAddress address() const {
    const std::string host = address_ + ":" + std::to_string(port_);
    return {"https://" + host + "/", host, ca_};
  }
  int port() const { return port_; }
  const std::string& ca() const { return ca_; }
  std::filesystem::path database() const { return dataDir_ / "wordrace.db"; }
  // What it printed so far.
  const std::string& output() const { return child_.output(); }

private:
  ChildProcess child_;
  std::vector<std::string> launcher_;
  std::string address_ = "127.0.0.1";
  std::filesystem::path dataDir_;
  std::vector<std::string> flags_;
  int port_ = 0;
  std::string ca_;
};

}  // namespace wr::testing
