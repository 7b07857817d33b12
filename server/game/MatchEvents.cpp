#include "game/MatchEvents.h"

#include <nlohmann/json.hpp>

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

}  // namespace

std::string Started() { return Dump(Json{{"event", "started"}}); }

std::string Canceled() { return Dump(Json{{"event", "canceled"}}); }

std::string GameError(const char* type) { return Dump(Json{{"entity", "match"}, {"type", type}}); }

std::string ProvideMatch(const Match& match) {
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

std::string Submitted(bool me, const Score& score, bool done, std::optional<std::string> answer) {
  Json j{{"event", "submitted"}, {"me", me}, {"entity", EntityJson(score)}};
  if (done) j["done"] = true;
  if (answer) j["answer"] = *answer;
  return Dump(j);
}

std::string Validated(const Score& score) { return Dump(Json{{"event", "validated"}, {"entity", EntityJson(score)}}); }

std::string Result(const char* event, bool current, const std::string& answer, const std::optional<XpChange>& xp) {
  Json j{{"event", event}, {"current", current}, {"answer", answer}};
  if (xp) {
    j["lvl1"] = xp->levelBefore;
    j["lvl2"] = xp->levelAfter;
    j["xp1"] = xp->xpBefore;
    j["xp2"] = xp->xpAfter;
  }
  return Dump(j);
}

std::string Hinted(const Hint& hint) {
  Json h = Json::array();
  h.push_back(std::to_string(hint.type));
  for (const auto& l : hint.letters) h.push_back(l);
  if (hint.index) h.push_back(*hint.index);
  return Dump(Json{{"event", "hinted"}, {"hint", h}});
}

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
