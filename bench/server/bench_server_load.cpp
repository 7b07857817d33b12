// Load on the development server: starts wordrace-server on a loopback port with a fresh
// data folder, registers N guests over HTTPS, opens N TLS WebSocket STOMP sessions, and has
// each play single-player matches. Prints the p50/p99/max time from a submit frame to its
// "submitted" event and the server's resident memory from /proc. Bounded in sessions and
// time; it stops the server and itself.
//
//   bench_server_load [SERVER] [--sessions N] [--seconds S] [--words FILE] [--client-threads N]

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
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

struct Options {
  std::string server;
  std::string words;
  int sessions = 1000;
  double seconds = 30;
  int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 5u, 15u)) - 3;  // client I/O threads
};

struct Stats {
  std::mutex mu;
  std::vector<double> latencyMs;
  std::string firstError;
  std::atomic<int> connected{0}, failed{0}, matches{0};
  // Set by main once every session is open (or the connect phase is over).
  std::atomic<Clock::rep> stopAt{Clock::time_point::max().time_since_epoch().count()};
  Clock::time_point StopAt() const { return Clock::time_point(Clock::duration(stopAt.load())); }
  bool Started() const { return stopAt.load() != Clock::time_point::max().time_since_epoch().count(); }
};

struct ServerProcess {
  pid_t pid = -1;
  unsigned short port = 0;
  std::string ca;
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

// Starts the server and reads its first lines for the port and the CA file.
ServerProcess Spawn(const std::string& path, const fs::path& data) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string d = data.string();
    // Every session registers a guest from this one address: no registration limit.
    execl(path.c_str(), path.c_str(), "--port", "0", "--data", d.c_str(), "--bot-wait", "1000", "--guest-limit", "0",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  ServerProcess s;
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
  if (s.port == 0 || s.ca.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("the server did not report its port and CA");
  }
  return s;
}

long RssKiB(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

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

asio::awaitable<void> Session(asio::ssl::context& tls, tcp::endpoint ep, int index,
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
    auto next = [&]() -> asio::awaitable<Inbound> {
      buf.clear();
      co_await ws.async_read(buf, use_awaitable);
      co_return Parse(beast::buffers_to_string(buf.data()));
    };
    // The next event on the match queue (errors of the game count as failures).
    auto event = [&]() -> asio::awaitable<nlohmann::json> {
      for (;;) {
        auto in = co_await next();
        if (in.command == "ERROR") throw std::runtime_error("ERROR frame: " + in.body);
        if (in.command != "MESSAGE") continue;
        auto j = nlohmann::json::parse(in.body);
        if (!j.contains("event")) throw std::runtime_error("error queue: " + in.body);
        co_return j;
      }
    };

    stage = "stomp";
    const std::string connectFrame = Frame("CONNECT", {{"accept-version", "1.2"}, {"host", ""}});
    co_await send(connectFrame);
    std::string user;
    for (;;) {
      buf.clear();
      co_await ws.async_read(buf, use_awaitable);
      const auto text = beast::buffers_to_string(buf.data());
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
      if ((co_await next()).command != "RECEIPT") throw std::runtime_error("no RECEIPT");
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
    std::uniform_int_distribution<int> think(150, 450);
    std::vector<double> mine;
    int message = 0;
    auto sendTo = [&](const std::string& dest, const std::string& body) {
      return send(Frame("SEND", {{"message-id", std::to_string(++message)}, {"destination", dest}}, body));
    };
    while (Clock::now() < stopAt) {
      co_await sendTo("/topic/matcher/start", "{\"matchType\":3}");
      while ((co_await event())["event"] != "started") {}
      co_await sendTo("/topic/match/fetch", "");
      while ((co_await event())["event"] != "provideMatch") {}
      bool over = false;
      for (int row = 0; row < 10 && !over && Clock::now() < stopAt; ++row) {
        timer.expires_after(std::chrono::milliseconds(think(rng)));
        co_await timer.async_wait(use_awaitable);
        const std::string body = "{\"word\":\"" + words[pick(rng)] + "\"}";
        const auto t0 = Clock::now();
        co_await sendTo("/topic/match/submit", body);
        for (;;) {
          auto e = co_await event();
          const auto name = e["event"].get<std::string>();
          if (name == "submitted" && e["me"] == true) {
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            const auto& ent = e["entity"];
            const bool found = std::all_of(ent.begin(), ent.end(), [](const auto& c) { return c == 2; });
            over = found || row == 9;
            if (!over) break;
          } else if (name == "victory" || name == "defeat" || name == "draw") {
            stats.matches++;
            break;
          }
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

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--sessions")
      o.sessions = std::clamp(std::atoi(value().c_str()), 1, 5000);
    else if (a == "--seconds")
      o.seconds = std::clamp(std::atof(value().c_str()), 1.0, 600.0);
    else if (a == "--words")
      o.words = value();
    else if (a == "--client-threads")
      o.threads = std::clamp(std::atoi(value().c_str()), 1, 64);
    else if (a.rfind("--", 0) == 0)
      std::cerr << "bench_server_load: ignoring " << a << "\n";
    else
      o.server = a;
  }
  if (o.server.empty()) o.server = FindServer(argv[0]);
  if (o.words.empty()) o.words = FindWords();
  if (o.server.empty() || !fs::exists(o.server)) {
    std::cerr << "bench_server_load: wordrace-server not found; give its path\n";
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

  // Two descriptors per session on this side and one on the server's.
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  lim.rlim_cur =
      std::min<rlim_t>(lim.rlim_max, std::max<rlim_t>(lim.rlim_cur, static_cast<rlim_t>(o.sessions) * 3 + 256));
  setrlimit(RLIMIT_NOFILE, &lim);
  signal(SIGPIPE, SIG_IGN);

  const fs::path data = fs::temp_directory_path() / ("wrs-bench-" + std::to_string(getpid()));
  fs::create_directories(data);
  ServerProcess server;
  try {
    server = Spawn(o.server, data);
  } catch (const std::exception& e) {
    std::cerr << "bench_server_load: " << e.what() << "\n";
    fs::remove_all(data);
    return 1;
  }
  std::printf("server pid %d on 127.0.0.1:%u; idle RSS %.1f MiB\n", server.pid, server.port,
              static_cast<double>(RssKiB(server.pid, "VmRSS:")) / 1024.0);

  asio::ssl::context tls(asio::ssl::context::tls_client);
  tls.set_verify_mode(asio::ssl::verify_peer);
  tls.load_verify_file(server.ca);
  const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), server.port);

  Stats stats;
  asio::io_context ioc;
  const auto start = Clock::now();
  const auto connectBy = start + std::chrono::seconds(60);
  auto worker = asio::make_work_guard(ioc);
  std::vector<std::thread> threads;
  for (int i = 0; i < o.threads; ++i) threads.emplace_back([&] { ioc.run(); });

  // Stagger the starts a little so the TLS handshakes do not all land at once.
  Clock::time_point loadStart{};
  for (int i = 0; i < o.sessions; ++i) {
    asio::co_spawn(ioc, Session(tls, ep, i, words, stats), asio::detached);
    if (i % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Wait for the connect phase; measure memory with every session open.
  long rssAll = -1;
  while (Clock::now() < connectBy && stats.connected + stats.failed < o.sessions)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  loadStart = Clock::now();
  const double connectSeconds = std::chrono::duration<double>(loadStart - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  rssAll = RssKiB(server.pid, "VmRSS:");
  stats.stopAt = (Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds)))
                     .time_since_epoch()
                     .count();
  long rssMax = rssAll;
  // Play until the sessions end them, or the hard deadline.
  const auto hardStop =
      loadStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds + 30));
  worker.reset();
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    for (auto& t : threads) t.join();
    done = true;
  });
  while (!done && Clock::now() < hardStop) {
    rssMax = std::max(rssMax, RssKiB(server.pid, "VmRSS:"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (!done) ioc.stop();
  waiter.join();
  const long hwm = RssKiB(server.pid, "VmHWM:");

  kill(server.pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(server.pid, nullptr, WNOHANG) == server.pid) {
      server.pid = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (server.pid > 0) {
    kill(server.pid, SIGKILL);
    waitpid(server.pid, nullptr, 0);
  }
  std::error_code ec;
  fs::remove_all(data, ec);

  auto lat = stats.latencyMs;
  const double p50 = Percentile(lat, 0.50), p99 = Percentile(lat, 0.99);
  const double worst = lat.empty() ? 0.0 : lat.back();
  std::printf("sessions: %d asked, %d connected in %.1f s, %d failed%s%s\n", o.sessions, stats.connected.load(),
              connectSeconds, stats.failed.load(),
              stats.firstError.empty() ? "" : "; first failure: ", stats.firstError.c_str());
  std::printf("matches finished: %d; submits measured: %zu\n", stats.matches.load(), lat.size());
  std::printf("submit -> submitted: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", p50, p99, worst);
  std::printf("server RSS with %d sessions open: %.1f MiB; highest seen %.1f MiB; peak (VmHWM) %.1f MiB\n",
              stats.connected.load(), static_cast<double>(rssAll) / 1024.0, static_cast<double>(rssMax) / 1024.0,
              static_cast<double>(hwm) / 1024.0);
  return stats.connected > 0 && stats.failed == 0 ? 0 : 1;
}
