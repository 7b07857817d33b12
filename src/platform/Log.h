#pragma once

#include <concepts>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wr::platform {

// The debug log: a static facade over spdlog. Every line passes through Redact before it
// reaches any sink or capture, so tokens never leave the process in a log. A line of a
// level that no sink and no capture takes is dropped before it is redacted.
class Log {
public:
  enum class Level { Debug, Info, Warn, Error };

  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warn(std::string_view line);
  static void Error(std::string_view line);
  static void Write(Level level, std::string_view line);
  // An info line for the log file (and captures) alone, never the terminal: what the
  // stand-ins of the phone's ad and push services report as they go, and the match link's
  // connection opening and closing.
  static void Chatter(std::string_view line);
  // A line that costs something to build is built only when its level is written:
  //   Log::Debug([&] { return "sent " + frame; });
  template <std::invocable F>
  static void Debug(F&& line) {
    if (Enabled(Level::Debug)) Write(Level::Debug, std::forward<F>(line)());
  }

  // True when a line of this level reaches a sink or a capture.
  static bool Enabled(Level level);
  // WR_DEBUG_LOG=1 asks for debug lines on standard error and in the log file.
  static bool DebugRequested();

  // Lines below `lowest` are dropped before they are redacted, written or captured. Every
  // level by default; a fuzz target, whose inputs each log why they were refused, keeps
  // only errors.
  static void SetLevel(Level lowest);

  // Removes "Bearer <token>" credentials, "access_token=<value>" query values and every
  // registered secret from a line.
  static std::string Redact(std::string line);

  // Registers a secret (the stored token) to be removed from every later line. Empty and
  // very short texts (under 4 characters) are ignored: they would blank ordinary words.
  static void AddSecret(std::string secret);
  // Drops every registered secret, for a test or fuzz run that starts each case afresh.
  static void ForgetSecrets();

  // Also writes every line of `minimum` and above to this file (appending). An empty path
  // stops it.
  static void SetFile(const std::filesystem::path& path, Level minimum = Level::Debug);

  struct Entry {
    Level level;
    std::string text;
  };

  // Collects every line written while it lives (after redaction), for tests. Thread-safe.
  class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> Entries() const;
    std::vector<std::string> Lines() const;
    // True when any captured line contains `part`.
    bool Contains(std::string_view part) const;
    void Clear();

  private:
    friend class Log;
    void Add(Level level, const std::string& text);
    struct State;
    std::unique_ptr<State> state_;
  };

private:
  static void WriteTo(Level level, std::string_view line, bool terminal);
};

}  // namespace wr::platform
