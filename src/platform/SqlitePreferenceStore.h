#pragma once

#include "platform/KeyVault.h"
#include "platform/PreferenceKey.h"
#include "platform/PreferenceStore.h"
#include "platform/SecretBox.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wr::platform {

// The preference store in one SQLite file, `prefs.sqlite` in the data folder. Every write is
// its own committed transaction (WAL, synchronous=NORMAL): a process killed right after a
// write loses nothing; only a power loss may undo the last writes before a checkpoint.
// Text values of the secret keys are sealed with AES-256-GCM, with the key's name as
// associated data; their plain text is registered with the log's redaction and never
// stored. The sealing key lives in the desktop's secret store when one answers (`vault`),
// else in `prefs.key` (mode 0600) beside the database (see PreferenceKey).
//
// A sealed value whose key is missing, damaged or another one is unreadable: it reads as
// absent, and it is never overwritten or deleted. Writing its key, deleting every key, or
// SetAsideUnreadable moves it into a table of its own first, where it stays. While such a
// value waits, no new key is made: a key that comes back (a restored file, a secret store
// that starts) opens it again. Failures of the database are logged, never thrown, once the
// store is open.
class SqlitePreferenceStore : public PreferenceStore {
public:
  // Creates the data folder (with its parents) and the files when missing. Throws
  // std::runtime_error when the database cannot be opened or a needed key not be made.
  explicit SqlitePreferenceStore(const std::filesystem::path& dataDir, std::set<std::string> secretKeys = {"Token"},
                                 std::unique_ptr<KeyVault> vault = nullptr);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  void SetInt(const std::string& key, std::int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;

  std::int32_t GetInt(const std::string& key) const override;
  float GetFloat(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;

  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;

  bool Unreadable(const std::string& key) const override;
  void SetAsideUnreadable() override;

  static constexpr const char* kDatabaseFile = "prefs.sqlite";
  static constexpr const char* kKeyFile = "prefs.key";

private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
  enum class Type : int { Int = 0, Float = 1, Text = 2, Sealed = 3 };
  struct Row;

  std::optional<Row> Read(const std::string& key) const;
  // Opens a sealed value; when it does not open, the key is looked for again once (it may
  // have come back) before the value counts as unreadable.
  std::optional<std::string> Unseal(const std::string& key, const Row& row) const;
  std::optional<std::string> OpenSealed(const std::string& key, const Row& row) const;  // caller holds keyMutex_
  void Write(const std::string& key, Type type, const std::function<void(sqlite3_stmt*)>& bind);
  // The secret keys whose sealed values do not open.
  std::vector<std::string> UnreadableKeys() const;
  void SetAside(const std::string& key);
  bool AnySealed() const;
  PreferenceKey::Home ReadHome() const;
  void WriteHome(PreferenceKey::Home home);

  static Database Open(const std::filesystem::path& file);
  static void MakeDatabase(const std::filesystem::path& file);
  Statement Prepare(const char* sql) const;

  std::set<std::string> secretKeys_;
  Database db_;  // declared before the statements, so it is closed after them
  Statement upsert_;
  Statement select_;
  Statement deleteAll_;
  mutable std::mutex mutex_;     // the database's statements
  mutable std::mutex keyMutex_;  // the key and the box; taken before mutex_
  mutable PreferenceKey key_;
  mutable std::optional<SecretBox> box_;  // empty while the key waits to come back
};

}  // namespace wr::platform
