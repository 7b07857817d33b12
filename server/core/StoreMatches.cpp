// The store's matches: their creation with the entry fees, hints, the result of a finished
// match, and the closing of those a stop cut short.
#include <tuple>

#include "core/GoldLedger.h"
#include "core/MatchRules.h"
#include "core/Sqlite.h"
#include "core/Store.h"

namespace wrs {

using ledger::ApplyGold;
using ledger::GoldOf;

namespace {

int At(const std::vector<int>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

void Store::KeepRivalLocked(const MatchOutcome::Side& side) {
  if (side.rivalId.empty() || AccountLocked(side.rivalId)) return;
  db::Stmt up(*db_,
              "INSERT OR REPLACE INTO rivals(id, name, avatar, level, wins, losses) "
              "VALUES(?, ?, ?, ?, ?, ?)");
  up.Bind(1, side.rivalId)
      .Bind(2, side.rivalName)
      .Bind(3, side.rivalAvatar)
      .Bind(4, side.rivalLevel)
      .Bind(5, side.rivalWin)
      .Bind(6, side.rivalLoss)
      .Run();
}

bool Store::CreateMatch(const std::string& matchId, int matchType, const std::vector<std::string>& humanPlayerIds,
                        int entryFee) {
  if (entryFee < 0 || matchId.empty()) return false;
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  {
    db::Stmt q(*db_, "SELECT 1 FROM matches WHERE id = ?");
    q.Bind(1, matchId);
    if (q.Step()) return true;  // a repeated request: the fee was taken the first time
  }
  for (const auto& p : humanPlayerIds)
    if (GoldOf(*db_, p) < entryFee) return false;  // -1 for an unknown player
  db::Stmt ins(*db_, "INSERT INTO matches(id, match_type, entry_fee, created_at) VALUES(?, ?, ?, ?)");
  ins.Bind(1, matchId).Bind(2, matchType).Bind(3, entryFee).Bind(4, Now()).Run();
  db::Stmt mp(*db_, "INSERT OR IGNORE INTO match_players(match_id, player_id) VALUES(?, ?)");
  for (const auto& p : humanPlayerIds) {
    mp.Reset();
    mp.Bind(1, matchId).Bind(2, p).Run();
    if (entryFee > 0) ApplyGold(*db_, p, -entryFee, "entry", matchId, Now());
  }
  t.Commit();
  return true;
}

int Store::VoidUnfinishedMatches() {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  std::vector<std::pair<std::string, int>> open;  // id, entry fee
  {
    db::Stmt q(*db_, "SELECT id, entry_fee FROM matches WHERE finished_at IS NULL");
    while (q.Step()) open.emplace_back(q.Text(0), static_cast<int>(q.Int(1)));
  }
  db::Stmt players(*db_, "SELECT player_id FROM match_players WHERE match_id = ?");
  db::Stmt hints(*db_, "SELECT player_id, type, price FROM hints WHERE match_id = ? AND price > 0");
  db::Stmt close(*db_, "UPDATE matches SET finished_at = ? WHERE id = ?");
  for (const auto& [id, fee] : open) {
    players.Reset();
    players.Bind(1, id);
    std::vector<std::string> ids;
    while (players.Step()) ids.push_back(players.Text(0));
    if (fee > 0)
      for (const auto& p : ids) ApplyGold(*db_, p, fee, "refund", id, Now());
    hints.Reset();
    hints.Bind(1, id);
    std::vector<std::tuple<std::string, std::int64_t, int>> paid;
    while (hints.Step()) paid.emplace_back(hints.Text(0), hints.Int(1), static_cast<int>(hints.Int(2)));
    for (const auto& [p, type, price] : paid)
      ApplyGold(*db_, p, price, "hint refund", id + "#" + std::to_string(type), Now());
    close.Reset();
    close.Bind(1, Now()).Bind(2, id).Run();
  }
  t.Commit();
  return static_cast<int>(open.size());
}

bool Store::ChargeHint(const std::string& matchId, const std::string& playerId, int type, int price) {
  if (price < 0) return false;
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  if (GoldOf(*db_, playerId) < price) return false;
  db::Stmt ins(*db_,
               "INSERT OR IGNORE INTO hints(match_id, player_id, type, price, at) "
               "VALUES(?, ?, ?, ?, ?)");
  ins.Bind(1, matchId).Bind(2, playerId).Bind(3, type).Bind(4, price).Bind(5, Now()).Run();
  if (db_->Changes() == 0) return false;
  if (price > 0) ApplyGold(*db_, playerId, -price, "hint", matchId + "#" + std::to_string(type), Now());
  t.Commit();
  return true;
}

void Store::AddStandingLocked(const std::string& playerId, int points) {
  if (points <= 0) return;
  db::Stmt up(*db_,
              "INSERT INTO standings(board, period, player_id, score, updated_at) "
              "VALUES(?, ?, ?, ?, ?) ON CONFLICT(board, period, player_id) "
              "DO UPDATE SET score = score + excluded.score, updated_at = excluded.updated_at");
  up.Bind(1, "week").Bind(2, Week()).Bind(3, playerId).Bind(4, points).Bind(5, Now()).Run();
  up.Reset();
  up.Bind(1, "total").Bind(2, 0).Bind(3, playerId).Bind(4, points).Bind(5, Now()).Run();
}

std::vector<XpChange> Store::FinishMatch(const MatchOutcome& outcome) {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  std::vector<XpChange> result;
  int entryFee = 0;
  bool known = false, finished = false;
  {
    db::Stmt q(*db_, "SELECT entry_fee, finished_at IS NOT NULL FROM matches WHERE id = ?");
    q.Bind(1, outcome.matchId);
    if (q.Step()) {
      known = true;
      entryFee = static_cast<int>(q.Int(0));
      finished = q.Int(1) != 0;
    }
  }
  if (finished) {
    // Applied before: report what was written then, change nothing.
    db::Stmt q(*db_,
               "SELECT level_before, level_after, xp_before, xp_after FROM history "
               "WHERE match_id = ? AND player_id = ?");
    for (const auto& side : outcome.sides) {
      q.Reset();
      q.Bind(1, outcome.matchId).Bind(2, side.playerId);
      XpChange c;
      if (q.Step())
        c = {static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)),
             static_cast<int>(q.Int(3))};
      result.push_back(c);
    }
    return result;
  }
  if (known) {
    db::Stmt up(*db_, "UPDATE matches SET answer = ?, finished_at = ? WHERE id = ?");
    up.Bind(1, outcome.answer).Bind(2, Now()).Bind(3, outcome.matchId).Run();
  } else {
    db::Stmt ins(*db_,
                 "INSERT INTO matches(id, match_type, entry_fee, answer, created_at, finished_at) "
                 "VALUES(?, ?, 0, ?, ?, ?)");
    ins.Bind(1, outcome.matchId).Bind(2, outcome.matchType).Bind(3, outcome.answer).Bind(4, Now()).Bind(5, Now()).Run();
  }
  const LeagueSettings& s = settings_;
  for (const auto& given : outcome.sides) {
    auto acc = given.playerId.empty() ? std::nullopt : AccountLocked(given.playerId);
    if (!acc) {
      result.emplace_back();
      continue;
    }
    MatchOutcome::Side side = given;
    if (side.rivalId.empty()) {  // single-player: the player is the other side of the row
      side.rivalId = acc->id;
      side.rivalName = acc->name;
      side.rivalAvatar = acc->avatar;
      side.rivalLevel = acc->level;
    }
    KeepRivalLocked(side);
    const bool win = side.outcome == "victory", draw = side.outcome == "draw", loss = side.outcome == "defeat";
    int gold = side.goldWon > 0 ? side.goldWon : win ? At(s.prizeGold, outcome.matchType) : draw ? entryFee : 0;
    int xp = side.xpGained > 0 ? side.xpGained
             : win             ? MatchRules::VictoryXp(outcome.matchType)
             : draw            ? MatchRules::kDrawXp
                               : 0;
    XpChange c = MatchRules::AddXp(acc->level, acc->xp, xp, s.xpFormulaX, s.xpFormulaY);
    db::Stmt up(*db_,
                "UPDATE players SET level = ?, xp = ?, wins = wins + ?, losses = losses + ?, "
                "draws = draws + ? WHERE id = ?");
    up.Bind(1, c.levelAfter)
        .Bind(2, c.xpAfter)
        .Bind(3, win ? 1 : 0)
        .Bind(4, loss ? 1 : 0)
        .Bind(5, draw ? 1 : 0)
        .Bind(6, side.playerId)
        .Run();
    if (gold > 0) ApplyGold(*db_, side.playerId, gold, "prize", outcome.matchId, Now());
    db::Stmt h(*db_,
               "INSERT OR IGNORE INTO history(player_id, match_id, rival_id, rival_name, "
               "rival_avatar, rival_level, answer, outcome, gold_won, xp_gained, level_before, "
               "level_after, xp_before, xp_after, at) "
               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    h.Bind(1, side.playerId)
        .Bind(2, outcome.matchId)
        .Bind(3, side.rivalId)
        .Bind(4, side.rivalName)
        .Bind(5, side.rivalAvatar)
        .Bind(6, side.rivalLevel)
        .Bind(7, outcome.answer)
        .Bind(8, side.outcome)
        .Bind(9, gold)
        .Bind(10, xp)
        .Bind(11, c.levelBefore)
        .Bind(12, c.levelAfter)
        .Bind(13, c.xpBefore)
        .Bind(14, c.xpAfter)
        .Bind(15, Now())
        .Run();
    AddStandingLocked(side.playerId, win ? MatchRules::kVictoryPoints : draw ? MatchRules::kDrawPoints : 0);
    result.push_back(c);
  }
  t.Commit();
  return result;
}

}  // namespace wrs
