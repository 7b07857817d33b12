#include "platform/PrivateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

using namespace wr::platform;
namespace fs = std::filesystem;

// A data folder that others may list (0755), under the usual umask 022.
class DataFolder : public ::testing::Test {
protected:
  void SetUp() override {
    savedMask_ = ::umask(022);
    fs::create_directories(data());
    fs::permissions(data(), fs::perms(0755), fs::perm_options::replace);
  }
  void TearDown() override {
    Log::SetFile({});
    ::umask(savedMask_);
  }
  fs::path data() const { return dir_.path() / "data"; }
  static unsigned Mode(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return 07777;
    return st.st_mode & 0777;
  }
  // Every regular file of the folder with rights for group or others.
  std::vector<std::string> OpenToOthers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data()))
      if (entry.is_regular_file() && (Mode(entry.path()) & 077) != 0) names.push_back(entry.path().filename());
    return names;
  }

private:
  wr::testing::TempDir dir_{"wr-private"};
  mode_t savedMask_ = 0;
};

TEST_F(DataFolder, EveryFileTheClientWritesIsTheUsersAlone) {
  Log::SetFile(data() / "wordrace.log");
  Log::Info("a line for the file");
  SqlitePreferenceStore store(data());
  store.SetString("Token", "tok-1234-private");
  store.SetInt("TotPas", 1);
  // The WAL and its shared memory exist while the store is open.
  ASSERT_TRUE(fs::exists(data() / "prefs.sqlite-wal"));
  ASSERT_TRUE(fs::exists(data() / "prefs.sqlite-shm"));
  EXPECT_EQ(OpenToOthers(), std::vector<std::string>{});
  EXPECT_EQ(Mode(data() / "wordrace.log"), 0600u);
}

TEST_F(DataFolder, FilesLeftWithWiderRightsAreRestricted) {
  SqlitePreferenceStore earlier(data());  // keeps its WAL and shared memory, as a crashed run would
  earlier.SetInt("TotPas", 1);
  std::ofstream(data() / "wordrace.log") << "an older log\n";
  for (const auto& entry : fs::directory_iterator(data())) fs::permissions(entry.path(), fs::perms(0644));
  ASSERT_EQ(OpenToOthers().size(), 5u);  // the log, the key, the database, its WAL and shm

  Log::SetFile(data() / "wordrace.log");
  SqlitePreferenceStore store(data());
  EXPECT_EQ(store.GetInt("TotPas"), 1);
  EXPECT_EQ(OpenToOthers(), std::vector<std::string>{});
}

TEST_F(DataFolder, MakeUserOnlyRefusesALinkAndAllowsAMissingFileWhenNotCreating) {
  const fs::path target = data() / "elsewhere";
  std::ofstream(target) << "x";
  fs::permissions(target, fs::perms(0644));
  fs::create_symlink(target, data() / "link");
  EXPECT_FALSE(MakeUserOnly(data() / "link", true));
  EXPECT_EQ(Mode(target), 0644u);

  EXPECT_TRUE(MakeUserOnly(data() / "absent", false));
  EXPECT_FALSE(fs::exists(data() / "absent"));
  EXPECT_TRUE(MakeUserOnly(data() / "made", true));
  EXPECT_EQ(Mode(data() / "made"), 0600u);
}

}  // namespace
