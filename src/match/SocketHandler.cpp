/*
 * Owns the match link: it builds the endpoint, connects, sends requests as STOMP frames and checks
 * that the other side still answers. An opened WebSocket leads through HandleOpen to stompconnect,
 * and incoming text goes to Receive. Handlers and ping checks can run off the main thread, so the
 * match record is reached through WithState. A request's result tells only whether its frame was
 * queued, not whether the server acted on it.
 */
#include "match/SocketHandler.h"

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
  platform::Log::Info("Connection open!");
  stompconnect();
}

void SocketHandler::HandleError(const std::string& reason) { platform::Log::Warn("Error! " + reason); }

void SocketHandler::HandleClose() { platform::Log::Info("Connection closed!"); }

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

// Runs on its own thread because Ping blocks until the Pong or the timeout. The counter holds
// failures in a row: two misses make it 2, and the next Pong sets it back to 0. A failure closes
// nothing here.
void SocketHandler::checkPingstatus() {
  if (websocket && websocket->Ping(options_.pongWait)) {
    ConnectionLive = true;
    connectionLostNumber = 0;
  } else {
    ConnectionLive = false;
    ++connectionLostNumber;
  }
}

// ---- Requests ----

bool SocketHandler::SendFrame(const StompMessage& frame) {
  std::string text = serializer.Serialize(frame);
  // Copied before the move below, after which text can no longer be relied on for the log lines.
  const std::string logged(WithoutTrailingNul(text));
  if (!websocket || !websocket->Send(std::move(text))) {
    platform::Log::Warn("Error! the match link is not open; not sent: " + logged);
    return false;
  }
  platform::Log::Debug(logged);
  return true;
}

bool SocketHandler::SendTo(std::string_view destination, std::string body) {
  StompHeaders headers;
  headers.Set("message-id", platform::NewGuid());
  headers.Set("destination", std::string(destination));
  return SendFrame(StompMessage(std::string(StompFrame::SEND), std::move(body), std::move(headers)));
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

bool SocketHandler::fetch() { return SendTo("/topic/match/fetch"); }

bool SocketHandler::start(int Leagueindex) {
  // The league is recorded before sending and stays recorded even if the send fails.
  WithState([&](MatchState& s) { s.ActiveLeagueIndex = Leagueindex; });
  platform::Json body = platform::Json::object();
  body["matchType"] = Leagueindex;
  return SendTo("/topic/matcher/start", platform::WriteJson(body));
}

bool SocketHandler::CancelMatch() { return SendTo("/topic/matcher/cancel"); }

bool SocketHandler::submit(const std::string& word) {
  // Stored before sending, so the guess is already in place when the answer arrives; it also
  // remains when the send fails.
  WithState([&](MatchState& s) { s.Answertemp = word; });
  platform::Json body = platform::Json::object();
  body["word"] = word;
  return SendTo("/topic/match/submit", platform::WriteJson(body));
}

// Sends the known answer along with the word and, unlike submit, leaves Answertemp alone.
// AnswerWord is empty until the hidden word is known, so this belongs after that point.
bool SocketHandler::submitAfterLose(const std::string& word) {
  const std::string answer = WithState([](const MatchState& s) { return s.AnswerWord; });
  platform::Json body = platform::Json::object();
  body["word"] = word;
  body["answer"] = answer;
  return SendTo("/topic/match/validate", platform::WriteJson(body));
}

bool SocketHandler::Hint(int type) {
  platform::Json body = platform::Json::object();
  body["type"] = type;
  return SendTo("/topic/match/hint", platform::WriteJson(body));
}

bool SocketHandler::absent() { return SendTo("/topic/matcher/absent"); }

bool SocketHandler::present() { return SendTo("/topic/rooms/present"); }

void SocketHandler::ResetFlags() {
  WithState([](MatchState& s) { s.ResetFlags(); });
}

}  // namespace wr::match
