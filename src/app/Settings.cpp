#include "app/Settings.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "net/HttpUrl.h"
#include "platform/Guid.h"

namespace wr::app {

namespace fs = std::filesystem;

// A variable that is set but empty comes back as an empty string, not as nullopt, so callers that
// treat the two alike have to test for both. The value is copied, which keeps it apart from later
// changes to the environment.
EnvLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

namespace {

// Blanks inside the text stay: "  a b\n" becomes "a b". A text of blanks alone becomes empty.
std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::optional<int> ParseInt(const std::string& text) {
  // Ten characters are enough for 2147483647, the largest value accepted. A longer text is refused
  // even when it only has leading zeros.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::size_t used = 0;
  try {
    long v = std::stol(text, &used, 10);
    // The whole text must be the number: for "12x" two of three characters are used, so it is
    // refused. "9999999999" passes the length test and is stopped by the upper bound, or by the
    // exception where long has 32 bits.
    if (used != text.size() || v < 0 || v > 2147483647L) return std::nullopt;
    return static_cast<int>(v);
  } catch (...) { return std::nullopt; }
}

// "host:port" with a non-empty host and a port 1..65535.
bool ValidHost(const std::string& text) {
  // The last colon separates the port, so "[::1]:7000" splits into "[::1]" and 7000.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  auto port = ParseInt(text.substr(colon + 1));
  if (!port || *port < 1 || *port > 65535) return false;
  for (char c : text.substr(0, colon))
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '[' || c == ']' || c == ':'))
      return false;
  return true;
}

// The variable's value is used as it is, while the fallback is put below HOME: with HOME=/home/u
// and ".config" the result is /home/u/.config. Without either, the path starts at the working
// directory.
fs::path HomeRelative(const EnvLookup& env, const char* xdgName, const char* fallback) {
  if (auto v = env(xdgName); v && !v->empty()) return fs::path(*v);
  if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home) / fallback;
  return fs::path(".") / fallback;
}

// The pictures folder of the user's XDG folders, when one is set apart from home and exists.
std::optional<fs::path> UserPicturesDir(const EnvLookup& env) {
  std::ifstream in(HomeRelative(env, "XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
  std::stringstream text;
  text << in.rdbuf();
  auto dir = PicturesDirOf(text.str(), env("HOME").value_or(""));
  std::error_code ec;
  if (!dir || !fs::is_directory(*dir, ec)) return std::nullopt;
  return dir;
}

// A link that opened the game, handed over as a plain argument (the desktop entry's "%u").
bool IsGameLink(const std::string& arg) {
  static const std::string scheme = "wordrace:";
  if (arg.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), arg.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string UnknownPalette(const std::string& text) {
  std::string names;
  for (auto name : platform::kPaletteNames) names += std::string(names.empty() ? "" : ", ") + platform::NameOf(name);
  return "no palette named " + text + " (" + names + ")";
}

struct Layer {
  std::optional<std::string> server, host, ca, data, store;
};

bool LowerHex(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The field is a template argument, so each use is a plain function that fits the table in
// ServiceKeys. It is written only after the check, so a refused text leaves the earlier value in
// place.
template <std::string ads::AdSettings::*field>
std::string SetGuid(Settings& s, const std::string& text) {
  if (!platform::IsGuid(text)) return "expected a GUID (8-4-4-4-12 lowercase hexadecimal digits)";
  s.ads.*field = text;
  return {};
}

template <std::string ads::AdSettings::*field>
std::string SetTapsellKey(Settings& s, const std::string& text) {
  if (!ads::IsTapsellAppKey(text)) return "expected 70 lowercase letters";
  s.ads.*field = text;
  return {};
}

template <std::string ads::AdSettings::*field>
std::string SetZone(Settings& s, const std::string& text) {
  if (!ads::IsTapsellZoneId(text)) return "expected 24 lowercase hexadecimal digits";
  s.ads.*field = text;
  return {};
}

// The text is stored as its parsed value, so a misspelt outcome is reported while loading and not
// when an ad is requested.
template <ads::AdOutcome ads::AdSettings::*field>
std::string SetOutcome(Settings& s, const std::string& text) {
  auto outcome = ads::ParseAdOutcome(text);
  if (!outcome) return "expected fill, nofill, error, closed or rewarded";
  s.ads.*field = *outcome;
  return {};
}

std::string SetAgency(Settings& s, const std::string& text) {
  auto agency = ads::ParseAgency(text);
  if (!agency) return "expected Adivery and Tapsell separated by commas";
  s.ads.agency = std::move(*agency);
  return {};
}

// The text is trimmed before it is parsed, so " 30 " gives 30 seconds, while "0", "121" and "1.5"
// are refused.
std::string SetVideoSeconds(Settings& s, const std::string& text) {
  auto v = ParseInt(Trim(text));
  if (!v || *v < 1 || *v > 120) return "expected a whole number of seconds from 1 to 120";
  s.ads.videoLength = std::chrono::seconds(*v);
  return {};
}

// The form of the id is not checked, only that something is left after trimming; the trimmed text
// is stored.
std::string SetPushAppId(Settings& s, const std::string& text) {
  if (Trim(text).empty()) return "expected an app id";
  s.tracking.pushAppId = Trim(text);
  return {};
}

std::string SetGameKey(Settings& s, const std::string& text) {
  if (!LowerHex(text, 32)) return "expected 32 lowercase hexadecimal digits";
  s.tracking.analyticsGameKey = text;
  return {};
}

std::string SetSecretKey(Settings& s, const std::string& text) {
  if (!LowerHex(text, 40)) return "expected 40 lowercase hexadecimal digits";
  s.tracking.analyticsSecretKey = text;
  return {};
}

// The pointer leads into the static table and stays valid. nullptr is no error: ReadConfig then
// tries the key against its own names.
const ServiceKey* FindServiceKey(const std::string& config) {
  for (const ServiceKey& k : ServiceKeys())
    if (config == k.config) return &k;
  return nullptr;
}

// A JSON array of texts as the comma-separated list the agency setting reads.
std::string ListText(const nlohmann::json& value) {
  // ["Adivery", "Tapsell"] becomes "Adivery,Tapsell", so the file may give the list as an array or
  // as one text. An empty array becomes an empty text.
  std::string text;
  for (auto& item : value) {
    if (!text.empty()) text += ',';
    text += item.is_string() ? item.get<std::string>() : item.dump();
  }
  return text;
}

// The file, the variable and the flag all pass through here, so none of them can set a plain http
// address outside this machine. The source only serves to start the error text.
std::string ApplyServer(Settings& s, const std::string& value, const std::string& source) {
  auto base = NormalizeServerAddress(value);
  if (!base) return source + ": not an http or https address: " + value;
  // Every request carries the player's token; plain http would send it in clear text.
  if (base->rfind("http://", 0) == 0 && !IsLoopbackAddress(*base))
    return source +
           ": plain http sends the login token unencrypted; use https (http only for this machine: "
           "localhost, 127.x.x.x, [::1]): " +
           value;
  s.serverAddress = *base;
  return {};
}

std::string ReadConfig(const fs::path& file, bool required, Settings& s) {
  std::ifstream in(file, std::ios::binary);
  // The file at the default place may be missing, which leaves the settings as they are. One named
  // with --config must be readable.
  if (!in) return required ? "cannot read the config file " + file.string() : std::string{};
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, malformed JSON comes back as a discarded value and is reported
  // below like a document that is not an object.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return "the config file " + file.string() + " is not a JSON object";
  const fs::path dir = file.parent_path();
  // Relative paths in the file count from the file's own folder, not from the working directory:
  // "ca.pem" in /etc/w/config.json means /etc/w/ca.pem. Paths from the environment and the flags
  // are taken as given.
  auto pathValue = [&](const std::string& v) { return fs::path(v).is_absolute() ? fs::path(v) : dir / v; };
  for (auto& [key, value] : doc.items()) {
    // Numbers and booleans are turned back into JSON text, so 30 and "30" reach the setters as the
    // same string. A number such as 1.5 becomes "1.5", which ParseInt refuses.
    const std::string text = value.is_string()  ? value.get<std::string>()
                             : value.is_array() ? ListText(value)
                                                : value.dump();
    if (const ServiceKey* service = FindServiceKey(key)) {
      if (auto err = service->apply(s, text); !err.empty()) return "config \"" + key + "\": " + err;
    } else if (key == "server") {
      if (auto err = ApplyServer(s, text, "config \"server\""); !err.empty()) return err;
    } else if (key == "host") {
      if (!ValidHost(text)) return "config \"host\": expected HOST:PORT, got " + text;
      s.host = text;
    } else if (key == "ca") {
      s.caFile = pathValue(text).string();
    } else if (key == "data") {
      s.dataDir = pathValue(text);
    } else if (key == "store") {
      s.storeHost = text;
    } else if (key == "versionCode") {
      auto v = ParseInt(text);
      if (!v) return "config \"versionCode\": not a number: " + text;
      s.versionCode = *v;
    } else if (key == "avatarCount") {
      auto v = ParseInt(text);
      if (!v || *v < 1) return "config \"avatarCount\": not a positive number: " + text;
      s.avatarCount = *v;
    } else if (key == "palette") {
      auto name = platform::ParsePaletteName(text);
      if (!name) return "config \"palette\": " + UnknownPalette(text);
      s.palette = *name;
    } else if (key == "highContrast") {
      if (!value.is_boolean()) return "config \"highContrast\": expected true or false";
      // False leaves the palette alone instead of resetting it. The keys are visited in sorted
      // order, so a "palette" in the same file comes after this one and wins.
      if (value.get<bool>()) s.palette = platform::PaletteName::HighContrast;
    } else {
      // An unknown key is kept with its text and is no error, so a misspelt name passes without a
      // message.
      s.extra[key] = text;
    }
  }
  return {};
}

}  // namespace

std::optional<fs::path> PicturesDirOf(std::string_view userDirs, const std::string& home) {
  auto folder = [](const std::string& text) {
    fs::path p = fs::path(text).lexically_normal();
    return p.has_filename() ? p : p.parent_path();
  };
  static constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
  std::istringstream in{std::string(userDirs)};
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.rfind(key, 0) != 0 || line.size() <= key.size() || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) return std::nullopt;
      value = home + value.substr(5);
    }
    const fs::path dir = folder(value);
    if (!dir.is_absolute() || (!home.empty() && dir == folder(home))) return std::nullopt;
    return dir;
  }
  return std::nullopt;
}

std::optional<std::string> NormalizeServerAddress(const std::string& raw) {
  std::string text = Trim(raw);
  std::string rest;
  if (text.rfind("https://", 0) == 0)
    rest = text.substr(8);
  else if (text.rfind("http://", 0) == 0)
    rest = text.substr(7);
  else
    return std::nullopt;
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return std::nullopt;
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#') return std::nullopt;
  if (!net::ParseHttpUrl(text)) return std::nullopt;  // an address the HTTP client would refuse
  if (text.back() != '/') text += '/';
  return text;
}

bool IsLoopbackAddress(const std::string& address) {
  // The host as the HTTP client itself reads it, so that "user@host" and the like cannot
  // disguise it.
  const auto url = net::ParseHttpUrl(address);
  if (!url) return false;
  std::string host = url->host;
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string HostOfAddress(const std::string& base) {
  std::string rest = base.substr(base.find("://") + 3);
  rest = rest.substr(0, rest.find('/'));
  // A colon alone does not prove that there is a port, since an IPv6 host has colons as well.
  // "[::1]" ends with its bracket and gets the default port, while "[::1]:8080" stays as it is.
  if (rest.find(':') == std::string::npos || (rest.front() == '[' && rest.back() == ']'))
    rest += base.rfind("https://", 0) == 0 ? ":443" : ":80";
  return rest;
}

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. A row added here is read from the config file and the environment
// without further code, but gets no flag.
const std::vector<ServiceKey>& ServiceKeys() {
  static const std::vector<ServiceKey> keys = {
      {"agency", "WORDRACE_AGENCY", SetAgency},
      {"adiveryAppId", "WORDRACE_ADIVERY_APP_ID", SetGuid<&ads::AdSettings::adiveryAppId>},
      {"adiveryReward", "WORDRACE_ADIVERY_REWARD", SetGuid<&ads::AdSettings::adiveryReward>},
      {"adiveryInterstitial", "WORDRACE_ADIVERY_INTERSTITIAL", SetGuid<&ads::AdSettings::adiveryInterstital>},
      {"adiveryBanner", "WORDRACE_ADIVERY_BANNER", SetGuid<&ads::AdSettings::adiveryBanner>},
      {"tapsellKey", "WORDRACE_TAPSELL_KEY", SetTapsellKey<&ads::AdSettings::tapsellKey>},
      {"tapsellShowKey", "WORDRACE_TAPSELL_SHOW_KEY", SetTapsellKey<&ads::AdSettings::tapsellShowKey>},
      {"tapsellReward", "WORDRACE_TAPSELL_REWARD", SetZone<&ads::AdSettings::tapsellReward>},
      {"tapsellInterstitial", "WORDRACE_TAPSELL_INTERSTITIAL", SetZone<&ads::AdSettings::tapsellInterstital>},
      {"tapsellBanner", "WORDRACE_TAPSELL_BANNER", SetZone<&ads::AdSettings::tapsellBanner>},
      {"adiveryAd", "WORDRACE_ADIVERY_AD", SetOutcome<&ads::AdSettings::adiveryOutcome>},
      {"tapsellAd", "WORDRACE_TAPSELL_AD", SetOutcome<&ads::AdSettings::tapsellOutcome>},
      {"bannerAd", "WORDRACE_BANNER_AD", SetOutcome<&ads::AdSettings::bannerOutcome>},
      {"adVideoSeconds", "WORDRACE_AD_VIDEO_SECONDS", SetVideoSeconds},
      {"pushAppId", "WORDRACE_PUSH_APP_ID", SetPushAppId},
      {"analyticsGameKey", "WORDRACE_ANALYTICS_GAME_KEY", SetGameKey},
      {"analyticsSecretKey", "WORDRACE_ANALYTICS_SECRET_KEY", SetSecretKey},
  };
  return keys;
}

std::string Usage() {
  return "usage: wordrace [options] [wordrace://LINK]\n"
         "  --server URL        game server base address, https (http only on this machine;\n"
         "                      default: start the embedded server)\n"
         "  --host HOST:PORT    match link host (default: the server's)\n"
         "  --ca FILE           trust this CA file for the game server\n"
         "  --data DIR          preferences and key file (default $XDG_DATA_HOME/wordrace)\n"
         "  --config FILE       settings file (default $XDG_CONFIG_HOME/wordrace/config.json)\n"
         "  --store HOST        the store's web host for the update page\n"
         "  --deeplink URL      start as if opened by this link (also: wordrace URL)\n"
         "  --headless          no window; a trace of scenes and panels on stdout\n"
         "  --script FILE|-     run automation commands from a file or standard input\n"
         "  --screenshot FILE   write the last frame as PNG at exit, and on F12 (window only;\n"
         "                      F12 default: wordrace.png in the pictures folder)\n"
         "  --version-code N    the version code sent to the server\n"
         "  --palette NAME      colours: normal, colorblind, high-contrast or dark (default: dark\n"
         "                      when the desktop prefers dark, else normal)\n"
         "  --high-contrast     the same as --palette high-contrast\n"
         "script commands, one a line (headless at a terminal, they are read as typed):\n"
         "  wait-scene NAME [S] | wait-active PATH [S] | wait-inactive PATH [S] | tap PATH | back\n"
         "  type PATH TEXT | network on|off | deeplink URL | text PATH | dump | pref KEY\n"
         "  set-pref KEY int|float|text VALUE | sleep S | screenshot FILE | quit\n"
         "  PATH: object names joined with \"/\", e.g. Canvas_MainMenu/SafeArea/MainPanel/Button_Singleplayer\n"
         "environment: WORDRACE_SERVER WORDRACE_HOST WORDRACE_CA WORDRACE_DATA WORDRACE_STORE\n"
         "ad networks and services (config key, or its variable):\n"
         "  agency Adivery,Tapsell   the networks a video request tries, in order\n"
         "  adiveryAd tapsellAd bannerAd fill|nofill|error|closed|rewarded\n"
         "                           what each desktop network does (WORDRACE_ADIVERY_AD, ...)\n"
         "  adVideoSeconds N         length of a desktop video\n"
         "  adiveryAppId adiveryReward adiveryInterstitial adiveryBanner (GUIDs),\n"
         "  tapsellKey tapsellShowKey (70 letters), tapsellReward tapsellInterstitial\n"
         "  tapsellBanner (24 hex digits), pushAppId, analyticsGameKey, analyticsSecretKey\n";
}

SettingsResult LoadSettings(const std::vector<std::string>& args, const EnvLookup& env) {
  Settings s;
  std::optional<std::string> explicitConfig;
  // Flags are read first into a list, so that --config is known before the file is read,
  // and applied last, so that they win over the file and the environment.
  std::vector<std::pair<std::string, std::string>> flags;
  static const char* withValue[] = {"--server",   "--host",   "--ca",         "--data",         "--config", "--store",
                                    "--deeplink", "--script", "--screenshot", "--version-code", "--palette"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    bool needsValue = false;
    for (const char* f : withValue) needsValue |= flag == f;
    if (needsValue) {
      std::string value;
      if (inlineValue)
        value = *inlineValue;
      else if (i + 1 < args.size())
        value = args[++i];
      else
        return {std::nullopt, flag + " needs a value"};
      if (flag == "--config")
        explicitConfig = value;
      else
        flags.emplace_back(flag, value);
    } else if (flag == "--headless" || flag == "--high-contrast" || flag == "--help" || flag == "-h") {
      if (inlineValue) return {std::nullopt, flag + " takes no value"};
      flags.emplace_back(flag, "");
    } else if (IsGameLink(args[i])) {
      flags.emplace_back("--deeplink", args[i]);
    } else {
      return {std::nullopt, "unknown option " + args[i] + " (see --help)"};
    }
  }

  s.configFile = explicitConfig ? fs::path(*explicitConfig)
                                : HomeRelative(env, "XDG_CONFIG_HOME", ".config") / "wordrace" / "config.json";
  if (auto err = ReadConfig(s.configFile, explicitConfig.has_value(), s); !err.empty()) return {std::nullopt, err};

  if (auto v = env("WORDRACE_SERVER"); v && !v->empty())
    if (auto err = ApplyServer(s, *v, "WORDRACE_SERVER"); !err.empty()) return {std::nullopt, err};
  if (auto v = env("WORDRACE_HOST"); v && !v->empty()) {
    if (!ValidHost(*v)) return {std::nullopt, "WORDRACE_HOST: expected HOST:PORT, got " + *v};
    s.host = *v;
  }
  if (auto v = env("WORDRACE_CA"); v && !v->empty()) s.caFile = *v;
  if (auto v = env("WORDRACE_DATA"); v && !v->empty()) s.dataDir = *v;
  if (auto v = env("WORDRACE_STORE"); v && !v->empty()) s.storeHost = *v;
  for (const ServiceKey& k : ServiceKeys())
    if (auto v = env(k.env); v && !v->empty())
      if (auto err = k.apply(s, *v); !err.empty()) return {std::nullopt, std::string(k.env) + ": " + err};

  for (auto& [flag, value] : flags) {
    if (flag == "--server") {
      if (auto err = ApplyServer(s, value, "--server"); !err.empty()) return {std::nullopt, err};
    } else if (flag == "--host") {
      if (!ValidHost(value)) return {std::nullopt, "--host: expected HOST:PORT, got " + value};
      s.host = value;
    } else if (flag == "--ca") {
      s.caFile = value;
    } else if (flag == "--data") {
      s.dataDir = value;
    } else if (flag == "--store") {
      s.storeHost = value;
    } else if (flag == "--deeplink") {
      s.deeplink = value;
    } else if (flag == "--script") {
      s.script = value;
    } else if (flag == "--screenshot") {
      s.screenshot = value;
    } else if (flag == "--version-code") {
      auto v = ParseInt(value);
      if (!v) return {std::nullopt, "--version-code: not a number: " + value};
      s.versionCode = *v;
    } else if (flag == "--headless") {
      s.headless = true;
    } else if (flag == "--palette") {
      auto name = platform::ParsePaletteName(value);
      if (!name) return {std::nullopt, "--palette: " + UnknownPalette(value)};
      s.palette = *name;
    } else if (flag == "--high-contrast") {
      s.palette = platform::PaletteName::HighContrast;
    } else {
      s.help = true;
    }
  }

  if (s.dataDir.empty()) s.dataDir = HomeRelative(env, "XDG_DATA_HOME", ".local/share") / "wordrace";
  s.picturesDir = UserPicturesDir(env).value_or(s.dataDir);
  if (!s.serverAddress.empty() && s.host.empty()) s.host = HostOfAddress(s.serverAddress);
  return {std::move(s), {}};
}

}  // namespace wr::app
