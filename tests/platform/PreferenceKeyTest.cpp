// The key that seals the stored token: where it is found, when a new one may be made, and
// what a damaged, emptied or replaced key file does to the sealed token (it is kept, and
// opens again once its key is back).
#include "platform/PreferenceKey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

using namespace wr::platform;
using wr::testing::TempDir;
namespace fs = std::filesystem;
using State = KeyLookup::State;
using Home = PreferenceKey::Home;

SecretBox::Key KeyOf(unsigned char fill) {
  SecretBox::Key k{};
  k.fill(fill);
  return k;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A secret store in memory: what it keeps, and whether it answers.
class FakeVault final : public KeyVault {
public:
  KeyLookup Load() override {
    if (!answers) return {};
    if (!kept) return {State::Missing, {}};
    return {State::Found, *kept};
  }
  bool Save(const SecretBox::Key& key) override {
    if (!answers) return false;
    kept = key;
    return true;
  }
  bool answers = true;
  std::optional<SecretBox::Key> kept;
};

// Where the key is found and where a new one goes, for each state of the key file and the
// secret store.
TEST(PreferenceKey, IsFoundAndMadeWhereNothingKeptIsLost) {
  struct Case {
    const char* label;
    std::optional<unsigned char> file;   // the key file's key, if any
    std::optional<unsigned char> vault;  // the vault's key, if any
    bool vaultAnswers;
    Home home;
    bool sealed;
    // expected
    std::optional<unsigned char> found;  // nullopt: none (and none made); 0: a new one
    bool fileLeft;
    Home homeAfter;
  };
  const Case cases[] = {
      {"a first start goes to the secret store", {}, {}, true, Home::File, false, 0, false, Home::Vault},
      {"a first start without one writes the file", {}, {}, false, Home::File, false, 0, true, Home::File},
      {"an existing file moves into the store once", 5, {}, true, Home::File, true, 5, false, Home::Vault},
      {"a move cut short before it was recorded ends", 5, 5, true, Home::File, true, 5, false, Home::Vault},
      {"a file is kept while the store does not answer", 5, {}, false, Home::File, true, 5, true, Home::File},
      {"the store's key", {}, 7, true, Home::Vault, true, 7, false, Home::Vault},
      {"a store that does not answer is waited for", {}, {}, false, Home::Vault, true, {}, false, Home::Vault},
      {"a store that lost its key is not given a new one", {}, {}, true, Home::Vault, true, {}, false, Home::Vault},
      {"a file that lost its key is not given a new one", {}, {}, false, Home::File, true, {}, false, Home::File},
      {"a store's other key stays when the file holds ours", 5, 7, true, Home::File, true, 5, true, Home::File},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    KeyFile file(dir.path() / "prefs.key");
    if (c.file) file.Save(KeyOf(*c.file));
    auto vault = std::make_unique<FakeVault>();
    FakeVault& v = *vault;
    v.answers = c.vaultAnswers;
    if (c.vault) v.kept = KeyOf(*c.vault);
    Home home = c.home;
    PreferenceKey key(file, std::move(vault), {[&] { return home; }, [&](Home h) { home = h; }});

    const auto found = key.Find(c.sealed);
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (c.found && *c.found != 0) {
      EXPECT_EQ(*found, KeyOf(*c.found));
    }
    EXPECT_EQ(file.Load().state == State::Found, c.fileLeft);
    EXPECT_EQ(home, c.homeAfter);
    if (found && home == Home::Vault) {
      EXPECT_EQ(v.kept, found);
    }
  }
}

// A new key never takes the place of one that is kept: not of a key in the secret store
// (the token set aside may need it), not of a key file (it is set aside).
TEST(PreferenceKey, ANewKeyReplacesNothingThatIsKept) {
  TempDir dir;
  KeyFile file(dir.path() / "prefs.key");
  std::ofstream(file.path()) << "not a key";
  auto vault = std::make_unique<FakeVault>();
  FakeVault& v = *vault;
  v.kept = KeyOf(7);
  Home home = Home::Vault;
  PreferenceKey key(file, std::move(vault), {[&] { return home; }, [&](Home h) { home = h; }});
  v.answers = false;
  ASSERT_EQ(key.Find(true), std::nullopt);
  v.answers = true;
  const SecretBox::Key made = key.MakeNew();
  EXPECT_EQ(v.kept, KeyOf(7)) << "the store's key stays";
  EXPECT_EQ(home, Home::File);
  EXPECT_EQ(file.Load().key, made);
  EXPECT_EQ(ReadAll(dir.path() / "prefs.key.unusable"), "not a key");
}

class DamagedKeyFile : public ::testing::Test {
protected:
  fs::path Data() const { return dir_.path() / "data"; }
  fs::path KeyPath() const { return Data() / SqlitePreferenceStore::kKeyFile; }
  // The sealed token as the database holds it, or what was set aside.
  std::string Column(const char* sql) const {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((Data() / SqlitePreferenceStore::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
  }
  std::string Sealed() const { return Column("SELECT value FROM prefs WHERE key = 'Token'"); }
  std::string SetAside() const { return Column("SELECT value FROM sealed_aside WHERE key = 'Token'"); }

  TempDir dir_;
};

// Empty, short, random (a key, but another one) or a symbolic link: the store reads the
// token as unreadable and never as absent-to-be-replaced; the sealed token and the
// damaged file stay as they are, the key put back opens the token again, and a new token
// written meanwhile sets the old one aside instead of over it.
TEST_F(DamagedKeyFile, KeepsTheSealedTokenUntilItsKeyComesBack) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> damage;
    bool fileSetAside;  // a new key must not write over it
  };
  const Case cases[] = {
      {"emptied", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }, true},
      {"short", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << std::string(16, 'k'); }, true},
      {"random", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << std::string(32, 'r'); }, false},
      {"a symbolic link",
       [](const fs::path& p) {
         const fs::path real = p.string() + ".real";
         fs::rename(p, real);
         fs::create_symlink(real, p);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Data());
    { SqlitePreferenceStore(Data()).SetString("Token", "tok-old-account"); }
    const std::string key = ReadAll(KeyPath()), sealed = Sealed();
    ASSERT_EQ(key.size(), 32u);
    c.damage(KeyPath());
    const std::string damaged = ReadAll(KeyPath());
    {
      SqlitePreferenceStore store(Data());
      EXPECT_TRUE(store.Unreadable("Token"));
      EXPECT_FALSE(store.HasKey("Token"));
      EXPECT_EQ(Sealed(), sealed) << "the sealed token is kept as it was";
      EXPECT_EQ(ReadAll(KeyPath()), damaged) << "the key file is not written over";

      // The key comes back while the game waits: the same store opens the token again.
      fs::remove(KeyPath());
      std::ofstream(KeyPath(), std::ios::binary) << key;
      fs::permissions(KeyPath(), fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_FALSE(store.Unreadable("Token"));
      EXPECT_EQ(store.GetString("Token"), "tok-old-account");
    }

    // Damaged again, and a new guest's token comes: the old one goes aside, whole.
    fs::remove(KeyPath());
    if (std::string(c.label) == "a symbolic link") fs::remove(KeyPath().string() + ".real");
    std::ofstream(KeyPath(), std::ios::binary) << key;
    c.damage(KeyPath());
    {
      SqlitePreferenceStore store(Data());
      store.SetString("Token", "tok-new-guest");
      EXPECT_EQ(store.GetString("Token"), "tok-new-guest");
    }
    EXPECT_EQ(SetAside(), sealed) << "the old account's sealed token is set aside";
    EXPECT_EQ(SqlitePreferenceStore(Data()).GetString("Token"), "tok-new-guest");
    EXPECT_EQ(fs::exists(fs::symlink_status(KeyPath().string() + ".unusable")), c.fileSetAside);
    if (c.fileSetAside) {
      EXPECT_EQ(ReadAll(KeyPath().string() + ".unusable"), damaged);
    }
    fs::remove(KeyPath().string() + ".real");
  }
}

}  // namespace
