#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wr::platform {

// The debug log: a static facade over spdlog. Every line passes through Redact before it
// reaches any sink or capture, so tokens never leave the process in a log.
class Log {
public:
  enum class Level { Debug, Info, Warn, Error };

  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warn(std::string_view line);
  static void Error(std::string_view line);
  static void Write(Level level, std::string_view line);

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

  // Also writes every line, debug included, to this file (appending). An empty path stops it.
  static void SetFile(const std::filesystem::path& path);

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
};

}  // namespace wr::platform
