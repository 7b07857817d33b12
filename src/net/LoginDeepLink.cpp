#include "net/LoginDeepLink.h"

#include "names/Names.h"
#include "platform/UriText.h"

#include <utility>

#include "net/NetHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::net {

LoginDeepLink* LoginDeepLink::Instance = nullptr;

namespace {

// Well-formed UTF-8 (no overlongs, no surrogates) without control characters: the code
// goes into a JSON body, and a broken byte sequence there would fail the request.
bool IsCleanText(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    unsigned cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else
      return false;
    if (i + static_cast<size_t>(len) > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp < 0xA0))
      return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

}  // namespace

std::optional<std::string> LoginDeepLink::CodeFromLink(std::string_view url) {
  const size_t first = url.find('?');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t next = url.find('?', first + 1);
  const std::string_view piece =
      url.substr(first + 1, next == std::string_view::npos ? std::string_view::npos : next - first - 1);
  std::string code = platform::PercentDecode(piece);
  if (code.empty() || !IsCleanText(code)) return std::nullopt;
  return code;
}

void LoginDeepLink::OnCreate() {
  if (Instance) return;
  Instance = this;
  alive_ = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive = alive_;
  engine().device().AddDeepLinkListener([this, alive](const std::string& url) {
    if (alive.lock()) onDeepLinkActivated(url);
  });
  const std::string start = engine().device().StartAddress();
  if (start.empty()) {
    deeplinkURL = "[none]";
  } else if (engine().FindComponent<NetHandler>(names::object::Gamemanager)) {
    onDeepLinkActivated(start);
  } else {
    deeplinkURL = start;
    pendingStart_ = start;
  }
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void LoginDeepLink::OnDestroy() {
  alive_.reset();
  if (Instance == this) Instance = nullptr;
}

void LoginDeepLink::OnFrame() {
  if (pendingStart_.empty() || Instance != this) return;
  platform::Engine& e = engine();
  if (e.ActiveSceneName() != names::scene::MainMenu || !e.FindComponent<NetHandler>(names::object::Gamemanager)) return;
  onDeepLinkActivated(std::exchange(pendingStart_, {}));
}

void LoginDeepLink::onDeepLinkActivated(const std::string& url) {
  deeplinkURL = url;
  // The address carries an authorisation code: never written to the log.
  std::optional<std::string> code = CodeFromLink(url);
  if (!code) {
    platform::Log::Info("deep link without an authorisation code ignored");
    return;
  }
  NetHandler* api = engine().FindComponent<NetHandler>(names::object::Gamemanager);
  if (!api) {
    platform::Log::Info("deep link ignored: no game manager");
    return;
  }
  platform::Log::Info("deep link: exchanging the authorisation code");
  api->SetRegisterGmail(*code);
}

}  // namespace wr::net
