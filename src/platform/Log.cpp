#include "platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/PrivateFile.h"

namespace wr::platform {
namespace {

constexpr std::string_view kRedacted = "[redacted]";
// Shorter secrets are not registered; replacing one or two letters everywhere would make lines
// unreadable.
constexpr std::size_t kMinSecretLength = 4;

std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) {
  auto logger = std::make_shared<spdlog::logger>("wordrace", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::debug);
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->flush_on(spdlog::level::debug);
  return logger;
}

spdlog::level::level_enum ToSpd(Log::Level level) {
  switch (level) {
    case Log::Level::Debug: return spdlog::level::debug;
    case Log::Level::Info: return spdlog::level::info;
    case Log::Level::Warn: return spdlog::level::warn;
    case Log::Level::Error: return spdlog::level::err;
  }
  return spdlog::level::err;
}

struct LogState {
  std::mutex mutex;
  std::vector<std::string> secrets;  // longest first, so a secret inside another goes with it
  std::vector<Log::Capture*> captures;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::logger> fileLogger;  // the file alone; none without a file
  std::shared_ptr<spdlog::sinks::sink> stderrSink;
  Log::Level stderrLevel = Log::Level::Info;
  Log::Level fileLevel = Log::Level::Error;  // no file: nothing below stderr's level
  // The lowest level anything takes, read without the lock on every line.
  std::atomic<int> lowest{static_cast<int>(Log::Level::Info)};

  // Call with the mutex held.
  void UpdateLowest() {
    Log::Level low = std::min(stderrLevel, fileLevel);
    // Captures have no level of their own, so while one exists even debug lines must pass this
    // threshold.
    if (!captures.empty()) low = Log::Level::Debug;
    lowest = static_cast<int>(low);
  }
};

LogState& State() {
  static LogState* state = [] {
    auto* s = new LogState;  // never destroyed: lines may be written during static teardown
    s->stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    s->stderrLevel = Log::DebugRequested() ? Log::Level::Debug : Log::Level::Info;
    s->stderrSink->set_level(ToSpd(s->stderrLevel));
    s->UpdateLowest();
    s->logger = MakeLogger({s->stderrSink});
    return s;
  }();
  return *state;
}

// The threshold set by SetLevel(), kept apart from LogState::lowest, which is recomputed whenever
// sinks or captures change. Starting at Debug, it holds nothing back.
std::atomic<Log::Level>& LowestLevel() {
  static std::atomic<Log::Level> lowest{Log::Level::Debug};
  return lowest;
}

// The cast matters: isalnum is undefined for a negative char, which bytes of non-ASCII text can
// be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool EndsBearerToken(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '"' || c == '\'' || c == ',' || c == ';' ||
         c == '}' || c == ']';
}

bool EndsQueryValue(char c) { return c == '&' || c == '#' || EndsBearerToken(c); }

// The first case-insensitive `prefix` at or after `from` that starts a word.
std::size_t FindWordStart(const std::string& line, std::string_view prefix, std::size_t from) {
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  // A match inside a word is passed over and the search resumes one character later: "bearer" is
  // not taken from "forbearer".
  for (auto at = line.begin() + static_cast<std::ptrdiff_t>(from);; ++at) {
    at = std::search(at, line.end(), prefix.begin(), prefix.end(), same);
    if (at == line.end()) return std::string::npos;
    const auto i = static_cast<std::size_t>(at - line.begin());
    if (i == 0 || !IsWordChar(line[i - 1])) return i;
  }
}

// Replaces the value after each case-insensitive `prefix` that starts a word (with blanks
// between them when `allowBlanks`), up to a character for which `ends` is true. A line
// without the prefix is returned as it is, uncopied.
std::string RedactAfter(std::string line, std::string_view prefix, bool allowBlanks, bool (*ends)(char)) {
  std::size_t i = FindWordStart(line, prefix, 0);
  if (i == std::string::npos) return line;
  std::string out;
  out.reserve(line.size());
  std::size_t copied = 0;  // line[0, copied) is in out
  // The search runs on the original line and resumes after the value just handled, so inserted
  // markers are never scanned. "Bearer abc123, ok" becomes "Bearer [redacted], ok".
  for (; i != std::string::npos; i = FindWordStart(line, prefix, i)) {
    std::size_t valueStart = i + prefix.size();
    if (allowBlanks) {
      std::size_t j = valueStart;
      while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
      if (j == valueStart) {  // "Bearer" as a plain word, not followed by a credential
        i = valueStart;
        continue;
      }
      valueStart = j;
    }
    std::size_t valueEnd = valueStart;
    while (valueEnd < line.size() && !ends(line[valueEnd])) ++valueEnd;
    // Copies the text since the last value together with the prefix and blanks, keeping their
    // original spelling.
    out.append(line, copied, valueStart - copied);
    // An empty value, as in "access_token=&x=1", gets no marker.
    if (valueEnd > valueStart) out.append(kRedacted);
    copied = valueEnd;
    i = valueEnd;
  }
  out.append(line, copied, std::string::npos);
  return out;
}

// The secret must not be empty, or the search would match forever; AddSecret's minimum length sees
// to that.
std::string ReplaceAll(std::string line, const std::string& secret) {
  std::size_t at = 0;
  while ((at = line.find(secret, at)) != std::string::npos) {
    line.replace(at, secret.size(), kRedacted);
    // Moves past the marker, so a secret that is itself part of "[redacted]" cannot match there
    // again and loop.
    at += kRedacted.size();
  }
  return line;
}

}  // namespace

// Each capture has its own mutex, so reading its entries does not hold up the whole log. Write()
// takes the log's mutex first and this one second; keep that order.
struct Log::Capture::State {
  mutable std::mutex mutex;
  std::vector<Entry> entries;
};

// Registered secrets go first, by exact match. The two patterns then catch bearer tokens and
// access_token values that were never registered. It takes the log's mutex, so do not call it with
// that held.
std::string Log::Redact(std::string line) {
  LogState& state = State();
  {
    std::lock_guard lock(state.mutex);
    for (const std::string& secret : state.secrets) line = ReplaceAll(std::move(line), secret);
  }
  line = RedactAfter(std::move(line), "bearer", true, EndsBearerToken);
  line = RedactAfter(std::move(line), "access_token=", false, EndsQueryValue);
  return line;
}

// Ignores short secrets and repeats. Sorting after each addition keeps the longest first: with
// "abcd" and "abcdef", the reverse order would leave "ef" readable.
void Log::AddSecret(std::string secret) {
  if (secret.size() < kMinSecretLength) return;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (std::find(state.secrets.begin(), state.secrets.end(), secret) != state.secrets.end()) return;
  state.secrets.push_back(std::move(secret));
  std::stable_sort(state.secrets.begin(), state.secrets.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

// Ends the exact matching; the bearer and access_token patterns still apply.
void Log::ForgetSecrets() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.secrets.clear();
}

// Any value but exactly "1" counts as no. State() asks once, so a later change of the variable
// leaves stderr's level as it was.
bool Log::DebugRequested() {
  const char* debug = std::getenv("WR_DEBUG_LOG");
  return debug != nullptr && std::string_view(debug) == "1";
}

// A line must reach both thresholds. Relaxed loads suffice because no other data is published
// through them; a concurrent change may merely take effect a line later.
bool Log::Enabled(Level level) {
  return level >= LowestLevel().load(std::memory_order_relaxed) &&
         static_cast<int>(level) >= State().lowest.load(std::memory_order_relaxed);
}

void Log::SetFile(const std::filesystem::path& path, Level minimum) {
  LogState& state = State();
  std::vector<spdlog::sink_ptr> sinks{state.stderrSink};
  std::shared_ptr<spdlog::logger> fileLogger;
  Level fileLevel = Level::Error;
  if (!path.empty()) {
    try {
      // The log holds the game's traffic: the user's alone, whatever the folder's mode.
      if (!MakeUserOnly(path, true)) throw std::system_error(errno, std::generic_category(), path.string());
      auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string());
      file->set_level(ToSpd(minimum));
      fileLogger = MakeLogger({file});
      sinks.push_back(std::move(file));
      fileLevel = minimum;
    } catch (const std::exception& e) { Error(std::string("cannot open the log file: ") + e.what()); }
  }
  auto logger = MakeLogger(std::move(sinks));
  std::lock_guard lock(state.mutex);
  state.logger = std::move(logger);
  state.fileLogger = std::move(fileLogger);
  state.fileLevel = fileLevel;
  state.UpdateLowest();
}

// Raising this silences captures, stderr and file alike. Lowering it does not override the sinks'
// own levels.
void Log::SetLevel(Level lowest) { LowestLevel().store(lowest, std::memory_order_relaxed); }

void Log::Write(Level level, std::string_view line) { WriteTo(level, line, true); }

void Log::WriteTo(Level level, std::string_view line, bool terminal) {
  if (!Enabled(level)) return;
  const std::string text = Redact(std::string(line));
  LogState& state = State();
  std::shared_ptr<spdlog::logger> logger;
  {
    std::lock_guard lock(state.mutex);
    for (Capture* capture : state.captures) capture->Add(level, text);
    logger = terminal ? state.logger : state.fileLogger;
  }
  if (logger) logger->log(ToSpd(level), "{}", text);
}

void Log::Chatter(std::string_view line) { WriteTo(Level::Info, line, false); }

void Log::Debug(std::string_view line) { Write(Level::Debug, line); }
void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warn(std::string_view line) { Write(Level::Warn, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

Log::Capture::Capture() : state_(std::make_unique<State>()) {
  // Qualified because plain State names the nested struct here. The log keeps this object's
  // address, so it must stay in place until its destructor runs.
  LogState& state = wr::platform::State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
  state.UpdateLowest();
}

// Waits for any Write() that is filling captures; after the erase none can reach this one, and its
// entries may go. The threshold rises again if it was the last.
Log::Capture::~Capture() {
  {
    LogState& state = wr::platform::State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
    state.UpdateLowest();
  }
}

void Log::Capture::Add(Level level, const std::string& text) {
  std::lock_guard lock(state_->mutex);
  state_->entries.push_back(Entry{level, text});
}

// Returns a copy, so the caller can go through it while other threads keep logging.
std::vector<Log::Entry> Log::Capture::Entries() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries;
}

std::vector<std::string> Log::Capture::Lines() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> lines;
  lines.reserve(state_->entries.size());
  for (const Entry& entry : state_->entries) lines.push_back(entry.text);
  return lines;
}

// Searches the redacted text, so a registered secret is not found in lines written after it was
// added.
bool Log::Capture::Contains(std::string_view part) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->entries.begin(), state_->entries.end(),
                     [&](const Entry& e) { return e.text.find(part) != std::string::npos; });
}

// Drops the entries but stays registered, so later lines are still collected.
void Log::Capture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

}  // namespace wr::platform
