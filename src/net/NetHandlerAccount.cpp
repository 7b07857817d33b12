// Account endpoints and the settings answer.

#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/DisplayName.h"
#include "net/FriendCode.h"
#include "net/NetHandler.h"
#include "net/NetHandlerInternal.h"
#include "net/NetSeams.h"
#include "net/userInfo.h"
#include "platform/JsonText.h"
#include "platform/PreferenceStore.h"

#include <optional>

namespace wr::net {

using platform::Json;

// Posts an empty plain-text body to open a guest account, the first link of a chain of answers.
// RegisterAnswer stores the token and asks for the profile; UserInfoAnswer, on the loading scene,
// asks for avatars, news and settings; SettingsAnswer then moves on to the main menu.
void NetHandler::RegisterGuest() { Send("POST", "api/register", "", kText, &NetHandler::RegisterAnswer); }

void NetHandler::RegisterAnswer(const HttpResponse& answer) {
  if (answer.status != 201) {  // 200 included: only a created account counts
    OpenErrorconnection();
    return;
  }
  std::string token;
  // Start-up waits on this answer: one that cannot be read opens the error panel and its
  // retry, as a failed request does.
  if (!ReadAnswer("register", [&] {
        ParseResponse(answer.body);
        token = platform::TextAt(response, "id_token");
      }) ||
      token.empty()) {
    OpenErrorconnection();
    return;
  }
  platform::Log::AddSecret(token);
  auto& prefs = engine().preferences();
  prefs.SetString(names::pref::Token, token);
  if (auto* profile = gameObject().GetComponent<userInfo>()) profile->Token = prefs.GetString(names::pref::Token);
  SetHttpeClient();
  GetUserInfo();
}

// Also called after registration. The scene noted here is only the one at sending time;
// UserInfoAnswer reads it again.
void NetHandler::GetUserInfo() {
  sceneName = engine().ActiveSceneName();
  Send("GET", "api/account", "", "", &NetHandler::UserInfoAnswer);
}

namespace {

// The profile answer, read whole before any of it is stored: a value that does not read
// leaves the stored profile as it was.
struct ProfileValues {
  std::string name, id, friendCode;
  std::int32_t gold = 0, level = 0, win = 0, loss = 0;
  std::optional<std::int32_t> avatar, xp;
  std::optional<std::string> email;
};

ProfileValues ReadProfile(const Json& response) {
  ProfileValues v;
  v.name = platform::TextAt(response, "name");
  v.id = platform::TextAt(response, "id");
  v.gold = platform::Int32At(response, "gold");
  v.friendCode = FriendCode(platform::IntAt(response, "tag"));
  v.level = platform::Int32At(response, "level");
  v.win = platform::Int32At(response, "mwin");
  v.loss = platform::Int32At(response, "mloss");
  if (platform::Find(response, "avatar")) v.avatar = platform::Int32At(response, "avatar");
  if (platform::Find(response, "email")) v.email = platform::TextAt(response, "email");
  if (platform::Find(response, "xp")) v.xp = platform::Int32At(response, "xp");
  return v;
}

}  // namespace

void NetHandler::UserInfoAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ProfileValues read;
  if (!ReadAnswer("profile", [&] {
        ParseResponse(answer.body);
        read = ReadProfile(response);
      })) {
    // During start-up the boot waits on this answer: the error panel and its retry, as for
    // a failed request. Elsewhere the profile simply stays as it was.
    if (engine().ActiveSceneName() == names::scene::Loading) OpenErrorconnection();
    return;
  }
  auto* found = gameObject().GetComponent<userInfo>();
  if (!found) {
    platform::Log::Error("profile answer dropped: no profile on the game manager");
    return;
  }
  auto& prefs = engine().preferences();
  prefs.SetString(names::pref::DisplayName, read.name);
  prefs.SetString(names::pref::Username, read.id);
  prefs.SetInt(names::pref::Gold, read.gold);
  prefs.SetString(names::pref::Tag, read.friendCode);

  userInfo& profile = *found;
  profile.Displayname = prefs.GetString(names::pref::DisplayName);
  profile.Id = prefs.GetString(names::pref::Username);
  profile.Gold = prefs.GetInt(names::pref::Gold);
  profile.FriendCode = prefs.GetString(names::pref::Tag);
  profile.level = read.level;
  profile.win = read.win;
  profile.loss = read.loss;
  if (read.avatar) profile.Avatar = *read.avatar;
  if (read.email) profile.Email = *read.email;
  if (read.xp) profile.xp = *read.xp;

  sceneName = engine().ActiveSceneName();
  if (sceneName == names::scene::Loading) {
    AvatarList();
    GetNews();
    SetLeaugeInfo();
  } else if (sceneName == names::scene::MainMenu) {
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu))
      if (auto* h = menu->Header()) h->setTextsValue();
  } else if (sceneName == names::scene::Singleplayer) {
    if (auto* match = Screen<MatchSceneProfile>(names::object::Canvas_Singleplayer))
      if (auto* gold = match->HeaderGold()) gold->setGoldNum();
  }
  // The push wrapper logs the player in (once per life of this object) when present.
  if (auto* push = gameObject().GetComponent<PushLogin>()) push->SetLogin();
}

void NetHandler::SetUserDisplayName(const std::string& DisplayName) {
  if (!DisplayNameAllowed(DisplayName)) {
    // Nothing is sent, and nothing failed on the network: the rename panel says why.
    platform::Log::Warn("rename refused: the name has a direction control or no visible letter");
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) {
      menu->HideLoading();
      if (auto* stats = menu->PlayerStats()) stats->NameRefused(DisplayName);
    }
    return;
  }
  Json body = Json::object();
  body["name"] = DisplayName;
  Send("POST", "api/account", platform::WriteJson(body), kJson,
       [this, DisplayName](const HttpResponse& answer) { DisplayNameAnswer(answer, DisplayName); });
}

// The body is not read: the name shown is the one that was sent. It must reach userInfo before
// SetInfo, because the stats screen refreshes from the profile.
void NetHandler::DisplayNameAnswer(const HttpResponse& answer, const std::string& requestedName) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ReadAnswer("rename", [&] {
    Profile().Displayname = requestedName;  // the stored name waits for the next profile answer
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) {
      if (auto* stats = menu->PlayerStats()) stats->SetInfo();
      menu->HideLoading();
    }
  });
}

void NetHandler::SetRegisterGmail(const std::string& authCode) {
  sceneName = engine().ActiveSceneName();
  Json body = Json::object();
  body["authCode"] = authCode;
  Send("POST", "api/google-authenticate", platform::WriteJson(body), kJson, &NetHandler::GmailAnswer);
}

void NetHandler::GmailAnswer(const HttpResponse& answer) {
  // The status is not tested: a body with a token is taken whatever it says.
  const bool taken = ReadAnswer("google", [&] {
    ParseResponse(answer.body);
    const std::string token = platform::TextAt(response, "id_token");
    platform::Log::AddSecret(token);
    engine().preferences().SetString(names::pref::Token, token);
    // Restart the client around the new token; this destroys this object.
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) menu->OpenLoading();
  });
  // A refused code changes nothing, but the player hears that the link did not work; the
  // busy overlay shown for it goes.
  if (!taken) {
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) {
      menu->HideLoading();
      menu->OpenUI_PanelLinkRefused();
    }
  }
}

// Each id asked for here has its own branch in SettingsAnswer. A new setting needs both, because
// an id without a branch is skipped silently.
void NetHandler::SetLeaugeInfo() {
  Json ids = Json::array({"match.prize.winner.grail", "match.prize.winner.gold", "match.entry.gold",
                          "match.duration.seconds", "xp.formula.x", "xp.formula.y", "match.hint.cost.gold",
                          "leaderboard.user.weekly.prize.gold", "adtimer", "singleplaycount"});
  Json body = Json::object();
  body["ids"] = std::move(ids);
  Send("POST", "api/settings/list", platform::WriteJson(body), kJson, &NetHandler::SettingsAnswer);
}

namespace {

// A list setting: a text that holds a JSON array, parsed a second time.
const Json& ParseListText(const Json& value, Json& holder) {
  // For example, a value that is the text "[100,200]" becomes an array of two numbers. The
  // returned reference points into `holder`, so the next call with the same holder replaces what
  // it refers to.
  auto text = platform::ReadText(value);
  if (!text) throw platform::JsonReadError("a list setting is not a text");
  auto parsed = platform::ParseJson(*text);
  if (!parsed || !parsed->is_array()) throw platform::JsonReadError("a list setting does not hold a JSON array");
  holder = std::move(*parsed);
  return holder;
}

std::int32_t Int32(const Json& value) {
  auto v = platform::ReadInt32(value);
  if (!v) throw platform::JsonReadError("a setting value is not a 32-bit integer");
  return *v;
}

// Appends in list order and throws at the first bad element, leaving the earlier ones in `out`.
void AppendInts(const Json& list, std::vector<std::int32_t>& out) {
  for (const Json& element : list) out.push_back(Int32(element));
}

}  // namespace

void NetHandler::SettingsAnswer(const HttpResponse& answer) {
  // Without a readable settings list the player would be left on the loading screen:
  // such an answer opens the general-error panel instead.
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  const bool read = ReadAnswer("settings", [&] {
    userInfo& u = Profile();
    u.LeaguesWinnerGold.clear();
    u.LeaguesGrail.clear();
    u.LeaguesEnteryGold.clear();
    u.LeaguesTime.clear();
    u.HintCost.clear();
    u.weeklyChampions.clear();
    ParseResponse(answer.body);
    if (!response.is_array()) throw platform::JsonReadError("the settings answer is not a list");
    for (const Json& setting : response) {
      // Every setting carries an id and a value, also one this client does not know.
      const std::string id = platform::TextAt(setting, "id");
      const Json& value = platform::At(setting, "value");
      if (id == "match.prize.winner.gold")
        AppendInts(ParseListText(value, response1), u.LeaguesWinnerGold);
      else if (id == "match.prize.winner.grail")
        AppendInts(ParseListText(value, response1), u.LeaguesGrail);
      else if (id == "match.entry.gold")
        AppendInts(ParseListText(value, response1), u.LeaguesEnteryGold);
      else if (id == "match.duration.seconds")
        AppendInts(ParseListText(value, response1), u.LeaguesTime);
      else if (id == "xp.formula.y")
        u.formulaY = Int32(value);
      else if (id == "xp.formula.x")
        u.formulaX = Int32(value);
      else if (id == "match.hint.cost.gold") {
        for (const Json& inner : ParseListText(value, response1)) {
          if (!inner.is_array() || inner.size() < 3) throw platform::JsonReadError("a hint price list is short");
          u.HintCost.push_back({Int32(inner[0]), Int32(inner[1]), Int32(inner[2])});
        }
      } else if (id == "leaderboard.user.weekly.prize.gold") {
        AppendInts(ParseListText(value, response1), u.weeklyChampions);
      } else if (id == "adtimer")
        u.adtimer = Int32(value);
      else if (id == "singleplaycount")
        u.SingleTryNumber = Int32(value);
    }
  });
  if (!read) {
    OpenErrorconnection();
    return;
  }
  StartSequence(ChangeScene(names::scene::MainMenu));
}

}  // namespace wr::net
