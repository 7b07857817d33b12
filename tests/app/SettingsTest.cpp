#include "app/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/PlatformPrinters.h"
#include "support/TempDir.h"

namespace wr::app {
namespace {

namespace fs = std::filesystem;

// The map is moved into the returned function, which therefore stays usable after FakeEnv has
// returned. A name that is not in the map gives nullopt, which differs from a variable set to an
// empty string.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// Replaces the file if it is there already, which lets a table loop reuse one path. The stream is
// a temporary, closed at the end of its statement, so the text is on disk before a following
// LoadSettings reads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// googletest builds a new fixture for each test, so no config file carries over from one test to
// the next. Within one test the folder is shared by all the rows of a table.
class SettingsTest : public ::testing::Test {
protected:
  testing::TempDir dir{"wr-settings"};
  fs::path home() const { return dir.path() / "home"; }
  // Holds HOME alone, so the XDG folders and the WORDRACE_ variables count as unset until a test
  // adds them. The map is returned by value, so additions stay with the caller.
  std::map<std::string, std::string> baseEnv() const { return {{"HOME", home().string()}}; }
};

TEST_F(SettingsTest, DefaultsFollowTheUsersFolders) {
  auto r = LoadSettings({}, FakeEnv(baseEnv()));
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_EQ(r.settings->configFile, home() / ".config/wordrace/config.json");
  EXPECT_EQ(r.settings->dataDir, home() / ".local/share/wordrace");
  EXPECT_TRUE(r.settings->serverAddress.empty());  // the embedded server
  EXPECT_FALSE(r.settings->headless);

  // An XDG folder stands in for the whole ".config" or ".local/share" part: the config is looked
  // for at cfg/wordrace/config.json, with HOME still set but not used for it.
  auto xdg = baseEnv();
  xdg["XDG_CONFIG_HOME"] = (dir.path() / "cfg").string();
  xdg["XDG_DATA_HOME"] = (dir.path() / "data").string();
  r = LoadSettings({}, FakeEnv(xdg));
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_EQ(r.settings->configFile, dir.path() / "cfg/wordrace/config.json");
  EXPECT_EQ(r.settings->dataDir, dir.path() / "data/wordrace");
}

// Each layer wins over the one before: file < environment < flags.
TEST_F(SettingsTest, FlagsOverrideEnvironmentOverrideFile) {
  // This is the default place under HOME, so the file is found without a --config flag.
  const fs::path config = home() / ".config/wordrace/config.json";
  Write(config, R"({"server": "https://file.example:1/", "host": "file.example:1", "ca": "ca.pem",
                    "data": "/file-data", "store": "file-store", "adKey": "k1", "versionCode": 7})");
  // The server and the store are set in all three layers, the CA in the file and here, the host
  // and the data folder only in the file. The checks below can thus tell which layer each value
  // came from.
  auto env = baseEnv();
  env["WORDRACE_SERVER"] = "https://env.example:2";
  env["WORDRACE_CA"] = "/env/ca.pem";
  env["WORDRACE_STORE"] = "env-store";

  // Uses both spellings of a flag with a value, "--server VALUE" and "--store=VALUE", next to a
  // switch that takes none.
  auto r = LoadSettings({"--server", "https://flag.example:3/api", "--store=flag-store", "--headless"}, FakeEnv(env));
  ASSERT_TRUE(r.settings) << r.error;
  const Settings& s = *r.settings;
  EXPECT_EQ(s.serverAddress, "https://flag.example:3/api/");  // flag, with the "/" added
  EXPECT_EQ(s.host, "file.example:1");                        // only the file names a host
  EXPECT_EQ(s.caFile, "/env/ca.pem");                         // environment over file
  EXPECT_EQ(s.dataDir, fs::path("/file-data"));               // file over default
  EXPECT_EQ(s.storeHost, "flag-store");
  EXPECT_EQ(s.versionCode, 7);
  EXPECT_TRUE(s.headless);
  // A config key the loader has no setting for is no mistake: it is kept in extra under its own
  // name.
  EXPECT_EQ(s.extra.at("adKey"), "k1");

  // A relative path in the file is taken from the file's folder.
  r = LoadSettings({}, FakeEnv(baseEnv()));
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_EQ(fs::path(r.settings->caFile), config.parent_path() / "ca.pem");
}

TEST_F(SettingsTest, HostComesFromTheServerWhenNotGiven) {
  struct Case {
    const char* label;
    const char* server;
    const char* host;
  };
  const Case cases[] = {
      {"explicit port", "https://127.0.0.1:8443/", "127.0.0.1:8443"},
      {"https default", "https://game.example/", "game.example:443"},
      {"http default", "http://localhost/x/", "localhost:80"},
  };
  for (const Case& c : cases) {
    auto r = LoadSettings({"--server", c.server}, FakeEnv(baseEnv()));
    ASSERT_TRUE(r.settings) << c.label << ": " << r.error;
    EXPECT_EQ(r.settings->host, c.host) << c.label;
  }
}

TEST_F(SettingsTest, EveryFlagIsRead) {
  // The "-" after --script has to be taken as its value, although it begins like an option.
  auto r = LoadSettings({"--host", "h:9", "--ca", "c.pem", "--data", "d", "--deeplink", "wordrace://x?code", "--script",
                         "-", "--screenshot", "s.png", "--version-code", "42", "--high-contrast"},
                        FakeEnv(baseEnv()));
  ASSERT_TRUE(r.settings) << r.error;
  const Settings& s = *r.settings;
  EXPECT_EQ(s.host, "h:9");
  // A path given as a flag stays as it was typed, unlike a relative one in the config file, which
  // is joined to the file's folder.
  EXPECT_EQ(s.caFile, "c.pem");
  EXPECT_EQ(s.dataDir, fs::path("d"));
  EXPECT_EQ(s.deeplink, "wordrace://x?code");
  EXPECT_EQ(s.script, "-");
  EXPECT_EQ(s.screenshot, "s.png");
  EXPECT_EQ(s.versionCode, 42);
  EXPECT_EQ(s.palette, platform::PaletteName::HighContrast);
}

// A desktop entry hands a link over as a plain argument ("wordrace %u"), and %u is dropped
// when the game is started from the menu without one.
TEST_F(SettingsTest, ALinkAsAPlainArgumentIsTheStartAddress) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    const char* deeplink;  // nullptr: refused
  };
  const Case cases[] = {
      {"started from the menu", {}, ""},
      {"a link", {"wordrace://auth?a%2Fb"}, "wordrace://auth?a%2Fb"},
      {"the scheme in capitals", {"WordRace://auth?c"}, "WordRace://auth?c"},
      {"with other flags", {"--headless", "wordrace://auth?c"}, "wordrace://auth?c"},
      {"the flag after the link wins", {"wordrace://auth?c", "--deeplink", "wordrace://auth?d"}, "wordrace://auth?d"},
      {"only the scheme", {"wordrace:"}, nullptr},
      {"another scheme", {"https://game.example/?c"}, nullptr},
      {"a file", {"notes.txt"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = LoadSettings(c.args, FakeEnv(baseEnv()));
    if (!c.deeplink) {
      EXPECT_FALSE(r.settings);
      EXPECT_NE(r.error.find("unknown option"), std::string::npos) << r.error;
      continue;
    }
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_EQ(r.settings->deeplink, c.deeplink);
  }
}

// F12 writes into the XDG pictures folder when one is set apart from home and exists, else
// into the data folder; never into the working folder.
TEST_F(SettingsTest, ScreenshotsGoToThePicturesFolder) {
  fs::create_directories(home() / "Bilder");
  fs::create_directories(dir.path() / "shots");
  struct Case {
    const char* label;
    std::optional<std::string> userDirs;  // user-dirs.dirs; none: no file
    fs::path want;
  };
  const fs::path data = home() / ".local/share/wordrace";
  const Case cases[] = {
      {"no user-dirs.dirs", std::nullopt, data},
      {"below home", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home() / "Bilder"},
      {"absolute", "XDG_PICTURES_DIR=\"" + (dir.path() / "shots/").string() + "\"\n", dir.path() / "shots"},
      {"home itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", data},
      {"a folder that is not there", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", data},
      {"relative", "XDG_PICTURES_DIR=\"Bilder\"\n", data},
      {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Bilder\"\n", data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path file = home() / ".config/user-dirs.dirs";
    fs::remove(file);
    if (c.userDirs) Write(file, *c.userDirs);
    auto r = LoadSettings({}, FakeEnv(baseEnv()));
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_EQ(r.settings->picturesDir, c.want);
  }
}

// The palette comes from the file or a flag, the flag winning; unset, the desktop decides.
TEST_F(SettingsTest, PaletteFromTheFileOrAFlag) {
  using platform::PaletteName;
  struct Case {
    const char* label;
    const char* config;  // nullptr: no file
    std::vector<std::string> args;
    // nullopt expects the palette to be left unset, which is not the same as expecting Normal.
    std::optional<PaletteName> want;
  };
  const Case cases[] = {
      {"nothing chosen", nullptr, {}, std::nullopt},
      {"flag", nullptr, {"--palette", "dark"}, PaletteName::Dark},
      {"flag with =", nullptr, {"--palette=colorblind"}, PaletteName::ColorBlind},
      {"file", R"({"palette": "colorblind"})", {}, PaletteName::ColorBlind},
      {"flag over file", R"({"palette": "colorblind"})", {"--palette", "normal"}, PaletteName::Normal},
      {"old high-contrast switch in the file", R"({"highContrast": true})", {}, PaletteName::HighContrast},
      {"old switch off leaves the choice open", R"({"highContrast": false})", {}, std::nullopt},
      {"--high-contrast over the file", R"({"palette": "dark"})", {"--high-contrast"}, PaletteName::HighContrast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path config = home() / ".config/wordrace/config.json";
    // The rows share one home folder, so a file left by an earlier row would decide the palette of
    // a later row that has none. Removing a file that does not exist is not an error.
    fs::remove(config);
    if (c.config) Write(config, c.config);
    auto r = LoadSettings(c.args, FakeEnv(baseEnv()));
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_EQ(r.settings->palette, c.want);
  }
}

TEST_F(SettingsTest, MistakesAreRefusedWithAReason) {
  Write(dir.path() / "bad.json", "{not json");
  Write(dir.path() / "array.json", "[1, 2]");
  // Palette names are matched by case: "dark" is accepted as a flag above, "Dark" is refused.
  Write(dir.path() / "palette.json", R"({"palette": "Dark"})");
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    // A part of the error text that is enough to show that the input was refused for the expected
    // reason, or that the error names the variable at fault.
    const char* needle;
  };
  const std::vector<Case> cases = {
      {"unknown flag", {"--sever", "x"}, {}, "unknown option"},
      {"missing value", {"--server"}, {}, "needs a value"},
      {"value on a switch", {"--headless=1"}, {}, "takes no value"},
      {"server without scheme", {"--server", "game.example"}, {}, "not an http"},
      {"server with a query", {"--server", "https://h/?a=b"}, {}, "not an http"},
      {"ftp server", {"--server", "ftp://h/"}, {}, "not an http"},
      {"host without port", {"--host", "h"}, {}, "HOST:PORT"},
      {"host with port 0", {"--host", "h:0"}, {}, "HOST:PORT"},
      {"host with a blank", {"--host", "h x:1"}, {}, "HOST:PORT"},
      {"version code word", {"--version-code", "ten"}, {}, "not a number"},
      {"version code negative", {"--version-code", "-1"}, {}, "not a number"},
      {"unknown palette", {"--palette", "sepia"}, {}, "no palette named sepia (normal, colorblind"},
      {"env host", {}, {{"WORDRACE_HOST", "nohost"}}, "WORDRACE_HOST"},
      {"env server", {}, {{"WORDRACE_SERVER", "file:///etc/passwd"}}, "WORDRACE_SERVER"},
      {"missing named config", {"--config", (dir.path() / "none.json").string()}, {}, "cannot read"},
      {"malformed config", {"--config", (dir.path() / "bad.json").string()}, {}, "not a JSON object"},
      {"config not an object", {"--config", (dir.path() / "array.json").string()}, {}, "not a JSON object"},
      {"config palette", {"--config", (dir.path() / "palette.json").string()}, {}, "config \"palette\": no palette"},
  };
  for (const Case& c : cases) {
    auto env = baseEnv();
    // insert leaves a key that is already there alone, so a row can add variables but not replace
    // HOME.
    env.insert(c.env.begin(), c.env.end());
    auto r = LoadSettings(c.args, FakeEnv(env));
    EXPECT_FALSE(r.settings) << c.label;
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << c.label << ": " << r.error;
  }
}

// The outside services' keys: defaults of the right shapes, the file, then the environment.
TEST_F(SettingsTest, AdAndServiceKeysComeFromTheFileAndTheEnvironment) {
  auto r = LoadSettings({}, FakeEnv(baseEnv()));
  ASSERT_TRUE(r.settings) << r.error;
  // A copy, because r is assigned again below and the last checks still compare against these
  // defaults.
  const ads::AdSettings defaults = r.settings->ads;
  EXPECT_EQ(defaults.agency, (std::vector<std::string>{"Adivery", "Tapsell"}));
  // Only the shape of the default keys is checked, so their values can change without touching
  // this test.
  EXPECT_TRUE(ads::IsTapsellAppKey(defaults.tapsellKey) && ads::IsTapsellAppKey(defaults.tapsellShowKey));
  EXPECT_TRUE(ads::IsTapsellZoneId(defaults.tapsellReward));
  EXPECT_TRUE(r.settings->tracking.analyticsSecretKey.empty());

  const std::string guid = "3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5c";
  // The raw string is closed and opened again around the GUID and the 40-letter key, and the
  // quotes left at its ends become the JSON quotes around those values. The outcomes are written
  // both as "NoFill" and as "rewarded", and both spellings must be read.
  Write(home() / ".config/wordrace/config.json",
        R"({"agency": ["Tapsell", "Adivery"], "adiveryReward": ")" + guid +
            R"(", "tapsellReward": "5f0c7e1a2b3c4d5e6f708192", "tapsellAd": "NoFill", "adVideoSeconds": 4,
            "adiveryAd": "rewarded", "analyticsSecretKey": ")" +
            std::string(40, 'a') + R"("})");
  auto env = baseEnv();
  // In the environment the list is plain text. It replaces the file's two agencies as a whole and
  // is not merged with them.
  env["WORDRACE_AGENCY"] = "Tapsell";
  env["WORDRACE_BANNER_AD"] = "error";
  r = LoadSettings({}, FakeEnv(env));
  ASSERT_TRUE(r.settings) << r.error;
  const ads::AdSettings& a = r.settings->ads;
  EXPECT_EQ(a.agency, std::vector<std::string>{"Tapsell"});  // environment over file
  EXPECT_EQ(a.adiveryReward, guid);
  EXPECT_EQ(a.tapsellReward, "5f0c7e1a2b3c4d5e6f708192");
  EXPECT_EQ(a.tapsellOutcome, ads::AdOutcome::NoFill);
  EXPECT_EQ(a.adiveryOutcome, ads::AdOutcome::Rewarded);
  EXPECT_EQ(a.bannerOutcome, ads::AdOutcome::Error);
  EXPECT_EQ(a.videoLength, std::chrono::seconds(4));
  EXPECT_EQ(a.adiveryBanner, defaults.adiveryBanner);  // untouched keys keep their defaults
  EXPECT_EQ(r.settings->tracking.analyticsSecretKey, std::string(40, 'a'));
  // Every key written above is a known one, so nothing may be left over in extra.
  EXPECT_TRUE(r.settings->extra.empty());
}

TEST_F(SettingsTest, ServiceKeysOfTheWrongShapeAreRefusedWithoutRepeatingThem) {
  struct Case {
    const char* key;
    const char* value;
    const char* needle;
  };
  // Many rows miss the right shape by one detail: the tapsellInterstitial value has 23 digits
  // instead of 24, the tapsellBanner value has 24 but in capitals, and the tapsellShowKey value
  // has 70 characters of which the last is a digit.
  const Case cases[] = {
      {"agency", "Adivery,AdMob", "Adivery and Tapsell"},
      {"agency", "Adivery,,Tapsell", "Adivery and Tapsell"},
      {"adiveryAppId", "3F2B6C1E-9A4D-4E8F-B1C2-0D9E8F7A6B5C", "GUID"},
      {"adiveryBanner", "not-a-guid", "GUID"},
      {"tapsellKey", "short", "70 lowercase letters"},
      {"tapsellShowKey", "desktopstandindesktopstandindesktopstandindesktopstandindesktopstandi9", "70 lowercase"},
      {"tapsellInterstitial", "5f0c7e1a2b3c4d5e6f70819", "24 lowercase hexadecimal"},
      {"tapsellBanner", "5F0C7E1A2B3C4D5E6F708192", "24 lowercase hexadecimal"},
      {"bannerAd", "sometimes", "fill, nofill"},
      {"adVideoSeconds", "0", "1 to 120"},
      {"adVideoSeconds", "2.5", "1 to 120"},
      {"analyticsGameKey", "xyz", "32 lowercase hexadecimal"},
      {"analyticsSecretKey", "secret-that-must-not-echo", "40 lowercase hexadecimal"},
      {"pushAppId", " ", "app id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // The name of the environment variable is taken from the loader's own table by config key, so
    // each row is tried in both layers without spelling it out here.
    const ServiceKey* key = nullptr;
    for (const ServiceKey& k : ServiceKeys())
      if (std::string(k.config) == c.key) key = &k;
    ASSERT_NE(key, nullptr);
    // The value is written as a JSON string in each row, numbers included, so both layers get the
    // same text.
    Write(dir.path() / "svc.json", std::string("{\"") + c.key + "\": \"" + c.value + "\"}");
    auto fromFile = LoadSettings({"--config", (dir.path() / "svc.json").string()}, FakeEnv(baseEnv()));
    auto env = baseEnv();
    env[key->env] = c.value;
    auto fromEnv = LoadSettings({}, FakeEnv(env));
    for (auto* r : {&fromFile, &fromEnv}) {
      EXPECT_FALSE(r->settings);
      EXPECT_NE(r->error.find(c.needle), std::string::npos) << r->error;
      // Short values are left out because they can occur in the message by chance: "0" is part of
      // "1 to 120".
      if (std::string(c.value).size() > 3) { EXPECT_EQ(r->error.find(c.value), std::string::npos) << r->error; }
    }
    EXPECT_NE(fromFile.error.find(c.key), std::string::npos) << fromFile.error;
    EXPECT_NE(fromEnv.error.find(key->env), std::string::npos) << fromEnv.error;
  }
}

// The token goes with every request: plain http only to this machine, from any layer.
TEST_F(SettingsTest, PlainHttpServerOnlyOnLoopback) {
  struct Case {
    const char* address;
    bool allowed;
    const char* refusal = "use https";  // in the error of a refused one
  };
  const Case cases[] = {
      {"http://localhost:8080/", true},
      {"http://LocalHost/", true},
      {"http://127.0.0.1:8080/api/", true},
      {"http://127.255.3.4/", true},
      {"http://[::1]:9000/", true},
      {"https://game.example/", true},
      {"http://game.example/", false},
      {"http://10.0.0.7:8080/", false},
      {"http://128.0.0.1/", false},
      {"http://[::2]/", false},
      {"http://localhost.game.example/", false},
      {"http://127.0.0.1.game.example/", false},
      // "localhost" is the user name here; no address with one is read.
      {"http://localhost@game.example/", false, "not an http or https address"},
      {"http://localhost:80@game.example/", false, "not an http or https address"},
  };
  for (const Case& c : cases) {
    const fs::path config = dir.path() / "server.json";
    Write(config, std::string(R"({"server": ")") + c.address + R"("})");
    auto env = baseEnv();
    env["WORDRACE_SERVER"] = c.address;
    const std::vector<std::pair<const char*, SettingsResult>> layers = {
        {"--server", LoadSettings({"--server", c.address}, FakeEnv(baseEnv()))},
        {"WORDRACE_SERVER", LoadSettings({}, FakeEnv(env))},
        {"config \"server\"", LoadSettings({"--config", config.string()}, FakeEnv(baseEnv()))},
    };
    for (const auto& [source, r] : layers) {
      EXPECT_EQ(r.settings.has_value(), c.allowed) << source << " " << c.address << ": " << r.error;
      if (!c.allowed) {
        EXPECT_EQ(r.error.rfind(source, 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
      }
    }
  }
}

// Only the default file may be absent; one named with --config must exist, as the table of
// mistakes checks. Once the default file is there, a wrong type in it, here text for a switch, is
// refused like any other mistake.
TEST_F(SettingsTest, MissingDefaultConfigIsFineButAMalformedOneIsNot) {
  ASSERT_TRUE(LoadSettings({}, FakeEnv(baseEnv())).settings);
  Write(home() / ".config/wordrace/config.json", R"({"highContrast": "yes"})");
  auto r = LoadSettings({}, FakeEnv(baseEnv()));
  EXPECT_FALSE(r.settings);
  EXPECT_NE(r.error.find("highContrast"), std::string::npos) << r.error;
}

// An address without a host is refused, and so is a blank inside it, while a leading blank is
// trimmed. The "-" given to value_or makes an unexpected refusal show up as a plain mismatch.
TEST(NormalizeServerAddress, AddsTheSlashAndTrimsBlanks) {
  EXPECT_EQ(NormalizeServerAddress(" https://h:1").value_or("-"), "https://h:1/");
  EXPECT_EQ(NormalizeServerAddress("http://h/base/").value_or("-"), "http://h/base/");
  EXPECT_FALSE(NormalizeServerAddress("https://"));
  EXPECT_FALSE(NormalizeServerAddress("https:///path"));
  EXPECT_FALSE(NormalizeServerAddress("https://h /"));
}

}  // namespace
}  // namespace wr::app
