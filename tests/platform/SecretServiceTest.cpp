// The preference key in a real freedesktop Secret Service: gnome-keyring-daemon on a
// private D-Bus session bus of this test program, its keyring unlocked with a password
// from WR_TEST_KEYRING_PASSWORD (a random one when unset), all of it removed at the end.
// A fresh store keeps its key there and writes no key file; an existing key file moves in
// once; a secret service that stops leaves the token waiting (no new key is made), and it
// opens again when the service is back; without one the file is used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "platform/SecretServiceVault.h"
#include "platform/SqlitePreferenceStore.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace wr::platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t Spawn(const std::vector<std::string>& args, int stdinFd = -1) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, copy[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// SIGTERM, and SIGKILL when it has not ended within 5 s.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  if (!wr::testing::Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5s)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  pid = -1;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// The private session: the bus and the keyring daemon, as child processes of this test.
class SecretService : public ::testing::Environment {
public:
  ~SecretService() override { TearDown(); }
  void SetUp() override {
    if (system("command -v dbus-daemon >/dev/null && command -v gnome-keyring-daemon >/dev/null && "
               "command -v secret-tool >/dev/null") != 0) {
      missing_ = true;
      return;
    }
    dir_ = std::make_unique<wr::testing::TempDir>("wr-secrets");
    for (const char* sub : {"home", "data", "run"}) fs::create_directories(dir_->path() / sub);
    fs::permissions(dir_->path() / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (dir_->path() / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_->path() / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_->path() / "run").c_str(), 1);
    const std::string address = "unix:path=" + (dir_->path() / "bus").string();
    bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address});
    ASSERT_GT(bus_, 0);
    ASSERT_TRUE(wr::testing::Eventually([&] { return fs::exists(dir_->path() / "bus"); }, 10s));
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    const char* given = std::getenv("WR_TEST_KEYRING_PASSWORD");
    if (given && *given) {
      password_ = given;
    } else {
      std::random_device random;
      for (int i = 0; i < 4; ++i) password_ += std::to_string(random());
    }
    StartKeyring();
  }
  void TearDown() override {
    StopKeyring();
    Stop(bus_);
    dir_.reset();
  }

  void StartKeyring() {
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);  // the daemon reads the password to the end of its input
    keyring_ = Spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, in[0]);
    close(in[0]);
    ASSERT_EQ(write(in[1], password_.data(), password_.size()), static_cast<ssize_t>(password_.size()));
    close(in[1]);
    ASSERT_GT(keyring_, 0);
    ASSERT_TRUE(wr::testing::Eventually([] { return Owned(); }, 10s, Pause)) << "the keyring did not come up";
  }
  void StopKeyring() {
    Stop(keyring_);
    wr::testing::Eventually([] { return !Owned(); }, 10s, Pause);
  }
  static void Pause() { std::this_thread::sleep_for(50ms); }
  // Whether a secret service holds its name on the bus.
  static bool Owned() {
    return system("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                  "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | "
                  "grep -q 'boolean true'") == 0;
  }

  bool missing() const { return missing_; }
  fs::path Folder(const std::string& name) const { return dir_->path() / "games" / name; }

private:
  bool missing_ = false;
  std::unique_ptr<wr::testing::TempDir> dir_;
  std::string password_;
  pid_t bus_ = -1;
  pid_t keyring_ = -1;
};

SecretService* service = nullptr;
const auto* registered = ::testing::AddGlobalTestEnvironment(service = new SecretService);

class SecretStore : public ::testing::Test {
protected:
  void SetUp() override {
    if (service->missing()) GTEST_SKIP() << "needs dbus-daemon, gnome-keyring-daemon and secret-tool (scripts/setup)";
  }
  // The key the secret service keeps for `data`, as hex; "" when none.
  static std::string Kept(const fs::path& data) {
    const std::string command = "secret-tool lookup folder '" + fs::weakly_canonical(data).string() + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buf[256];
    while (out && fgets(buf, sizeof buf, out)) text += buf;
    if (out) pclose(out);
    return text;
  }
  static std::unique_ptr<SqlitePreferenceStore> Open(const fs::path& data) {
    return std::make_unique<SqlitePreferenceStore>(data, std::set<std::string>{"Token"}, OpenSecretServiceVault(data));
  }
};

TEST_F(SecretStore, AFreshStoreKeepsItsKeyThereAndWritesNoKeyFile) {
  const fs::path data = service->Folder("fresh");
  Open(data)->SetString("Token", "tok-fresh");
  EXPECT_FALSE(fs::exists(data / SqlitePreferenceStore::kKeyFile));
  EXPECT_EQ(Kept(data).size(), 64u);
  EXPECT_EQ(Open(data)->GetString("Token"), "tok-fresh");
}

TEST_F(SecretStore, AnExistingKeyFileMovesInOnce) {
  const fs::path data = service->Folder("moved");
  SqlitePreferenceStore(data).SetString("Token", "tok-from-file");
  const std::string key = ReadAll(data / SqlitePreferenceStore::kKeyFile);
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(Open(data)->GetString("Token"), "tok-from-file");
  EXPECT_FALSE(fs::exists(data / SqlitePreferenceStore::kKeyFile)) << "the file goes once the store has the key";
  EXPECT_EQ(Kept(data), Hex(key));
  EXPECT_EQ(Open(data)->GetString("Token"), "tok-from-file");
}

// The key lives in the secret service: while it is stopped the token waits (no key file is
// made for it), and it opens when the service is back.
TEST_F(SecretStore, WhenTheServiceStopsTheTokenWaitsForIt) {
  const fs::path data = service->Folder("waits");
  Open(data)->SetString("Token", "tok-waits");
  service->StopKeyring();
  {
    auto store = Open(data);
    EXPECT_TRUE(store->Unreadable("Token"));
    EXPECT_FALSE(fs::exists(data / SqlitePreferenceStore::kKeyFile)) << "no new key while the token waits";
    service->StartKeyring();
    EXPECT_FALSE(store->Unreadable("Token"));
    EXPECT_EQ(store->GetString("Token"), "tok-waits");
  }
}

// Without a running secret service the key file serves, and moves in when one runs.
TEST_F(SecretStore, WithoutAServiceTheKeyFileServesUntilOneRuns) {
  const fs::path data = service->Folder("fallback");
  service->StopKeyring();
  Open(data)->SetString("Token", "tok-fallback");
  EXPECT_TRUE(fs::exists(data / SqlitePreferenceStore::kKeyFile));
  service->StartKeyring();
  EXPECT_EQ(Open(data)->GetString("Token"), "tok-fallback");
  EXPECT_FALSE(fs::exists(data / SqlitePreferenceStore::kKeyFile));
  EXPECT_EQ(Kept(data).size(), 64u);
}

}  // namespace
