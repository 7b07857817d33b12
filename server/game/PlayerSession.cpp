/*
 * Turns a client's STOMP frames into calls on the match hall and the hall's events into MESSAGE
 * frames. Incoming text is parsed, checked against the connection state and handed to one handler;
 * a protocol error queues an ERROR frame and the close, after which further text is ignored.
 * Outgoing frames collect in an outbox under mu_ and leave through Flush, which calls the peer
 * with the lock released. CONNECT has to succeed before any other command, and events for a queue
 * without a subscription wait until one arrives.
 */
#include "game/PlayerSession.h"

#include <algorithm>
#include <charconv>

#include "game/MatchHall.h"
#include "game/RequestBody.h"

namespace wrs {
namespace {

constexpr std::size_t kMaxSubscriptions = 8;  // the client makes three
constexpr std::size_t kMaxHeld = 32;          // events held for a queue not subscribed yet

// A short prefix and then n in decimal, written into buf (header values without a string).
std::string_view Decimal(char (&buf)[24], std::uint64_t n, std::string_view prefix = {}) {
  // The view returned points into buf, which must outlive it. A 64-bit number has at most 20
  // digits, so 24 bytes leave room for a prefix of four; "m-" and 17 give "m-17".
  prefix.copy(buf, prefix.size());
  const auto r = std::to_chars(buf + prefix.size(), buf + sizeof buf, n);
  return {buf, static_cast<std::size_t>(r.ptr - buf)};
}

}  // namespace

PlayerSession::PlayerSession(std::weak_ptr<MatchHall> hall, std::string playerId, std::shared_ptr<StompPeer> peer)
    : hall_(std::move(hall)),
      playerId_(std::move(playerId)),
      matchQueue_("/user/" + playerId_ + "/queue/match"),
      errorQueue_("/user/" + playerId_ + "/queue/error"),
      peer_(std::move(peer)) {}

// A held body counts as taken: EmitResult then has no need to keep the result for a later session.
bool PlayerSession::Deliver(Queue q, const std::string& body) {
  std::lock_guard lock(mu_);
  if (closed_) return false;
  const std::string& sub = q == Queue::Match ? matchSub_ : errorSub_;
  if (sub.empty()) {
    auto& held = q == Queue::Match ? heldMatch_ : heldError_;
    if (held.size() < kMaxHeld) held.push_back(body);
    return true;
  }
  QueueMessage(q, sub, body);
  return true;
}

// Message ids count up from m-1 within the session, across both queues. The two buffers only have
// to live until WriteStompFrame has copied their text.
void PlayerSession::QueueMessage(Queue q, const std::string& sub, std::string_view body) {
  char id[24], length[24];
  outbox_.push_back({WriteStompFrame("MESSAGE",
                                     {{"subscription", sub},
                                      {"message-id", Decimal(id, ++messages_, "m-")},
                                      {"destination", q == Queue::Match ? matchQueue_ : errorQueue_},
                                      {"content-type", "application/json"},
                                      {"content-length", Decimal(length, body.size())}},
                                     body),
                     false});
}

void PlayerSession::Flush() {
  std::unique_lock lock(mu_);
  // The sending thread looks at the outbox again under the lock before it clears flushing_, so
  // frames queued by a caller that returns here are still picked up.
  if (flushing_) return;
  flushing_ = true;
  while (!outbox_.empty()) {
    sending_.swap(outbox_);  // both keep their room: no allocation once warm
    lock.unlock();
    for (auto& o : sending_) {
      // The close travels in the outbox like a frame, so everything queued ahead of it is handed
      // to the peer first.
      if (o.close)
        peer_->Close();
      else
        peer_->SendText(std::move(o.text));
    }
    sending_.clear();
    lock.lock();
  }
  flushing_ = false;
}

void PlayerSession::Send(std::string frame) {
  std::lock_guard lock(mu_);
  if (!closed_) outbox_.push_back({std::move(frame), false});
}

// The reason appears twice: as the message header, where it is escaped, and as the plain body.
void PlayerSession::Fail(std::string_view reason) {
  Hangup(WriteStompFrame("ERROR", {{"message", reason}, {"content-type", "text/plain"}}, reason));
}

void PlayerSession::Hangup(std::string last) {
  {
    // This lock ends before Leave and Flush. Flush locks the same mutex, and PlayerPresence calls
    // Deliver with its own lock held, so calling the hall from inside could take the two locks in
    // opposite orders.
    std::lock_guard lock(mu_);
    if (closed_) return;
    if (!last.empty()) outbox_.push_back({std::move(last), false});
    // Queued in the same locked step that sets closed_, so no other thread can add a frame behind
    // the close.
    outbox_.push_back({{}, true});
    closed_ = true;
  }
  failed_ = true;
  Leave();
  Flush();
}

// The presence holds its sessions: a closed session lets go of it, even when the hall
// is gone already and cannot detach it.
void PlayerSession::Leave() {
  if (auto h = hall_.lock()) h->Detach(this);
  presence_.reset();
}

// The connection is gone, so queued frames are dropped instead of flushed.
void PlayerSession::OnClosed() {
  {
    std::lock_guard lock(mu_);
    closed_ = true;
    outbox_.clear();
  }
  Leave();
}

void PlayerSession::OnText(std::string_view text) {
  if (failed_) return;
  {
    // Catches text that comes after OnClosed, which sets closed_ but leaves failed_ alone.
    std::lock_guard lock(mu_);
    if (closed_) return;
  }
  // The frame's views point into text, so what must last beyond this call has to be copied, as the
  // handlers do with ids and destinations.
  const auto parsed = ParseClientFrame(text);
  if (parsed.kind == StompParse::Kind::HeartBeat) return;
  if (parsed.kind == StompParse::Kind::Error) return Fail(parsed.error);
  const auto& f = parsed.frame;
  // STOMP 1.2: only SEND (of the client's frames) may carry a body.
  if (f.command != "SEND" && !f.body.empty()) return Fail(std::string(f.command) + " must not have a body");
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
    const auto* r = f.Find("receipt");
    // The receipt goes through Hangup to get ahead of the close; Send would drop it once closed_
    // is set. Without a receipt header only the close is queued.
    return Hangup(r ? WriteStompFrame("RECEIPT", {{"receipt-id", *r}}) : std::string());
  } else {
    return Fail("unsupported command " + std::string(f.command));
  }
  // HandleConnect returns nothing, so its failure shows only here; the other handlers report
  // theirs by returning false.
  if (failed_) return;
  // Queued after the handler has run, so frames it already put in the outbox, such as held events
  // released by a SUBSCRIBE, come before the receipt.
  if (const auto* r = f.Find("receipt")) Send(WriteStompFrame("RECEIPT", {{"receipt-id", *r}}));
  Flush();
}

void PlayerSession::HandleConnect(const StompFrame& f) {
  const auto* versions = f.Find("accept-version");
  bool v12 = false;
  if (versions) {
    std::string_view rest = *versions;
    // Compares each comma-separated piece exactly: "1.1,1.2" fails on "1.1", then matches "1.2",
    // while a piece with a space in front does not match. No header at all leaves v12 false and is
    // refused.
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      if (rest.substr(0, comma) == "1.2") v12 = true;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (!v12) return Fail("supported protocol version is 1.2");
  // STOMP 1.2 asks for a host header; like common brokers, a missing one means the
  // default host (stock clients send none). This server has only that one.
  if (const auto* hb = f.Find("heart-beat")) {
    const auto comma = hb->find(',');
    auto digits = [](std::string_view s) {
      return !s.empty() && s.size() <= 9 &&
             std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both halves need one to nine digits. "0,0" passes; "1,2,3" splits at the first comma and
    // fails on "2,3".
    if (comma == std::string::npos || !digits(std::string_view(*hb).substr(0, comma)) ||
        !digits(std::string_view(*hb).substr(comma + 1)))
      return Fail("invalid heart-beat header");
  }
  auto h = hall_.lock();
  if (!h) return Fail("server shutting down");
  connected_ = true;
  // Queued before Attach makes the session known to the hall, so no event can precede CONNECTED.
  Send(WriteStompFrame("CONNECTED", {{"version", "1.2"}, {"user-name", playerId_}, {"heart-beat", "0,0"}}));
  presence_ = h->Attach(shared_from_this());
}

// Fail returns void, so the comma expressions run it and then yield false, which tells OnText to
// stop without a receipt.
bool PlayerSession::HandleSubscribe(const StompFrame& f) {
  const auto* id = f.Find("id");
  const auto* dest = f.Find("destination");
  if (!id || id->empty()) return Fail("SUBSCRIBE without id"), false;
  if (!dest) return Fail("SUBSCRIBE without destination"), false;
  if (const auto* ack = f.Find("ack"); ack && *ack != "auto") return Fail("only ack mode auto is supported"), false;
  // Ids must be unique because UNSUBSCRIBE names nothing else.
  if (subs_.contains(*id)) return Fail("subscription id already in use"), false;
  if (subs_.size() >= kMaxSubscriptions) return Fail("too many subscriptions"), false;
  if (*dest != matchQueue_ && *dest != errorQueue_ && *dest != "/queue/match")
    return Fail("cannot subscribe to " + std::string(*dest)), false;
  subs_.emplace(*id, *dest);
  // Locked only after the last possible Fail, which takes mu_ itself.
  std::lock_guard lock(mu_);
  // Setting the id and queueing the held bodies under one lock keeps order: a Deliver from another
  // thread comes either before, and is held, or after, behind the older events.
  auto release = [&](Queue q, std::string& sub, std::vector<std::string>& held) {
    sub = *id;
    for (const auto& body : held) QueueMessage(q, sub, body);
    held.clear();
  };
  if (*dest == matchQueue_) release(Queue::Match, matchSub_, heldMatch_);
  if (*dest == errorQueue_) release(Queue::Error, errorSub_, heldError_);
  return true;
}

// Once the id is cleared, Deliver holds bodies for that queue again until the next subscription.
bool PlayerSession::HandleUnsubscribe(const StompFrame& f) {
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

bool PlayerSession::HandleSend(const StompFrame& f) {
  const auto* dest = f.Find("destination");
  if (!dest) return Fail("SEND without destination"), false;
  if (const auto* ct = f.Find("content-type");
      ct && !ct->starts_with("application/json") && !ct->starts_with("text/plain"))
    return Fail("unsupported content-type"), false;
  // This strong reference keeps the hall alive until the request has been handled.
  auto h = hall_.lock();
  if (!h) return Fail("server shutting down"), false;
  auto self = shared_from_this();

  // Bodies of the destinations that take one: a flat JSON object with the named fields.
  using Kind = BodyField::Kind;
  std::optional<RequestBody> body;
  // Called only by the destinations that need fields; the others ignore whatever body was sent.
  auto read = [&] { return (body = ReadRequestBody(f.body)).has_value(); };
  auto badBody = [&] { return Fail("invalid body for " + std::string(*dest)), false; };
  // Out-of-range numbers become -1, which the hall refuses with bad_request.
  auto small = [](std::int64_t n) { return n < -1 || n > 99 ? -1 : static_cast<int>(n); };
  if (*dest == "/topic/matcher/start") {
    if (!read() || body->matchType.kind != Kind::Integer) return badBody();
    h->Start(self, small(body->matchType.number));
  } else if (*dest == "/topic/matcher/cancel") {
    h->Cancel(self);
  } else if (*dest == "/topic/match/fetch") {
    h->Fetch(self);
  } else if (*dest == "/topic/match/submit") {
    if (!read() || body->word.kind != Kind::String) return badBody();
    h->Submit(self, body->word.text);
  } else if (*dest == "/topic/match/validate") {
    if (!read() || body->word.kind != Kind::String || body->answer.kind != Kind::String) return badBody();
    h->Validate(self, body->word.text, body->answer.text);
  } else if (*dest == "/topic/match/hint") {
    if (!read() || body->type.kind != Kind::Integer) return badBody();
    h->Hint(self, small(body->type.number));
  } else if (*dest == "/topic/matcher/absent") {
    h->Absent(self, true);
  } else if (*dest == "/topic/rooms/present") {
    h->Absent(self, false);
  } else {
    return Fail("unknown destination " + std::string(*dest)), false;
  }
  return true;
}

}  // namespace wrs
