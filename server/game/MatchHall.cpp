#include "game/MatchHall.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "game/BotRoster.h"
#include "game/HintPicker.h"
#include "game/MatchEvents.h"
#include "game/PlayerSession.h"

namespace wrs {
namespace {

// Settings lists may be shorter than the types in use: a missing or negative index gives the
// fallback, so an unlisted fee or price counts as 0.
int At(const std::vector<int>& v, int i, int fallback = 0) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

// A storage call failed (a full disk, a damaged database): the server's log says which,
// and why, in one write so that lines of other threads do not interleave.
void LogStoreFailure(const std::string& what, const std::exception& e) {
  const std::string line = "wordrace-server: storage failed " + what + ": " + e.what() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The player's current match, as the session's presence has it.
std::shared_ptr<Match> CurrentOf(const PlayerSession& s) {
  const auto& presence = s.Presence();
  return presence ? presence->Current() : nullptr;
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

// Creates the entry on first use. References into an unordered_map survive later insertions, so
// callers may keep one while they look up another player.
MatchHall::PlayerState& MatchHall::Player(const std::string& id) {
  auto& p = players_[id];
  if (!p.presence) p.presence = std::make_shared<PlayerPresence>();
  return p;
}

std::shared_ptr<PlayerPresence> MatchHall::Attach(const std::shared_ptr<PlayerSession>& s) {
  std::lock_guard lock(mu_);
  auto& p = Player(s->PlayerId());
  p.presence->Add(s);
  return p.presence;
}

void MatchHall::Detach(const PlayerSession* s) {
  std::lock_guard lock(mu_);
  // Looked up with find so that a departing session creates no entry. The entry itself stays in
  // the map, and a later Attach gets the same presence back.
  auto it = players_.find(s->PlayerId());
  if (it == players_.end()) return;
  if (it->second.presence->Remove(s)) LeaveQueue(it->first, it->second);
}

// ---- frames out ----

void MatchHall::ErrorTo(TouchedSessions& t, const std::shared_ptr<PlayerSession>& s, const char* type) {
  s->Deliver(Queue::Error, events::GameError(type));
  t.Add(s);
}

void MatchHall::EmitTo(TouchedSessions& t, const Side& side, const std::string& body) {
  if (auto p = side.presence.lock()) p->Emit(t, Queue::Match, body);
}

// ---- matchmaking ----

void MatchHall::LeaveQueue(const std::string& id, PlayerState& p) {
  // A waitingLeague of -1 means not queued, which makes a second call harmless. League, queue
  // entry and bot timer are cleared together, so they must be set together too, as Enqueue does.
  if (p.waitingLeague < 0) return;
  std::erase(queues_[p.waitingLeague], id);
  timers_->Cancel(p.waitTimer);
  p.waitingLeague = -1;
  p.waitTimer = 0;
}

void MatchHall::Enqueue(const std::string& id, PlayerState& p, int league) {
  p.waitingLeague = league;
  // The ticket tells this wait from earlier ones. If a player leaves and queues again, a late
  // callback with ticket 7 finds ticket 8 and does nothing. The callback holds the hall weakly, so
  // a pending timer does not keep it alive.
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
    ErrorTo(t, from, "bad_request");
    return;
  }
  std::optional<PlayerCard> card;
  int fee = 0;
  try {
    card = store_.Player(id);
    fee = At(store_.Settings().entryGold, matchType);
  } catch (const std::exception& e) {
    LogStoreFailure("reading player " + id, e);
    ErrorTo(t, from, "not_created");
    return;
  }
  std::unique_lock lock(mu_);
  if (!card) {
    ErrorTo(t, from, "no_player");
    return;
  }
  if (card->gold < fee) {
    ErrorTo(t, from, "no_gold");
    return;
  }
  auto& p = Player(id);
  if (p.forming) return;  // a match is being made for this player right now
  LeaveQueue(id, p);
  std::vector<std::string> humans{id};
  if (matchType != kSinglePlayer) {
    auto& q = queues_[matchType];
    auto rival = std::find_if(q.begin(), q.end(),
                              [&](const std::string& other) { return other != id && !Player(other).absent; });
    if (rival == q.end()) {
      Enqueue(id, p, matchType);
      return;
    }
    const std::string other = *rival;
    LeaveQueue(other, Player(other));
    humans.push_back(other);
    std::swap(humans[0], humans[1]);  // the one who waited first comes first
  }
  for (const auto& h : humans) Player(h).forming = true;
  lock.unlock();
  Form(std::move(humans), matchType, false);
}

void MatchHall::BotJoins(const std::string& id, std::uint64_t ticket) {
  int league = -1;
  {
    std::lock_guard lock(mu_);
    auto it = players_.find(id);
    // The timer may fire just as the player is paired, cancels or queues again; a changed ticket
    // or a cleared league shows that this wait is over.
    if (it == players_.end() || it->second.waitTicket != ticket || it->second.waitingLeague < 0) return;
    league = it->second.waitingLeague;
    // This timer is the one running now, so its id is cleared before LeaveQueue would cancel it.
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
  int fee = 0;
  int duration = 180;
  bool created = false;
  bool storeFailed = false;
  std::vector<std::optional<PlayerCard>> cards;
  try {
    const auto settings = store_.Settings();
    fee = At(settings.entryGold, matchType);
    duration = At(settings.durationSeconds, matchType, duration);
    created = store_.CreateMatch(matchId, matchType, humans, fee);
  } catch (const std::exception& e) {
    LogStoreFailure("forming match " + matchId, e);
    storeFailed = true;
  }
  for (const auto& h : humans) {
    try {
      cards.push_back(store_.Player(h));
    } catch (const std::exception& e) {
      LogStoreFailure("reading player " + h, e);
      cards.emplace_back();  // a made match goes on with the card it can show
    }
  }

  TouchedSessions t;
  std::lock_guard lock(mu_);
  for (const auto& h : humans) Player(h).forming = false;
  if (!created) {
    // The store failed: nobody waits on, since every try would fail the same way. Else
    // whoever lacks the fee hears so, and a rival who had it goes back to waiting.
    for (std::size_t i = 0; i < humans.size(); ++i) {
      auto& p = Player(humans[i]);
      const bool lacks = !storeFailed && (!cards[i] || cards[i]->gold < fee);
      if (storeFailed || lacks || matchType == kSinglePlayer || !p.presence->Online()) {
        p.presence->Emit(t, Queue::Error, events::GameError(lacks ? "no_gold" : "not_created"));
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
  m->rng.seed(rng_());
  m->createdMs = timers_->WallMillis();
  m->endsAt = timers_->Now() + duration + options_.grace.count();
  // Its timers may fire at once: they wait until the match is set up and current.
  std::lock_guard matchLock(m->mu);
  for (std::size_t i = 0; i < humans.size(); ++i) {
    Side s;
    s.playerId = humans[i];
    s.presence = Player(humans[i]).presence;
    s.card = cards[i] ? *cards[i] : PlayerCard{humans[i], humans[i]};
    s.card.id = humans[i];
    m->sides.push_back(std::move(s));
  }
  if (withBot)
    m->sides.push_back(
        NewBotSide(*lexicon_, std::clamp(matchType, 0, 2), m->sides.front().card.level, options_.botAvatarCount, rng_));
  std::weak_ptr<MatchHall> w = weak_from_this();
  m->endTimer = timers_->After(duration + options_.grace.count(), [w, m] {
    if (auto h = w.lock()) h->TimeUp(m);
  });
  for (std::size_t i = 0; i < m->sides.size(); ++i)
    if (m->sides[i].bot) ScheduleBotLocked(m, i);
  const std::string started = events::Started();
  for (const auto& h : humans) Player(h).presence->SetCurrent(t, m, started);
}

// A waiting player is taken out and told so. While a match is forming or undecided the request is
// dropped without an answer; an idle player still gets "canceled", so the client can close its
// panel.
void MatchHall::Cancel(const std::shared_ptr<PlayerSession>& from) {
  TouchedSessions t;
  std::lock_guard lock(mu_);
  auto& p = Player(from->PlayerId());
  if (p.waitingLeague < 0) {
    // Too late once a match is being made or is running: the match goes on.
    if (p.forming) return;
    if (auto m = p.presence->Current()) {
      std::lock_guard matchLock(m->mu);
      if (!m->decided) return;
    }
  }
  LeaveQueue(from->PlayerId(), p);
  p.presence->Emit(t, Queue::Match, events::Canceled());
}

void MatchHall::Absent(const std::shared_ptr<PlayerSession>& from, bool away) {
  TouchedSessions t;
  std::lock_guard lock(mu_);
  auto& p = Player(from->PlayerId());
  // The flag outlives the queue entry: a player who starts while absent can wait, but StartNow
  // will not pick them as a rival. Coming back only clears it and does not queue them again.
  p.absent = away;
  if (away && p.waitingLeague >= 0) {
    // A paused phone is not paired; its matchmaking panel closes.
    LeaveQueue(from->PlayerId(), p);
    p.presence->Emit(t, Queue::Match, events::Canceled());
  }
}

// ---- play ----

void MatchHall::Fetch(const std::shared_ptr<PlayerSession>& from) {
  TouchedSessions t;
  auto m = CurrentOf(*from);
  if (!m) {
    ErrorTo(t, from, "no_match");
    return;
  }
  // Under the match's lock, so no row of it reaches this session out of order.
  std::lock_guard lock(m->mu);
  from->Deliver(Queue::Match, events::ProvideMatch(*m));
  t.Add(from);
}

// Shared by humans and bots. It scores the row, shows the rival the score without the letters,
// asks for a decision and then answers the sender. The returned Finish must go to Complete after
// the match's lock is released.
std::optional<MatchHall::Finish> MatchHall::PlayRowLocked(TouchedSessions& t, const std::shared_ptr<Match>& m,
                                                          Side& side, const Word& guess) {
  const Score score = side.AddRow(guess, m->answer);
  const bool found = AllCorrect(score);
  // Read after AddRow so that this row counts: a find in the third row gives 3, and a find in the
  // first gives 1, distinct from the 0 that means not found.
  if (found) side.foundAt = side.RowsUsed();
  // The rival's rows go only to a player still in this match: a newer match's screen
  // would take them for its own rival's.
  for (const auto& other : m->sides) {
    if (&other == &side || other.bot) continue;
    if (auto p = other.presence.lock()) p->EmitIfCurrent(t, m.get(), events::Submitted(false, score));
  }
  const auto outcome = m->Decide(false);
  if (!side.bot) {
    // `done` and `answer` only while the match goes on: a deciding row is followed by its
    // result, which carries the answer and opens the result panel by itself.
    const bool done = !outcome && found;
    std::optional<std::string> answer;
    // Out of rows while the rival still plays: this player can no longer use the answer, so it is
    // shown now instead of with the result.
    if (!outcome && !found && side.RowsUsed() >= kRows) answer = WordText(m->answer);
    EmitTo(t, side, events::Submitted(true, score, done, std::move(answer)));
  }
  if (outcome) return ConcludeLocked(m, *outcome);
  return std::nullopt;
}

MatchHall::Finish MatchHall::ConcludeLocked(const std::shared_ptr<Match>& m, const std::vector<Outcome>& outcomes) {
  // A callback already under way cannot be stopped this way; it waits for the match's lock and
  // then returns on m->decided.
  timers_->Cancel(m->endTimer);
  for (const auto& s : m->sides) timers_->Cancel(s.botTimer);
  // Conclude runs before the told list is filled, because that list copies each side's outcome.
  Finish f{m, m->Conclude(outcomes), {}, m->sides.size() == 1};
  for (const auto& s : m->sides)
    if (!s.bot) f.told.push_back({s.presence, s.outcome});
  return f;
}

void MatchHall::Complete(std::optional<Finish> f) {
  // The match's lock must be free by now: post may run the job at once, and the job calls the
  // store.
  if (f) post_([self = shared_from_this(), f = std::move(*f)] { self->CompleteNow(f); });
}

void MatchHall::CompleteNow(const Finish& f) {
  std::vector<XpChange> xp;
  try {
    xp = store_.FinishMatch(f.outcome);
  } catch (const std::exception& e) {
    LogStoreFailure("finishing match " + f.outcome.matchId, e);
    xp.clear();
  }
  TouchedSessions t;
  const std::string answer = WordText(f.match->answer);
  for (std::size_t i = 0; i < f.told.size(); ++i) {
    const auto& told = f.told[i];
    const XpChange change = i < xp.size() ? xp[i] : XpChange{};
    // A single-player loss goes out as "draw": the client shows its final loss panel for
    // it, while "defeat" would offer to play on.
    const bool soloLoss = f.single && told.outcome == Outcome::Defeat;
    const char* event = soloLoss ? "draw" : OutcomeName(told.outcome);
    const auto levels = told.outcome == Outcome::Victory ? std::optional<XpChange>(change) : std::nullopt;
    if (auto p = told.presence.lock())
      p->EmitResult(t, f.match.get(), [&](bool current) { return events::Result(event, current, answer, levels); });
  }
}

std::shared_ptr<Match> MatchHall::MatchForGuess(TouchedSessions& t, const std::shared_ptr<PlayerSession>& from,
                                                const std::optional<Word>& guess) {
  // An unparsable text arrives as an empty optional and gets the same error as an unknown word.
  // Neither uses up a row.
  if (!guess || !lexicon_->Contains(*guess)) {
    ErrorTo(t, from, "wrong_word");
    return nullptr;
  }
  auto m = CurrentOf(*from);
  if (!m) ErrorTo(t, from, "no_match");
  return m;
}

void MatchHall::Submit(const std::shared_ptr<PlayerSession>& from, const std::string& text) {
  std::optional<Finish> finish;
  {
    TouchedSessions t;  // the row goes out before the result is written
    const auto guess = ParseWord(text);
    auto m = MatchForGuess(t, from, guess);
    if (!m) return;
    std::lock_guard lock(m->mu);
    finish = SubmitLocked(t, from, m, *guess);
  }
  // Called outside the block, when the lock is released and the row's frames have been flushed, so
  // the sender sees the row before the result.
  Complete(std::move(finish));
}

std::optional<MatchHall::Finish> MatchHall::SubmitLocked(TouchedSessions& t, const std::shared_ptr<PlayerSession>& from,
                                                         const std::shared_ptr<Match>& m, const Word& guess) {
  Side* side = m->SideOf(from->PlayerId());
  if (!side) {
    ErrorTo(t, from, "no_match");
    return std::nullopt;
  }
  if (!side->CanPlay()) {
    ErrorTo(t, from, "no_rows");
    return std::nullopt;
  }
  std::optional<Finish> finish;
  // The deadline may pass before the end timer gets the lock. The match is then decided without
  // this guess: with endsAt at 200, a row handled at 200 is already late.
  if (!m->decided && timers_->Now() >= m->endsAt) {
    if (auto o = m->Decide(true)) finish = ConcludeLocked(m, *o);
  }
  if (m->decided) {
    // A row sent before its sender heard of the decision: scored for the record only.
    const Score score = side->AddRow(guess, m->answer);
    EmitTo(t, *side, events::Submitted(true, score));
  } else {
    finish = PlayRowLocked(t, m, *side, guess);
  }
  return finish;
}

// Serves players who go on guessing after the decision. The sender must name the answer, which the
// result has told them, and rows still come out of the same allowance.
void MatchHall::Validate(const std::shared_ptr<PlayerSession>& from, const std::string& word,
                         const std::string& answer) {
  TouchedSessions t;
  const auto guess = ParseWord(word);
  const auto claimed = ParseWord(answer);
  auto m = MatchForGuess(t, from, guess);
  if (!m) return;
  std::lock_guard lock(m->mu);
  Side* side = m->SideOf(from->PlayerId());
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
  // Kept apart from foundAt, on which the decision rests.
  if (AllCorrect(score)) side->foundLater = true;
  EmitTo(t, *side, events::Validated(score));
}

void MatchHall::Hint(const std::shared_ptr<PlayerSession>& from, int type) {
  const auto& id = from->PlayerId();
  std::shared_ptr<Match> m;
  {
    TouchedSessions t;
    if (type < 0 || type >= kHintTypes) {
      ErrorTo(t, from, "bad_request");
      return;
    }
    m = CurrentOf(*from);
    if (!m) {
      ErrorTo(t, from, "no_match");
      return;
    }
    std::lock_guard lock(m->mu);
    Side* side = m->SideOf(id);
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
    if (side->hintPending[k]) {
      side->hintAskedAgain[k].push_back(from);
      return;
    }
    side->hintPending[k] = true;
  }
  post_([self = shared_from_this(), from, type, m] { self->ChargeHintNow(from, type, m); });
}

void MatchHall::ChargeHintNow(const std::shared_ptr<PlayerSession>& from, int type, const std::shared_ptr<Match>& m) {
  const auto& id = from->PlayerId();
  bool charged = false;
  try {
    const auto settings = store_.Settings();
    const int price = type >= 0 && static_cast<std::size_t>(m->type) < settings.hintCost.size()
                          ? At(settings.hintCost[static_cast<std::size_t>(m->type)], type)
                          : 0;
    charged = store_.ChargeHint(m->id, id, type, price);
  } catch (const std::exception& e) {
    LogStoreFailure("charging a hint of match " + m->id, e);
  }
  TouchedSessions t;
  std::lock_guard lock(m->mu);
  Side* side = m->SideOf(id);
  const auto k = static_cast<std::size_t>(type);
  side->hintPending[k] = false;
  if (charged) {
    side->hintUsed[k] = true;
    EmitTo(t, *side, events::Hinted(PickHint(*m, *side, type, m->rng)));
  } else {
    ErrorTo(t, from, "no_gold");
  }
  // An ask again during the charge hears how the first one went.
  for (const auto& again : std::exchange(side->hintAskedAgain[k], {}))
    if (auto s = again.lock()) ErrorTo(t, s, charged ? "hint_used" : "no_gold");
}

void MatchHall::TimeUp(const std::shared_ptr<Match>& m) {
  std::optional<Finish> finish;
  {
    std::lock_guard lock(m->mu);
    // A row may have decided the match while this callback waited for the lock; whichever comes
    // first concludes it, and the other leaves it alone.
    if (m->decided) return;
    if (auto o = m->Decide(true)) finish = ConcludeLocked(m, *o);
  }
  Complete(std::move(finish));
}

void MatchHall::ScheduleBotLocked(const std::shared_ptr<Match>& m, std::size_t sideIndex) {
  std::uniform_real_distribution<double> d(options_.botMinRow.count(),
                                           std::max(options_.botMinRow, options_.botMaxRow).count());
  std::weak_ptr<MatchHall> w = weak_from_this();
  // Each timer fires for one row, and BotMove sets the next, so at most one bot move per side is
  // pending. The match's lock is needed for both its generator and botTimer.
  m->sides[sideIndex].botTimer = timers_->After(d(m->rng), [w, m, sideIndex] {
    if (auto h = w.lock()) h->BotMove(m, sideIndex);
  });
}

// Locks twice with the thinking in between, so players' rows are not held up by it. The match held
// by the timer's callback keeps the brain alive meanwhile.
void MatchHall::BotMove(const std::shared_ptr<Match>& m, std::size_t sideIndex) {
  BotPlayer* brain = nullptr;
  {
    std::lock_guard lock(m->mu);
    auto& s = m->sides[sideIndex];
    if (m->decided || !s.CanPlay()) return;
    brain = s.brain.get();
  }
  // Only this timer chain uses the brain, so it thinks without the lock.
  const Word guess = brain->NextGuess();
  std::optional<Finish> finish;
  {
    TouchedSessions t;
    std::lock_guard lock(m->mu);
    auto& s = m->sides[sideIndex];
    // Asked again because the rival or the clock may have decided the match while the bot was
    // thinking; its guess is then dropped.
    if (m->decided) return;
    brain->Learn(guess, ScoreGuess(guess, m->answer));
    finish = PlayRowLocked(t, m, s, guess);
    // The chain ends here once the match is decided or the bot has no row left to play.
    if (!finish && s.CanPlay()) ScheduleBotLocked(m, sideIndex);
  }
  Complete(std::move(finish));
}

}  // namespace wrs
