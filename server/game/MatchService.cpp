// The match service: STOMP sessions, matchmaking, matches, bots and results.
//
// All match state lives in one Engine behind one mutex. Storage calls (entry fees, hint
// charges, results) are made with that mutex released. Frames for a session are queued
// under the session's own mutex in the order the engine made them, and sent by whichever
// thread finds the queue idle, with no lock held; so a session's frames never reorder.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "game/BotPlayer.h"
#include "game/MatchEngine.h"
#include "game/StompCodec.h"

namespace wrs {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kRows = 10;
constexpr std::size_t kMaxSubscriptions = 8;  // the client makes three
constexpr std::size_t kMaxHeld = 32;          // events held for a queue not subscribed yet
constexpr int kSinglePlayer = 3;

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json EntityJson(const Score& s) {
  Json a = Json::array();
  for (int c : s) a.push_back(c);
  return a;
}

std::string IsoMillis(std::int64_t ms) {
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

int At(const std::vector<int>& v, int i, int fallback = 0) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

// Deepest bracket nesting of a JSON text; bodies of ours are flat.
int Nesting(std::string_view s) {
  int depth = 0, most = 0;
  bool inString = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      most = std::max(most, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return most;
}

const char* const kBotNames[] = {"آرش",  "سارا", "نیما", "مریم", "کیان",  "شیدا", "بهرام",
                                 "لیلا", "پویا", "نگار", "امید", "ترانه", "سینا", "رها"};

class Session;

// Sessions that got frames during one engine call; flushed after the engine lock is gone.
class Touched {
public:
  Touched() = default;
  Touched(const Touched&) = delete;
  Touched& operator=(const Touched&) = delete;
  ~Touched();
  void Add(const std::shared_ptr<Session>& s) {
    if (std::find(list_.begin(), list_.end(), s) == list_.end()) list_.push_back(s);
  }

private:
  std::vector<std::shared_ptr<Session>> list_;
};

enum class Queue { Match, Error };

class Session final : public StompSession, public std::enable_shared_from_this<Session> {
public:
  Session(std::weak_ptr<class Engine> engine, std::string playerId, std::shared_ptr<StompPeer> peer)
      : engine_(std::move(engine)), playerId_(std::move(playerId)), peer_(std::move(peer)) {}

  void OnText(std::string_view frame) override;
  void OnClosed() override;

  // Queues a MESSAGE to the subscription of that queue. Without one yet, the body is held
  // until the client subscribes: a client may send its first request (a single-player
  // start, answered at once) before its subscriptions arrive.
  void Deliver(Queue q, const std::string& body) {
    std::lock_guard lock(mu_);
    if (closed_) return;
    const std::string& sub = q == Queue::Match ? matchSub_ : errorSub_;
    if (sub.empty()) {
      auto& held = q == Queue::Match ? heldMatch_ : heldError_;
      if (held.size() < kMaxHeld) held.push_back(body);
      return;
    }
    QueueMessage(q, sub, body);
  }

  // Caller holds mu_.
  void QueueMessage(Queue q, const std::string& sub, const std::string& body) {
    const std::string dest = "/user/" + playerId_ + (q == Queue::Match ? "/queue/match" : "/queue/error");
    outbox_.push_back({WriteStompFrame("MESSAGE",
                                       {{"subscription", sub},
                                        {"message-id", "m-" + std::to_string(++messages_)},
                                        {"destination", dest},
                                        {"content-type", "application/json"},
                                        {"content-length", std::to_string(body.size())}},
                                       body),
                       false});
  }

  void Flush() {
    std::unique_lock lock(mu_);
    if (flushing_) return;
    flushing_ = true;
    while (!outbox_.empty()) {
      std::deque<Out> batch;
      batch.swap(outbox_);
      lock.unlock();
      for (auto& o : batch) {
        if (o.close)
          peer_->Close();
        else
          peer_->SendText(std::move(o.text));
      }
      lock.lock();
    }
    flushing_ = false;
  }

  const std::string& PlayerId() const { return playerId_; }

private:
  struct Out {
    std::string text;
    bool close = false;
  };

  void Send(std::string frame) {
    std::lock_guard lock(mu_);
    if (!closed_) outbox_.push_back({std::move(frame), false});
  }
  void Fail(const std::string& reason);
  void HandleConnect(const StompFrame& f);
  bool HandleSubscribe(const StompFrame& f);
  bool HandleUnsubscribe(const StompFrame& f);
  bool HandleSend(const StompFrame& f);

  std::weak_ptr<Engine> engine_;
  const std::string playerId_;
  const std::shared_ptr<StompPeer> peer_;

  // Touched only by OnText and OnClosed, which the core never runs concurrently.
  bool connected_ = false;
  bool failed_ = false;
  std::map<std::string, std::string> subs_;  // id -> destination

  std::mutex mu_;  // guards what follows; the engine delivers from other threads
  std::string matchSub_, errorSub_;
  std::deque<Out> outbox_;
  std::vector<std::string> heldMatch_, heldError_;  // bodies waiting for a subscription
  bool flushing_ = false;
  bool closed_ = false;
  std::uint64_t messages_ = 0;
};

Touched::~Touched() {
  for (auto& s : list_) s->Flush();
}

struct Side {
  std::string playerId;  // a bot's id starts with "bot-"
  bool bot = false;
  PlayerCard card;
  std::vector<Score> rows;
  std::vector<Word> guesses;
  int foundAt = 0;          // rows used when the word was found before the decision
  bool foundLater = false;  // found with validate after the decision
  std::array<bool, 3> hintUsed{};
  std::array<bool, 3> hintPending{};
  std::unique_ptr<BotPlayer> brain;
  std::uint64_t botTimer = 0;
  std::string outcome;
};

struct Match {
  std::string id;
  int type = 0;
  Word answer{};
  std::int64_t createdMs = 0;
  double endsAt = 0;
  std::vector<Side> sides;
  bool decided = false;
  std::uint64_t endTimer = 0;
};

struct Player {
  std::vector<std::shared_ptr<Session>> sessions;
  std::string current;
  int waitingLeague = -1;
  std::uint64_t waitTicket = 0;
  std::uint64_t waitTimer = 0;
  bool forming = false;
  bool absent = false;
};

struct Finish {
  std::shared_ptr<Match> match;
  MatchOutcome outcome;
};

class Engine final : public std::enable_shared_from_this<Engine> {
public:
  using Post = std::function<void(std::function<void()>)>;
  Engine(GameStore& store, const MatchServiceOptions& options, std::shared_ptr<const Lexicon> lexicon,
         std::shared_ptr<TimerQueue> timers, Post post)
      : store_(store),
        options_(options),
        lexicon_(std::move(lexicon)),
        timers_(std::move(timers)),
        post_(std::move(post)),
        rng_(options.seed ? options.seed : std::random_device{}()) {}

  void Attach(const std::shared_ptr<Session>& s) {
    std::lock_guard lock(mu_);
    auto& p = players_[s->PlayerId()];
    if (std::find(p.sessions.begin(), p.sessions.end(), s) == p.sessions.end()) p.sessions.push_back(s);
  }

  void Detach(const Session* s) {
    std::lock_guard lock(mu_);
    auto it = players_.find(s->PlayerId());
    if (it == players_.end()) return;
    auto& p = it->second;
    std::erase_if(p.sessions, [&](const auto& x) { return x.get() == s; });
    if (p.sessions.empty()) LeaveQueue(it->first, p);
  }

  // Storage calls wait on SQLite commits; they run on the store worker, never on the
  // caller's (network) thread.
  void Start(const std::shared_ptr<Session>& from, int matchType) {
    post_([self = shared_from_this(), from, matchType] { self->StartNow(from, matchType); });
  }
  void StartNow(const std::shared_ptr<Session>& from, int matchType);
  void Cancel(const std::shared_ptr<Session>& from);
  void Absent(const std::shared_ptr<Session>& from, bool away);
  void Fetch(const std::shared_ptr<Session>& from);
  void Submit(const std::shared_ptr<Session>& from, const std::string& word);
  std::optional<Finish> SubmitLocked(Touched& t, const std::shared_ptr<Session>& from, const std::string& word);
  void Validate(const std::shared_ptr<Session>& from, const std::string& word, const std::string& answer);
  void Hint(const std::shared_ptr<Session>& from, int type);

private:
  static void ErrorTo(Touched& t, const std::shared_ptr<Session>& s, const char* type) {
    s->Deliver(Queue::Error, Dump(Json{{"entity", "match"}, {"type", type}}));
    t.Add(s);
  }
  void ErrorToPlayer(Touched& t, const std::string& id, const char* type) {
    auto it = players_.find(id);
    if (it == players_.end()) return;
    for (auto& s : it->second.sessions) ErrorTo(t, s, type);
  }
  void Emit(Touched& t, const std::string& id, const Json& body) {
    auto it = players_.find(id);
    if (it == players_.end()) return;
    const auto text = Dump(body);
    for (auto& s : it->second.sessions) {
      s->Deliver(Queue::Match, text);
      t.Add(s);
    }
  }

  void LeaveQueue(const std::string& id, Player& p) {
    if (p.waitingLeague < 0) return;
    auto& q = queues_[p.waitingLeague];
    std::erase(q, id);
    timers_->Cancel(p.waitTimer);
    p.waitingLeague = -1;
    p.waitTimer = 0;
  }
  void Enqueue(const std::string& id, Player& p, int league) {
    p.waitingLeague = league;
    p.waitTicket = ++tickets_;
    queues_[league].push_back(id);
    std::weak_ptr<Engine> w = weak_from_this();
    const auto ticket = p.waitTicket;
    p.waitTimer = timers_->After(options_.botWaitSeconds, [w, id, ticket] {
      if (auto e = w.lock()) e->BotJoins(id, ticket);
    });
  }

  void BotJoins(const std::string& id, std::uint64_t ticket);
  void Form(std::vector<std::string> humans, int matchType, bool withBot);
  Side MakeBot(int league);
  std::shared_ptr<Match> CurrentMatch(const std::string& id) {
    auto it = players_.find(id);
    if (it == players_.end() || it->second.current.empty()) return nullptr;
    auto m = matches_.find(it->second.current);
    return m == matches_.end() ? nullptr : m->second;
  }
  static Side* SideOf(Match& m, const std::string& id) {
    for (auto& s : m.sides)
      if (s.playerId == id) return &s;
    return nullptr;
  }
  void SetCurrent(const std::string& id, const std::string& matchId) {
    auto& p = players_[id];
    const auto old = p.current;
    p.current = matchId;
    if (!old.empty() && old != matchId) MaybeForget(old);
  }
  void MaybeForget(const std::string& matchId) {
    auto it = matches_.find(matchId);
    if (it == matches_.end() || !it->second->decided) return;
    for (const auto& s : it->second->sides) {
      if (s.bot) continue;
      auto p = players_.find(s.playerId);
      if (p != players_.end() && p->second.current == matchId) return;
    }
    matches_.erase(it);
  }

  // Applies one scored row before the decision; returns a finish when it decides.
  std::optional<Finish> PlayRow(Touched& t, Match& m, Side& side, const Word& guess,
                                const std::shared_ptr<Match>& keep);
  std::optional<std::vector<std::string>> Decide(const Match& m, bool timeUp) const;
  Finish Conclude(const std::shared_ptr<Match>& m, const std::vector<std::string>& outcomes);
  void Complete(std::optional<Finish> f) {
    if (f) post_([self = shared_from_this(), f = std::move(*f)] { self->CompleteNow(f); });
  }
  void CompleteNow(const Finish& f);
  void ChargeHintNow(const std::shared_ptr<Session>& from, int type, std::shared_ptr<Match> m);
  void TimeUp(const std::string& matchId);
  void BotMove(std::shared_ptr<Match> m, std::size_t sideIndex);
  void ScheduleBot(const std::shared_ptr<Match>& m, std::size_t sideIndex) {
    std::uniform_real_distribution<double> d(options_.botMinRowSeconds,
                                             std::max(options_.botMinRowSeconds, options_.botMaxRowSeconds));
    std::weak_ptr<Engine> w = weak_from_this();
    m->sides[sideIndex].botTimer = timers_->After(d(rng_), [w, m, sideIndex] {
      if (auto e = w.lock()) e->BotMove(m, sideIndex);
    });
  }
  Json PlayerJson(const Side& s, bool withMatrix) const {
    Json user{{"id", s.card.id},       {"name", s.card.name}, {"tag", s.card.tag},
              {"level", s.card.level}, {"loss", s.card.loss}, {"win", s.card.win}};
    if (s.card.avatar) user["avatar"] = *s.card.avatar;
    Json p{{"user", user}};
    if (withMatrix) {
      Json rows = Json::array();
      for (const auto& r : s.rows) rows.push_back(EntityJson(r));
      p["matrix"] = rows;
    }
    return p;
  }
  Json HintJson(const Match& m, const Side& side, int type);
  std::string NewId(const char* prefix) {
    std::uniform_int_distribution<std::uint64_t> d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%016llx", prefix, static_cast<unsigned long long>(d(rng_)));
    return buf;
  }

  GameStore& store_;
  const MatchServiceOptions options_;
  const std::shared_ptr<const Lexicon> lexicon_;
  const std::shared_ptr<TimerQueue> timers_;
  const Post post_;

  std::mutex mu_;
  std::mt19937_64 rng_;
  std::unordered_map<std::string, Player> players_;
  std::unordered_map<std::string, std::shared_ptr<Match>> matches_;
  std::deque<std::string> queues_[3];
  std::uint64_t tickets_ = 0;
};

// ---- matchmaking ----

void Engine::StartNow(const std::shared_ptr<Session>& from, int matchType) {
  Touched t;
  const auto& id = from->PlayerId();
  if (matchType < 0 || matchType > kSinglePlayer) {
    std::lock_guard lock(mu_);
    ErrorTo(t, from, "bad_request");
    return;
  }
  const auto card = store_.Player(id);
  const auto settings = store_.Settings();
  const int fee = At(settings.entryGold, matchType);
  std::unique_lock lock(mu_);
  if (!card) {
    ErrorTo(t, from, "no_player");
    return;
  }
  if (card->gold < fee) {
    ErrorTo(t, from, "no_gold");
    return;
  }
  auto& p = players_[id];
  if (p.forming) return;  // a match is being made for this player right now
  LeaveQueue(id, p);
  std::vector<std::string> humans{id};
  if (matchType != kSinglePlayer) {
    auto& q = queues_[matchType];
    auto rival = std::find_if(q.begin(), q.end(),
                              [&](const std::string& other) { return other != id && !players_[other].absent; });
    if (rival == q.end()) {
      Enqueue(id, p, matchType);
      return;
    }
    const std::string other = *rival;
    LeaveQueue(other, players_[other]);
    humans.push_back(other);
    std::swap(humans[0], humans[1]);  // the one who waited first comes first
  }
  for (const auto& h : humans) players_[h].forming = true;
  lock.unlock();
  Form(std::move(humans), matchType, false);
}

void Engine::BotJoins(const std::string& id, std::uint64_t ticket) {
  int league = -1;
  {
    std::lock_guard lock(mu_);
    auto it = players_.find(id);
    if (it == players_.end() || it->second.waitTicket != ticket || it->second.waitingLeague < 0) return;
    league = it->second.waitingLeague;
    it->second.waitTimer = 0;
    LeaveQueue(id, it->second);
    it->second.forming = true;
  }
  post_([self = shared_from_this(), id, league] { self->Form({id}, league, true); });
}

Side Engine::MakeBot(int league) {
  Side s;
  s.bot = true;
  s.playerId = NewId("bot-");
  std::uniform_int_distribution<int> name(0, static_cast<int>(std::size(kBotNames)) - 1);
  static constexpr int kLevelLow[3] = {1, 5, 12}, kLevelHigh[3] = {5, 12, 25};
  std::uniform_int_distribution<int> level(kLevelLow[league], kLevelHigh[league]);
  std::uniform_int_distribution<int> games(0, 40);
  std::uniform_int_distribution<std::int64_t> tag(1'000'000, 2'000'000'000'000LL);
  s.card.id = s.playerId;
  s.card.name = kBotNames[name(rng_)];
  s.card.tag = tag(rng_);
  s.card.level = level(rng_);
  s.card.win = games(rng_) * (league + 1);
  s.card.loss = games(rng_) * (league + 1);
  if (options_.botAvatarCount > 0) {
    std::uniform_int_distribution<int> av(0, options_.botAvatarCount - 1);
    s.card.avatar = av(rng_);
  }
  std::uniform_int_distribution<std::uint64_t> seed;
  s.brain = std::make_unique<BotPlayer>(*lexicon_, league, seed(rng_));
  return s;
}

void Engine::Form(std::vector<std::string> humans, int matchType, bool withBot) {
  std::string matchId;
  {
    std::lock_guard lock(mu_);
    matchId = NewId("m-");
  }
  const auto settings = store_.Settings();
  const int fee = At(settings.entryGold, matchType);
  const int duration = At(settings.durationSeconds, matchType, 180);
  bool created = false;
  try {
    created = store_.CreateMatch(matchId, matchType, humans, fee);
  } catch (const std::exception&) { created = false; }
  std::vector<std::optional<PlayerCard>> cards;
  for (const auto& h : humans) cards.push_back(store_.Player(h));

  Touched t;
  std::lock_guard lock(mu_);
  for (const auto& h : humans) players_[h].forming = false;
  if (!created) {
    // Whoever lacks the fee hears so; a rival who had it goes back to waiting.
    for (std::size_t i = 0; i < humans.size(); ++i) {
      auto& p = players_[humans[i]];
      const bool lacks = !cards[i] || cards[i]->gold < fee;
      if (lacks || matchType == kSinglePlayer || p.sessions.empty()) {
        ErrorToPlayer(t, humans[i], lacks ? "no_gold" : "not_created");
      } else {
        Enqueue(humans[i], p, matchType);
      }
    }
    return;
  }

  auto m = std::make_shared<Match>();
  m->id = matchId;
  m->type = matchType;
  {
    const auto& answers = lexicon_->Answers();
    std::uniform_int_distribution<std::size_t> d(0, answers.size() - 1);
    m->answer = answers[d(rng_)];
  }
  m->createdMs = timers_->WallMillis();
  m->endsAt = timers_->Now() + duration + options_.graceSeconds;
  for (std::size_t i = 0; i < humans.size(); ++i) {
    Side s;
    s.playerId = humans[i];
    s.card = cards[i] ? *cards[i] : PlayerCard{humans[i], humans[i]};
    s.card.id = humans[i];
    m->sides.push_back(std::move(s));
  }
  if (withBot) m->sides.push_back(MakeBot(std::clamp(matchType, 0, 2)));
  matches_[matchId] = m;
  std::weak_ptr<Engine> w = weak_from_this();
  m->endTimer = timers_->After(duration + options_.graceSeconds, [w, matchId] {
    if (auto e = w.lock()) e->TimeUp(matchId);
  });
  for (std::size_t i = 0; i < m->sides.size(); ++i)
    if (m->sides[i].bot) ScheduleBot(m, i);
  for (const auto& h : humans) {
    SetCurrent(h, matchId);
    Emit(t, h, Json{{"event", "started"}});
  }
}

void Engine::Cancel(const std::shared_ptr<Session>& from) {
  Touched t;
  std::lock_guard lock(mu_);
  auto& p = players_[from->PlayerId()];
  if (p.waitingLeague < 0) {
    // Too late once a match is being made or is running: the match goes on.
    if (p.forming) return;
    auto m = CurrentMatch(from->PlayerId());
    if (m && !m->decided) return;
  }
  LeaveQueue(from->PlayerId(), p);
  Emit(t, from->PlayerId(), Json{{"event", "canceled"}});
}

void Engine::Absent(const std::shared_ptr<Session>& from, bool away) {
  Touched t;
  std::lock_guard lock(mu_);
  auto& p = players_[from->PlayerId()];
  p.absent = away;
  if (away && p.waitingLeague >= 0) {
    // A paused phone is not paired; its matchmaking panel closes.
    LeaveQueue(from->PlayerId(), p);
    Emit(t, from->PlayerId(), Json{{"event", "canceled"}});
  }
}

// ---- one match ----

void Engine::Fetch(const std::shared_ptr<Session>& from) {
  Touched t;
  std::lock_guard lock(mu_);
  auto m = CurrentMatch(from->PlayerId());
  if (!m) {
    ErrorTo(t, from, "no_match");
    return;
  }
  bool anyRows = false;
  for (const auto& s : m->sides) anyRows = anyRows || !s.rows.empty();
  Json players = Json::array();
  for (const auto& s : m->sides) players.push_back(PlayerJson(s, anyRows));
  Json body{{"event", "provideMatch"},
            {"match",
             {{"id", m->id}, {"matchType", m->type}, {"createdDate", IsoMillis(m->createdMs)}, {"players", players}}}};
  from->Deliver(Queue::Match, Dump(body));
  t.Add(from);
}

std::optional<std::vector<std::string>> Engine::Decide(const Match& m, bool timeUp) const {
  using V = std::vector<std::string>;
  if (m.sides.size() == 1) {
    const auto& s = m.sides[0];
    if (s.foundAt) return V{"victory"};
    if (static_cast<int>(s.rows.size()) >= kRows || timeUp) return V{"defeat"};
    return std::nullopt;
  }
  const auto& a = m.sides[0];
  const auto& b = m.sides[1];
  const int ra = static_cast<int>(a.rows.size()), rb = static_cast<int>(b.rows.size());
  if (a.foundAt && b.foundAt) {
    if (a.foundAt == b.foundAt) return V{"draw", "draw"};
    return a.foundAt < b.foundAt ? V{"victory", "defeat"} : V{"defeat", "victory"};
  }
  // A lone finder wins once the other can no longer find it in as few rows.
  if (a.foundAt && (rb >= a.foundAt || timeUp)) return V{"victory", "defeat"};
  if (b.foundAt && (ra >= b.foundAt || timeUp)) return V{"defeat", "victory"};
  if (a.foundAt || b.foundAt) return std::nullopt;
  if ((ra >= kRows && rb >= kRows) || timeUp) return V{"draw", "draw"};
  return std::nullopt;
}

std::optional<Finish> Engine::PlayRow(Touched& t, Match& m, Side& side, const Word& guess,
                                      const std::shared_ptr<Match>& keep) {
  const Score score = ScoreGuess(guess, m.answer);
  side.rows.push_back(score);
  side.guesses.push_back(guess);
  const bool found = AllCorrect(score);
  if (found) side.foundAt = static_cast<int>(side.rows.size());
  // The rival's rows go only to a player still in this match: a newer match's screen
  // would take them for its own rival's.
  for (const auto& other : m.sides) {
    if (&other == &side || other.bot) continue;
    auto p = players_.find(other.playerId);
    if (p != players_.end() && p->second.current == m.id)
      Emit(t, other.playerId, Json{{"event", "submitted"}, {"me", false}, {"entity", EntityJson(score)}});
  }
  const auto outcome = Decide(m, false);
  if (!side.bot) {
    Json own{{"event", "submitted"}, {"me", true}, {"entity", EntityJson(score)}};
    // Only while the match goes on: a deciding row is followed by its result, which
    // carries the answer and opens the result panel by itself.
    if (!outcome && found) own["done"] = true;
    if (!outcome && !found && static_cast<int>(side.rows.size()) >= kRows) own["answer"] = WordText(m.answer);
    Emit(t, side.playerId, own);
  }
  if (outcome) return Conclude(keep, *outcome);
  return std::nullopt;
}

Finish Engine::Conclude(const std::shared_ptr<Match>& m, const std::vector<std::string>& outcomes) {
  m->decided = true;
  timers_->Cancel(m->endTimer);
  Finish f;
  f.match = m;
  f.outcome.matchId = m->id;
  f.outcome.matchType = m->type;
  f.outcome.answer = WordText(m->answer);
  for (std::size_t i = 0; i < m->sides.size(); ++i) {
    auto& s = m->sides[i];
    s.outcome = outcomes[i];
    timers_->Cancel(s.botTimer);
    if (s.bot) continue;
    MatchOutcome::Side o;
    o.playerId = s.playerId;
    o.outcome = s.outcome;
    if (m->sides.size() == 2) {
      const auto& r = m->sides[1 - i];
      o.rivalId = r.playerId;
      o.rivalName = r.card.name;
      o.rivalAvatar = r.card.avatar;
      o.rivalLevel = r.card.level;
    }
    f.outcome.sides.push_back(std::move(o));
  }
  return f;
}

void Engine::CompleteNow(const Finish& finish) {
  const Finish* f = &finish;
  std::vector<XpChange> xp;
  try {
    xp = store_.FinishMatch(f->outcome);
  } catch (const std::exception&) { xp.clear(); }
  Touched t;
  std::lock_guard lock(mu_);
  const auto& m = *f->match;
  std::size_t human = 0;
  for (const auto& s : m.sides) {
    if (s.bot) continue;
    const XpChange change = human < xp.size() ? xp[human] : XpChange{};
    ++human;
    auto p = players_.find(s.playerId);
    const bool current = p != players_.end() && p->second.current == m.id;
    // A single-player loss goes out as "draw": the client shows its final loss panel for
    // it, while "defeat" would offer to play on.
    const bool soloLoss = m.sides.size() == 1 && s.outcome == "defeat";
    Json ev{{"event", soloLoss ? "draw" : s.outcome}, {"current", current}, {"answer", WordText(m.answer)}};
    if (s.outcome == "victory") {
      ev["lvl1"] = change.levelBefore;
      ev["lvl2"] = change.levelAfter;
      ev["xp1"] = change.xpBefore;
      ev["xp2"] = change.xpAfter;
    }
    Emit(t, s.playerId, ev);
  }
  MaybeForget(m.id);
}

void Engine::Submit(const std::shared_ptr<Session>& from, const std::string& text) {
  std::optional<Finish> finish;
  {
    Touched t;  // the row goes out before the result is written
    std::lock_guard lock(mu_);
    finish = SubmitLocked(t, from, text);
  }
  Complete(std::move(finish));
}

std::optional<Finish> Engine::SubmitLocked(Touched& t, const std::shared_ptr<Session>& from, const std::string& text) {
  const auto guess = ParseWord(text);
  if (!guess || !lexicon_->Contains(*guess)) {
    ErrorTo(t, from, "wrong_word");
    return std::nullopt;
  }
  auto m = CurrentMatch(from->PlayerId());
  Side* side = m ? SideOf(*m, from->PlayerId()) : nullptr;
  if (!side) {
    ErrorTo(t, from, "no_match");
    return std::nullopt;
  }
  if (side->foundAt || side->foundLater || static_cast<int>(side->rows.size()) >= kRows) {
    ErrorTo(t, from, "no_rows");
    return std::nullopt;
  }
  std::optional<Finish> finish;
  if (!m->decided && timers_->Now() >= m->endsAt) {
    if (auto o = Decide(*m, true)) finish = Conclude(m, *o);
  }
  if (m->decided) {
    // A row sent before its sender heard of the decision: scored for the record only.
    const Score score = ScoreGuess(*guess, m->answer);
    side->rows.push_back(score);
    side->guesses.push_back(*guess);
    Emit(t, from->PlayerId(), Json{{"event", "submitted"}, {"me", true}, {"entity", EntityJson(score)}});
  } else {
    finish = PlayRow(t, *m, *side, *guess, m);
  }
  return finish;
}

void Engine::Validate(const std::shared_ptr<Session>& from, const std::string& word, const std::string& answer) {
  Touched t;
  const auto guess = ParseWord(word);
  const auto claimed = ParseWord(answer);
  std::lock_guard lock(mu_);
  if (!guess || !lexicon_->Contains(*guess)) {
    ErrorTo(t, from, "wrong_word");
    return;
  }
  auto m = CurrentMatch(from->PlayerId());
  Side* side = m ? SideOf(*m, from->PlayerId()) : nullptr;
  if (!side) {
    ErrorTo(t, from, "no_match");
    return;
  }
  if (!m->decided) {
    ErrorTo(t, from, "not_decided");
    return;
  }
  if (!claimed || *claimed != m->answer) {
    ErrorTo(t, from, "wrong_answer");
    return;
  }
  if (side->foundAt || side->foundLater || static_cast<int>(side->rows.size()) >= kRows) {
    ErrorTo(t, from, "no_rows");
    return;
  }
  const Score score = ScoreGuess(*guess, m->answer);
  side->rows.push_back(score);
  side->guesses.push_back(*guess);
  if (AllCorrect(score)) side->foundLater = true;
  Emit(t, from->PlayerId(), Json{{"event", "validated"}, {"entity", EntityJson(score)}});
}

Json Engine::HintJson(const Match& m, const Side& side, int type) {
  bool known[kWordLength] = {};      // positions already scored correct
  bool seen[kAlphabetSize] = {};     // letters already guessed
  bool located[kAlphabetSize] = {};  // letters already scored 1 or 2
  for (std::size_t r = 0; r < side.rows.size(); ++r) {
    for (std::size_t i = 0; i < kWordLength; ++i) {
      const auto l = side.guesses[r][i];
      seen[l] = true;
      if (side.rows[r][i] == 2) known[i] = true;
      if (side.rows[r][i] >= 1) located[l] = true;
    }
  }
  bool inAnswer[kAlphabetSize] = {};
  for (auto l : m.answer) inAnswer[l] = true;
  Json hint = Json::array();
  hint.push_back(std::to_string(type));
  if (type == 2) {
    std::vector<int> open;
    for (int i = 0; i < kWordLength; ++i)
      if (!known[i]) open.push_back(i);
    if (open.empty())
      for (int i = 0; i < kWordLength; ++i) open.push_back(i);
    std::uniform_int_distribution<std::size_t> d(0, open.size() - 1);
    const int at = open[d(rng_)];
    hint.push_back(LetterText(m.answer[static_cast<std::size_t>(at)]));
    hint.push_back(at);
    return hint;
  }
  std::vector<std::uint8_t> fresh, stale;
  for (int l = 0; l < kAlphabetSize; ++l) {
    const auto letter = static_cast<std::uint8_t>(l);
    if (type == 1 && inAnswer[l]) (located[l] ? stale : fresh).push_back(letter);
    if (type == 0 && !inAnswer[l]) (seen[l] ? stale : fresh).push_back(letter);
  }
  std::shuffle(fresh.begin(), fresh.end(), rng_);
  std::shuffle(stale.begin(), stale.end(), rng_);
  // Two letters of the answer, or five letters that are not in it; new ones first.
  const std::size_t want = type == 1 ? 2 : 5;
  fresh.insert(fresh.end(), stale.begin(), stale.end());
  for (std::size_t i = 0; i < fresh.size() && i < want; ++i) hint.push_back(LetterText(fresh[i]));
  return hint;
}

void Engine::Hint(const std::shared_ptr<Session>& from, int type) {
  const auto& id = from->PlayerId();
  std::shared_ptr<Match> m;
  {
    Touched t;
    std::lock_guard lock(mu_);
    if (type < 0 || type > 2) {
      ErrorTo(t, from, "bad_request");
      return;
    }
    m = CurrentMatch(id);
    Side* side = m ? SideOf(*m, id) : nullptr;
    if (!side) {
      ErrorTo(t, from, "no_match");
      return;
    }
    const auto k = static_cast<std::size_t>(type);
    if (side->foundAt || side->foundLater || static_cast<int>(side->rows.size()) >= kRows ||
        timers_->Now() >= m->endsAt) {
      ErrorTo(t, from, "no_rows");
      return;
    }
    if (side->hintUsed[k]) {
      ErrorTo(t, from, "hint_used");
      return;
    }
    if (side->hintPending[k]) return;
    side->hintPending[k] = true;
  }
  post_([self = shared_from_this(), from, type, m] { self->ChargeHintNow(from, type, m); });
}

void Engine::ChargeHintNow(const std::shared_ptr<Session>& from, int type, std::shared_ptr<Match> m) {
  const auto& id = from->PlayerId();
  const auto settings = store_.Settings();
  const int price = type >= 0 && static_cast<std::size_t>(m->type) < settings.hintCost.size()
                        ? At(settings.hintCost[static_cast<std::size_t>(m->type)], type)
                        : 0;
  bool charged = false;
  try {
    charged = store_.ChargeHint(m->id, id, type, price);
  } catch (const std::exception&) { charged = false; }
  Touched t;
  std::lock_guard lock(mu_);
  Side* side = SideOf(*m, id);
  const auto k = static_cast<std::size_t>(type);
  side->hintPending[k] = false;
  if (!charged) {
    ErrorTo(t, from, "no_gold");
    return;
  }
  side->hintUsed[k] = true;
  Emit(t, id, Json{{"event", "hinted"}, {"hint", HintJson(*m, *side, type)}});
}

void Engine::TimeUp(const std::string& matchId) {
  std::optional<Finish> finish;
  {
    std::lock_guard lock(mu_);
    auto it = matches_.find(matchId);
    if (it == matches_.end() || it->second->decided) return;
    if (auto o = Decide(*it->second, true)) finish = Conclude(it->second, *o);
  }
  Complete(std::move(finish));
}

void Engine::BotMove(std::shared_ptr<Match> m, std::size_t sideIndex) {
  BotPlayer* brain = nullptr;
  {
    std::lock_guard lock(mu_);
    auto& s = m->sides[sideIndex];
    if (m->decided || s.foundAt || static_cast<int>(s.rows.size()) >= kRows) return;
    brain = s.brain.get();
  }
  // Only this timer chain uses the brain, so it thinks without the lock.
  const Word guess = brain->NextGuess();
  std::optional<Finish> finish;
  {
    Touched t;
    std::lock_guard lock(mu_);
    auto& s = m->sides[sideIndex];
    if (m->decided) return;
    brain->Learn(guess, ScoreGuess(guess, m->answer));
    finish = PlayRow(t, *m, s, guess, m);
    if (!finish && !s.foundAt && static_cast<int>(s.rows.size()) < kRows) ScheduleBot(m, sideIndex);
  }
  Complete(std::move(finish));
}

// ---- the STOMP side of one session ----

void Session::Fail(const std::string& reason) {
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    outbox_.push_back({WriteStompFrame("ERROR", {{"message", reason}, {"content-type", "text/plain"}}, reason), false});
    outbox_.push_back({{}, true});
    closed_ = true;
  }
  failed_ = true;
  if (auto e = engine_.lock()) e->Detach(this);
  Flush();
}

void Session::OnClosed() {
  {
    std::lock_guard lock(mu_);
    closed_ = true;
    outbox_.clear();
  }
  if (auto e = engine_.lock()) e->Detach(this);
}

void Session::OnText(std::string_view text) {
  if (failed_) return;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
  }
  const auto parsed = ParseClientFrame(text);
  if (parsed.kind == StompParse::Kind::HeartBeat) return;
  if (parsed.kind == StompParse::Kind::Error) return Fail(parsed.error);
  const auto& f = parsed.frame;
  // STOMP 1.2: only SEND (of the client's frames) may carry a body.
  if (f.command != "SEND" && !f.body.empty()) return Fail(f.command + " must not have a body");
  const bool isConnect = f.command == "CONNECT" || f.command == "STOMP";
  if (!connected_) {
    if (!isConnect) return Fail("not connected");
    HandleConnect(f);
  } else if (isConnect) {
    return Fail("already connected");
  } else if (f.command == "SUBSCRIBE") {
    if (!HandleSubscribe(f)) return;
  } else if (f.command == "UNSUBSCRIBE") {
    if (!HandleUnsubscribe(f)) return;
  } else if (f.command == "SEND") {
    if (!HandleSend(f)) return;
  } else if (f.command == "DISCONNECT") {
    if (const auto* r = f.Find("receipt")) Send(WriteStompFrame("RECEIPT", {{"receipt-id", *r}}));
    {
      std::lock_guard lock(mu_);
      outbox_.push_back({{}, true});
      closed_ = true;
    }
    failed_ = true;
    if (auto e = engine_.lock()) e->Detach(this);
    Flush();
    return;
  } else {
    return Fail("unsupported command " + f.command);
  }
  if (failed_) return;
  if (const auto* r = f.Find("receipt")) Send(WriteStompFrame("RECEIPT", {{"receipt-id", *r}}));
  Flush();
}

void Session::HandleConnect(const StompFrame& f) {
  const auto* versions = f.Find("accept-version");
  bool v12 = false;
  if (versions) {
    std::string_view rest = *versions;
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      if (rest.substr(0, comma) == "1.2") v12 = true;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (!v12) return Fail("supported protocol version is 1.2");
  if (!f.Find("host")) return Fail("missing host header");
  if (const auto* hb = f.Find("heart-beat")) {
    const auto comma = hb->find(',');
    auto digits = [](std::string_view s) {
      return !s.empty() && s.size() <= 9 &&
             std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (comma == std::string::npos || !digits(std::string_view(*hb).substr(0, comma)) ||
        !digits(std::string_view(*hb).substr(comma + 1)))
      return Fail("invalid heart-beat header");
  }
  auto e = engine_.lock();
  if (!e) return Fail("server shutting down");
  connected_ = true;
  Send(WriteStompFrame("CONNECTED", {{"version", "1.2"}, {"user-name", playerId_}, {"heart-beat", "0,0"}}));
  e->Attach(shared_from_this());
}

bool Session::HandleSubscribe(const StompFrame& f) {
  const auto* id = f.Find("id");
  const auto* dest = f.Find("destination");
  if (!id || id->empty()) return Fail("SUBSCRIBE without id"), false;
  if (!dest) return Fail("SUBSCRIBE without destination"), false;
  if (const auto* ack = f.Find("ack"); ack && *ack != "auto") return Fail("only ack mode auto is supported"), false;
  if (subs_.count(*id)) return Fail("subscription id already in use"), false;
  if (subs_.size() >= kMaxSubscriptions) return Fail("too many subscriptions"), false;
  const std::string matchQueue = "/user/" + playerId_ + "/queue/match";
  const std::string errorQueue = "/user/" + playerId_ + "/queue/error";
  if (*dest != matchQueue && *dest != errorQueue && *dest != "/queue/match")
    return Fail("cannot subscribe to " + *dest), false;
  subs_[*id] = *dest;
  std::lock_guard lock(mu_);
  auto release = [&](Queue q, std::string& sub, std::vector<std::string>& held) {
    sub = *id;
    for (const auto& body : held) QueueMessage(q, sub, body);
    held.clear();
  };
  if (*dest == matchQueue) release(Queue::Match, matchSub_, heldMatch_);
  if (*dest == errorQueue) release(Queue::Error, errorSub_, heldError_);
  return true;
}

bool Session::HandleUnsubscribe(const StompFrame& f) {
  const auto* id = f.Find("id");
  if (!id) return Fail("UNSUBSCRIBE without id"), false;
  auto it = subs_.find(*id);
  if (it == subs_.end()) return Fail("no such subscription"), false;
  subs_.erase(it);
  std::lock_guard lock(mu_);
  if (matchSub_ == *id) matchSub_.clear();
  if (errorSub_ == *id) errorSub_.clear();
  return true;
}

bool Session::HandleSend(const StompFrame& f) {
  const auto* dest = f.Find("destination");
  if (!dest) return Fail("SEND without destination"), false;
  if (const auto* ct = f.Find("content-type");
      ct && ct->rfind("application/json", 0) != 0 && ct->rfind("text/plain", 0) != 0)
    return Fail("unsupported content-type"), false;
  auto e = engine_.lock();
  if (!e) return Fail("server shutting down"), false;
  auto self = shared_from_this();

  // Bodies of the destinations that take one: a flat JSON object with the named fields.
  auto object = [&](Json& out) {
    if (Nesting(f.body) > 4) return false;
    out = Json::parse(f.body, nullptr, false);
    return out.is_object();
  };
  auto badBody = [&] { return Fail("invalid body for " + *dest), false; };
  Json body;
  if (*dest == "/topic/matcher/start") {
    if (!object(body) || !body.contains("matchType") || !body["matchType"].is_number_integer()) return badBody();
    const auto mt = body["matchType"].get<std::int64_t>();
    e->Start(self, mt < -1 || mt > 99 ? -1 : static_cast<int>(mt));
  } else if (*dest == "/topic/matcher/cancel") {
    e->Cancel(self);
  } else if (*dest == "/topic/match/fetch") {
    e->Fetch(self);
  } else if (*dest == "/topic/match/submit") {
    if (!object(body) || !body.contains("word") || !body["word"].is_string()) return badBody();
    e->Submit(self, body["word"].get<std::string>());
  } else if (*dest == "/topic/match/validate") {
    if (!object(body) || !body.contains("word") || !body["word"].is_string() || !body.contains("answer") ||
        !body["answer"].is_string())
      return badBody();
    e->Validate(self, body["word"].get<std::string>(), body["answer"].get<std::string>());
  } else if (*dest == "/topic/match/hint") {
    if (!object(body) || !body.contains("type") || !body["type"].is_number_integer()) return badBody();
    const auto type = body["type"].get<std::int64_t>();
    e->Hint(self, type < -1 || type > 99 ? -1 : static_cast<int>(type));
  } else if (*dest == "/topic/matcher/absent") {
    e->Absent(self, true);
  } else if (*dest == "/topic/rooms/present") {
    e->Absent(self, false);
  } else {
    return Fail("unknown destination " + *dest), false;
  }
  return true;
}

// One thread that runs storage work in order. Stopping runs what is queued first, so a
// decided match is always written.
class Worker {
public:
  Worker() : thread_([this] { Run(); }) {}
  ~Worker() { Stop(); }
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mu_);
    if (stop_) return;
    tasks_.push_back(std::move(fn));
    cv_.notify_one();
  }
  void Stop() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
      cv_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

private:
  void Run() {
    std::unique_lock lock(mu_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      auto fn = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      fn();
      lock.lock();
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::thread thread_;
};

class Service final : public MatchService {
public:
  Service(GameStore& store, const MatchServiceOptions& options, std::shared_ptr<const Lexicon> lexicon,
          std::shared_ptr<TimerQueue> timers, bool worker)
      : timers_(timers), worker_(worker ? std::make_unique<Worker>() : nullptr) {
    Engine::Post post = [](std::function<void()> fn) { fn(); };
    if (worker_) post = [w = worker_.get()](std::function<void()> fn) { w->Post(std::move(fn)); };
    engine_ = std::make_shared<Engine>(store, options, std::move(lexicon), std::move(timers), std::move(post));
  }
  ~Service() override {
    timers_->Stop();
    if (worker_) worker_->Stop();
  }

  std::shared_ptr<StompSession> OpenSession(const std::string& playerId, std::shared_ptr<StompPeer> peer) override {
    return std::make_shared<Session>(engine_, playerId, std::move(peer));
  }

private:
  std::shared_ptr<TimerQueue> timers_;
  std::unique_ptr<Worker> worker_;
  std::shared_ptr<Engine> engine_;
};

}  // namespace

std::unique_ptr<MatchService> MakeMatchService(GameStore& store, const MatchServiceOptions& options,
                                               std::shared_ptr<const Lexicon> lexicon,
                                               std::shared_ptr<TimerQueue> timers, bool storeThread) {
  if (!lexicon || lexicon->Answers().empty()) throw std::runtime_error("no answer words");
  return std::make_unique<Service>(store, options, std::move(lexicon), std::move(timers), storeThread);
}

std::unique_ptr<MatchService> MakeMatchService(GameStore& store, const MatchServiceOptions& options) {
  auto lexicon = std::make_shared<const Lexicon>(Lexicon::Load(options.dictionaryPath, options.answersPath));
  return MakeMatchService(store, options, std::move(lexicon), std::make_shared<ThreadTimerQueue>(), true);
}

}  // namespace wrs
