#pragma once
// A file of JSON lines written off the caller's thread: Append queues a line and returns
// at once; a writer thread appends the queued lines to the file. The destructor writes
// what is still queued and joins the writer, so nothing appended is lost at exit.
//
// A file that cannot be opened or written is reported once in the debug log; its lines
// are dropped. Lines beyond kQueueLimit waiting for the disk are dropped too.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace wr::tracking {

class JsonLinesFile {
public:
  explicit JsonLinesFile(std::filesystem::path path);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // One line, without its newline.
  void Append(std::string line);
  // Returns once every line appended before the call has been written (or dropped).
  void Flush();
  const std::filesystem::path& path() const { return path_; }

  static constexpr std::size_t kQueueLimit = 1024;  // lines waiting for the disk

private:
  void Run();

  const std::filesystem::path path_;
  std::mutex m_;
  std::condition_variable wake_;  // the writer: lines to write, or stop
  std::condition_variable done_;  // Flush: lines written
  std::deque<std::string> queue_;
  std::uint64_t appended_ = 0;
  std::uint64_t finished_ = 0;  // written or dropped
  bool stop_ = false;
  bool overflowReported_ = false;
  std::thread writer_;  // last: starts after every member above exists
};

}  // namespace wr::tracking
