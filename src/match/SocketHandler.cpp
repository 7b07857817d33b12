#include "match/SocketHandler.h"

#include <algorithm>

#include "platform/UriText.h"

#include "match/StompFrame.h"
#include "match/WebSocketClient.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/FrameWake.h"
#include "platform/GameObject.h"
#include "platform/Guid.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::match {

namespace {

constexpr std::string_view kPath = "/websocket/app/websocket";

// A NUL byte ends a STOMP frame; it is trimmed for the log only, and the text sent or decoded
// keeps it.
std::string_view WithoutTrailingNul(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

}  // namespace

// ---- Construction and lifecycle ----

SocketHandler::SocketHandler(LinkOptions options)
    : SocketHandler(options, [options](LinkHandlers handlers) -> std::unique_ptr<LinkTransport> {
        // Only the settings the transport itself needs are passed on; host, keepAlive and pongWait
        // are used by this class.
        WebSocketClient::Options o;
        o.caFile = options.caFile;
        o.connectTimeout = options.connectTimeout;
        o.retryBackoffMin = options.retryBackoffMin;
        o.retryBackoffMax = options.retryBackoffMax;
        return std::make_unique<WebSocketClient>(std::move(o), std::move(handlers));
      }) {}

SocketHandler::SocketHandler(LinkOptions options, const TransportFactory& factory) : options_(std::move(options)) {
  websocket = factory(MakeHandlers());
}

// The transport's handlers capture this object, so the link is stopped and destroyed while the
// other members still exist.
SocketHandler::~SocketHandler() {
  StopLink();
  websocket.reset();
}

LinkHandlers SocketHandler::MakeHandlers() {
  // Each handler runs on the link's thread; the frame that acts on what it wrote runs at once.
  LinkHandlers h;
  h.onOpen = [this] {
    HandleOpen();
    platform::FrameWake::Wake();
  };
  h.onError = [this](const std::string& reason) {
    HandleError(reason);
    platform::FrameWake::Wake();
  };
  h.onClose = [this] {
    HandleClose();
    platform::FrameWake::Wake();
  };
  h.onMessage = [this](const std::string& text) {
    HandleReceivedMessage(text);
    platform::FrameWake::Wake();
  };
  return h;
}

// The object survives scene changes, so the link stays up on the way from the menu into a match.
void SocketHandler::OnCreate() { engine().DontDestroyOnLoad(gameObject()); }

// The keep-alive cycle is a sequence, which ends when the object is hidden: it starts
// again whenever the object shows.
void SocketHandler::OnShow() {
  // The count keeps a second keep-alive loop from starting beside one that still runs.
  if (RunningSequences() == 0) StartSequence(KeepAlive());
}

void SocketHandler::OnFirstShow() {
  BuildEndpoint();
  if (!IsOpen()) Connect();
}

void SocketHandler::OnDestroy() { StopLink(); }

void SocketHandler::OnPause(bool paused) {
  // While this is set the keep-alive loop goes on waiting but starts no checks.
  paused_ = paused;
  if (paused)
    absent();
  else
    present();
}

void SocketHandler::OnQuit() { CloseConnection(); }

void SocketHandler::StopLink() {
  // Closing wakes a check that waits for its Pong; then no thread of the link is left.
  CloseConnection();
  // The test is needed because this can run twice, from OnDestroy and then the destructor, and
  // joining a thread already joined throws.
  if (pingCheck.joinable()) pingCheck.join();
}

void SocketHandler::BuildEndpoint() {
  // The token is read once; a token stored later does not change the target of this object's
  // reconnects.
  if (endpointBuilt_) return;
  const std::string token = engine().preferences().GetString(names::pref::Token);
  // The token becomes part of the target, so it is registered with the log before that text
  // exists.
  platform::Log::AddSecret(token);
  // Encoding keeps characters such as & or + in the token from being read as query syntax.
  target_ = std::string(kPath) + "?access_token=" + platform::PercentEncode(token);
  endpointBuilt_ = true;
}

// Leaves out the query, which carries the token.
std::string SocketHandler::LoggedEndpoint() const { return "wss://" + options_.host + std::string(kPath); }

// ---- Connection ----

bool SocketHandler::IsOpen() const { return websocket && websocket->IsOpen(); }

bool SocketHandler::IsConnecting() const { return websocket && websocket->IsConnecting(); }

void SocketHandler::Connect() {
  // Repeated calls are harmless while a link is open or connecting, which the watchdog relies on
  // when it calls this from its frame check.
  if (!websocket || IsOpen() || IsConnecting()) return;
  BuildEndpoint();
  websocket->Connect(options_.host, target_);
}

void SocketHandler::CloseConnection() {
  if (websocket) websocket->Close();
}

void SocketHandler::HandleOpen() {
  ConnectionLive = true;
  handshaking_ = true;
  pingFailed_ = false;
  platform::Log::Chatter("Connection open!");
  stompconnect();
}

void SocketHandler::HandleError(const std::string& reason) { platform::Log::Warn("Error! " + reason); }

void SocketHandler::HandleClose() {
  handshaking_ = false;
  platform::Log::Chatter("Connection closed!");
}

bool SocketHandler::SessionReady() const { return !handshaking_ && IsOpen(); }

std::size_t SocketHandler::PendingRequests() const {
  std::lock_guard lock(pendingMutex_);
  return pending_.size();
}

void SocketHandler::OnAfterFrame() {
  ExpirePending();
  if (pingFailed_.exchange(false) && IsOpen()) {
    // A link that dropped without a close (a partition, a lost radio) looks open until TCP
    // gives up, minutes later. Closed now, the watchdog connects it again.
    platform::Log::Warn("Error! the match link did not answer its Ping; closing it");
    CloseConnection();
  }
}

// A request made while the link connects waits until its deadline: a frame then drops it.
double SocketHandler::SecondsUntilFrameWork() const {
  const double now = engine().time().realTime;
  double next = kNoFrameWork;
  std::lock_guard lock(pendingMutex_);
  for (const PendingRequest& p : pending_) next = std::min(next, p.deadline < 0 ? 0 : std::max(0.0, p.deadline - now));
  return next;
}

void SocketHandler::HandleReceivedMessage(const std::string& message) {
  platform::Log::Debug(WithoutTrailingNul(message));
  Receive(message);
}

// ---- Keep-alive ----

platform::Sequence SocketHandler::KeepAlive() {
  for (;;) {
    // The wait comes first, so with the default settings the first check starts 6 seconds after
    // the object shows.
    co_await platform::WaitRealSeconds(std::chrono::duration<double>(options_.keepAlive).count());
    if (!paused_) StartPingCheck();
  }
}

void SocketHandler::StartPingCheck() {
  // Assigning to a std::thread that is still joinable ends the program, so the previous check is
  // joined first. With the defaults it has normally finished, as a check waits up to 5 seconds and
  // they start 6 apart; a pongWait above keepAlive could hold up the caller here.
  if (pingCheck.joinable()) pingCheck.join();
  pingCheck = std::thread([this] { checkPingstatus(); });
}

void SocketHandler::checkPingstatus() {
  if (websocket && websocket->Ping(options_.pongWait)) {
    ConnectionLive = true;
    connectionLostNumber = 0;
  } else {
    ConnectionLive = false;
    ++connectionLostNumber;
    pingFailed_ = true;
    platform::FrameWake::Wake();
  }
}

// ---- Requests ----

bool SocketHandler::SendFrame(const StompMessage& frame) {
  std::string text = serializer.Serialize(frame);
  const std::string logged(WithoutTrailingNul(text));
  if (!websocket || !websocket->Send(std::move(text))) {
    // The frame itself (a guess, a name) only ever goes to the debug log.
    const std::string destination(frame.Headers.Get("destination"));
    platform::Log::Warn("Error! the match link is not open; not sent: " + frame.Command +
                        (destination.empty() ? "" : " " + destination));
    return false;
  }
  platform::Log::Debug(logged);
  return true;
}

StompMessage SocketHandler::SendFrameTo(std::string_view destination, std::string body) {
  StompHeaders headers;
  headers.Set("message-id", platform::NewGuid());
  headers.Set("destination", std::string(destination));
  return StompMessage(std::string(StompFrame::SEND), std::move(body), std::move(headers));
}

bool SocketHandler::SendTo(std::string_view destination, std::string body) {
  return SendFrame(SendFrameTo(destination, std::move(body)));
}

bool SocketHandler::SendRequest(std::string_view destination, std::string body) {
  const StompMessage frame = SendFrameTo(destination, std::move(body));
  std::lock_guard lock(pendingMutex_);
  // Behind requests still waiting, never ahead of them.
  if (pending_.empty() && SessionReady() && SendFrame(frame)) return true;
  platform::Log::Info("the match link is not ready; " + std::string(destination) + " waits for it");
  pending_.push_back({serializer.Serialize(frame), std::string(destination)});
  return true;
}

void SocketHandler::SendPending() {
  std::lock_guard lock(pendingMutex_);
  handshaking_ = false;
  while (!pending_.empty()) {
    PendingRequest& next = pending_.front();
    const std::string logged(WithoutTrailingNul(next.text));
    if (!websocket || !websocket->Send(next.text)) return;  // closed again: they wait on
    platform::Log::Debug(logged);
    pending_.pop_front();
  }
}

void SocketHandler::ExpirePending() {
  const double now = engine().time().realTime;
  int expired = 0;
  {
    std::lock_guard lock(pendingMutex_);
    for (PendingRequest& p : pending_)
      if (p.deadline < 0) p.deadline = now + std::chrono::duration<double>(options_.requestWait).count();
    while (!pending_.empty() && pending_.front().deadline <= now) {
      platform::Log::Warn("Error! the match link was not ready in time; not sent: SEND " +
                          pending_.front().destination);
      pending_.pop_front();
      ++expired;
    }
  }
  if (expired > 0) WithState([](MatchState& s) { s.RequestFailed = true; });
}

bool SocketHandler::stompconnect() {
  StompHeaders headers;
  headers.Set("accept-version", "1.2");
  headers.Set("host", "");
  const bool sent = SendFrame(StompMessage(std::string(StompFrame::CONNECT), {}, std::move(headers)));
  platform::Log::Debug(LoggedEndpoint());
  return sent;
}

// The member pointer chooses which field of the record receives the new id. The id is stored
// before the frame is sent, because the answer can arrive on the link's thread before SendFrame
// returns.
bool SocketHandler::SubscribeTo(const std::string& destination, std::string MatchState::*receipt) {
  const std::string guid = platform::NewGuid();
  WithState([&](MatchState& s) { s.*receipt = guid; });
  StompHeaders headers;
  headers.Set("id", guid);
  headers.Set("receipt", guid);
  headers.Set("destination", destination);
  return SendFrame(StompMessage(std::string(StompFrame::SUBSCRIBE), {}, std::move(headers)));
}

// Needs the username from CONNECTED; called earlier, it would subscribe to "/user//queue/match".
bool SocketHandler::Subscribe0() {
  const std::string user = WithState([](const MatchState& s) { return s.username; });
  return SubscribeTo("/user/" + user + "/queue/match", &MatchState::RECEIPT1);
}

// Shares RECEIPT1 with Subscribe0, so whichever runs later replaces the other's id.
bool SocketHandler::Subscribe() { return SubscribeTo("/queue/match", &MatchState::RECEIPT1); }

bool SocketHandler::error() {
  const std::string user = WithState([](const MatchState& s) { return s.username; });
  return SubscribeTo("/user/" + user + "/queue/error", &MatchState::ErrorRecipte);
}

bool SocketHandler::fetch() { return SendRequest("/topic/match/fetch"); }

bool SocketHandler::start(int Leagueindex) {
  WithState([&](MatchState& s) { s.ActiveLeagueIndex = Leagueindex; });
  platform::Json body = platform::Json::object();
  body["matchType"] = Leagueindex;
  return SendRequest("/topic/matcher/start", platform::WriteJson(body));
}

bool SocketHandler::CancelMatch() { return SendRequest("/topic/matcher/cancel"); }

bool SocketHandler::submit(const std::string& word) {
  WithState([&](MatchState& s) { s.Answertemp = word; });
  platform::Json body = platform::Json::object();
  body["word"] = word;
  return SendRequest("/topic/match/submit", platform::WriteJson(body));
}

bool SocketHandler::submitAfterLose(const std::string& word) {
  const std::string answer = WithState([](const MatchState& s) { return s.AnswerWord; });
  platform::Json body = platform::Json::object();
  body["word"] = word;
  body["answer"] = answer;
  return SendRequest("/topic/match/validate", platform::WriteJson(body));
}

bool SocketHandler::Hint(int type) {
  platform::Json body = platform::Json::object();
  body["type"] = type;
  return SendRequest("/topic/match/hint", platform::WriteJson(body));
}

bool SocketHandler::absent() { return SendTo("/topic/matcher/absent"); }

bool SocketHandler::present() { return SendTo("/topic/rooms/present"); }

void SocketHandler::ResetFlags() {
  WithState([](MatchState& s) { s.ResetFlags(); });
}

}  // namespace wr::match
