#include "tracking/JsonLinesFile.h"

#include <fstream>

#include "platform/Log.h"
#include "platform/PrivateFile.h"

namespace wr::tracking {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)), writer_([this] { Run(); }) {}

JsonLinesFile::~JsonLinesFile() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void JsonLinesFile::Append(std::string line) {
  {
    std::lock_guard lock(m_);
    ++appended_;
    if (queue_.size() >= kQueueLimit) {
      // No batch will hold this line, so it counts as finished here; otherwise Flush would wait
      // for it forever.
      ++finished_;
      if (!overflowReported_) platform::Log::Warn("tracking: the disk is behind; records are dropped");
      overflowReported_ = true;
      return;
    }
    queue_.push_back(std::move(line));
  }
  wake_.notify_one();
}

void JsonLinesFile::Flush() {
  std::unique_lock lock(m_);
  const std::uint64_t target = appended_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void JsonLinesFile::Run() {
  std::ofstream out;
  bool failed = false;
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    std::deque<std::string> batch;
    batch.swap(queue_);
    overflowReported_ = false;
    lock.unlock();
    // The records hold the player's id: the file is the user's alone, whatever the folder.
    if (!failed && !out.is_open()) {
      if (platform::MakeUserOnly(path_, true))
        out.open(path_, std::ios::app | std::ios::binary);
      else
        out.setstate(std::ios::failbit);
    }
    if (!failed && out) {
      for (const std::string& line : batch) out << line << '\n';
      out.flush();
    }
    if (!failed && !out) {
      failed = true;
      platform::Log::Warn("tracking: cannot write " + path_.string() + "; records are dropped");
    }
    lock.lock();
    finished_ += batch.size();
    done_.notify_all();
  }
}

}  // namespace wr::tracking
