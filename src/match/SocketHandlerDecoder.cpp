// The decoder: one received frame into the match-state record.
//
// The body is checked as a whole first, without building a tree; that pass also marks the
// rows of one-digit codes, which are then read straight from their digits. Each step looks
// up the keys it needs. Every other value is read through its text form. A missing key or a value that does not
// convert throws JsonReadError, which abandons the message at that point: what was
// written before stays, and the message's flags (raised only at the end) stay down.

#include <algorithm>
#include <exception>

#include "match/SocketHandler.h"
#include "match/StompFrame.h"
#include "platform/InvariantDate.h"
#include "platform/JsonText.h"

namespace wr::match {

namespace {

using platform::JsonReadError;
using platform::JsonView;

using Member = std::optional<JsonView>;

// Takes the result of an earlier lookup, so a caller that fetched several members at once needs no
// second search; an absent member and one of another type both throw.
JsonView ArrayOf(const Member& member, std::string_view key) {
  const JsonView value = platform::Required(member, key);
  if (!value.is_array()) throw JsonReadError("JSON key \"" + std::string(key) + "\" is not an array");
  return value;
}

JsonView ArrayAt(const JsonView& obj, std::string_view key) {
  platform::RequireObject(obj, key);
  return ArrayOf(obj.Find(key), key);
}

int CodeOf(const JsonView& value, std::string_view of) {
  const auto code = platform::ReadInt32(value);
  if (!code) throw JsonReadError("a code of \"" + std::string(of) + "\" is not an integer");
  return *code;
}

std::string TextOf(const JsonView& value, std::string_view of) {
  auto text = platform::ReadText(value);
  if (!text) throw JsonReadError("an element of \"" + std::string(of) + "\" is not a text");
  // The text is moved out because *text is an lvalue inside the optional and would otherwise be
  // copied.
  return std::move(*text);
}

// The first `limit` codes of a row the check marked as one-digit numbers ("2,1,0,0,2").
void DigitCodes(std::string_view digits, std::size_t limit, std::vector<int>& codes) {
  codes.resize(std::min(limit, (digits.size() + 1) / 2));
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = digits[2 * i] - '0';
}

std::vector<int> Codes(const JsonView& array, std::string_view of) {
  std::vector<int> codes;
  if (const std::string_view digits = array.DigitRow(); !digits.empty()) {
    DigitCodes(digits, digits.size(), codes);
    return codes;
  }
  codes.reserve(5);
  for (const JsonView& value : array) codes.push_back(CodeOf(value, of));
  return codes;
}

// The first five codes of one row of a matrix into `codes`.
void ReadMatrixRow(const JsonView& row, std::vector<int>& codes) {
  if (const std::string_view digits = row.DigitRow(); digits.size() >= 9) {  // five codes or more
    DigitCodes(digits, 5, codes);
    return;
  }
  std::optional<JsonView> first[5];
  std::size_t n = 0;
  for (auto it = row.begin(), end = row.end(); it != end && n < 5; ++it) first[n++] = *it;
  if (!row.is_array() || n < 5) throw JsonReadError("a row of \"matrix\" has fewer than five codes");
  codes.clear();
  for (const std::optional<JsonView>& code : first) codes.push_back(CodeOf(*code, "matrix"));
}

// Replaces `rows` with one Rows per row of `matrix`, each made of the row's first five
// codes; the rows there already lend their room. A bad row ends them after the rows
// before it.
void ReadMatrix(const JsonView& matrix, std::vector<Rows>& rows) {
  std::size_t n = 0;
  struct Trim {
    std::vector<Rows>& rows;
    const std::size_t& n;
    ~Trim() { rows.resize(n); }
  } trim{rows, n};
  if (!matrix.is_array()) throw JsonReadError("JSON key \"matrix\" is not an array");
  for (const JsonView& row : matrix) {
    ReadMatrixRow(row, n < rows.size() ? rows[n].Row : rows.emplace_back().Row);
    ++n;
  }
}

void DecodeErrorQueue(const StompMessage& frame, const JsonView& obj, MatchState& s) {
  // A body without an event counts as an error report only if its subscription header equals
  // ErrorRecipte; otherwise the message changes nothing.
  if (frame.Headers.Get("subscription") != s.ErrorRecipte) return;
  const auto [entityMember, typeMember] = platform::MembersOf<2>(obj, {"entity", "type"});
  const std::string entity = platform::TextOf(entityMember, "entity");
  if (entity == "room") {
    const std::string type = platform::TextOf(typeMember, "type");
    // These two room errors raise no flag at all; another room type falls through to the general
    // error.
    if (type == "notready" || type == "full") return;
  } else if (entity == "match") {
    // The type is read only for room and match, so a report about another entity may lack it and
    // still raises the general error. A match report of wrong_word raises its own flag and not the
    // general one.
    if (platform::TextOf(typeMember, "type") == "wrong_word") {
      s.wrong_wordFlag = true;
      return;
    }
  }
  s.GeneralErrorRequested = true;
}

void DecodeProvideMatch(const JsonView& obj, MatchState& s) {
  const JsonView match = platform::At(obj, "match");
  const auto [createdDate, players] = platform::MembersOf<2>(match, {"createdDate", "players"});
  const auto created = platform::ParseIso8601(platform::TextOf(createdDate, "createdDate"));
  if (!created) throw JsonReadError("JSON key \"createdDate\" is not an ISO 8601 date and time");
  s.StartTime = *created;
  bool rivalMatrix = false;
  bool ownMatrix = false;
  for (const JsonView& player : ArrayOf(players, "players")) {
    const auto [userMember, matrix] = platform::MembersOf<2>(player, {"user", "matrix"});
    const JsonView user = platform::Required(userMember, "user");
    const auto [id, name, tag, level, loss, win, avatar] =
        platform::MembersOf<7>(user, {"id", "name", "tag", "level", "loss", "win", "avatar"});
    std::string userId = platform::TextOf(id, "id");
    if (userId != s.username) {
      OtherPlayerInfo& o = s.OtherPlayer;
      o.Id = std::move(userId);
      o.Displayname = platform::TextOf(name, "name");
      o.FriendCode = platform::TextOf(tag, "tag");
      o.level = platform::Int32Of(level, "level");
      o.loss = platform::Int32Of(loss, "loss");
      o.win = platform::Int32Of(win, "win");
      if (avatar) o.Avatar = platform::Int32Of(avatar, "avatar");
      if (!matrix) s.RivalPlayerRows.clear();
      if (matrix) {
        ReadMatrix(*matrix, s.RivalPlayerRows);
        rivalMatrix = true;
      }
    } else {
      if (!matrix) s.OwnPlayerRows.clear();
      if (matrix) {
        ReadMatrix(*matrix, s.OwnPlayerRows);
        ownMatrix = true;
      }
    }
  }
  if (rivalMatrix) s.LoadRivalMatrix = true;
  if (ownMatrix) s.LoadOwnMatrix = true;
}

void DecodeSubmitted(const JsonView& obj, MatchState& s) {
  const auto [meMember, entity, answer, done] = platform::MembersOf<4>(obj, {"me", "entity", "answer", "done"});
  const bool me = platform::BoolOf(meMember, "me");
  std::vector<int> codes = Codes(ArrayOf(entity, "entity"), "entity");
  if (!me) {
    // The copy must come before the move on the next line, which empties codes.
    s.RivalResult = codes;
    s.RivalPlayerRows.push_back(Rows{std::move(codes)});
    s.RivalsubmittedFlag = true;
    return;
  }
  s.OwnResult = codes;
  s.OwnPlayerRows.push_back(Rows{std::move(codes)});
  bool answered = false;
  bool found = false;
  if (answer) {
    s.AnswerWord = platform::TextOf(answer, "answer");
    answered = true;
  }
  // Comes after the answer so that it wins: with both present, AnswerWord ends as Answertemp and
  // both NoMoreTry and findword are raised. A done of false acts like a missing one.
  if (done && platform::BoolOf(done, "done")) {
    s.AnswerWord = s.Answertemp;
    s.Done = true;
    found = true;
  }
  // The flags wait until answer and done have been read; if either is malformed, the result and
  // the new row stay but none of these three goes up.
  s.OwnsubmittedFlag = true;
  if (answered) s.NoMoreTry = true;
  if (found) s.findword = true;
}

void DecodeValidated(const JsonView& obj, MatchState& s) {
  const JsonView entity = ArrayAt(obj, "entity");
  std::vector<int> codes = Codes(entity, "entity");
  bool allCorrect = true;
  if (const std::string_view digits = entity.DigitRow(); !digits.empty()) {
    for (std::size_t i = 0; i < digits.size(); i += 2) allCorrect = allCorrect && digits[i] == '2';
  } else {
    for (const JsonView& value : entity)
      if (platform::ReadText(value) != "2") allCorrect = false;
  }
  s.OwnResult = codes;
  s.OwnPlayerRows.push_back(Rows{std::move(codes)});
  s.OwnsubmittedFlag = true;
  if (allCorrect)
    s.winafterloss = true;
  else if (s.OwnPlayerRows.size() >= 10)
    s.NoMoreTryLose = true;
}

// The previous hint is wiped before anything is read, so a malformed message leaves no mix of old
// and new hints.
void DecodeHinted(const JsonView& obj, MatchState& s) {
  s.HintCorrectWord.clear();
  s.HintCorrectWordIndex = -1;
  s.HintIncludedWords.clear();
  s.HintWrongWords.clear();
  const JsonView hint = ArrayAt(obj, "hint");
  // Finds an element by walking from the front on each call, and throws when the array ends first.
  auto element = [&](std::size_t index) {
    std::size_t i = 0;
    for (const JsonView& value : hint)
      if (i++ == index) return value;
    throw JsonReadError("element " + std::to_string(index) + " of \"hint\" is missing");
  };
  const std::string type = TextOf(element(0), "hint");
  // The first element selects the layout: type 2 is followed by a word and its index. Types 1 and
  // 0 copy the whole array, type included, so 1,A,B is stored as those three texts. Another type
  // raises no flag.
  if (type == "2") {
    s.HintCorrectWord = TextOf(element(1), "hint");
    s.HintCorrectWordIndex = CodeOf(element(2), "hint");
    s.HintCorrectFlag = true;
  } else if (type == "1" || type == "0") {
    std::vector<std::string>& letters = type == "1" ? s.HintIncludedWords : s.HintWrongWords;
    for (const JsonView& value : hint) letters.push_back(TextOf(value, "hint"));
    (type == "1" ? s.HintIncludedFlag : s.HintWrongFlag) = true;
  }
}

}  // namespace

bool SocketHandler::Decode(const StompMessage& frame, MatchState& s) {
  const std::optional<JsonView> parsed = reader_.Parse(frame.Body);
  if (!parsed || !parsed->is_object()) throw JsonReadError("the message body is not a JSON object");
  const JsonView& obj = *parsed;
  std::lock_guard lock(stateMutex_);
  const Member eventMember = obj.Find("event");
  if (!eventMember) {
    DecodeErrorQueue(frame, obj, s);
    return false;
  }
  const std::string event = platform::TextOf(eventMember, "event");
  if (event == "started") {
    // The last match's start is not this one's: until "provideMatch" brings it, the match
    // headers hold their clocks rather than count from a time that is long past.
    s.StartTime = {};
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
    const auto [current, answer, lvl1, lvl2, xp1, xp2] =
        platform::MembersOf<6>(obj, {"current", "answer", "lvl1", "lvl2", "xp1", "xp2"});
    if (!platform::BoolOf(current, "current")) {
      (event == "draw" ? s.NotifDraw : event == "victory" ? s.NotifWin : s.NotifLose) = true;
      return false;
    }
    s.AnswerWord = platform::TextOf(answer, "answer");
    if (event == "victory") {
      s.CurrentLevel = platform::Int32Of(lvl1, "lvl1");
      s.NextLevel = platform::Int32Of(lvl2, "lvl2");
      s.CurrentXp = platform::Int32Of(xp1, "xp1");
      s.NextXp = platform::Int32Of(xp2, "xp2");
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
  StompMessage& frame = received_;
  serializer.DeserializeInto(message, frame);
  if (frame.Command == StompFrame::CONNECTED) {
    WithState([&](MatchState& s) { s.username = frame.Headers.Get("user-name"); });
    Subscribe0();
    Subscribe();
    error();
    SendPending();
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
