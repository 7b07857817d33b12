// wordrace-server: the development game server. One TLS port (on loopback unless --address
// names another address of this machine) serves the HTTP API and the WebSocket match
// endpoint; state lives in SQLite in the data folder.
//
//   wordrace-server [--address IP] [--port P] [--data DIR] [--bot-wait SECONDS] [--bot-row-seconds S]
//                   [--min-version N] [--maintenance] [--seed N] [--dictionary FILE]
//                   [--answers FILE] [--match-seconds S] [--exit-with-stdin] [--guest-limit N]
//                   [--max-connections N]

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/Api.h"
#include "core/Certs.h"
#include "core/Server.h"
#include "core/Store.h"
#include "game/GamePorts.h"

namespace fs = std::filesystem;

namespace {

struct Flags {
  std::string address = "127.0.0.1";
  unsigned short port = 0;
  fs::path data = "wordrace-server-data";
  double botWait = 8.0;
  std::optional<double> botRowSeconds;  // every bot row after exactly this pause
  int minVersion = 0;
  bool maintenance = false;
  std::uint64_t seed = 0;
  std::optional<fs::path> dictionary;
  std::optional<fs::path> answers;
  bool exitWithStdin = false;
  int guestsPerHour = wrs::ApiOptions{}.guestsPerHour;
  std::size_t maxConnections = wrs::ServerOptions{}.maxConnections;
  std::optional<int> matchSeconds;  // every league's match length, for this run only
};

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "wordrace-server: " << problem << "\n"
            << "usage: wordrace-server [--address IP] [--port P] [--data DIR] [--bot-wait SECONDS]\n"
               "                       [--bot-row-seconds S] [--min-version N] [--maintenance] [--seed N]\n"
               "                       [--dictionary FILE] [--answers FILE] [--match-seconds S]\n"
               "                       [--exit-with-stdin] [--guest-limit N] [--max-connections N]\n";
  std::exit(2);
}

template <typename T>
T Number(const std::string& flag, const std::string& text) {
  try {
    std::size_t used = 0;
    T value;
    if constexpr (std::is_floating_point_v<T>)
      value = static_cast<T>(std::stod(text, &used));
    else if constexpr (std::is_unsigned_v<T>) {
      if (!text.empty() && text[0] == '-') throw std::invalid_argument("negative");
      value = static_cast<T>(std::stoull(text, &used));
    } else
      value = static_cast<T>(std::stoll(text, &used));
    if (used != text.size()) throw std::invalid_argument("trailing");
    return value;
  } catch (const std::exception&) { Usage("bad value for " + flag + ": " + text); }
}

bool ValidAddress(const std::string& text) {
  in_addr parsed{};
  return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

Flags Parse(int argc, char** argv) {
  Flags f;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--address") {
      f.address = value();
      if (!ValidAddress(f.address)) Usage("--address must be an IPv4 address: " + f.address);
    } else if (a == "--port") {
      auto p = Number<unsigned long>(a, value());
      if (p > 65535) Usage("port out of range");
      f.port = static_cast<unsigned short>(p);
    } else if (a == "--data")
      f.data = value();
    else if (a == "--bot-wait") {
      f.botWait = Number<double>(a, value());
      if (!(f.botWait >= 0)) Usage("--bot-wait must be 0 or more");
    } else if (a == "--bot-row-seconds") {
      f.botRowSeconds = Number<double>(a, value());
      if (!(*f.botRowSeconds > 0)) Usage("--bot-row-seconds must be more than 0");
    } else if (a == "--min-version")
      f.minVersion = Number<int>(a, value());
    else if (a == "--maintenance")
      f.maintenance = true;
    else if (a == "--seed")
      f.seed = Number<std::uint64_t>(a, value());
    else if (a == "--dictionary")
      f.dictionary = fs::path(value());
    else if (a == "--answers")
      f.answers = fs::path(value());
    else if (a == "--match-seconds") {
      f.matchSeconds = Number<int>(a, value());
      if (*f.matchSeconds < 1) Usage("--match-seconds must be 1 or more");
    } else if (a == "--exit-with-stdin")
      f.exitWithStdin = true;
    else if (a == "--guest-limit") {
      f.guestsPerHour = Number<int>(a, value());
      if (f.guestsPerHour < 0) Usage("--guest-limit must be 0 or more");
    } else if (a == "--max-connections") {
      f.maxConnections = Number<std::size_t>(a, value());
      if (f.maxConnections < 1) Usage("--max-connections must be 1 or more");
    } else if (a == "--help" || a == "-h")
      Usage("help");
    else
      Usage("unknown flag " + a);
  }
  return f;
}

// The dictionary and the answers when no flag names them: those of the checkout that holds
// the executable, else those installed beside it, else those of the checkout that holds
// the working folder.
struct WordFiles {
  fs::path dictionary, answers;
};
WordFiles DefaultWordFiles() {
  std::error_code ec;
  auto checkoutAbove = [&ec](fs::path p) -> std::optional<WordFiles> {
    for (; !p.empty(); p = p.parent_path()) {
      if (fs::exists(p / "server" / "main.cpp", ec) || fs::exists(p / "assets" / "words", ec))
        return WordFiles{p / "assets/words/dictionary.txt", p / "server/data/answers.txt"};
      if (p == p.root_path()) break;
    }
    return std::nullopt;
  };
  const fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (auto files = checkoutAbove(self)) return *files;
  const fs::path installed = (self / WRS_WORDS_FROM_BIN).lexically_normal();
  const WordFiles beside{installed / "dictionary.txt", installed / "answers.txt"};
  if (fs::exists(beside.dictionary, ec)) return beside;
  return checkoutAbove(fs::current_path(ec)).value_or(beside);
}

// With --exit-with-stdin: reads standard input and throws away what comes; at its end
// (the parent closed its end of the pipe, or died) it sends this process SIGTERM, so the
// stop takes the same path as a signal. A second pipe wakes it when main stops first.
class StdinWatcher {
public:
  StdinWatcher() {
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe for the standard input watcher");
    thread_ = std::thread([this] { Run(); });
  }
  ~StdinWatcher() {
    const char byte = 0;
    while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {}
    thread_.join();
    close(wake_[0]);
    close(wake_[1]);
  }
  StdinWatcher(const StdinWatcher&) = delete;
  StdinWatcher& operator=(const StdinWatcher&) = delete;

  bool reachedEnd() const { return ended_.load(); }

private:
  void Run() {
    for (;;) {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      const int n = poll(fds, 2, -1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return;  // cannot watch: the server runs on until a signal
      if (fds[1].revents) return;
      if (!fds[0].revents) continue;
      if (fds[0].revents & POLLNVAL) break;  // no standard input at all counts as its end
      char sink[4096];
      const ssize_t got = read(STDIN_FILENO, sink, sizeof sink);
      if (got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN))) continue;
      break;  // end of file, or an error that ends the input
    }
    ended_.store(true);
    kill(getpid(), SIGTERM);
  }

  int wake_[2] = {-1, -1};
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  Flags flags = Parse(argc, argv);
  // SIGINT and SIGTERM are taken by sigwait below; block them before any thread starts.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    // Started after the stop signals are blocked, so that it never takes them itself.
    std::optional<StdinWatcher> watcher;
    if (flags.exitWithStdin) watcher.emplace();
    // A folder made here is private; an existing one keeps its permissions.
    if (fs::create_directories(flags.data))
      fs::permissions(flags.data, fs::perms::owner_all, fs::perm_options::replace);
    const WordFiles words = DefaultWordFiles();
    wrs::TlsFiles tls = wrs::EnsureCertificates(flags.data, flags.address);
    wrs::Store store((flags.data / "wordrace.db").string());
    if (const int voided = store.VoidUnfinishedMatches())
      std::printf("closed %d unfinished matches; fees and hints paid back\n", voided);
    if (flags.matchSeconds) {
      const std::string s = std::to_string(*flags.matchSeconds);
      store.OverrideSetting("match.duration.seconds", "[" + s + "," + s + "," + s + "," + s + "]");
    }

    wrs::MatchServiceOptions mo;
    mo.dictionaryPath = (flags.dictionary ? *flags.dictionary : words.dictionary).string();
    mo.answersPath = (flags.answers ? *flags.answers : words.answers).string();
    mo.botWait = wrs::MatchServiceOptions::Seconds(flags.botWait);
    if (flags.botRowSeconds) mo.botMinRow = mo.botMaxRow = wrs::MatchServiceOptions::Seconds(*flags.botRowSeconds);
    mo.seed = flags.seed;
    std::unique_ptr<wrs::MatchService> match = wrs::MakeMatchService(store, mo);

    wrs::ApiOptions ao;
    ao.minVersion = flags.minVersion;
    ao.maintenance = flags.maintenance;
    ao.guestsPerHour = flags.guestsPerHour;
    wrs::Api api(store, ao);

    wrs::ServerOptions so;
    so.address = flags.address;
    so.port = flags.port;
    so.certFile = tls.certFile;
    so.keyFile = tls.keyFile;
    so.maxConnections = flags.maxConnections;
    wrs::Server server(so, api, store, match.get());
    server.Start();

    std::printf("ca: %s\n", fs::absolute(tls.caFile).c_str());
    std::printf("listening on %s:%u\n", flags.address.c_str(), static_cast<unsigned>(server.Port()));
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stopSignals, &sig);
    if (watcher && watcher->reachedEnd())
      std::printf("stopping (standard input closed)\n");
    else
      std::printf("stopping (signal %d)\n", sig);
    std::fflush(stdout);
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wordrace-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
