/*
 * Opens a SQLite file readable by its owner alone and runs SQL on it, turning SQLite's error codes
 * into exceptions. A statement object borrows a prepared statement from its connection's map,
 * binds, steps and reads columns, then gives it back in its destructor, so the connection must
 * outlive it. Transactions go through the same connection and cover whatever runs on it until they
 * end.
 */
#include "core/Sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wrs::db {

namespace {
[[noreturn]] void Fail(sqlite3* db, const char* what) {
  throw Error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Makes the database file, and its WAL and shared-memory files if present, readable and
// writable by the user alone, creating the database file so. SQLite gives the WAL and
// shared-memory files it creates later the database file's mode.
void MakePrivate(const std::string& path) {
  if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string file = path + suffix;
    const int flags = O_RDWR | O_CLOEXEC | (*suffix ? 0 : O_CREAT);
    const int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0) {
      if (*suffix && errno == ENOENT) continue;
      throw Error("open database " + file + ": " + std::strerror(errno));
    }
    // The mode given to open counts only for a file it creates; one that already exists is
    // tightened here. errno is saved because close may overwrite it.
    const int rc = ::fchmod(fd, 0600);
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw Error("make database " + file + " private: " + std::strerror(err));
  }
}
}  // namespace

Db::Db(const std::string& path) {
  MakePrivate(path);
  // NOMUTEX leaves out SQLite's own locking, so a connection and its statements must not be used
  // by two threads at once.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed
    // here: the destructor doesn't run when a constructor throws.
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw Error("open database: " + msg);
  }
  sqlite3_busy_timeout(db_, 5000);
}

Db::~Db() {
  // sqlite3_close refuses while statements remain, so they are finalized first.
  for (auto& [sql, c] : statements_) sqlite3_finalize(c.stmt);
  sqlite3_close(db_);
}

sqlite3_stmt* Db::Borrow(const char* sql, bool& cached) {
  auto it = statements_.find(std::string_view(sql));
  if (it != statements_.end() && !it->second.inUse) {
    it->second.inUse = true;
    cached = true;
    return it->second.stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Fail(db_, "prepare");
  }
  // The same SQL twice at once (a statement still open while it runs again): the second
  // is not kept.
  cached = it == statements_.end();
  if (cached) statements_.emplace(sql, Cached{stmt, true});
  return stmt;
}

void Db::Return(const char* sql, sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // The entry is there: only statements Borrow put in the map come back, and none is erased.
  statements_.find(std::string_view(sql))->second.inUse = false;
}

void Db::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown";
    sqlite3_free(err);
    throw Error("exec: " + msg);
  }
}

std::int64_t Db::Changes() const { return sqlite3_changes(db_); }

// cached_ is declared before stmt_, so its false is set before Borrow writes to it; in the other
// order it would wipe out Borrow's answer.
Stmt::Stmt(Db& db, const char* sql) : db_(db), sql_(sql), stmt_(db.Borrow(sql, cached_)) {}

Stmt::~Stmt() {
  if (cached_)
    db_.Return(sql_, stmt_);
  else
    sqlite3_finalize(stmt_);
}

Stmt& Stmt::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_.handle(), "bind");
  return *this;
}

Stmt& Stmt::Bind(int index, std::string_view text) {
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    Fail(db_.handle(), "bind");
  return *this;
}

Stmt& Stmt::BindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(db_.handle(), "bind");
  return *this;
}

Stmt& Stmt::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_.handle(), "bind");
  return *this;
}

Stmt& Stmt::Bind(int index, const std::optional<int>& value) { return value ? Bind(index, *value) : BindNull(index); }

bool Stmt::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_.handle(), "step");
}

void Stmt::Run() {
  while (Step()) {}
}

void Stmt::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Stmt::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
std::int64_t Stmt::Int(int col) const { return sqlite3_column_int64(stmt_, col); }
std::string Stmt::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  // The length is asked for after the text, so it counts UTF-8 bytes and keeps embedded zeros.
  // NULL reads as an empty string.
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}
std::optional<int> Stmt::OptInt(int col) const {
  if (IsNull(col)) return std::nullopt;
  return static_cast<int>(Int(col));
}

// Taking the write lock at the start makes waiting for another writer happen here, not halfway
// through.
Transaction::Transaction(Db& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }
Transaction::~Transaction() {
  // Calls SQLite directly because Exec throws, which a destructor must not.
  if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}
void Transaction::Commit() {
  db_.Exec("COMMIT");
  // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
  done_ = true;
}

}  // namespace wrs::db
