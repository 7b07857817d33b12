// Load on the development server over real TLS WebSockets, and the same load on a minimal
// Node peer (bench/server/stomp_peer.cjs on the ws library) to compare with. It starts
// the target on a loopback port, registers N guests over HTTPS, opens N TLS WebSocket
// STOMP sessions, and has each play single-player matches: start, fetch, then rows.
//
// Paced (the default of a single run), a row every 150 to 450 ms: prints the time from a
// submit frame to its "submitted" event, and the target's resident memory. Closed loop
// (--closed), every request sent as soon as its answer came: prints replies (answers to
// SEND frames) per second, the target's CPU time per reply, its system calls per reply
// (counted by perf on the raw_syscalls tracepoint, as the kernel keeps no count of them
// in /proc; all threads, and the network threads apart) and its context switches per
// reply (from /proc). Every run prints the load client's own CPU share, which tells
// whether the client kept up, and the target's resident memory per open session. Bounded
// in sessions and time; it stops the target and itself.
//
//   bench_server_load                      the whole comparison (see RunSuite)
//   bench_server_load [--node] [--closed] [--sessions N] [--seconds S] [--think MIN-MAX]
//                     [--server-cpus N] [--runs R] [--client-threads N] [--server PATH]

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using asio::use_awaitable;

namespace {

constexpr int kMaxSessions = 25000;

struct Options {
  std::string server;
  std::string words;
  bool node = false;    // the Node peer instead of our server
  bool closed = false;  // closed loop instead of paced rows
  int sessions = 1000;
  double seconds = 20;
  int thinkMin = 150, thinkMax = 450;  // paced: ms before each row
  int serverCpus = 0;                  // the target on CPUs 0..N-1, the client on the others; 0: anywhere
  int runs = 1;
  int threads = 0;  // client I/O threads; 0: by the CPUs left to the client
};

struct Target {
  pid_t pid = -1;
  unsigned short port = 0;
  std::string ca;
};

struct Stats {
  std::mutex mu;
  std::vector<double> latencyMs;  // submit -> submitted, in the measured window
  std::string firstError;
  std::atomic<int> connected{0}, failed{0}, matches{0};
  std::atomic<std::uint64_t> replies{0};
  std::atomic<bool> measuring{false};
  // Set by the driver once every session is open (or the connect phase is over).
  std::atomic<Clock::rep> stopAt{Clock::time_point::max().time_since_epoch().count()};
  Clock::time_point StopAt() const { return Clock::time_point(Clock::duration(stopAt.load())); }
  bool Started() const { return stopAt.load() != Clock::time_point::max().time_since_epoch().count(); }
};

struct RunResult {
  int connected = 0, failed = 0, matches = 0;
  std::string firstError;
  double connectSeconds = 0;
  double repliesPerSecond = 0, cpuUsPerReply = 0, switchesPerReply = 0, cpuCores = 0;
  double syscallsPerReply = -1, networkSyscallsPerReply = -1;  // negative: not counted (no perf)
  double clientShare = 0;                                      // of the client's threads, in percent
  double p50 = 0, p99 = 0, worst = 0;
  std::size_t submits = 0;
  double rssIdleMiB = 0, rssAllMiB = 0, rssMaxMiB = 0, hwmMiB = 0;
};

std::string FindServer(const char* argv0) {
#ifdef WRS_SERVER_PATH
  if (fs::exists(WRS_SERVER_PATH)) return WRS_SERVER_PATH;
#endif
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = argv0;
  for (auto p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (fs::exists(p / "server" / "wordrace-server")) return (p / "server" / "wordrace-server").string();
  return {};
}

std::string FindWords() {
#ifdef WRS_SOURCE_DIR
  if (fs::exists(WRS_SOURCE_DIR "/server/data/answers.txt")) return WRS_SOURCE_DIR "/server/data/answers.txt";
#endif
  return "server/data/answers.txt";
}

std::string SourceFile(const char* relative) {
#ifdef WRS_SOURCE_DIR
  if (fs::exists(fs::path(WRS_SOURCE_DIR) / relative)) return (fs::path(WRS_SOURCE_DIR) / relative).string();
#endif
  return relative;
}

std::string WsModule() {
#ifdef WRS_SOURCE_DIR
  const fs::path p = fs::path(WRS_SOURCE_DIR) / "build-node" / "server-peer" / "node_modules" / "ws";
  if (fs::exists(p / "package.json")) return p.string();
#endif
  return {};
}

void PinTo(int first, int last) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = first; c <= last; ++c) CPU_SET(c, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// Starts a program with its output on a pipe and reads lines until it names its port (and,
// for our server, its CA). Pinned to CPUs 0..cpus-1 when cpus > 0.
Target Spawn(const std::vector<std::string>& argv, int cpus) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (cpus > 0) PinTo(0, cpus - 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  Target s;
  s.pid = pid;
  std::string text;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (s.port == 0 && Clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[512];
    const auto n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    std::size_t at;
    while ((at = text.find('\n')) != std::string::npos) {
      const auto line = text.substr(0, at);
      text.erase(0, at + 1);
      if (line.rfind("ca: ", 0) == 0) s.ca = line.substr(4);
      if (const auto k = line.find("listening on 127.0.0.1:"); k != std::string::npos)
        s.port = static_cast<unsigned short>(std::stoi(line.substr(k + 23)));
    }
  }
  close(out[0]);
  if (s.port == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error(argv[0] + " did not report its port");
  }
  return s;
}

Target SpawnServer(const std::string& path, const fs::path& data, int cpus) {
  // Every session registers a guest from this one address: no registration limit; and
  // room for every session under the connection limit.
  auto t = Spawn({path, "--port", "0", "--data", data.string(), "--bot-wait", "1000", "--guest-limit", "0",
                  "--max-connections", "30000", "--dictionary", SourceFile("assets/words/dictionary.txt"), "--answers",
                  SourceFile("server/data/answers.txt")},
                 cpus);
  if (t.ca.empty()) throw std::runtime_error("the server did not name its CA");
  return t;
}

// The Node peer serves the certificate our server made in `data`.
Target SpawnNode(const fs::path& data, int cpus) {
  const auto ws = WsModule();
  if (ws.empty()) throw std::runtime_error("the ws module is missing: run scripts/setup");
  auto t = Spawn({"node", SourceFile("bench/server/stomp_peer.cjs"), ws, (data / "server.pem").string(),
                  (data / "server.key").string()},
                 cpus);
  t.ca = (data / "ca.pem").string();
  return t;
}

void Stop(Target& t) {
  if (t.pid <= 0) return;
  kill(t.pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(t.pid, nullptr, WNOHANG) == t.pid) {
      t.pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(t.pid, SIGKILL);
  waitpid(t.pid, nullptr, 0);
  t.pid = -1;
}

long RssKiB(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// User and system CPU time of a process, all its threads, in microseconds.
double CpuMicros(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stoull(f);
    if (i == 15) stime = std::stoull(f);
  }
  return static_cast<double>(utime + stime) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Context switches of every thread of a process: waits on locks and on the network.
long Switches(pid_t pid) {
  long total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

// System calls of a process's threads over a span, by thread name, counted by perf on the
// raw_syscalls tracepoint. Empty when perf is missing or may not trace.
class SyscallCount {
public:
  void Start(pid_t target) {
    file_ = fs::temp_directory_path() / ("wrs-bench-perf-" + std::to_string(getpid()) + ".txt");
    const std::string pid = std::to_string(target), out = file_.string();
    perf_ = fork();
    if (perf_ == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execlp("perf", "perf", "stat", "--per-thread", "-x,", "-e", "raw_syscalls:sys_enter", "-p", pid.c_str(), "-o",
             out.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Thread name -> system calls, once perf has written its count.
  std::map<std::string, double> Stop() {
    std::map<std::string, double> byName;
    if (perf_ <= 0) return byName;
    kill(perf_, SIGINT);
    int status = 0;
    waitpid(perf_, &status, 0);
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
      // "wrs-io-1234,80032,,raw_syscalls:sys_enter,..."
      const auto comma = line.find(',');
      if (line.empty() || line[0] == '#' || comma == std::string::npos) continue;
      const std::string thread = line.substr(0, comma);
      const char* count = line.c_str() + comma + 1;
      if (*count < '0' || *count > '9') continue;  // <not counted>
      byName[thread.substr(0, thread.rfind('-'))] += std::atof(count);
    }
    std::error_code ec;
    fs::remove(file_, ec);
    return byName;
  }

private:
  pid_t perf_ = -1;
  fs::path file_;
};

std::string Frame(const std::string& command, const std::vector<std::pair<std::string, std::string>>& headers,
                  const std::string& body = {}) {
  std::string f = command + "\n";
  for (const auto& [k, v] : headers) f += k + ":" + v + "\n";
  f += "\n" + body;
  f += '\0';
  return f;
}

struct Inbound {
  std::string command;
  std::string body;
};

Inbound Parse(const std::string& text) {
  Inbound in;
  in.command = text.substr(0, text.find('\n'));
  const auto blank = text.find("\n\n");
  if (blank != std::string::npos) {
    in.body = text.substr(blank + 2);
    if (const auto nul = in.body.find('\0'); nul != std::string::npos) in.body.resize(nul);
  }
  return in;
}

// The event name of a match-queue body, or empty for anything else (an error of the game).
std::string_view EventName(std::string_view body) {
  constexpr std::string_view key = "\"event\":\"";
  const auto at = body.find(key);
  if (at == std::string_view::npos) return {};
  const auto from = at + key.size();
  return body.substr(from, body.find('"', from) - from);
}

template <typename Stream>
asio::awaitable<void> Connect(Stream& s, const tcp::endpoint& ep) {
  auto& tcpLayer = beast::get_lowest_layer(s);
  tcpLayer.expires_after(std::chrono::seconds(30));
  co_await tcpLayer.async_connect(ep, use_awaitable);
  if (!SSL_set_tlsext_host_name(s.native_handle(), "localhost")) throw std::runtime_error("SNI failed");
  s.set_verify_callback(asio::ssl::host_name_verification("localhost"));
  co_await s.async_handshake(asio::ssl::stream_base::client, use_awaitable);
  tcpLayer.expires_never();
}

asio::awaitable<void> Session(asio::ssl::context& tls, tcp::endpoint ep, int index, const Options& o,
                              const std::vector<std::string>& words, Stats& stats) {
  auto ex = co_await asio::this_coro::executor;
  std::mt19937 rng(static_cast<unsigned>(index) * 7919u + 1u);
  std::string stage = "register";
  try {
    std::string token;
    {
      beast::ssl_stream<beast::tcp_stream> s(ex, tls);
      co_await Connect(s, ep);
      http::request<http::string_body> req{http::verb::post, "/api/register", 11};
      req.set(http::field::host, "localhost");
      req.set(http::field::content_type, "application/json");
      req.body() = "{}";
      req.prepare_payload();
      co_await http::async_write(s, req, use_awaitable);
      beast::flat_buffer b;
      http::response<http::string_body> res;
      co_await http::async_read(s, b, res, use_awaitable);
      token = nlohmann::json::parse(res.body()).at("id_token").get<std::string>();
      beast::error_code ignored;
      beast::get_lowest_layer(s).socket().shutdown(tcp::socket::shutdown_both, ignored);
    }
    stage = "websocket";
    websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws(ex, tls);
    co_await Connect(ws.next_layer(), ep);
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    co_await ws.async_handshake("localhost", "/websocket/app/websocket?access_token=" + token, use_awaitable);
    ws.text(true);

    beast::flat_buffer buf;
    auto send = [&](std::string f) -> asio::awaitable<void> {
      co_await ws.async_write(asio::buffer(f), use_awaitable);
    };
    auto next = [&]() -> asio::awaitable<std::string> {
      buf.clear();
      co_await ws.async_read(buf, use_awaitable);
      co_return beast::buffers_to_string(buf.data());
    };
    // The body of the next event on the match queue (errors of the game count as failures).
    auto event = [&]() -> asio::awaitable<std::string> {
      for (;;) {
        const auto in = Parse(co_await next());
        if (in.command == "ERROR") throw std::runtime_error("ERROR frame: " + in.body);
        if (in.command != "MESSAGE") continue;
        if (EventName(in.body).empty()) throw std::runtime_error("error queue: " + in.body);
        co_return in.body;
      }
    };

    stage = "stomp";
    // (Frames are made before co_await: GCC cannot keep braced lists alive across one.)
    const std::string connectFrame = Frame("CONNECT", {{"accept-version", "1.2"}, {"host", ""}});
    co_await send(connectFrame);
    std::string user;
    for (;;) {
      const auto text = co_await next();
      if (text.rfind("CONNECTED\n", 0) != 0) continue;
      const auto at = text.find("\nuser-name:");
      if (at == std::string::npos) throw std::runtime_error("CONNECTED without user-name");
      user = text.substr(at + 11, text.find('\n', at + 1) - at - 11);
      break;
    }
    int sub = 0;
    std::vector<std::string> dests;
    dests.push_back("/user/" + user + "/queue/match");
    dests.push_back("/queue/match");
    dests.push_back("/user/" + user + "/queue/error");
    for (const auto& dest : dests) {
      const std::string id = "s" + std::to_string(++sub);
      const std::string subscribe = Frame("SUBSCRIBE", {{"id", id}, {"receipt", id}, {"destination", dest}});
      co_await send(subscribe);
      if (Parse(co_await next()).command != "RECEIPT") throw std::runtime_error("no RECEIPT");
    }
    stats.connected++;

    // Everyone connected (or the connect phase over) before the load starts.
    asio::steady_timer timer(ex);
    while (!stats.Started()) {
      timer.expires_after(std::chrono::milliseconds(50));
      co_await timer.async_wait(use_awaitable);
    }
    const auto stopAt = stats.StopAt();

    stage = "play";
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> think(o.thinkMin, std::max(o.thinkMin, o.thinkMax));
    std::vector<double> mine;
    int message = 0;
    auto sendTo = [&](const std::string& dest, const std::string& body) {
      return send(Frame("SEND", {{"message-id", std::to_string(++message)}, {"destination", dest}}, body));
    };
    // Sends one request and waits for the event that answers it.
    auto request = [&](std::string dest, std::string body, std::string answer) -> asio::awaitable<std::string> {
      co_await sendTo(dest, body);
      for (;;) {
        auto e = co_await event();
        if (EventName(e) != answer) continue;
        if (stats.measuring) stats.replies++;
        co_return e;
      }
    };
    const std::string startDest = "/topic/matcher/start", startBody = "{\"matchType\":3}", started = "started";
    const std::string fetchDest = "/topic/match/fetch", provide = "provideMatch";
    const std::string submitDest = "/topic/match/submit", submitted = "submitted";
    while (Clock::now() < stopAt) {
      co_await request(startDest, startBody, started);
      co_await request(fetchDest, std::string(), provide);
      for (int row = 0; row < 10 && Clock::now() < stopAt; ++row) {
        if (!o.closed) {
          timer.expires_after(std::chrono::milliseconds(think(rng)));
          co_await timer.async_wait(use_awaitable);
        }
        const std::string body = "{\"word\":\"" + words[pick(rng)] + "\"}";
        const auto t0 = Clock::now();
        const bool measured = stats.measuring;
        const auto e = co_await request(submitDest, body, submitted);
        if (measured && stats.measuring)
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        const bool found = e.find("\"entity\":[2,2,2,2,2]") != std::string::npos;
        if (found || row == 9) {
          for (;;) {
            const auto result = co_await event();
            const auto name = EventName(result);
            if (name == "victory" || name == "defeat" || name == "draw") break;
          }
          stats.matches++;
          break;
        }
      }
    }
    {
      std::lock_guard lock(stats.mu);
      stats.latencyMs.insert(stats.latencyMs.end(), mine.begin(), mine.end());
    }
    stage = "close";
    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
    co_await ws.async_close(websocket::close_code::normal, use_awaitable);
  } catch (const std::exception& e) {
    if (stage != "close") {
      stats.failed++;
      std::lock_guard lock(stats.mu);
      if (stats.firstError.empty()) stats.firstError = stage + ": " + e.what();
    }
  }
}

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A folder with our server's CA, certificate and key, made by starting it once.
void MakeCertificates(const Options& o, const fs::path& data) {
  if (fs::exists(data / "server.pem")) return;
  auto t = SpawnServer(o.server, data, 0);
  Stop(t);
}

// Where the server keeps its data: in memory when the machine has /dev/shm, so that a
// run measures the server rather than how long the disk takes to flush a commit.
fs::path Scratch() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// One run against a fresh target: our server in a fresh data folder, or the Node peer.
RunResult RunOnce(const Options& o, const std::vector<std::string>& words, const fs::path& certs) {
  const fs::path data = Scratch() / ("wrs-bench-" + std::to_string(getpid()) + "-run");
  fs::remove_all(data);
  fs::create_directories(data);
  Target target = o.node ? SpawnNode(certs, o.serverCpus) : SpawnServer(o.server, data, o.serverCpus);
  const double idle = static_cast<double>(RssKiB(target.pid, "VmRSS:")) / 1024.0;
  std::printf("  %s pid %d on 127.0.0.1:%u; idle RSS %.1f MiB\n", o.node ? "node peer" : "server", target.pid,
              target.port, idle);
  std::fflush(stdout);

  asio::ssl::context tls(asio::ssl::context::tls_client);
  tls.set_verify_mode(asio::ssl::verify_peer);
  tls.load_verify_file(target.ca);
  // The key exchanges OpenSSL and browsers offer first by default, whatever this machine's
  // OpenSSL configuration prefers.
  SSL_CTX_set1_groups_list(tls.native_handle(), "X25519:P-256");
  const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), target.port);

  Stats stats;
  // One I/O context per client thread, each session on one of them: the threads share no
  // scheduler lock, so the client keeps up with a fast target.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> workers;
  for (int i = 0; i < o.threads; ++i) {
    contexts.push_back(std::make_unique<asio::io_context>(1));
    workers.push_back(asio::make_work_guard(*contexts.back()));
  }
  const auto start = Clock::now();
  const auto connectBy = start + std::chrono::seconds(30) + std::chrono::milliseconds(10) * o.sessions;
  std::vector<std::thread> threads;
  for (auto& c : contexts) threads.emplace_back([ioc = c.get()] { ioc->run(); });

  // Stagger the starts a little so the TLS handshakes do not all land at once.
  for (int i = 0; i < o.sessions; ++i) {
    asio::co_spawn(*contexts[static_cast<std::size_t>(i) % contexts.size()], Session(tls, ep, i, o, words, stats),
                   asio::detached);
    if (i % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Wait for the connect phase; measure memory with every session open.
  while (Clock::now() < connectBy && stats.connected + stats.failed < o.sessions)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RunResult r;
  r.rssIdleMiB = idle;
  r.connectSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  r.rssAllMiB = static_cast<double>(RssKiB(target.pid, "VmRSS:")) / 1024.0;
  // A second of warm-up, then the measured window, then a last second for the sessions to stop.
  const auto window = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  const auto loadStart = Clock::now();
  stats.stopAt = (loadStart + std::chrono::seconds(1) + window + std::chrono::seconds(1)).time_since_epoch().count();
  double rssMax = r.rssAllMiB;
  auto sample = [&](Clock::time_point until) {
    while (Clock::now() < until) {
      rssMax = std::max(rssMax, static_cast<double>(RssKiB(target.pid, "VmRSS:")) / 1024.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  };
  sample(loadStart + std::chrono::seconds(1));
  SyscallCount syscalls;
  syscalls.Start(target.pid);
  const double cpu0 = CpuMicros(target.pid), clientCpu0 = CpuMicros(getpid());
  const long switches0 = Switches(target.pid);
  const auto t0 = Clock::now();
  stats.measuring = true;
  sample(t0 + window);
  stats.measuring = false;
  const double cpu1 = CpuMicros(target.pid), clientCpu1 = CpuMicros(getpid());
  const long switches1 = Switches(target.pid);
  const auto byThread = syscalls.Stop();
  const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  const double replies = static_cast<double>(stats.replies.load());

  // Play until the sessions end, or a hard deadline.
  const auto hardStop = loadStart + window + std::chrono::seconds(30);
  workers.clear();
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    for (auto& t : threads) t.join();
    done = true;
  });
  sample(loadStart);
  while (!done && Clock::now() < hardStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!done)
    for (auto& c : contexts) c->stop();
  waiter.join();
  r.hwmMiB = static_cast<double>(RssKiB(target.pid, "VmHWM:")) / 1024.0;
  r.rssMaxMiB = rssMax;
  Stop(target);
  std::error_code ec;
  fs::remove_all(data, ec);

  r.connected = stats.connected;
  r.failed = stats.failed;
  r.matches = stats.matches;
  r.firstError = stats.firstError;
  r.repliesPerSecond = replies / elapsed;
  r.cpuCores = (cpu1 - cpu0) / 1e6 / elapsed;
  r.cpuUsPerReply = replies > 0 ? (cpu1 - cpu0) / replies : 0;
  r.switchesPerReply = replies > 0 ? static_cast<double>(switches1 - switches0) / replies : 0;
  r.clientShare = 100 * (clientCpu1 - clientCpu0) / 1e6 / elapsed / o.threads;
  if (!byThread.empty() && replies > 0) {
    double all = 0, network = 0;
    for (const auto& [name, n] : byThread) {
      all += n;
      if (name == "wrs-io") network += n;
    }
    r.syscallsPerReply = all / replies;
    r.networkSyscallsPerReply = o.node ? r.syscallsPerReply : network / replies;  // the peer has no storage threads
  }
  auto lat = stats.latencyMs;
  r.submits = lat.size();
  r.p50 = Percentile(lat, 0.50);
  r.p99 = Percentile(lat, 0.99);
  r.worst = lat.empty() ? 0.0 : lat.back();
  return r;
}

void Print(const Options& o, const RunResult& r) {
  std::printf("  sessions: %d asked, %d connected in %.1f s, %d failed%s%s\n", o.sessions, r.connected,
              r.connectSeconds, r.failed, r.firstError.empty() ? "" : "; first failure: ", r.firstError.c_str());
  std::printf("  matches finished: %d; submits measured: %zu\n", r.matches, r.submits);
  std::printf("  replies: %.0f per second; target CPU %.2f cores, %.1f us per reply, %.3f context switches per reply\n",
              r.repliesPerSecond, r.cpuCores, r.cpuUsPerReply, r.switchesPerReply);
  if (r.syscallsPerReply >= 0)
    std::printf("  system calls per reply: %.2f in all, %.2f on the network threads\n", r.syscallsPerReply,
                r.networkSyscallsPerReply);
  else
    std::printf("  system calls per reply: not counted (perf is missing or may not trace)\n");
  std::printf("  load client: %d threads, %.0f %% of their CPU\n", o.threads, r.clientShare);
  std::printf("  submit -> submitted: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", r.p50, r.p99, r.worst);
  std::printf(
      "  target RSS with %d sessions open: %.1f MiB (%.1f KiB per session over the %.1f MiB before any); highest "
      "seen %.1f MiB; peak (VmHWM) %.1f MiB\n",
      r.connected, r.rssAllMiB, r.connected > 0 ? (r.rssAllMiB - r.rssIdleMiB) * 1024 / r.connected : 0.0, r.rssIdleMiB,
      r.rssMaxMiB, r.hwmMiB);
  std::fflush(stdout);
}

std::string Describe(const Options& o) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s, %s, %d sessions, %.0f s%s", o.node ? "node ws peer" : "wordrace-server",
                o.closed ? "closed loop" : "paced", o.sessions, o.seconds,
                o.serverCpus > 0 ? (", target on " + std::to_string(o.serverCpus) + " CPUs").c_str() : "");
  if (!o.closed) {
    const std::string pace = "; a row every " + std::to_string(o.thinkMin) + "-" + std::to_string(o.thinkMax) + " ms";
    return buf + pace;
  }
  return buf;
}

bool Ok(const RunResult& r) { return r.connected > 0 && r.failed == 0; }

// Runs `o` o.runs times and prints each run and the medians.
std::vector<RunResult> Runs(const Options& o, const std::vector<std::string>& words, const fs::path& certs) {
  std::vector<RunResult> out;
  for (int i = 0; i < o.runs; ++i) {
    std::printf("%s, run %d of %d\n", Describe(o).c_str(), i + 1, o.runs);
    out.push_back(RunOnce(o, words, certs));
    Print(o, out.back());
  }
  return out;
}

double MedianOf(const std::vector<RunResult>& rs, double RunResult::*field) {
  std::vector<double> v;
  for (const auto& r : rs) v.push_back(r.*field);
  return Median(v);
}

// The comparison: ours and the Node peer in a closed loop, alternating, with the medians
// and their ratios; then our server under paced load at 20,000 sessions.
int RunSuite(Options o, const std::vector<std::string>& words, const fs::path& certs) {
  std::printf("machine: %u CPUs; load average at start: ", std::thread::hardware_concurrency());
  {
    std::ifstream in("/proc/loadavg");
    std::string l;
    std::getline(in, l);
    std::printf("%s\n", l.c_str());
  }
  o.closed = true;
  o.sessions = 1000;
  o.seconds = 8;
  o.serverCpus = std::min(4, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  std::vector<RunResult> ours, node;
  const int runs = 3;
  bool ok = true;
  for (int i = 0; i < runs; ++i) {
    for (bool n : {false, true}) {
      Options one = o;
      one.node = n;
      std::printf("%s, run %d of %d\n", Describe(one).c_str(), i + 1, runs);
      const auto r = RunOnce(one, words, certs);
      Print(one, r);
      ok = ok && Ok(r);
      (n ? node : ours).push_back(r);
    }
  }
  const double oursRate = MedianOf(ours, &RunResult::repliesPerSecond);
  const double nodeRate = MedianOf(node, &RunResult::repliesPerSecond);
  const double oursCpu = MedianOf(ours, &RunResult::cpuUsPerReply);
  const double nodeCpu = MedianOf(node, &RunResult::cpuUsPerReply);
  std::printf(
      "closed loop, medians of %d runs: wordrace-server %.0f replies/s at %.1f us CPU per reply "
      "(p99 %.2f ms); node ws peer %.0f replies/s at %.1f us CPU per reply (p99 %.2f ms)\n",
      runs, oursRate, oursCpu, MedianOf(ours, &RunResult::p99), nodeRate, nodeCpu, MedianOf(node, &RunResult::p99));
  const double ratio = nodeRate > 0 ? oursRate / nodeRate : 0;
  std::printf("closed loop: %.2fx the peer's replies per second (goal >= 2x %s), %.2fx its CPU per reply\n", ratio,
              ratio >= 2 ? "ok" : "UNDER", nodeCpu > 0 ? oursCpu / nodeCpu : 0);
  const double calls = MedianOf(ours, &RunResult::networkSyscallsPerReply);
  const double allCalls = MedianOf(ours, &RunResult::syscallsPerReply);
  const double switches = MedianOf(ours, &RunResult::switchesPerReply);
  if (calls >= 0)
    std::printf(
        "closed loop: system calls per reply %.2f on the network threads (goal <= 2.5 %s), %.2f with storage; the "
        "peer %.2f\n",
        calls, calls <= 2.5 ? "ok" : "OVER", allCalls, MedianOf(node, &RunResult::syscallsPerReply));
  std::printf("closed loop: context switches per reply %.3f (goal <= 0.05 %s); the peer %.3f\n", switches,
              switches <= 0.05 ? "ok" : "OVER", MedianOf(node, &RunResult::switchesPerReply));
  const double perSession =
      (MedianOf(ours, &RunResult::rssAllMiB) - MedianOf(ours, &RunResult::rssIdleMiB)) * 1024 / o.sessions;
  std::printf("resident memory per open session: %.1f KiB (goal <= 12 %s)\n", perSession,
              perSession <= 12 ? "ok" : "OVER");

  Options paced = o;
  paced.closed = false;
  paced.node = false;
  // Each side holds a descriptor per session: a lower limit (one that may not be raised)
  // keeps a little room for the rest.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  paced.sessions = static_cast<int>(std::min<rlim_t>(20000, files.rlim_cur > 400 ? files.rlim_cur - 200 : 200));
  if (paced.sessions < 20000)
    std::printf("(%d paced sessions: the descriptor limit is %llu a process and may not be raised here)\n",
                paced.sessions, static_cast<unsigned long long>(files.rlim_cur));
  paced.seconds = 20;
  paced.thinkMin = 1000;
  paced.thinkMax = 3000;
  paced.serverCpus = 0;
  std::printf("%s\n", Describe(paced).c_str());
  const auto r = RunOnce(paced, words, certs);
  Print(paced, r);
  std::printf("paced, %d sessions: p99 %.2f ms (goal <= 2 %s)\n", r.connected, r.p99, r.p99 <= 2 ? "ok" : "OVER");
  ok = ok && Ok(r);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  const bool suite = argc == 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--sessions")
      o.sessions = std::clamp(std::atoi(value().c_str()), 1, kMaxSessions);
    else if (a == "--seconds")
      o.seconds = std::clamp(std::atof(value().c_str()), 1.0, 600.0);
    else if (a == "--words")
      o.words = value();
    else if (a == "--client-threads")
      o.threads = std::clamp(std::atoi(value().c_str()), 1, 64);
    else if (a == "--node")
      o.node = true;
    else if (a == "--closed")
      o.closed = true;
    else if (a == "--server-cpus")
      o.serverCpus = std::clamp(std::atoi(value().c_str()), 0, 64);
    else if (a == "--runs")
      o.runs = std::clamp(std::atoi(value().c_str()), 1, 20);
    else if (a == "--think") {
      const auto v = value();
      o.thinkMin = std::atoi(v.c_str());
      o.thinkMax = v.find('-') == std::string::npos ? o.thinkMin : std::atoi(v.c_str() + v.find('-') + 1);
    } else if (a == "--server")
      o.server = value();
    else
      std::cerr << "bench_server_load: ignoring " << a << "\n";
  }
  if (o.server.empty()) o.server = FindServer(argv[0]);
  if (o.words.empty()) o.words = FindWords();
  if (o.server.empty() || !fs::exists(o.server)) {
    std::cerr << "bench_server_load: wordrace-server not found; give its path with --server\n";
    return 2;
  }
  std::vector<std::string> words;
  {
    std::ifstream in(o.words);
    std::string w;
    while (std::getline(in, w))
      if (!w.empty()) words.push_back(w);
  }
  if (words.empty()) {
    std::cerr << "bench_server_load: no words in " << o.words << "\n";
    return 2;
  }

  // One descriptor per session on this side (two while it registers) and one on the
  // target's, which inherits the limit. Root may raise the hard limit too.
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  const rlim_t wanted = kMaxSessions * 2 + 256;
  if (lim.rlim_max < wanted) {
    rlimit raised{wanted, wanted};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
  }
  lim.rlim_cur = std::min<rlim_t>(lim.rlim_max, std::max<rlim_t>(lim.rlim_cur, wanted));
  setrlimit(RLIMIT_NOFILE, &lim);
  signal(SIGPIPE, SIG_IGN);

  // The client keeps off the target's CPUs (when it has some of its own).
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  const int pinned = suite ? std::min(4, cpus - 1) : o.serverCpus;
  if (pinned > 0 && pinned < cpus) PinTo(pinned, cpus - 1);
  if (o.threads == 0) o.threads = std::max(1, (pinned > 0 ? cpus - pinned : cpus) - 1);

  const fs::path certs = Scratch() / ("wrs-bench-" + std::to_string(getpid()) + "-certs");
  std::printf("server data in %s\n", Scratch().c_str());
  int status = 0;
  try {
    fs::create_directories(certs);
    if (suite || o.node) MakeCertificates(o, certs);
    if (suite) {
      status = RunSuite(o, words, certs);
    } else {
      for (const auto& r : Runs(o, words, certs)) status |= Ok(r) ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "bench_server_load: " << e.what() << "\n";
    status = 1;
  }
  std::error_code ec;
  fs::remove_all(certs, ec);
  return status;
}
