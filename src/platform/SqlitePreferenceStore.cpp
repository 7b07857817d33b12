#include "platform/SqlitePreferenceStore.h"

#include "platform/Log.h"
#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace wr::platform {

// The tag and the variant must agree: Int holds int64, Float double, Text and Sealed a string.
// Callers check the tag before std::get, which throws on a mismatch.
struct SqlitePreferenceStore::Row {
  Type type;
  std::variant<std::int64_t, double, std::string> value;
};

namespace {

// How long a statement waits for a lock another connection to the file holds.
constexpr std::chrono::milliseconds kBusyWait{5000};
constexpr char kKeyHome[] = "key_home";  // where the sealing key lives: "file" or "vault"

// The tables: the preferences; sealed values that could not be opened, kept for a key that
// may come back; and the store's own notes.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value);"
    "CREATE TABLE IF NOT EXISTS sealed_aside ("
    " id INTEGER PRIMARY KEY,"
    " key TEXT NOT NULL,"
    " value BLOB NOT NULL,"
    " set_aside_at TEXT NOT NULL DEFAULT (datetime('now')));"
    "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

// Resets a statement and clears its bindings when the scope ends.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  // Without the reset, a SELECT that returned a row would keep its read transaction open. Clearing
  // the bindings also frees SQLite's copies of the bound key and value.
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied first because SQLite allocated the buffer and it has to be freed
    // before the throw.
    std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("preference store: " + message);
  }
}

// Runs one statement of text parameters; false (logged) when it fails.
bool Run(sqlite3* db, const char* sql, std::initializer_list<std::string_view> texts) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    Log::Error(std::string("preference store: ") + sqlite3_errmsg(db));
    return false;
  }
  int i = 0;
  for (std::string_view t : texts) sqlite3_bind_text(raw, ++i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(raw);
  sqlite3_finalize(raw);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    Log::Error(std::string("preference store: ") + sqlite3_errmsg(db));
    return false;
  }
  return true;
}

}  // namespace

// sqlite3_close refuses to close a connection that still has unfinalized statements, so the
// statements have to be destroyed first.
void SqlitePreferenceStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqlitePreferenceStore::FinalizeStatement::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqlitePreferenceStore::Database SqlitePreferenceStore::Open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(
      file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
      nullptr);
  Database db(raw);  // a failed open may still leave a handle to close
  if (rc != SQLITE_OK) {
    // The handle is null when SQLite could not allocate one, and then only the result code can be
    // turned into text.
    const std::string message = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    throw std::runtime_error("preference store: cannot open " + file.string() + ": " + message);
  }
  return db;
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) const {
  sqlite3_stmt* raw = nullptr;
  // The persistent flag tells SQLite that the statement will be kept and run many times.
  const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) throw std::runtime_error(std::string("preference store: ") + sqlite3_errmsg(db_.get()));
  return statement;
}

// The first start's database is made under a name of its own with no syncs, synced once
// whole and then given its name: one sync instead of SQLite's five for a new database in
// write-ahead mode (its rollback journal, the folder twice, the file, the new log's
// header). A start cut short leaves the made file only, made again at the next start; the
// folder's entry reaches the disk with the first commit, whose new log syncs the folder.
void SqlitePreferenceStore::MakeDatabase(const std::filesystem::path& file) {
  const std::string made = file.string() + ".new";
  std::error_code ignored;
  // A log left without its database belongs to nothing: SQLite would apply it to the new one.
  for (const std::string& stale : {made, made + "-wal", made + "-shm", file.string() + "-wal", file.string() + "-shm"})
    std::filesystem::remove(stale, ignored);
  if (!MakeUserOnly(made, true))
    throw std::system_error(errno, std::generic_category(), "preference store: cannot make " + made);
  {
    Database db = Open(made);
    Exec(db.get(), "PRAGMA synchronous=OFF");
    Exec(db.get(), "PRAGMA journal_mode=WAL");
    Exec(db.get(), kSchema);
    Exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
  }  // closed: the log is folded in and removed
  const int fd = ::open(made.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || ::rename(made.c_str(), file.c_str()) != 0)
    throw std::system_error(errno, std::generic_category(), "preference store: cannot put " + made + " in place");
}

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& dataDir, std::set<std::string> secretKeys,
                                             std::unique_ptr<KeyVault> vault)
    : secretKeys_(std::move(secretKeys)),
      key_(KeyFile(dataDir / kKeyFile), std::move(vault),
           {[this] { return ReadHome(); }, [this](PreferenceKey::Home home) { WriteHome(home); }}) {
  std::filesystem::create_directories(dataDir);
  const std::filesystem::path file = dataDir / kDatabaseFile;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) MakeDatabase(file);
  // SQLite makes its WAL and shared-memory files with the database file's mode; ones left
  // by an earlier run are restricted too.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (!MakeUserOnly(file.string() + suffix, suffix[0] == '\0'))
      throw std::system_error(errno, std::generic_category(),
                              "preference store: cannot restrict " + file.string() + suffix + " to the user");
  }
  db_ = Open(file);
  sqlite3_busy_timeout(db_.get(), static_cast<int>(kBusyWait.count()));
  // A commit is in the write-ahead log before it returns, so a killed process loses
  // nothing written (NORMAL syncs only at checkpoints, not at every commit). The log is
  // kept between runs and not checkpointed at close, so the first write of a run does not
  // wait for a new log's header and folder to reach the disk.
  Exec(db_.get(), "PRAGMA synchronous=NORMAL");
  int on = 1;
  sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &on);
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Exec(db_.get(), "PRAGMA journal_mode=WAL");
  Exec(db_.get(), kSchema);
  upsert_ = Prepare(
      "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
  select_ = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM prefs");

  std::lock_guard keyLock(keyMutex_);
  if (auto key = key_.Find(AnySealed())) box_.emplace(*key);
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

PreferenceKey::Home SqlitePreferenceStore::ReadHome() const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* raw = nullptr;
  PreferenceKey::Home home = PreferenceKey::Home::File;  // where every store began
  if (sqlite3_prepare_v2(db_.get(), "SELECT value FROM meta WHERE name = ?1", -1, &raw, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(raw, 1, kKeyHome, -1, SQLITE_STATIC);
    if (sqlite3_step(raw) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      if (text && std::string_view(text) == "vault") home = PreferenceKey::Home::Vault;
    }
  }
  sqlite3_finalize(raw);
  return home;
}

void SqlitePreferenceStore::WriteHome(PreferenceKey::Home home) {
  std::lock_guard lock(mutex_);
  Run(db_.get(),
      "INSERT INTO meta (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      {kKeyHome, home == PreferenceKey::Home::Vault ? "vault" : "file"});
}

bool SqlitePreferenceStore::AnySealed() const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* raw = nullptr;
  bool any = false;
  if (sqlite3_prepare_v2(db_.get(), "SELECT 1 FROM prefs WHERE type = 3 LIMIT 1", -1, &raw, nullptr) == SQLITE_OK)
    any = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return any;
}

// Fills parameters 1 and 2 and leaves the third to `bind`, which runs with the mutex held and so
// must not call back into the store. If the step fails, the row keeps its earlier value.
void SqlitePreferenceStore::Write(const std::string& key, Type type, const std::function<void(sqlite3_stmt*)>& bind) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = upsert_.get();
  // Declared after the lock, so the statement is reset before another thread can take it.
  ResetOnExit reset{stmt};
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(stmt, 2, static_cast<int>(type));
  bind(stmt);
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    Log::Error("preference store: cannot write \"" + key + "\": " + sqlite3_errmsg(db_.get()));
  }
}

void SqlitePreferenceStore::SetInt(const std::string& key, std::int32_t value) {
  Write(key, Type::Int, [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
  Write(key, Type::Float, [value](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, static_cast<double>(value)); });
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (secretKeys_.count(key) == 0) {
    Write(key, Type::Text, [&value](sqlite3_stmt* stmt) {
      sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
    return;
  }
  Log::AddSecret(value);
  if (Unreadable(key)) SetAside(key);  // never written over
  std::string sealed;
  try {
    std::lock_guard keyLock(keyMutex_);
    if (!box_) box_.emplace(key_.MakeNew());
    sealed = box_->Seal(value, key);
  } catch (const std::exception& e) {
    Log::Error("preference store: cannot encrypt \"" + key + "\": " + e.what());
    return;
  }
  Write(key, Type::Sealed, [&sealed](sqlite3_stmt* stmt) {
    sqlite3_bind_blob(stmt, 3, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
  });
}

// Returns an empty result for an absent key, a database error or an unknown type; the last two are
// logged, so callers fall back to their defaults.
std::optional<SqlitePreferenceStore::Row> SqlitePreferenceStore::Read(const std::string& key) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = select_.get();
  ResetOnExit reset{stmt};
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Log::Error("preference store: cannot read \"" + key + "\": " + sqlite3_errmsg(db_.get()));
    return std::nullopt;
  }
  // The tag comes from disk and may be any integer, which the default branch handles.
  Row row{static_cast<Type>(sqlite3_column_int(stmt, 0)), std::int64_t{0}};
  switch (row.type) {
    case Type::Int: row.value = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1)); break;
    case Type::Float: row.value = sqlite3_column_double(stmt, 1); break;
    case Type::Text:
    case Type::Sealed: {
      const void* data = row.type == Type::Text ? static_cast<const void*>(sqlite3_column_text(stmt, 1))
                                                : sqlite3_column_blob(stmt, 1);
      // Asked for after the text or blob call, since that call may convert the value and change
      // its length. The bytes are copied below because SQLite's pointer is valid only until the
      // statement is reset.
      const int size = sqlite3_column_bytes(stmt, 1);
      row.value =
          data != nullptr ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
      break;
    }
    default: Log::Error("preference store: \"" + key + "\" has an unknown type"); return std::nullopt;
  }
  return row;
}

std::optional<std::string> SqlitePreferenceStore::OpenSealed(const std::string& key, const Row& row) const {
  if (!box_) return std::nullopt;
  return box_->Open(std::get<std::string>(row.value), key);
}

std::optional<std::string> SqlitePreferenceStore::Unseal(const std::string& key, const Row& row) const {
  std::lock_guard keyLock(keyMutex_);
  auto plain = OpenSealed(key, row);
  if (!plain) {
    // The key may have come back since: a restored key file, a secret store now running.
    if (auto found = key_.Find(true); found) {
      box_.emplace(*found);
      plain = OpenSealed(key, row);
    }
  }
  if (!plain) {
    Log::Error("preference store: the stored \"" + key + "\" does not decrypt; read as absent");
    return std::nullopt;
  }
  Log::AddSecret(*plain);
  return plain;
}

bool SqlitePreferenceStore::Unreadable(const std::string& key) const {
  const auto row = Read(key);
  return row && row->type == Type::Sealed && !Unseal(key, *row);
}

std::vector<std::string> SqlitePreferenceStore::UnreadableKeys() const {
  std::vector<std::string> keys;
  for (const std::string& key : secretKeys_)
    if (Unreadable(key)) keys.push_back(key);
  return keys;
}

void SqlitePreferenceStore::SetAside(const std::string& key) {
  std::lock_guard lock(mutex_);
  const bool moved =
      Run(db_.get(), "BEGIN IMMEDIATE", {}) &&
      Run(db_.get(), "INSERT INTO sealed_aside (key, value) SELECT key, value FROM prefs WHERE key = ?1 AND type = 3",
          {key}) &&
      Run(db_.get(), "DELETE FROM prefs WHERE key = ?1 AND type = 3", {key}) && Run(db_.get(), "COMMIT", {});
  if (!moved) {
    Run(db_.get(), "ROLLBACK", {});
    Log::Error("preference store: the unreadable \"" + key + "\" could not be set aside");
    return;
  }
  Log::Warn("preference store: the unreadable \"" + key + "\" is kept aside");
}

void SqlitePreferenceStore::SetAsideUnreadable() {
  for (const std::string& key : UnreadableKeys()) SetAside(key);
  std::lock_guard keyLock(keyMutex_);
  if (box_) return;
  try {
    box_.emplace(key_.MakeNew());
  } catch (const std::exception& e) { Log::Error(std::string("preference store: no new key: ") + e.what()); }
}

std::int32_t SqlitePreferenceStore::GetInt(const std::string& key) const {
  const auto row = Read(key);
  // Types are not converted: a key stored as Float or Text reads as 0 here.
  if (!row || row->type != Type::Int) return 0;
  return static_cast<std::int32_t>(std::get<std::int64_t>(row->value));
}

float SqlitePreferenceStore::GetFloat(const std::string& key) const {
  const auto row = Read(key);
  if (!row || row->type != Type::Float) return 0.0f;
  return static_cast<float>(std::get<double>(row->value));
}

std::string SqlitePreferenceStore::GetString(const std::string& key) const {
  const auto row = Read(key);
  if (!row) return {};
  if (row->type == Type::Text) return std::get<std::string>(row->value);
  // The row's tag decides, not secretKeys_, so a value stored as plain text before its key became
  // secret still reads.
  if (row->type == Type::Sealed) return Unseal(key, *row).value_or(std::string());
  return {};
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
  const auto row = Read(key);
  if (!row) return false;
  // A secret that cannot be decrypted is as good as absent: the caller would otherwise act
  // on a credential it cannot read.
  if (row->type == Type::Sealed) return Unseal(key, *row).has_value();
  return true;
}

void SqlitePreferenceStore::DeleteAll() {
  // What cannot be read now may be read once its key is back: it is kept, not deleted.
  for (const std::string& key : UnreadableKeys()) SetAside(key);
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = deleteAll_.get();
  ResetOnExit reset{stmt};
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    Log::Error(std::string("preference store: cannot delete the keys: ") + sqlite3_errmsg(db_.get()));
  }
}

}  // namespace wr::platform
