#include "net/LoginDeepLink.h"

#include <utility>

#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/NetHandler.h"
#include "net/NetSeams.h"
#include "platform/CleanText.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/InvariantDate.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/UriText.h"

namespace wr::net {

LoginDeepLink* LoginDeepLink::Instance = nullptr;

std::optional<std::string> LoginDeepLink::CodeFromLink(std::string_view url) {
  const size_t first = url.find('?');
  if (first == std::string_view::npos) return std::nullopt;
  // For "a?4%2Fb?c" the marks are at 1 and 7, so the piece is the five characters "4%2Fb" and the
  // code is "4/b".
  const size_t next = url.find('?', first + 1);
  const std::string_view piece =
      url.substr(first + 1, next == std::string_view::npos ? std::string_view::npos : next - first - 1);
  std::string code = platform::PercentDecode(piece);
  // The code goes into a JSON body: a broken byte sequence there would fail the request.
  if (code.empty() || !platform::CleanTextLength(code)) return std::nullopt;
  return code;
}

void LoginDeepLink::MarkLoginStarted(platform::Engine& engine) {
  engine.preferences().SetString(names::pref::LoginStartedAt, platform::FormatInvariant(engine.Now()));
}

bool LoginDeepLink::LoginStartedHere(const platform::Engine& engine) {
  auto at = platform::ParseInvariant(engine.preferences().GetString(names::pref::LoginStartedAt));
  // A missing or unreadable mark counts as no login started here.
  if (!at) return false;
  const double age = platform::SecondsBetween(*at, engine.Now());  // a mark of any year
  // A mark from the future means the clock was moved: it proves nothing.
  return age >= 0 && age <= std::chrono::duration<double>(kLoginWindow).count();
}

void LoginDeepLink::OnCreate() {
  if (Instance) return;
  Instance = this;
  alive_ = std::make_shared<bool>(true);
  // OnDestroy does not take the listener off the device; it resets alive_ instead, and a link
  // arriving later finds the weak pointer expired and leaves the destroyed component alone.
  std::weak_ptr<bool> alive = alive_;
  engine().device().AddDeepLinkListener([this, alive](const std::string& url) {
    if (alive.lock()) onDeepLinkActivated(url);
  });
  const std::string start = engine().device().StartAddress();
  deeplinkURL = start.empty() ? "[none]" : start;
  if (auto code = CodeFromLink(start)) pendingCode_ = std::move(*code);
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void LoginDeepLink::OnDestroy() {
  alive_.reset();
  // A second, inert receiver going away must not clear the pointer to the active one.
  if (Instance == this) Instance = nullptr;
}

void LoginDeepLink::onDeepLinkActivated(const std::string& url) {
  deeplinkURL = url;
  // The address carries an authorisation code: never written to the log.
  std::optional<std::string> code = CodeFromLink(url);
  if (!code) {
    platform::Log::Info("deep link without an authorisation code ignored");
    return;
  }
  if (!engine().FindComponent<NetHandler>(names::object::Gamemanager)) {
    platform::Log::Info("deep link ignored: no game manager");
    return;
  }
  pendingCode_ = std::move(*code);  // the latest link counts
}

void LoginDeepLink::OnFrame() {
  if (pendingCode_.empty() || Instance != this) return;
  if (engine().ActiveSceneName() != names::scene::MainMenu) return;
  HandOver();
}

// Work when a code waits and the main menu is there to take it.
double LoginDeepLink::SecondsUntilFrameWork() const {
  const bool ready = !pendingCode_.empty() && Instance == this && engine().ActiveSceneName() == names::scene::MainMenu;
  return ready ? 0 : kNoFrameWork;
}

void LoginDeepLink::HandOver() {
  platform::Engine& e = engine();
  NetHandler* api = e.FindComponent<NetHandler>(names::object::Gamemanager);
  auto* menu = e.FindComponent<MainMenuRecords>(names::object::Canvas_MainMenu);
  if (!api || !menu) return;  // not up yet: asked again next frame
  // Emptied before anything is called, so a code is handed over once and a link arriving during
  // the call is kept for a later frame.
  const std::string taken = std::exchange(pendingCode_, {});
  if (LoginStartedHere(e)) {
    e.preferences().SetString(names::pref::LoginStartedAt, "");  // one code per started login
    platform::Log::Info("deep link: exchanging the authorisation code of the login started here");
    api->SetRegisterGmail(taken);
  } else {
    platform::Log::Info("deep link: a login not started here waits for the player's answer");
    menu->ConfirmAccountLink(taken);
  }
}

}  // namespace wr::net
