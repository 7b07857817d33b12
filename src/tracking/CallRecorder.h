#pragma once
// The desktop stand-ins' record of the calls the client makes on the push and analytics
// services: one JSON object a call, with its time, written as a line of a JSON-lines
// file off the main thread. Without a file, calls go to the debug log only.
//
//   {"time":"2024-05-07T13:04:09.123Z","service":"push","call":"login","userId":"Vashtello_u1"}

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Clock.h"

namespace wr::tracking {

class JsonLinesFile;

class CallRecorder {
public:
  using Value = std::variant<std::string, double>;
  using Fields = std::vector<std::pair<std::string, Value>>;

  // An empty path records to the debug log only.
  explicit CallRecorder(const std::filesystem::path& file);
  ~CallRecorder();

  void Record(platform::WallTime at, std::string_view service, std::string_view call, const Fields& fields = {});
  // Waits until every record so far is written.
  void Flush();

  // "yyyy-MM-ddTHH:mm:ss.fffZ", in UTC.
  static std::string FormatTime(platform::WallTime at);

private:
  std::unique_ptr<JsonLinesFile> file_;
};

}  // namespace wr::tracking
