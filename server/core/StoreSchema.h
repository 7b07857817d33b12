#pragma once
// The server database's schema, as the migrations that build it.

namespace wrs {

// Each entry moves the schema from version index to index + 1; never edit a shipped one.
inline constexpr const char* kStoreMigrations[] = {
    // 1: the tables.
    R"sql(
CREATE TABLE players(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  tag INTEGER NOT NULL UNIQUE,
  gold INTEGER NOT NULL CHECK(gold >= 0),
  level INTEGER NOT NULL DEFAULT 1,
  xp INTEGER NOT NULL DEFAULT 0,
  wins INTEGER NOT NULL DEFAULT 0,
  losses INTEGER NOT NULL DEFAULT 0,
  draws INTEGER NOT NULL DEFAULT 0,
  avatar INTEGER,
  email TEXT UNIQUE,
  created_at INTEGER NOT NULL);
CREATE TABLE tokens(
  hash BLOB PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL);
CREATE TABLE settings(id TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE gold_ledger(
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  ref TEXT NOT NULL,
  at INTEGER NOT NULL,
  UNIQUE(player_id, reason, ref));
CREATE TABLE matches(
  id TEXT PRIMARY KEY,
  match_type INTEGER NOT NULL,
  entry_fee INTEGER NOT NULL,
  answer TEXT,
  created_at INTEGER NOT NULL,
  finished_at INTEGER);
CREATE TABLE match_players(
  match_id TEXT NOT NULL REFERENCES matches(id),
  player_id TEXT NOT NULL REFERENCES players(id),
  PRIMARY KEY(match_id, player_id));
CREATE TABLE hints(
  match_id TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  type INTEGER NOT NULL,
  price INTEGER NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY(match_id, player_id, type));
CREATE TABLE history(
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  match_id TEXT NOT NULL,
  rival_id TEXT NOT NULL,
  rival_name TEXT NOT NULL,
  rival_avatar INTEGER,
  rival_level INTEGER NOT NULL,
  answer TEXT NOT NULL,
  outcome TEXT NOT NULL,
  gold_won INTEGER NOT NULL,
  xp_gained INTEGER NOT NULL,
  level_before INTEGER NOT NULL,
  level_after INTEGER NOT NULL,
  xp_before INTEGER NOT NULL,
  xp_after INTEGER NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0,
  at INTEGER NOT NULL,
  UNIQUE(match_id, player_id));
CREATE INDEX history_by_player ON history(player_id, id);
CREATE TABLE standings(
  board TEXT NOT NULL,
  period INTEGER NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(board, period, player_id));
CREATE INDEX standings_by_score ON standings(board, period, score DESC);
CREATE TABLE news(
  id INTEGER PRIMARY KEY,
  body TEXT NOT NULL,
  link TEXT,
  published_at INTEGER NOT NULL);
CREATE TABLE avatars(id INTEGER PRIMARY KEY, price INTEGER NOT NULL CHECK(price >= 0));
CREATE TABLE owned_avatars(
  player_id TEXT NOT NULL REFERENCES players(id),
  avatar_id INTEGER NOT NULL REFERENCES avatars(id),
  at INTEGER NOT NULL,
  PRIMARY KEY(player_id, avatar_id));
CREATE TABLE google_codes(
  hash BLOB PRIMARY KEY,
  email TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
)sql",
    // 2: settings, the avatar catalogue (0 to 2 free) and a first news item.
    R"sql(
INSERT OR IGNORE INTO settings(id, value) VALUES
  ('match.prize.winner.grail', '[1,2,3,0]'),
  ('match.prize.winner.gold', '[20,100,200,5]'),
  ('match.entry.gold', '[10,50,100,0]'),
  ('match.duration.seconds', '[180,150,120,300]'),
  ('xp.formula.x', '50'),
  ('xp.formula.y', '100'),
  ('match.hint.cost.gold', '[[5,10,20],[10,20,40],[20,40,80],[5,10,20]]'),
  ('leaderboard.user.weekly.prize.gold', '[500,300,100]'),
  ('adtimer', '120'),
  ('singleplaycount', '5'),
  ('player.start.gold', '500');
INSERT OR IGNORE INTO avatars(id, price) VALUES
  (0, 0), (1, 0), (2, 0), (3, 100), (4, 150), (5, 200),
  (6, 300), (7, 400), (8, 500), (9, 750), (10, 1000), (11, 1500);
INSERT OR IGNORE INTO news(id, body, link, published_at) VALUES
  (1, 'به مسابقهٔ واژه خوش آمدید! هر هفته سه نفر اول جایزه می‌گیرند.', NULL, 0);
)sql",
    // 3: rivals without an account (bots), as the matches they played showed them.
    R"sql(
CREATE TABLE rivals(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  avatar INTEGER,
  level INTEGER NOT NULL,
  wins INTEGER NOT NULL,
  losses INTEGER NOT NULL);
)sql",
    // 4: twelve more avatars.
    R"sql(
INSERT OR IGNORE INTO avatars(id, price) VALUES
  (12, 250), (13, 300), (14, 350), (15, 400), (16, 500), (17, 600),
  (18, 700), (19, 800), (20, 1000), (21, 1200), (22, 1500), (23, 2000);
)sql",
};
}  // namespace wrs
