#pragma once
// Test doubles for the match side: a peer that records frames, a store in memory, and a
// client that speaks STOMP the way the phone client does.

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "game/GamePorts.h"
#include "game/MatchService.h"
#include "game/StompCodec.h"

namespace wrs::test {

struct ServerFrame {
  std::string command;
  std::map<std::string, std::string> headers;
  std::string body;
};

// Cuts at the first newline, at the first colon of each header line and at the NUL, and unescapes
// nothing. "MESSAGE\nid:a:b\n\nhi" plus a NUL gives the command MESSAGE, the header id with value
// "a:b" and the body "hi".
inline ServerFrame ReadServerFrame(const std::string& text) {
  ServerFrame f;
  std::size_t pos = text.find('\n');
  f.command = text.substr(0, pos);
  // With no newline in the text pos is npos, and this wraps it to 0. The loop then finds no line
  // end either, so the whole text is the command and the body is empty.
  ++pos;
  for (;;) {
    const auto end = text.find('\n', pos);
    // An empty line ends the headers. If the text stops before one, its unfinished last line is
    // dropped and the body is empty.
    if (end == std::string::npos || end == pos) {
      pos = end == std::string::npos ? text.size() : end + 1;
      break;
    }
    const auto line = text.substr(pos, end - pos);
    const auto colon = line.find(':');
    // emplace keeps the first of two headers with the same name, which is the STOMP 1.2 rule for
    // repeated headers.
    f.headers.emplace(line.substr(0, colon), line.substr(colon + 1));
    pos = end + 1;
  }
  // The body ends at the first NUL whatever a content-length header says, and anything after it is
  // ignored.
  const auto nul = text.find('\0', pos);
  f.body = text.substr(pos, nul == std::string::npos ? std::string::npos : nul - pos);
  return f;
}

class FakePeer final : public StompPeer {
public:
  void SendText(std::string frame) override {
    std::lock_guard lock(mu_);
    frames_.push_back(std::move(frame));
  }
  void Close() override {
    std::lock_guard lock(mu_);
    ++closes_;
  }
  std::vector<std::string> Frames() {
    std::lock_guard lock(mu_);
    return frames_;
  }
  int Closes() {
    std::lock_guard lock(mu_);
    return closes_;
  }
  // The close count stays. Phone::Take() remembers a position in this list, and clearing the list
  // does not move it back.
  void Clear() {
    std::lock_guard lock(mu_);
    frames_.clear();
  }

private:
  std::mutex mu_;
  std::vector<std::string> frames_;
  int closes_ = 0;
};

class FakeStore final : public GameStore {
public:
  FakeStore() {
    // The lists are indexed by match type: 0 to 2 are the leagues, 3 is single-player, which costs
    // nothing to enter. hintCost is then indexed by hint type, so type 2 in league 1 costs
    // hintCost[1][2] = 40.
    settings_.prizeGold = {20, 100, 200, 5};
    settings_.prizeGrail = {1, 2, 3, 0};
    settings_.entryGold = {10, 50, 100, 0};
    settings_.durationSeconds = {180, 150, 120, 300};
    settings_.hintCost = {{5, 10, 20}, {10, 20, 40}, {20, 40, 80}, {5, 10, 20}};
  }
  // With the default level and XP one win does not raise the level: 40 + 80 = 120 is under the
  // limit of 100 + 50 * 3 = 250. Tests that expect Victory(3, 3, 40, 120) depend on this.
  void AddPlayer(const std::string& id, int gold, int level = 3, int xp = 40) {
    std::lock_guard lock(mu_);
    PlayerCard c;
    c.id = id;
    c.name = "name-" + id;
    c.tag = 1000 + static_cast<std::int64_t>(players_.size());
    c.level = level;
    c.xp = xp;
    c.gold = gold;
    c.win = 2;
    c.loss = 1;
    c.avatar = 4;
    players_[id] = c;
  }
  int Gold(const std::string& id) {
    std::lock_guard lock(mu_);
    return players_.at(id).gold;
  }
  void SetGold(const std::string& id, int gold) {
    std::lock_guard lock(mu_);
    players_.at(id).gold = gold;
  }
  std::vector<MatchOutcome> Finished() {
    std::lock_guard lock(mu_);
    return finished_;
  }
  int Matches() {
    std::lock_guard lock(mu_);
    return static_cast<int>(created_.size());
  }
  std::vector<std::tuple<std::string, std::string, int, int>> Hints() {
    std::lock_guard lock(mu_);
    return hints_;
  }

  // From now on every write throws as SQLite's would (a full disk), with `why`.
  void FailWrites(std::string why) {
    std::lock_guard lock(mu_);
    failWrites_ = std::move(why);
  }
  int CreateAttempts() {
    std::lock_guard lock(mu_);
    return createAttempts_;
  }
  // Hint charges wait in ChargeHint until released, as behind a slow commit.
  void HoldHintCharges() {
    std::lock_guard lock(mu_);
    holdHints_ = true;
  }
  void ReleaseHintCharges() {
    {
      std::lock_guard lock(mu_);
      holdHints_ = false;
    }
    cv_.notify_all();
  }
  // Waits (bounded) until a charge is held; false when none came.
  bool WaitForHeldCharge() {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return heldCharges_ > 0; });
  }

  std::optional<PlayerCard> Player(const std::string& id) override {
    std::lock_guard lock(mu_);
    auto it = players_.find(id);
    if (it == players_.end()) return std::nullopt;
    return it->second;
  }
  LeagueSettings Settings() override {
    std::lock_guard lock(mu_);
    return settings_;
  }
  bool CreateMatch(const std::string& matchId, int, const std::vector<std::string>& ids, int fee) override {
    std::lock_guard lock(mu_);
    ++createAttempts_;
    if (!failWrites_.empty()) throw std::runtime_error(failWrites_);
    for (const auto& id : ids)
      if (!players_.count(id) || players_[id].gold < fee) return false;
    for (const auto& id : ids) players_[id].gold -= fee;
    created_.insert(matchId);
    return true;
  }
  bool ChargeHint(const std::string& matchId, const std::string& id, int type, int price) override {
    std::unique_lock lock(mu_);
    ++heldCharges_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return !holdHints_; });
    --heldCharges_;
    if (!failWrites_.empty()) throw std::runtime_error(failWrites_);
    auto& p = players_.at(id);
    if (p.gold < price) return false;
    p.gold -= price;
    hints_.emplace_back(matchId, id, type, price);
    return true;
  }
  std::vector<XpChange> FinishMatch(const MatchOutcome& o) override {
    std::lock_guard lock(mu_);
    if (!failWrites_.empty()) throw std::runtime_error(failWrites_);
    std::vector<XpChange> out;
    const bool again = finishedIds_.count(o.matchId) > 0;
    finishedIds_.insert(o.matchId);
    if (!again) finished_.push_back(o);
    for (const auto& s : o.sides) {
      auto& p = players_.at(s.playerId);
      XpChange x{p.level, p.level, p.xp, p.xp};
      if (!again && s.outcome == "victory") {
        p.xp += 80;
        while (p.xp >= 100 + 50 * p.level) p.xp -= 100 + 50 * p.level++;
        x.levelAfter = p.level;
        x.xpAfter = p.xp;
      }
      out.push_back(x);
    }
    return out;
  }

private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::string failWrites_;
  int createAttempts_ = 0;
  bool holdHints_ = false;
  int heldCharges_ = 0;
  LeagueSettings settings_;
  std::map<std::string, PlayerCard> players_;
  std::set<std::string> created_, finishedIds_;
  std::vector<MatchOutcome> finished_;
  std::vector<std::tuple<std::string, std::string, int, int>> hints_;
};

// One phone: a session with a recording peer, talking as the client does.
class Phone {
public:
  // Members are initialised in declaration order, so session_ has to stay declared after id_ and
  // peer_, which OpenSession is given here.
  Phone(MatchService& service, std::string id)
      : id_(std::move(id)), peer_(std::make_shared<FakePeer>()), session_(service.OpenSession(id_, peer_)) {}

  ~Phone() { session_->OnClosed(); }
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  void Raw(const std::string& text) { session_->OnText(text); }
  void Connect() {
    // The NUL is appended as a char because a string built from a literal stops at the first NUL
    // inside it.
    Raw(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0');
    Subscribe("/user/" + id_ + "/queue/match", "sub-match");
    Subscribe("/queue/match", "sub-topic");
    Subscribe("/user/" + id_ + "/queue/error", "sub-error");
  }
  void Subscribe(const std::string& dest, const std::string& id) {
    Raw("SUBSCRIBE\nid:" + id + "\nreceipt:" + id + "\ndestination:" + dest + "\n\n" + '\0');
  }
  void Send(const std::string& dest, const std::string& body = "") {
    Raw("SEND\nmessage-id:" + std::to_string(++sent_) + "\ndestination:" + dest + "\n\n" + body + '\0');
  }
  void Start(int type) { Send("/topic/matcher/start", "{\"matchType\":" + std::to_string(type) + "}"); }
  void Fetch() { Send("/topic/match/fetch"); }
  // The word goes into the JSON unescaped, so it must not contain a quote or a backslash.
  void Submit(const std::string& w) { Send("/topic/match/submit", "{\"word\":\"" + w + "\"}"); }
  void Validate(const std::string& w, const std::string& a) {
    Send("/topic/match/validate", "{\"word\":\"" + w + "\",\"answer\":\"" + a + "\"}");
  }
  void Hint(int type) { Send("/topic/match/hint", "{\"type\":" + std::to_string(type) + "}"); }
  void Cancel() { Send("/topic/matcher/cancel"); }

  std::vector<ServerFrame> Frames() {
    std::vector<ServerFrame> out;
    for (const auto& t : peer_->Frames()) out.push_back(ReadServerFrame(t));
    return out;
  }
  // Bodies of MESSAGE frames on one subscription, from the start or since Take().
  std::vector<nlohmann::json> Messages(const std::string& sub) {
    std::vector<nlohmann::json> out;
    const auto frames = Frames();
    // seen_ counts frames of every kind, not just those of this subscription, so one Take() moves
    // the start for events and errors alike.
    for (std::size_t i = seen_; i < frames.size(); ++i)
      if (frames[i].command == "MESSAGE" && frames[i].headers.at("subscription") == sub)
        out.push_back(nlohmann::json::parse(frames[i].body));
    return out;
  }
  std::vector<nlohmann::json> Events() { return Messages("sub-match"); }
  std::vector<nlohmann::json> Errors() { return Messages("sub-error"); }
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    for (const auto& e : Events()) out.push_back(e.at("event").get<std::string>());
    return out;
  }
  // Forgets what came so far: later Events() and Errors() start here.
  void Take() { seen_ = peer_->Frames().size(); }

  const std::string& Id() const { return id_; }
  FakePeer& Peer() { return *peer_; }
  StompSession& Session() { return *session_; }

private:
  std::string id_;
  std::shared_ptr<FakePeer> peer_;
  std::shared_ptr<StompSession> session_;
  int sent_ = 0;
  std::size_t seen_ = 0;
};

}  // namespace wrs::test
