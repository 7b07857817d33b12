#pragma once
// A thin RAII layer over sqlite3: one connection, prepared statements with bound
// parameters only, and a scoped transaction that rolls back unless committed. A
// connection keeps its statements prepared for reuse: compiling SQL costs more than
// running these small statements.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace wrs::db {

class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Db {
public:
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(const char* sql);  // fixed statements only (schema, pragmas)
  sqlite3* handle() const { return db_; }
  std::int64_t Changes() const;

private:
  friend class Stmt;
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // The statement kept for this SQL, or a new one (kept too when none is); `cached` says
  // whether it goes back with Return rather than being finalized.
  sqlite3_stmt* Borrow(const char* sql, bool& cached);
  void Return(const char* sql, sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Cached, TextHash, std::equal_to<>> statements_;
};

class Stmt {
public:
  Stmt(Db& db, const char* sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int index, std::int64_t value);
  Stmt& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Stmt& Bind(int index, std::string_view text);
  Stmt& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  Stmt& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
  Stmt& BindBlob(int index, std::string_view bytes);
  Stmt& BindNull(int index);
  Stmt& Bind(int index, const std::optional<int>& value);

  bool Step();  // true while a row is available
  void Run();   // steps to the end
  void Reset();

  bool IsNull(int col) const;
  std::int64_t Int(int col) const;
  std::string Text(int col) const;
  std::optional<int> OptInt(int col) const;

private:
  Db& db_;
  const char* sql_;
  bool cached_ = false;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless Commit() ran.
class Transaction {
public:
  explicit Transaction(Db& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

private:
  Db& db_;
  bool done_ = false;
};

}  // namespace wrs::db
