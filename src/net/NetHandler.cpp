#include "net/NetHandler.h"

#include "names/Names.h"
#include "platform/UriText.h"

#include <algorithm>
#include <chrono>
#include <locale>

#include "names/PrefKeys.h"
#include "net/ConnectionPool.h"
#include "net/NetHandlerInternal.h"
#include "net/NetSeams.h"
#include "net/userInfo.h"
#include "platform/Clock.h"
#include "platform/InvariantDate.h"
#include "platform/JsonText.h"
#include "platform/PreferenceStore.h"

namespace wr::net {

using platform::Json;

NetHandler::NetHandler(NetOptions options)
    : ServerAddress(options.ServerAddress),
      options_(std::move(options)),
      connections_(std::make_shared<ConnectionPool>()) {}

// The clients go with the handler: their workers are joined, running requests aborted
// and completions still queued dropped, so no handler runs on a destroyed NetHandler.
NetHandler::~NetHandler() = default;

void NetHandler::OnCreate() {
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void NetHandler::OnFirstShow() {
  auto& prefs = engine().preferences();
  if (!prefs.HasKey(names::pref::TutorialPassed)) return;  // the tutorial runs instead

  if (auto* other = engine().Find(names::object::Gamemanager); other && other != &gameObject()) engine().Destroy(other);
  if (auto* socket = engine().Find(names::object::socket)) engine().Destroy(socket);

  std::locale::global(std::locale::classic());
  engine().screen().keepAwake = true;
  engine().screen().targetFrameRate = 300;

  // A stored account that cannot be opened must not be taken for no account: registering a
  // guest would replace it. The player waits for its key or chooses a new guest.
  if (prefs.Unreadable(names::pref::Token)) {
    platform::Log::Error("the saved account cannot be opened: its key is missing or damaged");
    if (auto* loading = Screen<LoadingCanvasPanels>(names::object::Canvas_Loading))
      loading->OpenUI_Panel_SavedAccount();
    return;
  }
  if (engine().device().NetworkReachability() == platform::Reachability::NotReachable) {
    if (auto* loading = Screen<LoadingCanvasPanels>(names::object::Canvas_Loading))
      loading->OpenUI_Panel_NoConnection();
    return;
  }
  SetHttpeClient();
  // The second before the launch request is the handshakes' time: the start-up's requests
  // then each find a ready connection (the three sent together, three of them).
  if (!sink_) client->Preconnect(ServerAddress);
  Invoke("launch", 1.0, [this] { launch(); });
}

void NetHandler::OnAfterFrame() { DrainCompletions(); }

void NetHandler::DrainCompletions() {
  // A snapshot: a handler may replace the client; the old one lives on in retired_.
  std::vector<std::shared_ptr<HttpClient>> clients = retired_;
  if (client) clients.push_back(client);
  for (auto& c : clients) {
    if (!Alive()) return;  // a handler destroyed this object: the rest is dropped
    c->Dispatch([this] { return Alive(); });
  }
  if (!Alive()) return;
  // Only idle clients go: destroying one earlier would abort its running requests and drop its
  // queued completions.
  std::erase_if(retired_, [](const std::shared_ptr<HttpClient>& c) { return c->Idle(); });
}

void NetHandler::SetHttpeClient() {
  auto& prefs = engine().preferences();
  if (prefs.HasKey(names::pref::Token)) {
    const std::string token = prefs.GetString(names::pref::Token);
    platform::Log::AddSecret(token);
    header = HttpHeaders{{"Authorization", "Bearer " + token}};
  }
  auto next = std::make_shared<HttpClient>(HttpClientOptions{options_.caFile, options_.workers, connections_},
                                           header.value_or(HttpHeaders{}));
  next->SetTimeout(HttpClient::kDefaultTimeout);
  next->SetRetryLimit(HttpClient::kDefaultRetryLimit);
  if (client) retired_.push_back(std::move(client));  // its requests still reach their handlers
  client = std::move(next);
}

int NetHandler::getBundelInt() const { return engine().device().VersionCode(); }

int NetHandler::getSDKInt() const { return engine().device().SdkLevel().value_or(0); }

void NetHandler::Send(std::string method, std::string path, std::string body, std::string contentType,
                      HttpCompletion done) {
  HttpRequest request{std::move(method), ServerAddress + path, std::move(body), std::move(contentType)};
  // A sink takes the request in place of the client, and then no client is needed.
  if (sink_) {
    sink_(request, std::move(done));
    return;
  }
  // The completion is dropped here without being called.
  if (!client) {
    platform::Log::Warn("no HTTP client yet: " + request.method + " " + path + " not sent");
    return;
  }
  client->Send(std::move(request), std::move(done));
}

void NetHandler::Send(std::string method, std::string path, std::string body, std::string contentType,
                      void (NetHandler::*handler)(const HttpResponse&)) {
  Send(std::move(method), std::move(path), std::move(body), std::move(contentType),
       [this, handler](const HttpResponse& answer) { (this->*handler)(answer); });
}

void NetHandler::ParseResponse(const std::string& body) {
  auto parsed = platform::ParseJson(body);
  if (!parsed) throw platform::JsonReadError("the body is not JSON");
  // Replaced only after a successful parse, so a body that is not JSON leaves the previous
  // response in place.
  response = std::move(*parsed);
}

userInfo& NetHandler::Profile() const {
  auto* profile = gameObject().GetComponent<userInfo>();
  if (!profile) throw std::logic_error("no userInfo on this object");
  return *profile;
}

void NetHandler::launch() {
  Json body = Json::object();
  body["version"] = getBundelInt();
  ReqTime = engine().Now();
  Send("POST", "api/launch", platform::WriteJson(body), kJson, &NetHandler::LaunchAnswer);
}

namespace {

// The launch answer's time-out for every later request, kept within what a slow phone link
// needs (never below the client's own default, which a lossy link with 1.4 s round trips
// takes once its connection is up) and what a player waits on a screen: an answer that
// dribbles in must not hold the loading screen for ever.
constexpr std::chrono::milliseconds kLaunchTimeoutFloor = HttpClient::kDefaultTimeout;
constexpr std::chrono::milliseconds kLaunchTimeoutCeiling{60000};

std::chrono::milliseconds LaunchTimeout(std::int32_t milliseconds) {
  return std::clamp(std::chrono::milliseconds(milliseconds), kLaunchTimeoutFloor, kLaunchTimeoutCeiling);
}

// Everything the launch answer says, read before any of it is acted on.
struct LaunchValues {
  platform::WallTime serverTime{};
  bool clearData = false;
  bool maintenance = false;
  bool outdated = false;
  std::int32_t retryLimit = 0;
  std::int32_t timeoutMs = 0;
};

LaunchValues ReadLaunch(const Json& response) {
  LaunchValues v;
  auto time = platform::ParseInvariant(platform::TextAt(response, "time"));
  if (!time) throw platform::JsonReadError("\"time\" is not a date");
  v.serverTime = *time;
  v.clearData = platform::Find(response, "clearData") && platform::BoolAt(response, "clearData");
  v.maintenance = platform::BoolAt(response, "maintenance");
  v.outdated = platform::BoolAt(response, "outdated");
  if (!v.maintenance && !v.outdated) {
    v.retryLimit = platform::Int32At(response, "httpRetryLimit");
    v.timeoutMs = platform::Int32At(response, "httpTimeout");  // milliseconds on the wire
  }
  return v;
}

}  // namespace

void NetHandler::LaunchAnswer(const HttpResponse& answer) {
  ResTime = engine().Now();
  if (answer.status == 400) {
    if (auto* loading = Screen<LoadingCanvasPanels>(names::object::Canvas_Loading)) loading->OpenUI_Panel_Update();
    return;
  }
  LaunchValues launch;
  // An answer that cannot be read strands the player as surely as no answer: it opens the
  // general-error panel with its retry, and nothing of it is kept.
  if (!IsSuccess(answer.status) || !ReadAnswer("launch", [&] {
        ParseResponse(answer.body);
        launch = ReadLaunch(response);
      })) {
    OpenErrorconnection();
    return;
  }
  const double offsetSeconds =
      platform::SecondsBetween(engine().Now(), launch.serverTime) - platform::SecondsBetween(ReqTime, ResTime);
  auto& prefs = engine().preferences();
  if (launch.clearData) prefs.DeleteAll();
  prefs.SetFloat(names::pref::ClockOffset, static_cast<float>(offsetSeconds));
  prefs.SetString(names::pref::ServerTime, platform::FormatInvariant(launch.serverTime));

  if (!launch.maintenance && !launch.outdated) {
    if (client) client->SetRetryLimit(launch.retryLimit);
    if (client) client->SetTimeout(LaunchTimeout(launch.timeoutMs));
    if (prefs.HasKey(names::pref::Token))
      GetUserInfo();
    else
      RegisterGuest();
  } else if (launch.maintenance) {
    if (auto* loading = Screen<LoadingCanvasPanels>(names::object::Canvas_Loading)) loading->OpenUI_Panel_ServerDown();
  } else {
    if (auto* loading = Screen<LoadingCanvasPanels>(names::object::Canvas_Loading)) loading->OpenUI_Panel_Update();
  }
}

void NetHandler::OpenErrorconnection() {
  sceneName = engine().ActiveSceneName();
  // Stays null in a scene that is not listed, and then no panel opens.
  const char* canvas = nullptr;
  if (sceneName == names::scene::Loading)
    canvas = names::object::Canvas_Loading;
  else if (sceneName == names::scene::MainMenu)
    canvas = names::object::Canvas_MainMenu;
  else if (sceneName == names::scene::Multiplayer)
    canvas = names::object::Canvas_Multiplayer;
  else if (sceneName == names::scene::Singleplayer)
    canvas = names::object::Canvas_Singleplayer;
  if (!canvas) return;
  if (auto* panels = Screen<ErrorPanels>(canvas)) panels->OpenUI_Panel_GeneralError();
}

// The name is taken by value: a coroutine keeps its own copy of such a parameter across the waits,
// while a reference could outlive the caller's string.
platform::Sequence NetHandler::ChangeScene(std::string name) {
  co_await platform::WaitRealSeconds(0.2);
  auto load = engine().LoadSceneAsync(name);
  co_await platform::WaitLoad(*load);
}

// Meant for one segment at a time; ".." becomes "%2E%2E".
std::string EncodePathSegment(const std::string& text) {
  // "." is encoded too, so that ".." cannot climb the path.
  return platform::PercentEncode(text, "-_~");
}

}  // namespace wr::net
