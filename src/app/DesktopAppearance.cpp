/*
 * Finds out whether the desktop wants dark colours by asking its settings portal through a child
 * process, with a theme variable as second choice. The two-argument DesktopPrefersDark makes the
 * decision from an environment lookup and a command runner handed to it, and the one without
 * arguments plugs in the real ones. RunQuietly collects a program's output under a deadline, and
 * the two parsers turn text into an answer. A missing program, a time-out and an odd answer all
 * end as nullopt, so the next source is tried.
 */
#include "app/DesktopAppearance.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

extern char** environ;

namespace wr::app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kOutputLimit = 4096;  // bytes kept of a command's output
constexpr auto kPortalTimeout = std::chrono::milliseconds(1500);

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Reads the child's output until it closes it or the deadline passes; false on the latter.
bool ReadUntilClosed(int fd, Clock::time_point deadline, std::string& out) {
  char buffer[512];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The time left is worked out afresh on each pass, so a child that trickles its output cannot
    // stretch the deadline.
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the output. A read error also counts as closed, and the caller's check of
    // the exit status then decides.
    if (n <= 0) return true;
    // Output beyond the limit is still read but dropped, so the child never blocks on a full pipe.
    // The test comes before the append, so 4095 bytes can still grow by a full buffer to 4607.
    if (out.size() < kOutputLimit) out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::optional<std::string> RunQuietly(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
  if (args.empty()) return std::nullopt;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  // The spawn call wants writable pointers, so they point into this copy, which must stay
  // unchanged until the call is done.
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process kept a write end open, the read below would never see the end of the
  // output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  const bool closed = ReadUntilClosed(fds[0], Clock::now() + timeout, out);
  close(fds[0]);
  // The kill has to come before the wait, which would otherwise last as long as the hanging child.
  if (!closed) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (!closed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// For "(<<uint32 1>>,)" the rest is "1>>,)", which gives true. A second digit, as in "uint32 12",
// is refused rather than read as 1.
std::optional<bool> ParsePortalColorScheme(std::string_view text) {
  constexpr std::string_view kTag = "uint32 ";
  const auto at = text.find(kTag);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(at + kTag.size());
  if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return std::nullopt;
  if (rest.size() > 1 && std::isdigit(static_cast<unsigned char>(rest[1]))) return std::nullopt;
  switch (rest[0]) {
    case '1': return true;
    case '2': return false;
    default: return std::nullopt;
  }
}

std::optional<bool> GtkThemePrefersDark(std::string_view gtkTheme) {
  const std::string theme = Lower(gtkTheme);
  if (EndsWith(theme, ":dark") || EndsWith(theme, "-dark")) return true;
  return std::nullopt;
}

std::optional<bool> DesktopPrefersDark(const EnvLookup& env, const QuietCommand& run) {
  // Without a named session bus gdbus would try to start one: the portal is not asked.
  if (auto bus = env("DBUS_SESSION_BUS_ADDRESS"); bus && !bus->empty()) {
    auto answer = run({"gdbus", "call", "--session", "--timeout", "1", "--dest", "org.freedesktop.portal.Desktop",
                       "--object-path", "/org/freedesktop/portal/desktop", "--method",
                       "org.freedesktop.portal.Settings.Read", "org.freedesktop.appearance", "color-scheme"});
    // An answer without a preference, such as 0, falls through to GTK_THEME.
    if (answer)
      if (auto dark = ParsePortalColorScheme(*answer)) return dark;
  }
  if (auto theme = env("GTK_THEME"); theme && !theme->empty()) return GtkThemePrefersDark(*theme);
  return std::nullopt;
}

std::optional<bool> DesktopPrefersDark() {
  return DesktopPrefersDark(ProcessEnvironment(),
                            [](const std::vector<std::string>& argv) { return RunQuietly(argv, kPortalTimeout); });
}

}  // namespace wr::app
