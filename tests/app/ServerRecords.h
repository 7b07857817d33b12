#pragma once
// What the development server has written about a player, read from its database (the
// server keeps running: SQLite lets a reader in beside it).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wr::testing {

struct PlayerRecord {
  int gold = -1, level = 0, xp = 0, wins = 0, losses = 0, draws = 0;
  long long ledger = 0;  // the sum of the gold ledger, which must equal gold
};

struct HistoryRecord {
  std::string rival, answer, outcome;
  int goldWon = 0, xpGained = 0;
};

class ServerRecords {
public:
  explicit ServerRecords(const std::filesystem::path& database) {
    if (sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot read " << database << ": " << sqlite3_errmsg(db_);
    sqlite3_busy_timeout(db_, 5000);
  }
  ~ServerRecords() { sqlite3_close(db_); }
  ServerRecords(const ServerRecords&) = delete;
  ServerRecords& operator=(const ServerRecords&) = delete;

  PlayerRecord Player(const std::string& id) {
    PlayerRecord r;
    Query("SELECT gold, level, xp, wins, losses, draws FROM players WHERE id = ?", id, [&](sqlite3_stmt* q) {
      r.gold = sqlite3_column_int(q, 0);
      r.level = sqlite3_column_int(q, 1);
      r.xp = sqlite3_column_int(q, 2);
      r.wins = sqlite3_column_int(q, 3);
      r.losses = sqlite3_column_int(q, 4);
      r.draws = sqlite3_column_int(q, 5);
    });
    Query("SELECT COALESCE(SUM(delta), 0) FROM gold_ledger WHERE player_id = ?", id,
          [&](sqlite3_stmt* q) { r.ledger = sqlite3_column_int64(q, 0); });
    return r;
  }
  // Newest first.
  std::vector<HistoryRecord> History(const std::string& id) {
    std::vector<HistoryRecord> rows;
    Query("SELECT rival_id, answer, outcome, gold_won, xp_gained FROM history WHERE player_id = ? ORDER BY id DESC", id,
          [&](sqlite3_stmt* q) {
            rows.push_back({Text(q, 0), Text(q, 1), Text(q, 2), sqlite3_column_int(q, 3), sqlite3_column_int(q, 4)});
          });
    return rows;
  }
  // Accounts the server holds.
  int Players() {
    int n = 0;
    Query("SELECT COUNT(*) FROM players", "", [&](sqlite3_stmt* q) { n = sqlite3_column_int(q, 0); });
    return n;
  }
  // Matches the server has not closed.
  int OpenMatches() {
    int n = 0;
    Query("SELECT COUNT(*) FROM matches WHERE finished_at IS NULL", "",
          [&](sqlite3_stmt* q) { n = sqlite3_column_int(q, 0); });
    return n;
  }

private:
  static std::string Text(sqlite3_stmt* q, int col) {
    const auto* t = sqlite3_column_text(q, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  // Runs `sql` with every parameter bound to `arg`, calling `row` for each row.
  template <class Row>
  void Query(const char* sql, const std::string& arg, Row row) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &q, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(q); ++i)
      sqlite3_bind_text(q, i, arg.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(q) == SQLITE_ROW) row(q);
    sqlite3_finalize(q);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace wr::testing
