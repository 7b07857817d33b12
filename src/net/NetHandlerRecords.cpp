// Records endpoints: profiles of others, leaderboards, history, notifications, news.

#include "names/Names.h"
#include "net/HistoryLists.h"
#include "net/NetHandler.h"
#include "net/NetHandlerInternal.h"
#include "net/NetSeams.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "platform/JsonText.h"

namespace wr::net {

using platform::Json;

namespace {

// The readers in this namespace throw instead of returning a default, so one bad value ends the
// whole answer. They must therefore run inside ReadAnswer, which catches the exception and logs
// it.
std::string Text(const Json& value) {
  auto t = platform::ReadText(value);
  if (!t) throw platform::JsonReadError("a value is not a text");
  return *t;
}

// Only null turns into "0"; a value of an unsuitable kind still throws. It is used for the avatar
// column, where null is accepted.
std::string TextOrZero(const Json& value) { return value.is_null() ? std::string("0") : Text(value); }

std::int32_t Int32(const Json& value) {
  auto v = platform::ReadInt32(value);
  if (!v) throw platform::JsonReadError("a value is not a 32-bit integer");
  return *v;
}

// Checks the kind and the length before indexing: with four elements, index 3 is the last one
// accepted and index 4 throws.
const Json& Element(const Json& entry, std::size_t index) {
  if (!entry.is_array() || index >= entry.size()) throw platform::JsonReadError("an entry is short");
  return entry[index];
}

// An empty text counts as blank too, since the search then finds nothing.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// The id is encoded before it joins the path: "a/b" is sent as "a%2Fb" and stays one segment.
void NetHandler::GetOtheruserProfile(const std::string& id) {
  Send("GET", "api/users/" + EncodePathSegment(id), "", "", &NetHandler::OtherProfileAnswer);
}

// Every value is read into a local before the screen is touched, so an abandoned answer never
// shows a half-filled profile. Nothing is stored: the player's own userInfo is left alone.
void NetHandler::OtherProfileAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ReadAnswer("other profile", [&] {
    ParseResponse(answer.body);
    // A missing avatar counts as 0; the other keys are required.
    const int avatar = platform::Find(response, "avatar") ? platform::Int32At(response, "avatar") : 0;
    const int loss = platform::Int32At(response, "mloss");
    const int win = platform::Int32At(response, "mwin");
    const std::string name = platform::TextAt(response, "name");
    const int level = platform::Int32At(response, "level");
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) {
      if (auto* stats = menu->OtherPlayerStats()) stats->SetInfo(avatar, loss, win, name, level);
      menu->OpenUI_OtherPlayerStats();
    }
  });
}

void NetHandler::Bestuserweekly() {
  Send("GET", "api/leaderboard/user-weekly/compound", "", "", &NetHandler::WeeklyAnswer);
}

void NetHandler::BestAllUser() {
  Send("GET", "api/leaderboard/user-total/compound", "", "", &NetHandler::AllTimeAnswer);
}

void NetHandler::WeeklyAnswer(const HttpResponse& answer) { LeaderboardAnswer(answer, true); }
void NetHandler::AllTimeAnswer(const HttpResponse& answer) { LeaderboardAnswer(answer, false); }

// Serves both boards, with `weekly` choosing the list, the setters and the tab. The list is
// emptied first, then filled from "board", then the player's own row is set, and the screen opens
// last, when all its data is in place.
void NetHandler::LeaderboardAnswer(const HttpResponse& answer, bool weekly) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ReadAnswer(weekly ? "weekly leaderboard" : "all-time leaderboard", [&] {
    ParseResponse(answer.body);
    auto& boards = Store<leaderboards>(gameObject());
    (weekly ? boards.BestuserweeklyList : boards.BestAllUserList).clear();
    // Without a "board" key the list just stays empty and the player's own row is still set.
    if (const Json* board = platform::Find(response, "board")) {
      if (!board->is_array()) throw platform::JsonReadError("\"board\" is not a list");
      for (const Json& e : *board) {
        // Entries are arrays read by position: user id, avatar, name, level, score. All five are
        // read before the row is added, so a bad entry never adds part of a row.
        std::string userid = Text(Element(e, 0));
        std::string avatar = TextOrZero(Element(e, 1));
        std::string name = Text(Element(e, 2));
        const int level = Int32(Element(e, 3));
        std::string score = Text(Element(e, 4));
        if (weekly)
          boards.AddUserLeaderboardItems(userid, avatar, name, level, score);
        else
          boards.AddAllUserItems(userid, avatar, name, level, score);
      }
    }
    if (const Json* me = platform::Find(response, "me")) {
      // The same five positions as a board entry, followed by the rank at index 5.
      std::string userid = Text(Element(*me, 0));
      std::string avatar = TextOrZero(Element(*me, 1));
      std::string name = Text(Element(*me, 2));
      const int level = Int32(Element(*me, 3));
      std::string score = Text(Element(*me, 4));
      const int rank = Int32(Element(*me, 5));
      if (weekly)
        boards.SetPlayerWeeklyscore(userid, avatar, name, level, score, rank);
      else
        boards.SetPlayerAllscore(userid, avatar, name, level, score, rank);
    } else {
      // Without a "me" entry the row is built from the stored profile, with score "0" and rank 0.
      userInfo& u = Profile();
      if (weekly)
        boards.SetPlayerWeeklyscore(u.Id, std::to_string(u.Avatar), u.Displayname, u.level, "0", 0);
      else
        boards.SetPlayerAllscore(u.Id, std::to_string(u.Avatar), u.Displayname, u.level, "0", 0);
    }
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) menu->OpenUI_Leaderboards(weekly ? 1 : 0);
  });
}

void NetHandler::History() { Send("GET", "api/match/history", "", "", &NetHandler::HistoryAnswer); }

// A blank body means an empty history: parsing is skipped, `response` keeps its earlier content,
// and the results screen still opens with no rows.
void NetHandler::HistoryAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ReadAnswer("history", [&] {
    auto& lists = Store<HistoryLists>(gameObject());
    lists.histories.clear();
    if (!Blank(answer.body)) {
      ParseResponse(answer.body);
      if (!response.is_array()) throw platform::JsonReadError("the history is not a list");
      for (const Json& e : response) {
        // Each match is an array of six values read by position, of which only the third may be
        // null.
        lists.SetList(Text(Element(e, 0)), Text(Element(e, 1)), TextOrZero(Element(e, 2)), Text(Element(e, 3)),
                      Text(Element(e, 4)), Text(Element(e, 5)));
      }
    }
    if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) {
      menu->OpenUI_Results();
      menu->HideLoading();
    }
    // Being inside the reading, this is not reached when the answer is abandoned, so the
    // notifications then stay unseen. It does not depend on the main menu being found.
    ClearNotifHistory();  // opening the history marks every notification as seen
  });
}

void NetHandler::NotifHistory() { Send("GET", "api/match/history/notification", "", "", &NetHandler::NotifAnswer); }

// The body is wrapped as a JSON text rather than parsed, so "3" converts to the count 3 and
// `response` stays untouched.
void NetHandler::NotifAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  // The body is a bare decimal number; anything else is ignored.
  auto count = platform::ReadInt32(Json(answer.body));
  if (!count) return;
  if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) menu->ChangeImageNotificationStatus(*count);
}

void NetHandler::ClearNotifHistory() {
  Send("GET", "api/match/history/notification/clear", "", "", &NetHandler::ClearNotifAnswer);
}

// The badge goes to 0 only once the server has confirmed; a failed request leaves it as it was and
// opens the error panel.
void NetHandler::ClearNotifAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) menu->ChangeImageNotificationStatus(0);
}

void NetHandler::GetNews() { Send("GET", "api/news/current", "", "", &NetHandler::NewsAnswer); }

// The id and the body are required. The link is optional, and an answer without one keeps the link
// already stored.
void NetHandler::NewsAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) return;  // no news is no error
  ReadAnswer("news", [&] {
    ParseResponse(answer.body);
    auto& news = Store<News>(gameObject());
    news.id = platform::TextAt(response, "id");
    news.Body = platform::TextAt(response, "body");
    if (platform::Find(response, "link")) news.Link = platform::TextAt(response, "link");
  });
}

}  // namespace wr::net
