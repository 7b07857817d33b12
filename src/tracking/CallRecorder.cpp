/*
 * Turns each service call into one JSON object and hands it as a line to the debug log and, when a
 * path was given, to a JsonLinesFile whose own thread does the disk work. Record builds the object
 * on the caller's thread, and Flush blocks until the lines queued so far are dealt with. Without a
 * file both skip the disk.
 */
#include "tracking/CallRecorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/Json.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "tracking/JsonLinesFile.h"

namespace wr::tracking {

CallRecorder::CallRecorder(const std::filesystem::path& file) {
  if (!file.empty()) file_ = std::make_unique<JsonLinesFile>(file);
}

CallRecorder::~CallRecorder() = default;

std::string CallRecorder::FormatTime(platform::WallTime at) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(at.time_since_epoch());
  // floor, unlike a truncating cast, keeps the milliseconds within 0 to 999 for times before 1970
  // too: -1 ms gives second -1 and 999 ms.
  const std::time_t seconds = static_cast<std::time_t>(floor<std::chrono::seconds>(ms).count());
  const int millis = static_cast<int>(ms.count() - static_cast<long long>(seconds) * 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

void CallRecorder::Record(platform::WallTime at, std::string_view service, std::string_view call,
                          const Fields& fields) {
  platform::Json record = platform::Json::object();
  record["time"] = FormatTime(at);
  record["service"] = service;
  record["call"] = call;
  for (const auto& [key, value] : fields) {
    if (const auto* text = std::get_if<std::string>(&value))
      record[key] = *text;
    else
      record[key] = std::get<double>(value);
  }
  std::string line = platform::WriteJson(record);
  platform::Log::Debug(std::string(service) + ": " + line);
  if (file_) file_->Append(std::move(line));
}

void CallRecorder::Flush() {
  if (file_) file_->Flush();
}

}  // namespace wr::tracking
