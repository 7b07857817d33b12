#pragma once
// The program's settings: defaults, then the config file (the user's config folder or
// --config), then environment variables, then command-line flags, each layer overriding
// the one before.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdSettings.h"
#include "platform/Palette.h"
#include "tracking/TrackingSettings.h"

namespace wr::app {

struct Settings {
  // The game server. An empty serverAddress means: start the embedded development server.
  std::string serverAddress;  // "https://host:port/" (always ends with "/")
  std::string host;           // "host:port" of the match link
  std::string caFile;         // PEM file of the CA to trust; empty: the system store

  std::filesystem::path dataDir;     // preferences, key file, embedded server data
  std::filesystem::path configFile;  // the file that was read (or would have been)
  std::string storeHost;             // the store's web host for the update page
  std::string deeplink;              // the start address

  bool headless = false;
  std::string script;      // automation script file, "-" for standard input, empty for none
  std::string screenshot;  // write the last frame here at exit, and on F12 (front end only)
  std::filesystem::path picturesDir;  // F12 writes here without --screenshot: XDG pictures, else data
  int versionCode = 1;
  // The colours; unset: the dark palette when the desktop prefers dark, else the normal one.
  std::optional<platform::PaletteName> palette;
  int avatarCount = 24;

  // The ad networks' and the push and analytics services' keys and ids, and what the
  // desktop ad networks do (config keys and WORDRACE_ variables: see ServiceKeys()).
  ads::AdSettings ads;
  tracking::TrackingSettings tracking;

  // Anything else the file holds that is not one of the fields above, as text.
  std::map<std::string, std::string> extra;

  bool help = false;
};

// Looks an environment variable up; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
EnvLookup ProcessEnvironment();

struct SettingsResult {
  std::optional<Settings> settings;
  std::string error;  // set when settings is empty
};

// Reads every layer. A plain argument that is a "wordrace:" link is the start address, as
// a desktop entry hands it over. Errors: an unknown flag, a flag without its value, an unreadable or
// malformed config file named explicitly, a malformed value, a plain-http server address
// that is not on this machine.
SettingsResult LoadSettings(const std::vector<std::string>& args, const EnvLookup& env);

// The usage text for --help.
std::string Usage();

// A setting of the outside services: its config key, its environment variable, and how
// a text sets it (an error text, empty on success; it never repeats the value).
struct ServiceKey {
  const char* config;
  const char* env;
  std::string (*apply)(Settings& s, const std::string& text);
};
const std::vector<ServiceKey>& ServiceKeys();

// XDG_PICTURES_DIR of a user-dirs.dirs text, "$HOME" replaced by `home`; nullopt when it
// is missing, relative or home itself (the folder switched off).
std::optional<std::filesystem::path> PicturesDirOf(std::string_view userDirs, const std::string& home);

// "https://h:p" or "https://h:p/path" to a base address ending in "/"; nullopt when the
// text is not an http or https address with a host.
std::optional<std::string> NormalizeServerAddress(const std::string& text);
// True when the address's host is this machine: "localhost", 127.0.0.0/8 or [::1].
bool IsLoopbackAddress(const std::string& address);
// "host:port" from a base address.
std::string HostOfAddress(const std::string& baseAddress);

}  // namespace wr::app
