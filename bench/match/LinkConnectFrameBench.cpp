// Frame durations of the real frame loop while the match link tries to reach a server that
// accepts TCP and then never answers: the handshakes run on the link's own thread, so no
// frame waits for them. Each frame ends with a reconnect request, as the watchdog makes.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "match/SocketHandler.h"
#include "names/Names.h"
#include "platform/Engine.h"
#include "platform/MemoryPreferenceStore.h"

using namespace wr;

namespace {

// A listening socket that is never accepted: the kernel completes the TCP handshake and
// then nothing is ever said.
class SilentListener {
public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentListener() { close(fd_); }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

private:
  int fd_ = -1;
  unsigned short port_ = 0;
};

void FramesWhileConnectingToASilentServer(benchmark::State& state) {
  SilentListener server;
  const std::chrono::milliseconds timeout{1000};
  for (auto _ : state) {
    platform::Services s;
    s.clock = std::make_unique<platform::SystemClock>();
    s.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    s.audio = std::make_unique<platform::SilentAudio>();
    s.input = std::make_unique<platform::LatchedInput>();
    s.device = std::make_unique<platform::FakeDeviceBridge>();
    s.random = std::make_unique<platform::SystemRandom>();
    platform::Engine engine(std::move(s));
    match::LinkOptions options;
    options.host = server.HostPort();
    options.connectTimeout = timeout;
    options.retryBackoffMin =
        std::chrono::milliseconds::zero();  // every failed attempt is followed by the next at once
    options.retryBackoffMax = std::chrono::milliseconds::zero();
    match::SocketHandler* link = nullptr;
    engine.Instantiate([&](platform::GameObject& o) { link = &o.AddComponent<match::SocketHandler>(options); },
                       names::object::socket);

    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    int connectingFrames = 0;
    const auto end = Clock::now() + 3 * timeout + timeout / 2;
    while (Clock::now() < end) {
      const auto start = Clock::now();
      engine.Tick();
      link->Connect();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      connectingFrames += link->IsConnecting() ? 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["frames_connecting"] = connectingFrames;
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
    state.counters["max_frame_ms"] = frames.back();
  }
}
BENCHMARK(FramesWhileConnectingToASilentServer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
