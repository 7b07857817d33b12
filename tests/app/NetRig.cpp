#include "app/NetRig.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "support/Eventually.h"

namespace wr::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr char kPrefix[] = "wrn";          // every name the rig makes starts so
constexpr char kPartitionTable[] = "wrpart";  // the nftables table of a partition

const fs::path kNetnsDir = "/run/netns";

// The pid in a name "wrn<pid>x...", or 0.
pid_t OwnerOf(const std::string& name) {
  if (name.rfind(kPrefix, 0) != 0) return 0;
  pid_t pid = 0;
  std::size_t i = sizeof kPrefix - 1;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) pid = pid * 10 + (name[i] - '0');
  return i < name.size() && name[i] == 'x' ? pid : 0;
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// The program's full path (the children are started without a shell), or empty.
std::string Tool(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    const fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// A socket of the namespace `ns`: made on a thread that moved into it (a socket keeps the
// namespace it was made in).
int SocketIn(const std::string& ns) {
  int fd = -1;
  std::thread([&] {
    const int handle = open((kNetnsDir / ns).c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return;
    if (setns(handle, CLONE_NEWNET) == 0) fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    close(handle);
  }).join();
  return fd;
}

sockaddr_in At(const std::string& address, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

// One TCP connect, bounded; its time in milliseconds, or a negative number.
double TimedConnect(int fd, const sockaddr_in& to, std::chrono::milliseconds limit) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const auto start = Clock::now();
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) return -1;
  pollfd p{fd, POLLOUT, 0};
  if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return -1;
  int err = 0;
  socklen_t len = sizeof err;
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
  if (err != 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each way, as wirefilter takes it: half the round trip, with half the jitter either side.
std::string DelayArg(const NetProfile& p) {
  return std::to_string(p.roundTrip.count() / 2) + "+" + std::to_string(p.jitter.count() / 2) + "U";
}

std::string LossArg(const NetProfile& p) {
  std::ostringstream s;
  s << p.lossPercent;
  return s.str();
}

}  // namespace

const std::vector<NetProfile>& NetProfiles() {
  static const std::vector<NetProfile> profiles = {
      {"4g", 60ms, 10ms, 20'000'000, 0.5, {}},
      {"3g", 300ms, 80ms, 1'500'000, 2.0, {}},
      {"edge", 700ms, 200ms, 200'000, 5.0, {}},
      {"tunnel", 300ms, 80ms, 1'500'000, 2.0, {4000ms, 8000ms}},
  };
  return profiles;
}

const NetProfile& ProfileNamed(std::string_view name) {
  for (const NetProfile& p : NetProfiles())
    if (p.name == name) return p;
  ADD_FAILURE() << "no network profile named " << name;
  return NetProfiles()[1];
}

NetRig::NetRig(const NetProfile& profile) : profile_(profile) {
  static std::atomic<int> made{0};
  tag_ = std::string(kPrefix) + std::to_string(getpid()) + "x" + std::to_string(made++);
  clientNs_ = tag_ + "c";
  serverNs_ = tag_ + "s";
  if (getuid() != 0) {
    error_ = "the network rig needs root (network namespaces, taps, nftables)";
    return;
  }
  for (const char* tool : {"ip", "vde_switch", "wirefilter", "nft"})
    if (Tool(tool).empty()) {
      error_ = std::string("the network rig needs ") + tool + " (scripts/setup installs it)";
      return;
    }
  available_ = true;
  ReapStale();
  if (!Setup()) {
    if (error_.empty()) error_ = "the network rig could not be set up";
    Teardown();
  }
}

NetRig::~NetRig() { Teardown(); }

std::string NetRig::Address(Side side) { return side == Side::Client ? "10.77.0.1" : "10.77.0.2"; }

std::vector<std::string> NetRig::Launcher(Side side) const {
  return {Tool("ip"), "netns", "exec", NamespaceOf(side)};
}

bool NetRig::Run(const std::vector<std::string>& args, std::string* output) {
  ChildProcess c;
  const fs::path log = dir_ / "command.log";
  std::vector<std::string> full = args;
  full[0] = Tool(args[0]);
  if (full[0].empty() || !c.Start(full, log.string())) {
    error_ = "cannot run " + args.front();
    return false;
  }
  const int status = c.Wait(10s);
  if (output) *output = c.output();
  if (status == 0) return true;
  std::string line;
  for (const auto& a : args) line += a + " ";
  error_ = line + "failed (" + std::to_string(status) + "): " + ReadAll(log);
  return false;
}

bool NetRig::StartSwitch(Side side) {
  const std::string& ns = NamespaceOf(side);
  const fs::path sock = dir_ / (ns + ".sock");
  auto sw = std::make_unique<ChildProcess>();
  // Its standard input is our pipe: the switch ends (and its tap goes) when we do.
  if (!sw->Start({Tool("ip"), "netns", "exec", ns, "vde_switch", "--hub", "--tap", ns, "-s", sock.string()},
                 (dir_ / (ns + ".log")).string(), true)) {
    error_ = "cannot start vde_switch";
    return false;
  }
  daemons_.push_back(std::move(sw));
  if (!Eventually([&] { return fs::exists(sock / "ctl"); }, 5s)) {
    error_ = "vde_switch made no socket: " + ReadAll(dir_ / (ns + ".log"));
    return false;
  }
  return Run({"ip", "-n", ns, "addr", "add", Address(side) + "/24", "dev", ns}) &&
         Run({"ip", "-n", ns, "link", "set", ns, "up"}) && Run({"ip", "-n", ns, "link", "set", "lo", "up"});
}

bool NetRig::StartFilter() {
  const std::string plugs =
      (dir_ / (clientNs_ + ".sock")).string() + ":" + (dir_ / (serverNs_ + ".sock")).string();
  auto filter = std::make_unique<ChildProcess>();
  if (!filter->Start({Tool("wirefilter"), "-v", plugs, "-d", DelayArg(profile_), "-l", LossArg(profile_), "-b",
                      std::to_string(profile_.bitsPerSecond / 8)},
                     (dir_ / "wirefilter.log").string(), true)) {
    error_ = "cannot start wirefilter";
    return false;
  }
  daemons_.push_back(std::move(filter));
  return true;
}

bool NetRig::Setup() {
  dir_ = fs::temp_directory_path() / tag_;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    error_ = "cannot make " + dir_.string();
    return false;
  }
  if (!Run({"ip", "netns", "add", clientNs_}) || !Run({"ip", "netns", "add", serverNs_})) return false;
  if (!StartSwitch(Side::Client) || !StartSwitch(Side::Server) || !StartFilter()) return false;
  // Through once (address resolution included) before anyone uses it.
  if (!Eventually([&] { return !ConnectRoundTrips(1, 0ms).empty(); }, 20s, [] { std::this_thread::sleep_for(100ms); })) {
    error_ = "no connection through the link: " + ReadAll(dir_ / "wirefilter.log");
    return false;
  }
  return true;
}

std::vector<double> NetRig::ConnectRoundTrips(int count, std::chrono::milliseconds pause) {
  std::vector<double> trips;
  const int listener = SocketIn(serverNs_);
  if (listener < 0) return trips;
  sockaddr_in here = At(Address(Side::Server), 0);
  socklen_t len = sizeof here;
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(listener, reinterpret_cast<sockaddr*>(&here), sizeof here) != 0 || listen(listener, 64) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&here), &len) != 0) {
    close(listener);
    return trips;
  }
  for (int i = 0; i < count; ++i) {
    const int fd = SocketIn(clientNs_);
    if (fd < 0) break;
    const double ms = TimedConnect(fd, here, 5s);
    if (ms >= 0) trips.push_back(ms);
    close(fd);
    // The backlog holds the accepted connection; drain it so that it closes too.
    fcntl(listener, F_SETFL, fcntl(listener, F_GETFL) | O_NONBLOCK);
    for (int a; (a = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) close(a);
    if (i + 1 < count) std::this_thread::sleep_for(pause);
  }
  close(listener);
  return trips;
}

void NetRig::Cut() {
  if (partitioned_) return;
  for (Side side : {Side::Client, Side::Server}) {
    const std::string peer = Address(side == Side::Client ? Side::Server : Side::Client);
    // Dropped where it arrives, as a network that loses it: the sender sees no error.
    const std::string rules = std::string("add table inet ") + kPartitionTable + "; add chain inet " +
                              kPartitionTable + " in { type filter hook input priority 0 ; policy accept ; } ; " +
                              "add rule inet " + kPartitionTable + " in ip saddr " + peer + " drop";
    if (!Run({"ip", "netns", "exec", NamespaceOf(side), "nft", rules})) ADD_FAILURE() << error_;
  }
  partitioned_ = true;
}

void NetRig::Heal() {
  if (!partitioned_) return;
  for (Side side : {Side::Client, Side::Server})
    if (!Run({"ip", "netns", "exec", NamespaceOf(side), "nft", std::string("delete table inet ") + kPartitionTable}))
      ADD_FAILURE() << error_;
  partitioned_ = false;
}

void NetRig::PartitionFor(std::chrono::milliseconds length) {
  if (healer_.joinable()) healer_.join();
  Cut();
  healer_ = std::thread([this, length] {
    std::unique_lock lock(healMutex_);
    healWake_.wait_for(lock, length, [this] { return stopping_; });
    Heal();
  });
}

void NetRig::Teardown() {
  {
    std::lock_guard lock(healMutex_);
    stopping_ = true;
  }
  healWake_.notify_all();
  if (healer_.joinable()) healer_.join();
  // Closing their input ends the filter and the switches; Wait kills what does not end.
  for (auto& d : daemons_) d->CloseInput();
  for (auto& d : daemons_) d->Wait(3s);
  daemons_.clear();
  for (const std::string& ns : {clientNs_, serverNs_}) {
    if (!fs::exists(kNetnsDir / ns)) continue;
    std::string pids;
    Run({"ip", "netns", "pids", ns}, &pids);
    std::istringstream in(pids);
    for (pid_t pid; in >> pid;) kill(pid, SIGKILL);
    Run({"ip", "netns", "delete", ns});
  }
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

void NetRig::ReapStale() {
  std::error_code ec;
  std::vector<std::string> stale;
  for (const auto& entry : fs::directory_iterator(kNetnsDir, ec)) {
    const std::string name = entry.path().filename().string();
    const pid_t owner = OwnerOf(name);
    if (owner > 0 && owner != getpid() && !Alive(owner)) stale.push_back(name);
  }
  for (const std::string& ns : stale) {
    ChildProcess pids;
    if (pids.Start({Tool("ip"), "netns", "pids", ns}, "/dev/null") && pids.Wait(10s) == 0) {
      std::istringstream in(pids.output());
      for (pid_t pid; in >> pid;) kill(pid, SIGKILL);
    }
    ChildProcess del;
    if (del.Start({Tool("ip"), "netns", "delete", ns}, "/dev/null")) del.Wait(10s);
  }
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
    const std::string name = entry.path().filename().string();
    const pid_t owner = OwnerOf(name);
    if (owner > 0 && owner != getpid() && !Alive(owner)) fs::remove_all(entry.path(), ec);
  }
}

}  // namespace wr::testing
