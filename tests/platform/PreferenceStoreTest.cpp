#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SecretBox.h"
#include "platform/SqlitePreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

using namespace wr::platform;
using wr::testing::TempDir;

// A recognisable text, so that a search through raw file bytes or log lines cannot hit it by
// chance.
constexpr const char* kToken = "tok-9f8e7d6c5b4a-PLAIN";

// The same behaviour is asked of the SQLite store and of the in-memory double.
struct StoreKind {
  const char* name;
  // Makes a store for the given folder; the caller owns it.
  std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path&)> make;
};

// Runs every contract test once per StoreKind, each time with a new folder and a new store.
class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
  void SetUp() override { store_ = GetParam().make(dir_.path() / "data"); }
  TempDir dir_;
  // Declared after dir_ so that it is destroyed first: the store has closed its files before the
  // folder object goes.
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreContract, RoundTripsEveryType) {
  PreferenceStore& s = *store_;
  s.SetInt("TotPas", 1);
  // The two ends of the 32-bit range show that the sign and all bits survive storage.
  s.SetInt("min", INT32_MIN);
  s.SetInt("max", INT32_MAX);
  // Floats are compared exactly. -12.625 has an exact binary form, but 1.0e-30 has none, so the
  // second value fails if storage goes through a short decimal text.
  s.SetFloat("Teloranc", -12.625f);
  s.SetFloat("tiny", 1.0e-30f);
  s.SetString("Displayname", "بازیکن شماره ۱");
  s.SetString("empty", "");
  s.SetString("Token", kToken);
  EXPECT_EQ(s.GetInt("TotPas"), 1);
  EXPECT_EQ(s.GetInt("min"), INT32_MIN);
  EXPECT_EQ(s.GetInt("max"), INT32_MAX);
  EXPECT_EQ(s.GetFloat("Teloranc"), -12.625f);
  EXPECT_EQ(s.GetFloat("tiny"), 1.0e-30f);
  EXPECT_EQ(s.GetString("Displayname"), "بازیکن شماره ۱");
  EXPECT_EQ(s.GetString("empty"), "");
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("Token"), kToken);
}

TEST_P(PreferenceStoreContract, AbsentKeysGiveDefaultsAndCaseMatters) {
  PreferenceStore& s = *store_;
  EXPECT_FALSE(s.HasKey("gold"));
  // A missing key reads as the default of the type asked for, so only HasKey can tell it from a
  // stored zero.
  EXPECT_EQ(s.GetInt("gold"), 0);
  EXPECT_EQ(s.GetFloat("gold"), 0.0f);
  EXPECT_EQ(s.GetString("gold"), "");
  s.SetInt("gold", 5);
  EXPECT_TRUE(s.HasKey("gold"));
  EXPECT_FALSE(s.HasKey("Gold"));
  EXPECT_EQ(s.GetInt("GOLD"), 0);
}

TEST_P(PreferenceStoreContract, WritingAnotherTypeReplacesTheValue) {
  PreferenceStore& s = *store_;
  s.SetInt("k", 7);
  s.SetString("k", "seven");
  // A key holds one value of one type. After the text is written the old 7 must be gone, and
  // reading with another type's getter gives that type's default, not a conversion.
  EXPECT_EQ(s.GetInt("k"), 0);
  EXPECT_EQ(s.GetString("k"), "seven");
  s.SetFloat("k", 7.5f);
  EXPECT_EQ(s.GetString("k"), "");
  EXPECT_EQ(s.GetFloat("k"), 7.5f);
  s.SetInt("k", 8);
  EXPECT_EQ(s.GetFloat("k"), 0.0f);
  EXPECT_EQ(s.GetInt("k"), 8);
  // Writing the same type again takes the overwrite path, not the change of type.
  s.SetInt("k", 9);
  EXPECT_EQ(s.GetInt("k"), 9);
}

TEST_P(PreferenceStoreContract, DeleteAllRemovesEveryKey) {
  PreferenceStore& s = *store_;
  s.SetInt("a", 1);
  s.SetFloat("b", 2.0f);
  s.SetString("Token", kToken);
  s.DeleteAll();
  for (const char* key : {"a", "b", "Token"}) EXPECT_FALSE(s.HasKey(key)) << key;
  s.SetInt("a", 3);  // the store stays usable
  EXPECT_EQ(s.GetInt("a"), 3);
}

// The last argument turns StoreKind's name into the test name suffix, so a failure says which
// store broke the contract.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(StoreKind{"Sqlite",
                                [](const std::filesystem::path& dir) -> std::unique_ptr<PreferenceStore> {
                                  return std::make_unique<SqlitePreferenceStore>(dir);
                                }},
                      StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
                                  // The path is ignored, because this store keeps nothing on disk.
                                  return std::make_unique<MemoryPreferenceStore>();
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
  // Two levels that do not exist yet, so opening a store here also shows that it creates the
  // missing folders.
  std::filesystem::path Data() const { return dir_.path() / "nested" / "data"; }

  // Reads in binary mode, byte for byte, since database files contain zero bytes.
  std::string ReadAll(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs `write` in a forked child that ends by `finish` without any clean-up; returns
  // whether the child ran to that point.
  static bool InChild(const std::function<void()>& write, const std::function<void()>& finish) {
    // The child gets a copy of the test process. It must never return from this function, or the
    // rest of the test program would run twice.
    const pid_t pid = fork();
    if (pid == 0) {
      write();
      finish();
      // Reached only if finish returns; status 3 then makes the parent report false.
      _exit(3);  // not reached
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Accepts exactly the two endings the callers use: a normal exit with status 0, or death by
    // SIGKILL. A crash inside write gives another signal and counts as false.
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  TempDir dir_;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
  {
    // The inner scope closes this store before the second one opens, so the values below cannot
    // come from memory still held by the first.
    SqlitePreferenceStore store(Data());
    store.SetInt("TotPas", 1);
    store.SetFloat("Teloranc", 3.25f);
    store.SetString("SeverTime", "05/07/2024 13:04:09");
    store.SetString("Token", kToken);
  }
  EXPECT_TRUE(std::filesystem::exists(Data() / "prefs.sqlite"));
  SqlitePreferenceStore store(Data());
  EXPECT_EQ(store.GetInt("TotPas"), 1);
  EXPECT_EQ(store.GetFloat("Teloranc"), 3.25f);
  EXPECT_EQ(store.GetString("SeverTime"), "05/07/2024 13:04:09");
  EXPECT_EQ(store.GetString("Token"), kToken);
}

// A first start cut short while it made the database left its made file, a stray log, or
// an empty database: the next start makes it anew, whole, and writes go on as usual.
TEST_F(SqlitePreferenceStoreTest, AFirstStartCutShortIsMadeAgain) {
  struct Case {
    const char* label;
    std::vector<const char*> leftBehind;
  };
  const Case cases[] = {
      {"nothing yet", {}},
      {"the made file, half written", {"prefs.sqlite.new", "prefs.sqlite.new-wal"}},
      {"an empty database and a log of another one", {"prefs.sqlite", "prefs.sqlite-wal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(Data());
    std::filesystem::create_directories(Data());
    for (const char* name : c.leftBehind)
      std::ofstream(Data() / name, std::ios::binary) << (std::string(name).ends_with("-wal") ? "not a log" : "");
    {
      SqlitePreferenceStore store(Data());
      store.SetInt("TotPas", 2);
    }
    EXPECT_FALSE(std::filesystem::exists(Data() / "prefs.sqlite.new"));
    SqlitePreferenceStore store(Data());
    EXPECT_EQ(store.GetInt("TotPas"), 2);
  }
}

// The sanitizer build shows that nothing opened before the failure is left behind.
TEST_F(SqlitePreferenceStoreTest, ADatabaseThatCannotBeUsedThrowsAndLeavesNothingOpen) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  // Each row prepares something unusable at the database path: a folder, 4096 bytes that are no
  // SQLite header, or a symbolic link.
  const Case cases[] = {
      {"the database is a folder", [](const std::filesystem::path& db) { std::filesystem::create_directory(db); }},
      {"the database is no database",
       [](const std::filesystem::path& db) { std::ofstream(db) << std::string(4096, 'x'); }},
      {"the database is a link",
       [](const std::filesystem::path& db) {
         std::ofstream(db.string() + ".real").put('\0');
         std::filesystem::create_symlink(db.string() + ".real", db);
       }},
  };
  for (const Case& c : cases) {
    // The label doubles as the folder name, which keeps the rows apart.
    const std::filesystem::path data = dir_.path() / c.label;
    std::filesystem::create_directories(data);
    // The damage has to be in place before the constructor runs, as that is where the failure is
    // expected.
    c.spoil(data / SqlitePreferenceStore::kDatabaseFile);
    EXPECT_THROW(SqlitePreferenceStore store(data), std::runtime_error) << c.label;
  }
}

TEST_F(SqlitePreferenceStoreTest, WritesSurviveAProcessThatDiesRightAfter) {
  struct Case {
    const char* label;
    std::function<void()> finish;
  };
  const Case cases[] = {
      {"_exit", [] { _exit(0); }},
      {"SIGKILL", [] { kill(getpid(), SIGKILL); }},
  };
  int round = 0;
  for (const Case& c : cases) {
    ++round;
    // Both rounds share one database. The prefix gives each round its own keys, so values left by
    // round 1 cannot satisfy the checks of round 2; Token is shared, and its text ends in the
    // round number instead.
    const std::string prefix = std::to_string(round);
    const bool ran = InChild(
        [&] {
          SqlitePreferenceStore store(Data());
          for (int i = 0; i < 20; ++i) store.SetInt(prefix + "n" + std::to_string(i), i);
          store.SetString(prefix + "Username", "player-" + prefix);
          store.SetString("Token", kToken + prefix);
          store.SetFloat(prefix + "last", 0.5f);
        },
        c.finish);
    // Without this stop, a child that never finished writing would show up as a string of
    // misleading value mismatches.
    ASSERT_TRUE(ran) << c.label;
    // Opened only after waitpid has returned in InChild, so the writer is gone and the values come
    // from disk.
    SqlitePreferenceStore store(Data());
    for (int i = 0; i < 20; ++i) { EXPECT_EQ(store.GetInt(prefix + "n" + std::to_string(i)), i) << c.label; }
    EXPECT_EQ(store.GetString(prefix + "Username"), "player-" + prefix) << c.label;
    EXPECT_EQ(store.GetString("Token"), kToken + prefix) << c.label;
    EXPECT_EQ(store.GetFloat(prefix + "last"), 0.5f) << c.label;
  }
}

TEST_F(SqlitePreferenceStoreTest, TokenPlainTextIsInNoFileAndNoLogLine) {
  // Started before the store opens, so that lines logged while opening are searched as well.
  Log::Capture capture;
  {
    SqlitePreferenceStore store(Data());
    store.SetString("Token", kToken);
    store.SetString("Token", kToken);  // the older copy stays in the WAL too
    store.SetString("Username", "u1");
    EXPECT_EQ(store.GetString("Token"), kToken);
    // Nothing in this test registers the token with Log, so the redaction checked at the end shows
    // that the store did so when the value was set.
    Log::Info(std::string("Authorization set from ") + kToken);
    // Scan while the WAL is still there, and again after it is checkpointed on close.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Data())) {
      // The failure message prints only the file name, never the content that was searched.
      EXPECT_EQ(ReadAll(entry.path()).find(kToken), std::string::npos) << entry.path().filename();
    }
  }
  int files = 0;
  // This second scan starts at the temporary root, so a file left outside the data folder is found
  // too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(ReadAll(entry.path()).find(kToken), std::string::npos) << entry.path().filename();
  }
  // Guards against an empty pass: if the scan met no files, the searches above would prove
  // nothing. The database and the key file make two.
  EXPECT_GE(files, 2);
  EXPECT_FALSE(capture.Contains(kToken));
  EXPECT_TRUE(capture.Contains("Authorization set from [redacted]"));
}

TEST_F(SqlitePreferenceStoreTest, KeyFileIsUserOnly) {
  SqlitePreferenceStore store(Data());
  struct stat st {};
  ASSERT_EQ(stat((Data() / "prefs.key").c_str(), &st), 0);
  // The mask strips the file type bits and leaves the permissions. The key must be exactly 0600,
  // while the database only has to grant nothing to group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(stat((Data() / "prefs.sqlite").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(SqlitePreferenceStoreTest, UnreadableSecretReadsAbsent) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& data)> damage;
  };
  // Edits the database through its own connection, behind the store's back. An open failure ends
  // the lambda early, which ASSERT allows because it returns nothing.
  auto execSql = [](const std::filesystem::path& data, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  const Case cases[] = {
      {"flipped ciphertext byte",
       [&](const std::filesystem::path& data) {
         // SQLite counts substr from 1, so this swaps byte 15 and keeps the rest. The CASE
         // guarantees a real change: a 00 byte becomes 01, and any other value becomes 00.
         execSql(data,
                 "UPDATE prefs SET value = substr(value, 1, 14) || "
                 "(CASE WHEN substr(value, 15, 1) = x'00' THEN x'01' ELSE x'00' END) || "
                 "substr(value, 16) WHERE key = 'Token'");
       }},
      {"truncated",
       [&](const std::filesystem::path& data) {
         execSql(data, "UPDATE prefs SET value = substr(value, 1, 10) WHERE key = 'Token'");
       }},
      {"moved to another key",
       [&](const std::filesystem::path& data) {
         // Sealed under "Token"; the key name is the associated data, so it fails elsewhere.
         execSql(data,
                 "DELETE FROM prefs WHERE key = 'Token';"
                 "UPDATE prefs SET key = 'Token' WHERE key = 'Token2';");
       }},
      {"key file replaced", [&](const std::filesystem::path& data) { std::filesystem::remove(data / "prefs.key"); }},
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::filesystem::path data = dir_.path() / ("case" + std::to_string(++round));
    {
      // The second argument lists the keys whose values are sealed. Two are needed for the row
      // that moves one sealed value under the other's name.
      SqlitePreferenceStore store(data, {"Token", "Token2"});
      store.SetString("Token", kToken);
      store.SetString("Token2", "other-secret-text");
      store.SetInt("kept", 4);
    }
    // Runs while no store is open, so the damage meets a closed database and the next store has to
    // read it from disk.
    c.damage(data);
    // Started before the store reopens, because the error may be logged while opening or at the
    // first read.
    Log::Capture capture;
    SqlitePreferenceStore store(data, {"Token", "Token2"});
    EXPECT_EQ(store.GetString("Token"), "") << c.label;
    EXPECT_FALSE(store.HasKey("Token")) << c.label;
    // Damage to a secret must not cost the ordinary values beside it.
    EXPECT_EQ(store.GetInt("kept"), 4) << c.label;
    bool errorLogged = false;
    for (const auto& entry : capture.Entries()) { errorLogged = errorLogged || entry.level == Log::Level::Error; }
    EXPECT_TRUE(errorLogged) << c.label;
    // The store has to recover by itself: after the failed read, even with the key file gone, a
    // new token can be sealed and read back.
    store.SetString("Token", "fresh-token-value");  // a new write is readable again
    EXPECT_EQ(store.GetString("Token"), "fresh-token-value") << c.label;
  }
}

TEST(SecretBoxTest, SealsWithFreshNoncesAndChecksAssociatedData) {
  SecretBox::Key key{};
  key.fill(7);
  const SecretBox box(key);
  const std::string a = box.Seal("secret", "Token");
  const std::string b = box.Seal("secret", "Token");
  // The same text under the same key and name seals differently each time, because every call
  // draws a fresh nonce.
  EXPECT_NE(a, b);
  // One leading byte, the nonce, the 6 bytes of "secret" and the tag: the ciphertext is as long as
  // the text, with no padding.
  EXPECT_EQ(a.size(), 1 + SecretBox::kNonceSize + 6 + SecretBox::kTagSize);
  EXPECT_EQ(box.Open(a, "Token"), "secret");
  EXPECT_EQ(box.Open(b, "Token"), "secret");
  // The associated data is compared exactly, so a change of letter case is enough to fail. Failure
  // is an empty optional, not an exception.
  EXPECT_EQ(box.Open(a, "token"), std::nullopt);
  EXPECT_EQ(box.Open("", "Token"), std::nullopt);
  EXPECT_EQ(box.Open(box.Seal("", "Token"), "Token"), "");
  key.fill(8);
  // Another key must fail the tag check and give nothing back, rather than return garbled text.
  EXPECT_EQ(SecretBox(key).Open(a, "Token"), std::nullopt);
}

}  // namespace
