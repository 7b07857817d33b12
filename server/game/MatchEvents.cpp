/*
 * Builds the JSON text of what the match service sends to clients, by two routes. The match
 * description carries player names and nested cards, so it goes through a JSON tree and Dump; the
 * other bodies are appended piece by piece to a string by the Append helpers. The functions keep
 * no state and take no lock, so a caller passing a live Match must hold that match's lock while
 * the text is built.
 */
#include "game/MatchEvents.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <ctime>

namespace wrs::events {
namespace {

using Json = nlohmann::ordered_json;

// Names may hold anything: broken UTF-8 is replaced instead of throwing.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json EntityJson(const Score& s) {
  Json a = Json::array();
  for (int c : s) a.push_back(c);
  return a;
}

// The avatar key is left out when the card has none, and the matrix key when withMatrix is false,
// so a reader must treat both as optional. With the flag set, a side that has no rows yet still
// gets an empty matrix array.
Json PlayerJson(const Side& s, bool withMatrix) {
  Json user{{"id", s.card.id},       {"name", s.card.name}, {"tag", s.card.tag},
            {"level", s.card.level}, {"loss", s.card.loss}, {"win", s.card.win}};
  if (s.card.avatar) user["avatar"] = *s.card.avatar;
  Json p{{"user", user}};
  if (withMatrix) {
    Json rows = Json::array();
    for (const auto& r : s.rows) rows.push_back(EntityJson(r));
    p["matrix"] = rows;
  }
  return p;
}

// The frequent events are small and of fixed shape: written straight into one string,
// with the text of our own words and letters (always valid UTF-8) as JSON strings.
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // Quotes and backslashes get a backslash in front; bytes of 0x80 and above pass through
      // untouched, so the text must already be valid UTF-8.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendInt(std::string& out, long long n) {
  // A 64-bit value needs at most 20 characters with its sign, so to_chars cannot run out of room
  // and its error code is not checked.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void AppendEntity(std::string& out, const Score& s) {
  out += '[';
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i) out += ',';
    AppendInt(out, s[i]);
  }
  out += ']';
}

}  // namespace

std::string Started() { return R"({"event":"started"})"; }

std::string Canceled() { return R"({"event":"canceled"})"; }

std::string GameError(const char* type) {
  std::string out = R"({"entity":"match","type":)";
  AppendString(out, type);
  out += '}';
  return out;
}

std::string ProvideMatch(const Match& match) {
  // One flag serves both players: as soon as either has a row, both cards carry a matrix, so the
  // client never gets it for one side only.
  const bool anyRows = match.AnyRows();
  Json players = Json::array();
  for (const auto& s : match.sides) players.push_back(PlayerJson(s, anyRows));
  return Dump(Json{{"event", "provideMatch"},
                   {"match",
                    {{"id", match.id},
                     {"matchType", match.type},
                     {"createdDate", IsoMillis(match.createdMs)},
                     {"players", players}}}});
}

// The keys done and answer are written only when set; their absence stands for false and unknown.
// A rival's row sent with the default arguments therefore shows its score and nothing more.
std::string Submitted(bool me, const Score& score, bool done, std::optional<std::string> answer) {
  std::string out;
  out.reserve(96);
  out += me ? R"({"event":"submitted","me":true,"entity":)" : R"({"event":"submitted","me":false,"entity":)";
  AppendEntity(out, score);
  if (done) out += R"(,"done":true)";
  if (answer) {
    out += R"(,"answer":)";
    AppendString(out, *answer);
  }
  out += '}';
  return out;
}

std::string Validated(const Score& score) {
  std::string out = R"({"event":"validated","entity":)";
  AppendEntity(out, score);
  out += '}';
  return out;
}

// The event name is also the outcome, so the caller picks the word. Without xp the four level and
// experience keys are missing altogether, not zero.
std::string Result(const char* event, bool current, const std::string& answer, const std::optional<XpChange>& xp) {
  std::string out = R"({"event":)";
  AppendString(out, event);
  out += current ? R"(,"current":true,"answer":)" : R"(,"current":false,"answer":)";
  AppendString(out, answer);
  if (xp) {
    // Each name brings its own leading comma and colon, since the answer always stands before it
    // in the object.
    const std::pair<const char*, int> fields[] = {{R"(,"lvl1":)", xp->levelBefore},
                                                  {R"(,"lvl2":)", xp->levelAfter},
                                                  {R"(,"xp1":)", xp->xpBefore},
                                                  {R"(,"xp2":)", xp->xpAfter}};
    for (const auto& [name, value] : fields) {
      out += name;
      AppendInt(out, value);
    }
  }
  out += '}';
  return out;
}

// The array mixes types: the hint type comes first as a string, then the letters as strings, then
// the index, if there is one, as a bare number. Type 1 with letter "a" and index 3 gives
// ["1","a",3].
std::string Hinted(const Hint& hint) {
  std::string out = R"({"event":"hinted","hint":[)";
  AppendString(out, std::to_string(hint.type));
  for (const auto& l : hint.letters) {
    out += ',';
    AppendString(out, l);
  }
  if (hint.index) {
    out += ',';
    AppendInt(out, *hint.index);
  }
  out += "]}";
  return out;
}

// Splits the time into whole seconds for the calendar and a remainder for the fraction: 1500 ms
// gives second 1 and .500. It uses gmtime_r, which writes to the local tm, so threads can format
// times at once.
std::string IsoMillis(std::int64_t ms) {
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace wrs::events
