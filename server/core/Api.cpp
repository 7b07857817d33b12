#include "core/Api.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "core/HttpUtil.h"
#include "core/PlayerName.h"
#include "core/Store.h"

namespace wrs {

namespace {

using ojson = nlohmann::ordered_json;

constexpr int kBoardSize = 50;
constexpr int kHistorySize = 50;

ApiResponse Json(int status, const ojson& body) {
  // Names may come from anywhere: replace broken UTF-8 instead of throwing.
  return {status, "application/json; charset=utf-8", body.dump(-1, ' ', false, ojson::error_handler_t::replace)};
}

ApiResponse Error(int status, const char* message) { return Json(status, ojson{{"error", message}}); }

ApiResponse Text(int status, std::string body) { return {status, "text/plain; charset=utf-8", std::move(body)}; }

ApiResponse Html(int status, std::string body) { return {status, "text/html; charset=utf-8", std::move(body)}; }

// The whole text must be a decimal int: "12" gives 12, while "12a", "+12", " 12", empty text and
// values beyond int all give nullopt. The comparison of end with the end of the text is what
// refuses trailing characters.
std::optional<int> ParseInt(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Accepts only JSON integers that fit an int, so 3.0 and "3" are refused. The parser stores
// non-negative integers as unsigned, hence the separate branch: reading 18446744073709551615
// through int64 would wrap to -1 and pass the range check.
std::optional<int> JsonInt(const nlohmann::json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

// UTC, whole seconds: 0 becomes 1970-01-01T00:00:00Z, which with its terminator takes 21 of the 32
// bytes.
std::string IsoTime(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

ojson OptInt(const std::optional<int>& v) { return v ? ojson(*v) : ojson(nullptr); }

// A row is positional: id, avatar, name, level, score, and rank as a sixth element when asked for.
// A missing avatar is sent as null so that the later elements keep their index.
ojson BoardEntry(const BoardRow& r, bool withRank) {
  ojson e = ojson::array({r.id, OptInt(r.avatar), r.name, r.level, r.score});
  if (withRank) e.push_back(r.rank);
  return e;
}

// Unlike the positional rows, a missing avatar or email is left out of the object altogether
// rather than sent as null.
ojson AccountJson(const Account& a) {
  ojson j{{"id", a.id},       {"name", a.name}, {"gold", a.gold},   {"tag", a.tag},
          {"level", a.level}, {"mwin", a.wins}, {"mloss", a.losses}};
  if (a.avatar) j["avatar"] = *a.avatar;
  if (a.email) j["email"] = *a.email;
  j["xp"] = a.xp;
  return j;
}

// The e-mail part of a development sign-in: lowercase letters, digits, '.', '-' and '_'.
std::optional<std::string> DevLoginName(const std::string& name) {
  // The limit counts bytes, and the check runs again here because the form's pattern only binds
  // browsers.
  if (name.empty() || name.size() > 32) return std::nullopt;
  std::string out;
  for (char c : name) {
    // Lowercasing comes before the character check, so "Ann" and "ann" give the same e-mail and
    // therefore the same sign-in. Bytes outside ASCII match none of the ranges and refuse the
    // whole name.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')) return std::nullopt;
    out += c;
  }
  return out;
}

const char kConsentForm[] = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Sign in (development)</title>
<meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="font-family: sans-serif; max-width: 32em; margin: 2em auto">
<h1>Sign in to wordrace</h1>
<p>This development server stands in for the Google consent step. Pick a name: the
account is linked to the e-mail dev-NAME@example.com.</p>
<form method="post" action="gauth-consent">
<label>Name <input name="name" pattern="[A-Za-z0-9._-]{1,32}" required></label>
<button type="submit">Allow</button>
</form></body></html>
)html";

}  // namespace

// The limiter reads options_, since the parameter has been moved from by then. Members are
// initialised in declaration order, so options_ must stay declared before registrations_ in the
// class.
Api::Api(Store& store, ApiOptions options)
    : store_(store), options_(std::move(options)), registrations_(options_.guestsPerHour) {}

// Seconds since the Unix epoch. A clock set in the options replaces the system clock for both the
// launch time and the registration limit, so it must count in the same unit.
std::int64_t Api::Now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ApiResponse Api::Handle(const ApiRequest& request) {
  try {
    if (request.body.size() > kMaxBody) return Error(413, "body too large");
    return Route(request);
  } catch (const std::exception& e) {
    // Mostly a failed storage call (a full disk, a damaged database): the log says which
    // request and why, in one write; the path only, never the query or a header.
    const std::string line = "wordrace-server: " + request.method + " " +
                             std::string(http::SplitTarget(request.target).path) + " failed: " + e.what() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return Error(500, "internal error");
  }
}

ApiResponse Api::Route(const ApiRequest& req) {
  const auto target = http::SplitTarget(req.target);
  const std::string_view path = target.path;
  const bool get = req.method == "GET", post = req.method == "POST";
  auto wrongMethod = [] { return Error(405, "method not allowed"); };
  auto parse = [&](nlohmann::json& out) {
    out = nlohmann::json::parse(req.body, nullptr, false);
    return !out.is_discarded();
  };

  // Endpoints open without a token.
  if (path == "/api/launch") {
    if (!post) return wrongMethod();
    nlohmann::json body;
    if (!parse(body) || !body.is_object() || !body.contains("version")) return Error(400, "bad request");
    auto version = JsonInt(body["version"]);
    if (!version) return Error(400, "bad version");
    ojson out{
        {"time", IsoTime(Now())}, {"maintenance", options_.maintenance}, {"outdated", *version < options_.minVersion}};
    if (!options_.maintenance && *version >= options_.minVersion) {
      out["httpRetryLimit"] = 2;
      out["httpTimeout"] = 5000;
    }
    return Json(200, out);
  }
  if (path == "/api/register") {
    if (!post) return wrongMethod();
    if (!registrations_.Allow(req.peer, Now())) return Error(429, "too many registrations");
    auto r = store_.RegisterGuest();
    return Json(201, ojson{{"id_token", r.token}});
  }
  if (path == "/api/gauth-consent") {
    if (get) return Html(200, kConsentForm);
    if (!post) return wrongMethod();
    auto name = http::Param(req.body, "name", true);
    auto login = name ? DevLoginName(*name) : std::nullopt;
    if (!login) return Html(400, "<!doctype html><p>A name of 1 to 32 letters, digits, '.', '-' or '_'.</p>");
    std::string email = "dev-" + *login + "@example.com";
    std::string link = "wordrace://auth?" + store_.IssueGoogleCode(email);
    std::string page =
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Signed in</title>"
        "</head><body style=\"font-family: sans-serif; max-width: 32em; margin: 2em auto\">"
        "<h1>Signed in as " +
        http::HtmlEscape(email) +
        "</h1>"
        "<p><a id=\"deeplink\" href=\"" +
        http::HtmlEscape(link) +
        "\">Return to the game</a></p>"
        "<p>Or open this address on the device: <code>" +
        http::HtmlEscape(link) +
        "</code></p>"
        "</body></html>\n";
    return Html(200, page);
  }

  // Known paths below this line need a valid bearer token.
  enum class Ep {
    None,
    Account,
    Google,
    Settings,
    User,
    Weekly,
    Total,
    History,
    Notif,
    NotifClear,
    News,
    Assets,
    Unlock
  };
  Ep ep = Ep::None;
  if (path == "/api/account")
    ep = Ep::Account;
  else if (path == "/api/google-authenticate")
    ep = Ep::Google;
  else if (path == "/api/settings/list")
    ep = Ep::Settings;
  else if (path.starts_with("/api/users/") && path.size() > 11 && path.find('/', 11) == std::string_view::npos)
    ep = Ep::User;
  else if (path == "/api/leaderboard/user-weekly/compound")
    ep = Ep::Weekly;
  else if (path == "/api/leaderboard/user-total/compound")
    ep = Ep::Total;
  else if (path == "/api/match/history")
    ep = Ep::History;
  else if (path == "/api/match/history/notification")
    ep = Ep::Notif;
  else if (path == "/api/match/history/notification/clear")
    ep = Ep::NotifClear;
  else if (path == "/api/news/current")
    ep = Ep::News;
  else if (path == "/api/assets/list")
    ep = Ep::Assets;
  else if (path == "/api/assets/unlock")
    ep = Ep::Unlock;
  if (ep == Ep::None) return Error(404, "not found");

  auto token = http::BearerToken(req.authorization);
  auto me = token ? store_.PlayerForToken(*token) : std::nullopt;
  if (!me) return Error(401, "unauthorized");

  switch (ep) {
    case Ep::Account: {
      if (get) {
        auto a = store_.GetAccount(*me);
        if (!a) return Error(401, "unauthorized");
        return Json(200, AccountJson(*a));
      }
      if (!post) return wrongMethod();
      nlohmann::json body;
      if (!parse(body) || !body.is_object()) return Error(400, "bad request");
      std::optional<std::string> name;
      std::optional<int> avatar;
      if (body.contains("name")) {
        const auto& n = body["name"];
        if (!n.is_string()) return Error(400, "bad name");
        name = n.get<std::string>();
        if (!IsValidPlayerName(*name)) return Error(400, "bad name");
      }
      if (body.contains("avatar")) {
        avatar = JsonInt(body["avatar"]);
        if (!avatar) return Error(400, "bad avatar");
      }
      if (!name && !avatar) return Error(400, "nothing to change");
      if (avatar && !store_.ChooseAvatar(*me, *avatar)) return Error(400, "avatar not owned");
      if (name) store_.Rename(*me, *name);
      auto a = store_.GetAccount(*me);
      return Json(200, a ? AccountJson(*a) : ojson::object());
    }
    case Ep::Google: {
      if (!post) return wrongMethod();
      nlohmann::json body;
      if (!parse(body) || !body.is_object() || !body.contains("authCode") || !body["authCode"].is_string())
        return Error(400, "bad request");
      auto t = store_.RedeemGoogleCode(body["authCode"].get<std::string>(), *me);
      if (!t) return Error(400, "unknown or used code");
      return Json(200, ojson{{"id_token", *t}});
    }
    case Ep::Settings: {
      if (!post) return wrongMethod();
      nlohmann::json body;
      if (!parse(body) || !body.is_object() || !body.contains("ids") || !body["ids"].is_array())
        return Error(400, "bad request");
      std::vector<std::string> ids;
      for (const auto& id : body["ids"]) {
        if (!id.is_string()) return Error(400, "bad id");
        ids.push_back(id.get<std::string>());
      }
      ojson out = ojson::array();
      for (const auto& [id, value] : store_.SettingValues(ids)) {
        // Lists travel as JSON text inside a string; scalars as numbers.
        auto number = ParseInt(value);
        if (value.starts_with("[") || !number)
          out.push_back(ojson{{"id", id}, {"value", value}});
        else
          out.push_back(ojson{{"id", id}, {"value", *number}});
      }
      return Json(200, out);
    }
    case Ep::User: {
      if (!get) return wrongMethod();
      auto id = http::PercentDecode(path.substr(11));
      auto a = id ? store_.PublicCard(*id) : std::nullopt;
      if (!a) return Error(404, "no such user");
      ojson j;
      if (a->avatar) j["avatar"] = *a->avatar;
      j["mloss"] = a->losses;
      j["mwin"] = a->wins;
      j["name"] = a->name;
      j["level"] = a->level;
      return Json(200, j);
    }
    case Ep::Weekly:
    case Ep::Total: {
      if (!get) return wrongMethod();
      Board b = ep == Ep::Weekly ? Board::Weekly : Board::Total;
      ojson board = ojson::array();
      for (const auto& r : store_.Leaderboard(b, kBoardSize)) board.push_back(BoardEntry(r, false));
      ojson answer{{"board", board}};
      // A player without points is not on the board: no own standing, so no rank or prize.
      if (auto own = store_.Standing(b, *me)) answer["me"] = BoardEntry(*own, true);
      return Json(200, answer);
    }
    case Ep::History: {
      if (!get) return wrongMethod();
      ojson out = ojson::array();
      for (const auto& h : store_.History(*me, kHistorySize))
        out.push_back(ojson::array({h.rivalId, h.rivalName, OptInt(h.rivalAvatar), h.rivalLevel, h.answer, h.outcome}));
      return Json(200, out);
    }
    case Ep::Notif:
      if (!get) return wrongMethod();
      return Text(200, std::to_string(store_.UnseenNotifications(*me)));
    case Ep::NotifClear:
      if (!get) return wrongMethod();
      store_.ClearNotifications(*me);
      return Json(200, ojson::object());
    case Ep::News: {
      if (!get) return wrongMethod();
      auto n = store_.CurrentNews();
      if (!n) return Error(404, "no news");
      ojson j{{"id", n->id}, {"body", n->body}};
      if (n->link) j["link"] = *n->link;
      return Json(200, j);
    }
    case Ep::Assets: {
      if (!post) return wrongMethod();
      nlohmann::json body;
      if (!parse(body) || !body.is_array()) return Error(400, "bad request");
      bool avatars = false;
      for (const auto& kind : body) avatars = avatars || JsonInt(kind) == 1;
      ojson out = ojson::array();
      if (avatars)
        for (const auto& a : store_.Avatars(*me))
          out.push_back(ojson{{"id", a.id}, {"unlock", a.owned}, {"price", "x." + std::to_string(a.price)}});
      return Json(200, out);
    }
    case Ep::Unlock: {
      if (!post) return wrongMethod();
      nlohmann::json body;
      if (!req.body.empty() && (!parse(body) || !body.is_object())) return Error(400, "bad request");
      auto raw = http::Param(target.query, "assetId");
      auto id = raw ? ParseInt(*raw) : std::nullopt;
      if (!id) return Error(400, "bad asset id");
      switch (store_.Unlock(*me, *id)) {
        case UnlockResult::UnknownAsset: return Error(400, "unknown asset");
        case UnlockResult::NotEnoughGold: return Error(400, "not enough gold");
        case UnlockResult::AlreadyOwned:
        case UnlockResult::Unlocked: break;
      }
      auto a = store_.GetAccount(*me);
      return Json(200, ojson{{"id", *id}, {"gold", a ? a->gold : 0}});
    }
    case Ep::None: break;
  }
  return Error(404, "not found");
}

}  // namespace wrs
