#pragma once

#include <filesystem>
#include <string>

namespace wr::testing {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
  explicit TempDir(const std::string& prefix = "wr-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace wr::testing
