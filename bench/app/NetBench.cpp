// The game on the phone-network rig, per profile: the real wordrace (headless, driven
// through its automation driver) in one network namespace, the development server in
// another, the link between them with the profile's delay, jitter, bandwidth and loss.
// Each figure is given in milliseconds and in round trips of the profile, so that it means
// the same on a busy machine.
//
//   bench_net [PROFILE...]      (default: 4g 3g edge tunnel)
//
// - start to main menu: a first start (guest registration) from the process's start to the
//   "MainMenu" scene, less the 1.2 s the boot waits on purpose, p50, best and worst of
//   kBoots first starts (a lost segment costs a boot a retransmission time-out, so one boot
//   alone says little); beside it, the round trips its chain of requests needs;
// - tap to "started": the single-player button to the scene change the "started" event
//   begins;
// - a guess: the submit tap to its scored row on the board (the answer applied; the cells
//   then turn), p50 and p95 over 30 guesses;
// - tunnel: the end of a 4 s partition to the board back (the guess sent into it scored).
//
// Needs root (network namespaces); prints why it cannot run otherwise.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/NetRig.h"
#include "app/PlayerClient.h"
#include "app/ServerProcess.h"
#include "support/TempDir.h"

namespace {

using namespace wr::testing;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr double kImposedBootSeconds = 1.2;
const std::string kAnswer = "ستاره";
// Ten dictionary words that miss the answer: a single-player board.
const std::vector<std::string> kMisses = {"پرنده", "مدرسه", "آسمان", "پاییز", "باران",
                                          "شیرین", "شکلات", "انگور", "گیلاس", "نارنج"};
constexpr char kMenu[] = "Canvas_MainMenu/SafeArea";
constexpr char kSingle[] = "Canvas_Singleplayer/SafeArea";

// A first start's chain: TCP and TLS of the HTTP connection (two round trips), then
// launch, guest registration and profile one after the other, then the avatar list, the
// news and the settings together. The connections open during the imposed second before
// the launch: where two round trips fit in it, the chain after it is the four requests'.
constexpr int kHandshakeRoundTrips = 2;
constexpr int kBootChainRoundTrips = kHandshakeRoundTrips + 3 + 1;
constexpr int kBoots = 5;

// "ok wait-active PATH 0.12s" -> 0.12; negative when the last answer is not such a line
// (the wait failed: the figure is left out).
double Seconds(const std::string& ok) {
  const auto blank = ok.rfind(' ');
  if (ok.rfind("ok ", 0) != 0 || blank == std::string::npos) return -1;
  char* end = nullptr;
  const double s = std::strtod(ok.c_str() + blank + 1, &end);
  return end && *end == 's' ? s : -1;
}

// The last line of the output that starts with `prefix`.
std::string LastLine(const PlayerClient& p, const std::string& prefix) {
  const auto at = p.output().rfind("\n" + prefix);
  if (at == std::string::npos) return {};
  const auto end = p.output().find('\n', at + 1);
  return p.output().substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void Print(const char* what, double ms, double rtt) {
  std::printf("  %-34s %8.0f ms  %5.2f round trips\n", what, ms, ms / rtt);
}

// Into a single-player game; the seconds from the tap to the scene change "started" begins.
double EnterSingle(PlayerClient& p) {
  const std::string button = std::string(kMenu) + "/MainPanel/Button_Singleplayer";
  p.Run("wait-tappable " + button + " 30");
  double started = -1;
  p.RunTogether("tap " + button, "wait-active Canvas_MainMenu/UI_SceneChange 60");
  started = Seconds(LastLine(p, "ok wait-active Canvas_MainMenu/UI_SceneChange"));
  p.WaitScene("Singleplayer", 60);
  p.WaitInactive("Canvas_Singleplayer/UI_SceneChange", 20);
  return started;
}

// Types `word` and submits it; the seconds from the submit tap to its answer applied.
double TimedGuess(PlayerClient& p, const std::string& word) {
  p.Guess(kSingle, word, "wait-inactive " + std::string(kSingle) + "/UI_Loading 60");
  return Seconds(LastLine(p, "ok wait-inactive " + std::string(kSingle) + "/UI_Loading"));
}

void BackToMenu(PlayerClient& p, const std::string& panel) {
  const std::string button = std::string(kSingle) + "/" + panel + "/Box/Button_MainMenu";
  p.Run("wait-tappable " + button + " 60");
  p.Tap(button);
  p.WaitScene("MainMenu", 60);
  p.WaitInactive("Canvas_MainMenu/UI_SceneChange", 20);
}

// A first start on a fresh data folder; the milliseconds from spawning the program to the
// main menu, less the boot's imposed waits (negative when it never came).
double FirstStart(PlayerClient& p, const std::filesystem::path& home, const ServerProcess& server,
                  const NetRig& rig) {
  const auto spawned = SteadyClock::now();
  p.Start(home, server.address(), rig.Launcher(NetRig::Side::Client));
  p.Run("set-pref TotPas int 1");
  p.Run("set-pref NewsLastId text 1");
  p.Run("set-pref Rate int 1");
  if (p.Run("wait-scene MainMenu 90").empty()) return -1;
  const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - spawned).count() -
                    kImposedBootSeconds * 1000;
  p.WaitInactive("Canvas_MainMenu/UI_SceneChange", 20);
  return ms;
}

// Lines of a client's error output telling that a received match frame was abandoned (it
// did not decode): the match it belonged to then stalls.
int AbandonedFrames(const std::filesystem::path& home) {
  std::ifstream in(home / "stderr.txt");
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find("received message abandoned") != std::string::npos;
  return n;
}

int RunProfile(const NetProfile& profile) {
  NetRig rig(profile);
  if (!rig.ok()) {
    std::printf("%s: no rig: %s\n", std::string(profile.name).c_str(), rig.error().c_str());
    return rig.available() ? 1 : 0;
  }
  TempDir dir("wr-bench-net");
  std::ofstream(dir.path() / "answers.txt") << kAnswer << "\n";
  ServerProcess server;
  server.Place(rig.Launcher(NetRig::Side::Server), NetRig::Address(NetRig::Side::Server));
  server.Start(dir.path() / "server", {"--answers", (dir.path() / "answers.txt").string(), "--seed", "7"});
  const double rtt = static_cast<double>(profile.roundTrip.count());
  std::printf("%s (round trip %lld ms +- %lld, %ld kbit/s, %.1f %% loss)\n", std::string(profile.name).c_str(),
              static_cast<long long>(profile.roundTrip.count()), static_cast<long long>(profile.jitter.count()),
              profile.bitsPerSecond / 1000, profile.lossPercent);

  // The last client boots, then plays the matches below.
  std::vector<double> boots;
  std::unique_ptr<PlayerClient> p;
  for (int i = 0; i < kBoots; ++i) {
    p = std::make_unique<PlayerClient>("bench");
    if (const double ms = FirstStart(*p, dir.path() / ("player" + std::to_string(i)), server, rig); ms >= 0)
      boots.push_back(ms);
    if (i + 1 < kBoots) p->Quit();
  }
  Print("start to main menu, p50 (less 1.2 s)", Percentile(boots, 0.5), rtt);
  Print("start to main menu, best", Percentile(boots, 0.0), rtt);
  Print("start to main menu, worst", Percentile(boots, 1.0), rtt);
  std::printf("  %-34s %8zu\n", "  first starts", boots.size());
  std::printf("  %-34s %8s     %5d round trips\n", "  its chain of requests needs", "", kBootChainRoundTrips);
  std::printf("  %-34s %8s     %5d round trips\n", "  less its handshakes, opened ahead", "",
              kBootChainRoundTrips - kHandshakeRoundTrips);

  std::vector<double> starts, guesses, backs;
  const bool tunnel = !profile.partitions.empty();
  for (int game = 0; game < 3; ++game) {
    if (const double s = EnterSingle(*p); s >= 0) starts.push_back(s * 1000);
    for (std::size_t row = 0; row < kMisses.size(); ++row) {
      const std::string& word = kMisses[row];
      if (tunnel && (row == 3 || row == 7)) {
        // The guess goes out into a partition of the profile's first length.
        rig.PartitionFor(profile.partitions.front());
        const auto cut = SteadyClock::now();
        TimedGuess(*p, word);
        backs.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - cut -
                                                                  profile.partitions.front())
                            .count());
        continue;
      }
      if (const double s = TimedGuess(*p, word); s >= 0) guesses.push_back(s * 1000);
    }
    BackToMenu(*p, "UI_ResultLose");
  }
  Print("tap to \"started\" (p50 of 3)", Percentile(starts, 0.5), rtt);
  Print("a guess, tap to scored row, p50", Percentile(guesses, 0.5), rtt);
  Print("a guess, tap to scored row, p95", Percentile(guesses, 0.95), rtt);
  std::printf("  %-34s %8zu\n", "  guesses", guesses.size());
  if (tunnel) {
    Print("partition end to board back, p50", Percentile(backs, 0.5), rtt);
    Print("partition end to board back, max", Percentile(backs, 1.0), rtt);
  }
  p->Quit();
  std::printf("  %-34s %8d\n", "  match frames abandoned",
              AbandonedFrames(dir.path() / ("player" + std::to_string(kBoots - 1))));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty()) names = {"4g", "3g", "edge", "tunnel"};
  int status = 0;
  for (const std::string& name : names) status |= RunProfile(ProfileNamed(name));
  return status;
}
