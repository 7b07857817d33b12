// The HTTP API over real TLS on loopback: shapes the client reads, and the 400, 401,
// 404 and 413 paths.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "TestSupport.h"

namespace wrs::test {
namespace {

using nlohmann::json;

// Drives the HTTP API the way a client does: HttpsClient sends requests to a LiveServer, and the
// tests check status, headers and JSON. The ApiTest cases share one server and one store for the
// whole suite, so they keep apart by registering new guests instead of expecting an empty
// database. Tests that need other options start a server of their own. A finished match is written
// straight to the store and then read back over HTTP.
class ApiTest : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite. A limit of 0 turns the registration limit off;
  // otherwise the tests would draw on one bucket, since they connect from the same loopback
  // address.
  static void SetUpTestSuite() {
    ApiOptions o;
    o.guestsPerHour = 0;  // the suite registers many guests
    live_ = new LiveServer(o);
  }
  static void TearDownTestSuite() {
    delete live_;
    live_ = nullptr;
  }
  HttpsClient client() const { return live_->Client(); }
  Store& store() const { return *live_->store; }
  // The token must belong to a registered player, because the lookup result is dereferenced
  // unchecked.
  std::string IdOf(const std::string& token) const { return *store().PlayerForToken(token); }
  static LiveServer* live_;
};
LiveServer* ApiTest::live_ = nullptr;

// The order matters: the settings test asks for the ids in this order and compares the answer by
// index, and it reads match.entry.gold at index 2. A new id also changes the expected size of 10
// and may belong in that test's list of scalars.
const char* const kSettingIds[] = {"match.prize.winner.grail",
                                   "match.prize.winner.gold",
                                   "match.entry.gold",
                                   "match.duration.seconds",
                                   "xp.formula.x",
                                   "xp.formula.y",
                                   "match.hint.cost.gold",
                                   "leaderboard.user.weekly.prize.gold",
                                   "adtimer",
                                   "singleplaycount"};

TEST_F(ApiTest, LaunchAnswersTimeFlagsAndLimits) {
  auto r = client().Post("/api/launch", R"({"version":7})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.contentType, "application/json; charset=utf-8");
  auto j = r.Json();
  // regex_match must cover the whole string, so fractional seconds or a numeric UTC offset would
  // fail here.
  EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << j["time"];
  EXPECT_EQ(j["maintenance"], false);
  EXPECT_EQ(j["outdated"], false);
  EXPECT_EQ(j["httpRetryLimit"], 2);
  EXPECT_EQ(j["httpTimeout"], 5000);

  // The version must be an integer inside a JSON object. "[]" and "{}" parse but lack it, "7" is a
  // string, and 1e99 is a valid JSON number that no integer type can hold.
  for (const char* body : {"", "{", "[]", R"({"version":"7"})", "{}", R"({"version":1e99})"})
    EXPECT_EQ(client().Post("/api/launch", body).status, 400) << "body: " << body;
}

// The minimum version itself still passes: with a minimum of 10, version 9 is outdated and 10 is
// not.
TEST(ApiLaunchFlags, OutdatedBelowTheMinimumAndMaintenance) {
  ApiOptions o;
  o.minVersion = 10;
  LiveServer live(o);
  auto old = live.Client().Post("/api/launch", R"({"version":9})").Json();
  EXPECT_EQ(old["outdated"], true);
  // An outdated client gets a shorter answer, without the HTTP limits.
  EXPECT_FALSE(old.contains("httpTimeout"));
  EXPECT_EQ(live.Client().Post("/api/launch", R"({"version":10})").Json()["outdated"], false);

  ApiOptions m;
  m.maintenance = true;
  LiveServer down(m);
  auto j = down.Client().Post("/api/launch", R"({"version":1})").Json();
  EXPECT_EQ(j["maintenance"], true);
  // This server keeps the default minimum version, so maintenance alone must not mark version 1 as
  // outdated.
  EXPECT_EQ(j["outdated"], false);
}

// The limit is per client address: on loopback a client can come from 127.0.0.2.
TEST(ApiRegistrationLimit, AnswersTooManyRequestsPerClientAddress) {
  // Needs its own server, because the shared one runs with the limit off.
  ApiOptions o;
  o.guestsPerHour = 2;
  LiveServer live(o);
  const auto client = live.Client();
  RequestOptions from1, from2;
  from1.localAddress = "127.0.0.1";
  from2.localAddress = "127.0.0.2";
  // These two use up the bucket of 127.0.0.1. At two an hour the next place comes after 1800
  // seconds, so the third request is refused however slowly the test runs within that time.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(client.Send("POST", "/api/register", "", from1).status, 201) << i;
  auto refused = client.Send("POST", "/api/register", "", from1);
  EXPECT_EQ(refused.status, 429);
  EXPECT_FALSE(refused.Json().contains("id_token"));
  EXPECT_EQ(client.Send("POST", "/api/register", "", from2).status, 201);
}

TEST_F(ApiTest, RegisterGivesATokenAndAGuestProfile) {
  std::string t1 = client().Register(), t2 = client().Register();
  EXPECT_TRUE(std::regex_match(t1, std::regex("[A-Za-z0-9_-]{43}"))) << t1;
  EXPECT_NE(t1, t2);
  auto r = client().Get("/api/account", t1);
  ASSERT_EQ(r.status, 200);
  auto j = r.Json();
  for (const char* key : {"id", "name", "gold", "tag", "level", "mwin", "mloss", "xp"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_TRUE(j["id"].is_string());
  // The pattern is matched byte by byte: the Persian word must match exactly, and the four digits
  // must be ASCII, not Persian ones.
  EXPECT_TRUE(std::regex_match(j["name"].get<std::string>(), std::regex("مهمان [0-9]{4}"))) << j["name"];
  EXPECT_TRUE(j["tag"].is_number_integer());
  EXPECT_EQ(j["gold"], 500);
  EXPECT_EQ(j["level"], 1);
  // Unset fields are left out of the profile rather than sent as null, so a client has to test for
  // the key.
  EXPECT_FALSE(j.contains("email"));
  EXPECT_FALSE(j.contains("avatar")) << "no avatar chosen yet";
  EXPECT_EQ(j["id"], IdOf(t1));
}

TEST_F(ApiTest, RenameAcceptsOneToTwentyFourLetters) {
  std::string token = client().Register();
  std::string persian24;
  // This letter takes two bytes in UTF-8, so 24 of them are 48 bytes. The row passes only if the
  // limit counts code points rather than bytes.
  for (int i = 0; i < 24; ++i) persian24 += "ب";
  struct Case {
    const char* label;
    json body;
    long status;
  };
  // The rows run in order against one account. The accepted names come first and end with the 24
  // letters, which is the name expected after the loop; an accepted row added further down would
  // change that.
  const Case cases[] = {
      {"latin", {{"name", "Sam"}}, 200},
      {"one letter", {{"name", "x"}}, 200},
      {"Persian with a zero-width non-joiner", {{"name", "می\u200cخواهم"}}, 200},
      {"24 Persian letters", {{"name", persian24}}, 200},
      {"25 letters", {{"name", persian24 + "ب"}}, 400},
      {"empty", {{"name", ""}}, 400},
      {"blank", {{"name", "   "}}, 400},
      {"bell", {{"name", "a\x07"}}, 400},
      {"newline", {{"name", "a\nb"}}, 400},
      {"tab", {{"name", "a\tb"}}, 400},
      {"C1 control", {{"name", "a\xc2\x85"}}, 400},
      {"bidi override", {{"name", "a\xe2\x80\xae"}}, 400},
      {"right-to-left mark", {{"name", "a\u200f"}}, 400},
      {"invisible only", {{"name", "\u200b\u3164"}}, 400},
      {"number", {{"name", 5}}, 400},
      {"nothing to change", {{"other", 1}}, 400},
  };
  for (const auto& c : cases) {
    // dump() throws on invalid UTF-8, so names in this table must be well formed; broken sequences
    // are tested on the validator directly.
    auto r = client().Post("/api/account", c.body.dump(), token);
    EXPECT_EQ(r.status, c.status) << c.label << ": " << r.body;
  }
  EXPECT_EQ(client().Get("/api/account", token).Json()["name"], persian24) << "the last accepted name stands";
  EXPECT_EQ(client().Post("/api/account", "{\"name\":", token).status, 400) << "malformed JSON";
}

TEST_F(ApiTest, SettingsListValuesAreJsonText) {
  std::string token = client().Register();
  json ids = json::array();
  for (const char* id : kSettingIds) ids.push_back(id);
  // Eleven ids are asked for and ten come back: the unknown one is dropped without failing the
  // request.
  ids.push_back("no.such.setting");
  auto r = client().Post("/api/settings/list", json{{"ids", ids}}.dump(), token);
  ASSERT_EQ(r.status, 200) << r.body;
  auto list = r.Json();
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 10u) << "unknown ids are left out";
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    EXPECT_EQ(e["id"], kSettingIds[i]);
    std::string id = kSettingIds[i];
    // These four values arrive as JSON integers. The others arrive as a string that itself holds
    // JSON, so they are parsed a second time below.
    bool scalar = id == "xp.formula.x" || id == "xp.formula.y" || id == "adtimer" || id == "singleplaycount";
    if (scalar) {
      EXPECT_TRUE(e["value"].is_number_integer()) << id;
      continue;
    }
    ASSERT_TRUE(e["value"].is_string()) << id;
    auto inner = json::parse(e["value"].get<std::string>());
    ASSERT_TRUE(inner.is_array()) << id;
    if (id == "leaderboard.user.weekly.prize.gold") {
      EXPECT_EQ(inner.size(), 3u);
    } else if (id == "match.hint.cost.gold") {
      ASSERT_EQ(inner.size(), 4u);
      for (const auto& triple : inner) EXPECT_EQ(triple.size(), 3u);
      EXPECT_EQ(inner, json::parse("[[5,10,20],[10,20,40],[20,40,80],[5,10,20]]"));
    } else {
      EXPECT_EQ(inner.size(), 4u) << id << ": three leagues and single-player";
    }
  }
  // Index 2 is match.entry.gold: 10, 50 and 100 for the three leagues, and 0 for single-player.
  EXPECT_EQ(json::parse(list[2]["value"].get<std::string>()), json::parse("[10,50,100,0]"));

  // A valid token goes along, so the 400 comes from the body and not from authentication.
  for (const char* body : {"{}", R"({"ids":"adtimer"})", R"({"ids":[1]})", "[", ""})
    EXPECT_EQ(client().Post("/api/settings/list", body, token).status, 400) << body;
}

TEST_F(ApiTest, RecordsShowResultsHistoryAndStandings) {
  std::string ta = client().Register(), tb = client().Register();
  std::string a = IdOf(ta), b = IdOf(tb);
  ASSERT_EQ(client().Post("/api/account", R"({"name":"Ana"})", ta).status, 200);
  ASSERT_EQ(client().Post("/api/account", R"({"avatar":2})", tb).status, 200);
  MatchOutcome m;
  m.matchId = "rec-" + a;
  m.matchType = 0;
  m.answer = "سلام";
  m.sides = {{a, b, "Bob", 2, 1, "victory"}, {b, a, "Ana", std::nullopt, 1, "defeat"}};
  store().FinishMatch(m);

  auto user = client().Get("/api/users/" + a, tb);
  ASSERT_EQ(user.status, 200);
  EXPECT_EQ(user.Json(), json::parse(R"({"mloss":0,"mwin":1,"name":"Ana","level":1})"));
  EXPECT_EQ(client().Get("/api/users/" + b, ta).Json()["avatar"], 2);
  std::string escaped;
  for (unsigned char ch : a) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", ch);
    escaped += buf;
  }
  EXPECT_EQ(client().Get("/api/users/" + escaped, ta).Json()["name"], "Ana") << "the path segment is percent-decoded";
  EXPECT_EQ(client().Get("/api/users/%ZZ", ta).status, 404);
  EXPECT_EQ(client().Get("/api/users/bot-nobody", ta).status, 404);
  const std::string c = IdOf(client().Register());
  MatchOutcome botMatch;
  botMatch.matchId = "rec-bot-" + c;
  botMatch.answer = "سلام";
  botMatch.sides = {{c, "bot-" + c, "ربات", 4, 6, "draw", 0, 0, 10, 20}};
  store().FinishMatch(botMatch);
  EXPECT_EQ(client().Get("/api/users/bot-" + c, ta).Json(),
            json::parse(R"({"avatar":4,"mloss":20,"mwin":10,"name":"ربات","level":6})"))
      << "a bot's card, as its match showed it";

  auto hist = client().Get("/api/match/history", ta).Json();
  ASSERT_TRUE(hist.is_array());
  ASSERT_EQ(hist.size(), 1u);
  EXPECT_EQ(hist[0], json::array({b, "Bob", 2, 1, "سلام", "victory"}));
  EXPECT_TRUE(client().Get("/api/match/history", tb).Json()[0][2].is_null()) << "no avatar: null";

  auto n = client().Get("/api/match/history/notification", ta);
  EXPECT_EQ(n.status, 200);
  EXPECT_EQ(n.body, "1");
  EXPECT_EQ(client().Get("/api/match/history/notification/clear", ta).status, 200);
  EXPECT_EQ(client().Get("/api/match/history/notification", ta).body, "0");
  EXPECT_EQ(client().Get("/api/match/history/notification", tb).body, "1");

  for (const char* path : {"/api/leaderboard/user-weekly/compound", "/api/leaderboard/user-total/compound"}) {
    auto board = client().Get(path, tb).Json();
    ASSERT_TRUE(board["board"].is_array()) << path;
    bool found = false;
    for (const auto& row : board["board"]) {
      ASSERT_EQ(row.size(), 5u) << path;
      if (row[0] == a) {
        found = true;
        EXPECT_TRUE(row[1].is_null());
        EXPECT_EQ(row[2], "Ana");
        EXPECT_EQ(row[3], 1);
        EXPECT_EQ(row[4], MatchRules::kVictoryPoints);
      }
    }
    EXPECT_TRUE(found) << path;
    EXPECT_FALSE(board.contains("me")) << path << ": the loser has no points, so no standing";
    auto me = client().Get(path, ta).Json()["me"];
    ASSERT_EQ(me.size(), 6u) << path;
    EXPECT_EQ(me[0], a);
    EXPECT_EQ(me[4], MatchRules::kVictoryPoints);
    EXPECT_EQ(me[5], 1) << path;
  }

  auto news = client().Get("/api/news/current", ta);
  ASSERT_EQ(news.status, 200);
  auto nj = news.Json();
  EXPECT_TRUE(nj["id"].is_string());
  EXPECT_TRUE(nj["body"].is_string());
}

TEST_F(ApiTest, AvatarsAreUnlockedForGoldOnceAndChosenWhenOwned) {
  std::string token = client().Register();
  auto list = client().Post("/api/assets/list", "[1]", token).Json();
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 24u);
  for (const auto& e : list) {
    EXPECT_TRUE(e["id"].is_number_integer());
    EXPECT_EQ(e["unlock"], false);
    EXPECT_TRUE(std::regex_match(e["price"].get<std::string>(), std::regex(R"(x\.\d+)"))) << e;
  }
  EXPECT_EQ(list[1]["price"], "x.0");
  EXPECT_EQ(list[3]["price"], "x.100");
  EXPECT_EQ(list[11]["price"], "x.1500");
  EXPECT_EQ(list[23]["price"], "x.2000");

  auto gold = [&] { return client().Get("/api/account", token).Json()["gold"].get<int>(); };
  struct Case {
    const char* label;
    std::string target;
    long status;
    int goldAfter;
  };
  const Case cases[] = {
      {"short of gold", "/api/assets/unlock?assetId=11", 400, 500},
      {"unknown id", "/api/assets/unlock?assetId=99", 400, 500},
      {"no id", "/api/assets/unlock", 400, 500},
      {"not a number", "/api/assets/unlock?assetId=3x", 400, 500},
      {"bought", "/api/assets/unlock?assetId=3", 200, 400},
      {"bought again: no second charge", "/api/assets/unlock?assetId=3", 200, 400},
      {"free", "/api/assets/unlock?assetId=1", 200, 400},
  };
  for (const auto& c : cases) {
    auto r = client().Post(c.target, "{}", token);
    EXPECT_EQ(r.status, c.status) << c.label << ": " << r.body;
    EXPECT_EQ(gold(), c.goldAfter) << c.label;
  }
  list = client().Post("/api/assets/list", "[1]", token).Json();
  EXPECT_EQ(list[3]["unlock"], true);
  EXPECT_EQ(list[4]["unlock"], false);

  EXPECT_EQ(client().Post("/api/account", R"({"avatar":4})", token).status, 400) << "not owned";
  EXPECT_EQ(client().Post("/api/account", R"({"avatar":77})", token).status, 400) << "unknown";
  EXPECT_EQ(client().Post("/api/account", R"({"avatar":"3"})", token).status, 400) << "a string";
  EXPECT_EQ(client().Post("/api/account", R"({"avatar":3})", token).status, 200);
  EXPECT_EQ(client().Get("/api/account", token).Json()["avatar"], 3);
  EXPECT_EQ(client().Post("/api/account", R"({"avatar":0})", token).status, 200) << "free";
  EXPECT_EQ(client().Post("/api/assets/list", "[2]", token).Json(), json::array());
  EXPECT_EQ(client().Post("/api/assets/list", "{}", token).status, 400);
}

// One charge takes 200 from the starting 500. A second would still be affordable and leave 100, so
// a double charge shows in the balance instead of being hidden by a refusal.
TEST_F(ApiTest, ConcurrentPurchasesOfOneAvatarChargeOnce) {
  std::string token = client().Register();
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      if (client().Post("/api/assets/unlock?assetId=5", "{}", token).status == 200) ++ok;
    });
  // The threads use locals of this test by reference, so they must end before the count is read
  // and the test returns.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok, 8) << "every retry of a purchase is answered 200";
  EXPECT_EQ(client().Get("/api/account", token).Json()["gold"], 300) << "and charged once";
}

// Launch, registration and the consent page are absent because they answer without a token. The
// user path names no real player, so its 401 also shows that authentication comes before the
// lookup.
TEST_F(ApiTest, EndpointsNeedAValidBearerToken) {
  const std::pair<const char*, const char*> endpoints[] = {
      {"GET", "/api/account"},
      {"POST", "/api/account"},
      {"POST", "/api/google-authenticate"},
      {"POST", "/api/settings/list"},
      {"GET", "/api/users/abc"},
      {"GET", "/api/leaderboard/user-weekly/compound"},
      {"GET", "/api/leaderboard/user-total/compound"},
      {"GET", "/api/match/history"},
      {"GET", "/api/match/history/notification"},
      {"GET", "/api/match/history/notification/clear"},
      {"GET", "/api/news/current"},
      {"POST", "/api/assets/list"},
      {"POST", "/api/assets/unlock?assetId=3"},
  };
  for (const auto& [method, path] : endpoints) {
    RequestOptions none, bogus, basic;
    bogus.token = "not-a-token";
    basic.extraHeaders = {"Authorization: Basic dXNlcjpwYXNz"};
    std::string body = std::string(method) == "POST" ? "{}" : "";
    EXPECT_EQ(client().Send(method, path, body, none).status, 401) << path << " without a token";
    EXPECT_EQ(client().Send(method, path, body, bogus).status, 401) << path << " unknown token";
    EXPECT_EQ(client().Send(method, path, body, basic).status, 401) << path << " other scheme";
  }
}

TEST_F(ApiTest, UnknownPathsWrongMethodsAndOversizedBodies) {
  std::string token = client().Register();
  // Sent with a valid token, so that a missing route is not masked by a 401. A longer name or an
  // extra segment must not match a known route by its prefix.
  for (const char* path : {"/", "/api", "/api/nope", "/api/launchx", "/api/users/", "/api/users/a/b",
                           "/api/account/extra", "/websocket/app/websocket"})
    EXPECT_EQ(client().Get(path, token).status, 404) << path;
  EXPECT_EQ(client().Get("/api/users/nobody-here", token).status, 404);
  // A known path with the wrong method answers 405, and here it does so without a token.
  EXPECT_EQ(client().Get("/api/launch").status, 405);
  EXPECT_EQ(client().Get("/api/register").status, 405);
  EXPECT_EQ(client().Send("DELETE", "/api/account", "", {token}).status, 405);

  // One byte over the limit. Spaces alone are not JSON either, so 413 instead of 400 shows that
  // the size is checked first.
  std::string big(Api::kMaxBody + 1, ' ');
  EXPECT_EQ(client().Post("/api/launch", big).status, 413);
  // Small enough to pass the size check, but deep enough to exhaust the stack of a parser that
  // recurses without a bound. The request after it shows that the server survived.
  std::string deep(60000, '[');
  EXPECT_EQ(client().Post("/api/assets/list", deep, token).status, 400) << "deeply nested";
  EXPECT_EQ(client().Get("/api/account", token).status, 200) << "still serving";
}

// The answer to a body too large is sent before the body is read; it must still reach a
// client that goes on sending the body, whatever its size.
TEST_F(ApiTest, ARefusedBodyStillGetsItsAnswer) {
  // Closing a socket with unread data can reset the connection and discard an answer already sent.
  // Whether that happens depends on timing and size, hence three sizes and five tries of each.
  for (std::size_t size : {Api::kMaxBody + 1, std::size_t{1} << 20, std::size_t{3} << 20})
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(client().Post("/api/launch", std::string(size, ' ')).status, 413) << size << " bytes, try " << i;
}

TEST_F(ApiTest, GoogleLinkFlowEndsInATokenForTheLinkedAccount) {
  auto form = client().Get("/api/gauth-consent");
  ASSERT_EQ(form.status, 200);
  EXPECT_EQ(form.contentType, "text/html; charset=utf-8");
  EXPECT_NE(form.body.find("<form"), std::string::npos);

  RequestOptions formPost;
  formPost.contentType = "application/x-www-form-urlencoded";
  EXPECT_EQ(client().Send("POST", "/api/gauth-consent", "name=%3Cb%3E", formPost).status, 400);
  EXPECT_EQ(client().Send("POST", "/api/gauth-consent", "", formPost).status, 400);
  // The capital K gives the lower-casing check below something to change.
  std::string login = "Kim" + std::to_string(std::rand() % 100000);
  auto page = client().Send("POST", "/api/gauth-consent", "name=" + login, formPost);
  ASSERT_EQ(page.status, 200);
  std::smatch m;
  // The match holds iterators into page.body, so page must stay alive and unchanged until the code
  // is copied out.
  ASSERT_TRUE(std::regex_search(page.body, m, std::regex(R"(href="wordrace://auth\?([A-Za-z0-9_-]+)\")"))) << page.body;
  std::string code = m[1];

  std::string guest = client().Register();
  std::string guestId = IdOf(guest);
  // The guest's token says which account to link and the code says to which login. The answer
  // carries a new token, which must lead to the same player id.
  auto r = client().Post("/api/google-authenticate", json{{"authCode", code}}.dump(), guest);
  ASSERT_EQ(r.status, 200) << r.body;
  std::string linked = r.Json()["id_token"];
  auto profile = client().Get("/api/account", linked).Json();
  EXPECT_EQ(profile["id"], guestId) << "a guest's first link keeps its account";
  std::string lower = login;
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(ch));
  EXPECT_EQ(profile["email"], "dev-" + lower + "@example.com");

  EXPECT_EQ(client().Post("/api/google-authenticate", json{{"authCode", code}}.dump(), guest).status, 400)
      << "a code works once";
  EXPECT_EQ(client().Post("/api/google-authenticate", R"({"authCode":5})", guest).status, 400);
  EXPECT_EQ(client().Post("/api/google-authenticate", R"({"authCode":"x"})", guest).status, 400);
}

TEST_F(ApiTest, TlsTwelveAndThirteenAreAcceptedOlderIsNot) {
  RequestOptions v12, v13, v11;
  v12.tlsMin = CURL_SSLVERSION_TLSv1_2;
  v12.tlsMax = CURL_SSLVERSION_MAX_TLSv1_2;
  v13.tlsMin = CURL_SSLVERSION_TLSv1_3;
  v11.tlsMin = CURL_SSLVERSION_TLSv1_0;
  v11.tlsMax = CURL_SSLVERSION_MAX_TLSv1_1;
  EXPECT_EQ(client().Send("POST", "/api/launch", R"({"version":1})", v12).status, 200);
  EXPECT_EQ(client().Send("POST", "/api/launch", R"({"version":1})", v13).status, 200);
  // Status 0 means that no HTTP answer arrived: the connection fails in the handshake, before any
  // request is handled.
  EXPECT_EQ(client().Send("POST", "/api/launch", R"({"version":1})", v11).status, 0);
}

}  // namespace
}  // namespace wrs::test
