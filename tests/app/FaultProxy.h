#pragma once
// A TCP proxy on a loopback port in front of the development server, to play a bad
// network or a bad server to a real client: it passes bytes through, holds every byte the
// server sends for a while (a server that answers slowly), or takes connections and never
// answers. TLS runs end to end through it, so the client still checks the server's
// certificate. The mode applies to connections accepted after it is set.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace wr::testing {

class FaultProxy {
public:
  enum class Mode { Pass, Slow, Silent };

  // Listens on a free loopback port and forwards to 127.0.0.1:`upstreamPort`.
  explicit FaultProxy(int upstreamPort);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  int port() const { return port_; }
  // Slow holds each byte from the server `delay` before the client gets it.
  void SetMode(Mode mode, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  int accepted() const { return accepted_; }

private:
  void Accept();
  void Serve(int client, Mode mode, std::chrono::milliseconds delay);

  int upstreamPort_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};  // wakes every thread when the proxy stops
  int port_ = 0;
  std::atomic<Mode> mode_{Mode::Pass};
  std::atomic<long long> delayMs_{0};
  std::atomic<int> accepted_{0};
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace wr::testing
