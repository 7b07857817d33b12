// The decoder: one received frame into the match-state record.
//
// Every value is read through its text form. A missing key or a value that does not
// convert throws JsonReadError, which abandons the message at that point: what was
// written before stays, and the message's flags (raised only at the end) stay down.

#include <exception>

#include "match/SocketHandler.h"
#include "match/StompFrame.h"
#include "platform/InvariantDate.h"
#include "platform/JsonText.h"

namespace wr::match {

namespace {

using platform::Json;
using platform::JsonReadError;

const Json& ArrayAt(const Json& obj, std::string_view key) {
  const Json& value = platform::At(obj, key);
  if (!value.is_array()) throw JsonReadError("JSON key \"" + std::string(key) + "\" is not an array");
  return value;
}

const Json& Element(const Json& array, std::size_t index, std::string_view of) {
  if (index >= array.size())
    throw JsonReadError("element " + std::to_string(index) + " of \"" + std::string(of) + "\" is missing");
  return array[index];
}

int CodeOf(const Json& value, std::string_view of) {
  const auto code = platform::ReadInt32(value);
  if (!code) throw JsonReadError("a code of \"" + std::string(of) + "\" is not an integer");
  return *code;
}

std::string TextOf(const Json& value, std::string_view of) {
  auto text = platform::ReadText(value);
  if (!text) throw JsonReadError("an element of \"" + std::string(of) + "\" is not a text");
  return std::move(*text);
}

std::vector<int> Codes(const Json& array, std::string_view of) {
  std::vector<int> codes;
  codes.reserve(array.size());
  for (const Json& value : array) codes.push_back(CodeOf(value, of));
  return codes;
}

// Appends one Rows per row of `matrix`, each made of the row's first five codes.
void AppendMatrix(const Json& matrix, std::vector<Rows>& rows) {
  if (!matrix.is_array()) throw JsonReadError("JSON key \"matrix\" is not an array");
  for (const Json& row : matrix) {
    if (!row.is_array() || row.size() < 5) throw JsonReadError("a row of \"matrix\" has fewer than five codes");
    Rows r;
    r.Row.reserve(5);
    for (std::size_t i = 0; i < 5; ++i) r.Row.push_back(CodeOf(row[i], "matrix"));
    rows.push_back(std::move(r));
  }
}

void DecodeErrorQueue(const StompMessage& frame, const Json& obj, MatchState& s) {
  if (frame.Headers.Get("subscription") != s.ErrorRecipte) return;
  const std::string entity = platform::TextAt(obj, "entity");
  if (entity == "room") {
    const std::string type = platform::TextAt(obj, "type");
    if (type == "notready" || type == "full") return;
  } else if (entity == "match") {
    if (platform::TextAt(obj, "type") == "wrong_word") {
      s.wrong_wordFlag = true;
      return;
    }
  }
  s.GeneralErrorRequested = true;
}

void DecodeProvideMatch(const Json& obj, MatchState& s) {
  const Json& match = platform::At(obj, "match");
  const auto created = platform::ParseIso8601(platform::TextAt(match, "createdDate"));
  if (!created) throw JsonReadError("JSON key \"createdDate\" is not an ISO 8601 date and time");
  s.StartTime = *created;
  bool rivalMatrix = false;
  bool ownMatrix = false;
  for (const Json& player : ArrayAt(match, "players")) {
    const Json& user = platform::At(player, "user");
    const std::string id = platform::TextAt(user, "id");
    const Json* matrix = platform::Find(player, "matrix");
    if (id != s.username) {
      OtherPlayerInfo& o = s.OtherPlayer;
      o.Id = id;
      o.Displayname = platform::TextAt(user, "name");
      o.FriendCode = platform::TextAt(user, "tag");
      o.level = platform::Int32At(user, "level");
      o.loss = platform::Int32At(user, "loss");
      o.win = platform::Int32At(user, "win");
      if (platform::Find(user, "avatar")) o.Avatar = platform::Int32At(user, "avatar");
      s.RivalPlayerRows.clear();
      if (matrix) {
        AppendMatrix(*matrix, s.RivalPlayerRows);
        rivalMatrix = true;
      }
    } else {
      s.OwnPlayerRows.clear();
      if (matrix) {
        AppendMatrix(*matrix, s.OwnPlayerRows);
        ownMatrix = true;
      }
    }
  }
  if (rivalMatrix) s.LoadRivalMatrix = true;
  if (ownMatrix) s.LoadOwnMatrix = true;
}

void DecodeSubmitted(const Json& obj, MatchState& s) {
  const bool me = platform::BoolAt(obj, "me");
  std::vector<int> codes = Codes(ArrayAt(obj, "entity"), "entity");
  if (!me) {
    s.RivalResult = codes;
    s.RivalPlayerRows.push_back(Rows{std::move(codes)});
    s.RivalsubmittedFlag = true;
    return;
  }
  s.OwnResult = codes;
  s.OwnPlayerRows.push_back(Rows{std::move(codes)});
  bool answered = false;
  bool found = false;
  if (platform::Find(obj, "answer")) {
    s.AnswerWord = platform::TextAt(obj, "answer");
    answered = true;
  }
  if (platform::Find(obj, "done") && platform::BoolAt(obj, "done")) {
    s.AnswerWord = s.Answertemp;
    s.Done = true;
    found = true;
  }
  s.OwnsubmittedFlag = true;
  if (answered) s.NoMoreTry = true;
  if (found) s.findword = true;
}

void DecodeValidated(const Json& obj, MatchState& s) {
  const Json& entity = ArrayAt(obj, "entity");
  std::vector<int> codes = Codes(entity, "entity");
  bool allCorrect = true;
  for (const Json& value : entity)
    if (platform::ReadText(value) != "2") allCorrect = false;
  s.OwnResult = codes;
  s.OwnPlayerRows.push_back(Rows{std::move(codes)});
  s.OwnsubmittedFlag = true;
  if (allCorrect)
    s.winafterloss = true;
  else if (s.OwnPlayerRows.size() >= 10)
    s.NoMoreTryLose = true;
}

void DecodeHinted(const Json& obj, MatchState& s) {
  s.HintCorrectWord.clear();
  s.HintCorrectWordIndex = -1;
  s.HintIncludedWords.clear();
  s.HintWrongWords.clear();
  const Json& hint = ArrayAt(obj, "hint");
  const std::string type = TextOf(Element(hint, 0, "hint"), "hint");
  if (type == "2") {
    s.HintCorrectWord = TextOf(Element(hint, 1, "hint"), "hint");
    s.HintCorrectWordIndex = CodeOf(Element(hint, 2, "hint"), "hint");
    s.HintCorrectFlag = true;
  } else if (type == "1" || type == "0") {
    std::vector<std::string>& letters = type == "1" ? s.HintIncludedWords : s.HintWrongWords;
    for (const Json& value : hint) letters.push_back(TextOf(value, "hint"));
    (type == "1" ? s.HintIncludedFlag : s.HintWrongFlag) = true;
  }
}

}  // namespace

bool SocketHandler::Decode(const StompMessage& frame, MatchState& s) {
  auto parsed = platform::ParseJson(frame.Body);
  if (!parsed || !parsed->is_object()) throw JsonReadError("the message body is not a JSON object");
  const Json& obj = *parsed;
  std::lock_guard lock(stateMutex_);
  if (!platform::Find(obj, "event")) {
    DecodeErrorQueue(frame, obj, s);
    return false;
  }
  const std::string event = platform::TextAt(obj, "event");
  if (event == "started") {
    s.StartedFlag = true;
    return true;
  }
  if (event == "provideMatch") {
    DecodeProvideMatch(obj, s);
  } else if (event == "submitted") {
    DecodeSubmitted(obj, s);
  } else if (event == "validated") {
    DecodeValidated(obj, s);
  } else if (event == "draw" || event == "victory" || event == "defeat") {
    const bool current = platform::BoolAt(obj, "current");
    if (!current) {
      (event == "draw" ? s.NotifDraw : event == "victory" ? s.NotifWin : s.NotifLose) = true;
      return false;
    }
    s.AnswerWord = platform::TextAt(obj, "answer");
    if (event == "victory") {
      s.CurrentLevel = platform::Int32At(obj, "lvl1");
      s.NextLevel = platform::Int32At(obj, "lvl2");
      s.CurrentXp = platform::Int32At(obj, "xp1");
      s.NextXp = platform::Int32At(obj, "xp2");
    }
    (event == "draw" ? s.Draw : event == "victory" ? s.Win : s.Lose) = true;
  } else if (event == "hinted") {
    DecodeHinted(obj, s);
  } else if (event == "canceled") {
    s.CanceledFlag = true;
  }
  return false;
}

void SocketHandler::Receive(const std::string& message) {
  StompMessage frame = serializer.Deserialize(message);
  if (frame.Command == StompFrame::CONNECTED) {
    WithState([&](MatchState& s) { s.username = frame.Headers.Get("user-name"); });
    Subscribe0();
    Subscribe();
    error();
    WithState([](MatchState& s) { s.ConnectedFlag = true; });
    return;
  }
  if (frame.Command != StompFrame::MESSAGE) return;
  bool sendFetch = false;
  try {
    sendFetch = Decode(frame, state_);
  } catch (const std::exception& e) {
    HandleError(std::string("received message abandoned: ") + e.what());
    return;
  }
  if (sendFetch) fetch();
}

}  // namespace wr::match
