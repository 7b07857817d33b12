#include "game/MatchHall.h"

#include <algorithm>

#include "game/BotRoster.h"
#include "game/HintPicker.h"
#include "game/MatchEvents.h"
#include "game/PlayerSession.h"

namespace wrs {
namespace {

int At(const std::vector<int>& v, int i, int fallback = 0) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

}  // namespace

MatchHall::MatchHall(GameStore& store, const MatchServiceOptions& options, std::shared_ptr<const Lexicon> lexicon,
                     std::shared_ptr<TimerQueue> timers, Post post)
    : store_(store),
      options_(options),
      lexicon_(std::move(lexicon)),
      timers_(std::move(timers)),
      post_(std::move(post)),
      rng_(options.seed ? options.seed : std::random_device{}()) {}

void MatchHall::Attach(const std::shared_ptr<PlayerSession>& s) {
  std::lock_guard lock(mu_);
  auto& p = players_[s->PlayerId()];
  if (std::find(p.sessions.begin(), p.sessions.end(), s) == p.sessions.end()) p.sessions.push_back(s);
}

void MatchHall::Detach(const PlayerSession* s) {
  std::lock_guard lock(mu_);
  auto it = players_.find(s->PlayerId());
  if (it == players_.end()) return;
  auto& p = it->second;
  std::erase_if(p.sessions, [&](const auto& x) { return x.get() == s; });
  if (p.sessions.empty()) LeaveQueue(it->first, p);
}

// ---- frames out ----

void MatchHall::ErrorTo(TouchedSessions& t, const std::shared_ptr<PlayerSession>& s, const char* type) {
  s->Deliver(Queue::Error, events::GameError(type));
  t.Add(s);
}

void MatchHall::ErrorToPlayer(TouchedSessions& t, const std::string& id, const char* type) {
  auto it = players_.find(id);
  if (it == players_.end()) return;
  for (auto& s : it->second.sessions) ErrorTo(t, s, type);
}

void MatchHall::Emit(TouchedSessions& t, const std::string& id, const std::string& body) {
  auto it = players_.find(id);
  if (it == players_.end()) return;
  for (auto& s : it->second.sessions) {
    s->Deliver(Queue::Match, body);
    t.Add(s);
  }
}

// ---- players and their current match ----

std::shared_ptr<Match> MatchHall::CurrentMatch(const std::string& id) {
  auto it = players_.find(id);
  if (it == players_.end() || it->second.current.empty()) return nullptr;
  auto m = matches_.find(it->second.current);
  return m == matches_.end() ? nullptr : m->second;
}

bool MatchHall::IsCurrent(const std::string& playerId, const std::string& matchId) const {
  auto p = players_.find(playerId);
  return p != players_.end() && p->second.current == matchId;
}

void MatchHall::SetCurrent(const std::string& id, const std::string& matchId) {
  auto& p = players_[id];
  const auto old = p.current;
  p.current = matchId;
  if (!old.empty() && old != matchId) MaybeForget(old);
}

// A decided match is dropped once it is nobody's current match any more.
void MatchHall::MaybeForget(const std::string& matchId) {
  auto it = matches_.find(matchId);
  if (it == matches_.end() || !it->second->decided) return;
  for (const auto& s : it->second->sides)
    if (!s.bot && IsCurrent(s.playerId, matchId)) return;
  matches_.erase(it);
}

// ---- matchmaking ----

void MatchHall::LeaveQueue(const std::string& id, PlayerState& p) {
  if (p.waitingLeague < 0) return;
  std::erase(queues_[p.waitingLeague], id);
  timers_->Cancel(p.waitTimer);
  p.waitingLeague = -1;
  p.waitTimer = 0;
}

void MatchHall::Enqueue(const std::string& id, PlayerState& p, int league) {
  p.waitingLeague = league;
  p.waitTicket = ++tickets_;
  queues_[league].push_back(id);
  std::weak_ptr<MatchHall> w = weak_from_this();
  const auto ticket = p.waitTicket;
  p.waitTimer = timers_->After(options_.botWait.count(), [w, id, ticket] {
    if (auto h = w.lock()) h->BotJoins(id, ticket);
  });
}

// Storage calls wait on SQLite commits; they run on the store worker, never on the
// caller's (network) thread.
void MatchHall::Start(const std::shared_ptr<PlayerSession>& from, int matchType) {
  post_([self = shared_from_this(), from, matchType] { self->StartNow(from, matchType); });
}

void MatchHall::StartNow(const std::shared_ptr<PlayerSession>& from, int matchType) {
  TouchedSessions t;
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

void MatchHall::BotJoins(const std::string& id, std::uint64_t ticket) {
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

void MatchHall::Form(std::vector<std::string> humans, int matchType, bool withBot) {
  std::string matchId;
  {
    std::lock_guard lock(mu_);
    matchId = RandomId("m-", rng_);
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

  TouchedSessions t;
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
  m->endsAt = timers_->Now() + duration + options_.grace.count();
  for (std::size_t i = 0; i < humans.size(); ++i) {
    Side s;
    s.playerId = humans[i];
    s.card = cards[i] ? *cards[i] : PlayerCard{humans[i], humans[i]};
    s.card.id = humans[i];
    m->sides.push_back(std::move(s));
  }
  if (withBot) m->sides.push_back(NewBotSide(*lexicon_, std::clamp(matchType, 0, 2), options_.botAvatarCount, rng_));
  matches_[matchId] = m;
  std::weak_ptr<MatchHall> w = weak_from_this();
  m->endTimer = timers_->After(duration + options_.grace.count(), [w, matchId] {
    if (auto h = w.lock()) h->TimeUp(matchId);
  });
  for (std::size_t i = 0; i < m->sides.size(); ++i)
    if (m->sides[i].bot) ScheduleBot(m, i);
  for (const auto& h : humans) {
    SetCurrent(h, matchId);
    Emit(t, h, events::Started());
  }
}

void MatchHall::Cancel(const std::shared_ptr<PlayerSession>& from) {
  TouchedSessions t;
  std::lock_guard lock(mu_);
  auto& p = players_[from->PlayerId()];
  if (p.waitingLeague < 0) {
    // Too late once a match is being made or is running: the match goes on.
    if (p.forming) return;
    auto m = CurrentMatch(from->PlayerId());
    if (m && !m->decided) return;
  }
  LeaveQueue(from->PlayerId(), p);
  Emit(t, from->PlayerId(), events::Canceled());
}

void MatchHall::Absent(const std::shared_ptr<PlayerSession>& from, bool away) {
  TouchedSessions t;
  std::lock_guard lock(mu_);
  auto& p = players_[from->PlayerId()];
  p.absent = away;
  if (away && p.waitingLeague >= 0) {
    // A paused phone is not paired; its matchmaking panel closes.
    LeaveQueue(from->PlayerId(), p);
    Emit(t, from->PlayerId(), events::Canceled());
  }
}

// ---- play ----

void MatchHall::Fetch(const std::shared_ptr<PlayerSession>& from) {
  TouchedSessions t;
  std::lock_guard lock(mu_);
  auto m = CurrentMatch(from->PlayerId());
  if (!m) {
    ErrorTo(t, from, "no_match");
    return;
  }
  from->Deliver(Queue::Match, events::ProvideMatch(*m));
  t.Add(from);
}

std::optional<MatchHall::Finish> MatchHall::PlayRow(TouchedSessions& t, const std::shared_ptr<Match>& m, Side& side,
                                                    const Word& guess) {
  const Score score = side.AddRow(guess, m->answer);
  const bool found = AllCorrect(score);
  if (found) side.foundAt = side.RowsUsed();
  // The rival's rows go only to a player still in this match: a newer match's screen
  // would take them for its own rival's.
  for (const auto& other : m->sides) {
    if (&other == &side || other.bot) continue;
    if (IsCurrent(other.playerId, m->id)) Emit(t, other.playerId, events::Submitted(false, score));
  }
  const auto outcome = m->Decide(false);
  if (!side.bot) {
    // `done` and `answer` only while the match goes on: a deciding row is followed by its
    // result, which carries the answer and opens the result panel by itself.
    const bool done = !outcome && found;
    std::optional<std::string> answer;
    if (!outcome && !found && side.RowsUsed() >= kRows) answer = WordText(m->answer);
    Emit(t, side.playerId, events::Submitted(true, score, done, std::move(answer)));
  }
  if (outcome) return Conclude(m, *outcome);
  return std::nullopt;
}

MatchHall::Finish MatchHall::Conclude(const std::shared_ptr<Match>& m, const std::vector<Outcome>& outcomes) {
  timers_->Cancel(m->endTimer);
  for (const auto& s : m->sides) timers_->Cancel(s.botTimer);
  return Finish{m, m->Conclude(outcomes)};
}

void MatchHall::Complete(std::optional<Finish> f) {
  if (f) post_([self = shared_from_this(), f = std::move(*f)] { self->CompleteNow(f); });
}

void MatchHall::CompleteNow(const Finish& f) {
  std::vector<XpChange> xp;
  try {
    xp = store_.FinishMatch(f.outcome);
  } catch (const std::exception&) { xp.clear(); }
  TouchedSessions t;
  std::lock_guard lock(mu_);
  const auto& m = *f.match;
  const std::string answer = WordText(m.answer);
  std::size_t human = 0;
  for (const auto& s : m.sides) {
    if (s.bot) continue;
    const XpChange change = human < xp.size() ? xp[human] : XpChange{};
    ++human;
    // A single-player loss goes out as "draw": the client shows its final loss panel for
    // it, while "defeat" would offer to play on.
    const bool soloLoss = m.sides.size() == 1 && s.outcome == Outcome::Defeat;
    const char* event = soloLoss ? "draw" : OutcomeName(s.outcome);
    const auto levels = s.outcome == Outcome::Victory ? std::optional<XpChange>(change) : std::nullopt;
    Emit(t, s.playerId, events::Result(event, IsCurrent(s.playerId, m.id), answer, levels));
  }
  MaybeForget(m.id);
}

void MatchHall::Submit(const std::shared_ptr<PlayerSession>& from, const std::string& text) {
  std::optional<Finish> finish;
  {
    TouchedSessions t;  // the row goes out before the result is written
    std::lock_guard lock(mu_);
    finish = SubmitLocked(t, from, text);
  }
  Complete(std::move(finish));
}

std::optional<MatchHall::Finish> MatchHall::SubmitLocked(TouchedSessions& t, const std::shared_ptr<PlayerSession>& from,
                                                         const std::string& text) {
  const auto guess = ParseWord(text);
  if (!guess || !lexicon_->Contains(*guess)) {
    ErrorTo(t, from, "wrong_word");
    return std::nullopt;
  }
  auto m = CurrentMatch(from->PlayerId());
  Side* side = m ? m->SideOf(from->PlayerId()) : nullptr;
  if (!side) {
    ErrorTo(t, from, "no_match");
    return std::nullopt;
  }
  if (!side->CanPlay()) {
    ErrorTo(t, from, "no_rows");
    return std::nullopt;
  }
  std::optional<Finish> finish;
  if (!m->decided && timers_->Now() >= m->endsAt) {
    if (auto o = m->Decide(true)) finish = Conclude(m, *o);
  }
  if (m->decided) {
    // A row sent before its sender heard of the decision: scored for the record only.
    const Score score = side->AddRow(*guess, m->answer);
    Emit(t, from->PlayerId(), events::Submitted(true, score));
  } else {
    finish = PlayRow(t, m, *side, *guess);
  }
  return finish;
}

void MatchHall::Validate(const std::shared_ptr<PlayerSession>& from, const std::string& word,
                         const std::string& answer) {
  TouchedSessions t;
  const auto guess = ParseWord(word);
  const auto claimed = ParseWord(answer);
  std::lock_guard lock(mu_);
  if (!guess || !lexicon_->Contains(*guess)) {
    ErrorTo(t, from, "wrong_word");
    return;
  }
  auto m = CurrentMatch(from->PlayerId());
  Side* side = m ? m->SideOf(from->PlayerId()) : nullptr;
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
  if (!side->CanPlay()) {
    ErrorTo(t, from, "no_rows");
    return;
  }
  const Score score = side->AddRow(*guess, m->answer);
  if (AllCorrect(score)) side->foundLater = true;
  Emit(t, from->PlayerId(), events::Validated(score));
}

void MatchHall::Hint(const std::shared_ptr<PlayerSession>& from, int type) {
  const auto& id = from->PlayerId();
  std::shared_ptr<Match> m;
  {
    TouchedSessions t;
    std::lock_guard lock(mu_);
    if (type < 0 || type >= kHintTypes) {
      ErrorTo(t, from, "bad_request");
      return;
    }
    m = CurrentMatch(id);
    Side* side = m ? m->SideOf(id) : nullptr;
    if (!side) {
      ErrorTo(t, from, "no_match");
      return;
    }
    const auto k = static_cast<std::size_t>(type);
    if (!side->CanPlay() || timers_->Now() >= m->endsAt) {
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

void MatchHall::ChargeHintNow(const std::shared_ptr<PlayerSession>& from, int type, const std::shared_ptr<Match>& m) {
  const auto& id = from->PlayerId();
  const auto settings = store_.Settings();
  const int price = type >= 0 && static_cast<std::size_t>(m->type) < settings.hintCost.size()
                        ? At(settings.hintCost[static_cast<std::size_t>(m->type)], type)
                        : 0;
  bool charged = false;
  try {
    charged = store_.ChargeHint(m->id, id, type, price);
  } catch (const std::exception&) { charged = false; }
  TouchedSessions t;
  std::lock_guard lock(mu_);
  Side* side = m->SideOf(id);
  const auto k = static_cast<std::size_t>(type);
  side->hintPending[k] = false;
  if (!charged) {
    ErrorTo(t, from, "no_gold");
    return;
  }
  side->hintUsed[k] = true;
  Emit(t, id, events::Hinted(PickHint(*m, *side, type, rng_)));
}

void MatchHall::TimeUp(const std::string& matchId) {
  std::optional<Finish> finish;
  {
    std::lock_guard lock(mu_);
    auto it = matches_.find(matchId);
    if (it == matches_.end() || it->second->decided) return;
    if (auto o = it->second->Decide(true)) finish = Conclude(it->second, *o);
  }
  Complete(std::move(finish));
}

void MatchHall::ScheduleBot(const std::shared_ptr<Match>& m, std::size_t sideIndex) {
  std::uniform_real_distribution<double> d(options_.botMinRow.count(),
                                           std::max(options_.botMinRow, options_.botMaxRow).count());
  std::weak_ptr<MatchHall> w = weak_from_this();
  m->sides[sideIndex].botTimer = timers_->After(d(rng_), [w, m, sideIndex] {
    if (auto h = w.lock()) h->BotMove(m, sideIndex);
  });
}

void MatchHall::BotMove(const std::shared_ptr<Match>& m, std::size_t sideIndex) {
  BotPlayer* brain = nullptr;
  {
    std::lock_guard lock(mu_);
    auto& s = m->sides[sideIndex];
    if (m->decided || !s.CanPlay()) return;
    brain = s.brain.get();
  }
  // Only this timer chain uses the brain, so it thinks without the lock.
  const Word guess = brain->NextGuess();
  std::optional<Finish> finish;
  {
    TouchedSessions t;
    std::lock_guard lock(mu_);
    auto& s = m->sides[sideIndex];
    if (m->decided) return;
    brain->Learn(guess, ScoreGuess(guess, m->answer));
    finish = PlayRow(t, m, s, guess);
    if (!finish && s.CanPlay()) ScheduleBot(m, sideIndex);
  }
  Complete(std::move(finish));
}

}  // namespace wrs
