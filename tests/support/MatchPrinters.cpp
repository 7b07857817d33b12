/*
 * Formats match records as readable text. The Put overloads choose a form by type, Fields supplies
 * braces and separators, and Put and PrintTo call each other, so records nested in a match state
 * look the same as when printed alone.
 */
#include "support/MatchPrinters.h"

#include <string>
#include <string_view>
#include <vector>

#include "support/PlatformPrinters.h"

namespace wr::match {
namespace {

void Put(std::ostream& os, int v) { os << v; }
void Put(std::ostream& os, bool v) { os << (v ? "true" : "false"); }
// The quotes make an empty string visible; the text inside is not escaped. A plain const char*
// would pick the bool overload and print true, so wrap it in a string or string_view first.
void Put(std::ostream& os, std::string_view v) { os << '"' << v << '"'; }
void Put(std::ostream& os, platform::WallTime v) { testing::PrintWallTime(v, os); }
void Put(std::ostream& os, const Rows& v) { PrintTo(v, &os); }
void Put(std::ostream& os, const OtherPlayerInfo& v) { PrintTo(v, &os); }

// An empty vector prints as [], three numbers as [1, 2, 3].
template <class T>
void Put(std::ostream& os, const std::vector<T>& v) {
  os << '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) os << ", ";
    Put(os, v[i]);
  }
  os << ']';
}

// "{name=value, ...}", one field at a time.
class Fields {
public:
  // The closing brace is written by the destructor, so whatever reaches the stream while the
  // object lives lands inside the braces.
  explicit Fields(std::ostream& os) : os_(os) { os_ << '{'; }
  ~Fields() { os_ << '}'; }
  template <class T>
  void Add(const char* name, const T& value) {
    os_ << (first_ ? "" : ", ") << name << '=';
    Put(os_, value);
    first_ = false;
  }
  void Note(const char* text) {
    os_ << (first_ ? "" : ", ") << text;
    first_ = false;
  }

private:
  std::ostream& os_;
  bool first_ = true;
};

}  // namespace

// The row's content stands alone, with no braces or field name.
void PrintTo(const Rows& rows, std::ostream* os) { Put(*os, rows.Row); }

void PrintTo(const OtherPlayerInfo& p, std::ostream* os) {
  Fields f(*os);
  f.Add("Id", p.Id);
  f.Add("Displayname", p.Displayname);
  f.Add("level", p.level);
  f.Add("FriendCode", p.FriendCode);
  f.Add("win", p.win);
  f.Add("loss", p.loss);
  f.Add("Avatar", p.Avatar);
}

void PrintTo(const MatchState& s, std::ostream* os) {
  // The baseline: a field equal to its default is left out, so an untouched state prints as {}.
  const MatchState fresh;
  MatchState known;  // gets every field printed here: equal to `s` unless one was missed
  Fields f(*os);
// Prints the field under its own name if it differs from the baseline, then copies it into `known`
// whether printed or not. It expands to two statements, so it cannot be the body of an unbraced if
// or loop.
#define WR_FIELD(name)                               \
  if (!(s.name == fresh.name)) f.Add(#name, s.name); \
  known.name = s.name
  WR_FIELD(CommendCodeSend);
  WR_FIELD(InviteUserName);
  WR_FIELD(InviteUserAvatar);
  WR_FIELD(username);
  WR_FIELD(ErrorRecipte);
  WR_FIELD(RECEIPT1);
  WR_FIELD(ActiveLeagueIndex);
  WR_FIELD(OtherPlayer);
  WR_FIELD(StartedFlag);
  WR_FIELD(OwnsubmittedFlag);
  WR_FIELD(RivalsubmittedFlag);
  WR_FIELD(wrong_wordFlag);
  WR_FIELD(NotifWin);
  WR_FIELD(NotifLose);
  WR_FIELD(NotifDraw);
  WR_FIELD(Win);
  WR_FIELD(Lose);
  WR_FIELD(Draw);
  WR_FIELD(NoMoreTry);
  WR_FIELD(NoMoreTryLose);
  WR_FIELD(findword);
  WR_FIELD(winafterloss);
  WR_FIELD(OwnResult);
  WR_FIELD(RivalResult);
  WR_FIELD(StartTime);
  WR_FIELD(MachSub);
  WR_FIELD(AnswerWord);
  WR_FIELD(Answertemp);
  WR_FIELD(OwnPlayerRows);
  WR_FIELD(RivalPlayerRows);
  WR_FIELD(LoadOwnMatrix);
  WR_FIELD(LoadRivalMatrix);
  WR_FIELD(HintCorrectWord);
  WR_FIELD(HintCorrectWordIndex);
  WR_FIELD(HintWrongWords);
  WR_FIELD(HintIncludedWords);
  WR_FIELD(HintCorrectFlag);
  WR_FIELD(HintWrongFlag);
  WR_FIELD(HintIncludedFlag);
  WR_FIELD(Done);
  WR_FIELD(Defeat);
  WR_FIELD(CurrentLevel);
  WR_FIELD(NextLevel);
  WR_FIELD(CurrentXp);
  WR_FIELD(NextXp);
  WR_FIELD(CanceledFlag);
  WR_FIELD(sceneName);
  WR_FIELD(GeneralErrorRequested);
#undef WR_FIELD
  // A field missing from the list above keeps its default in `known`. Once a test sets it, the
  // comparison fails and the note appears, so two states never look equal without a hint. This
  // works as far as the state's == covers the field.
  if (!(known == s)) f.Note("and fields this printer does not know of");
}

void PrintTo(const StompHeaders& h, std::ostream* os) {
  *os << '{';
  bool first = true;
  // Names are bare and values quoted, as in {id:"1", ack:"auto"}.
  for (const auto& [name, value] : h) {
    *os << (first ? "" : ", ") << name << ':';
    Put(*os, value);
    first = false;
  }
  *os << '}';
}

void PrintTo(const StompMessage::HeaderRef& h, std::ostream* os) { Put(*os, h.str()); }

void PrintTo(const StompMessage& m, std::ostream* os) {
  *os << m.Command << ' ';
  PrintTo(m.Headers, os);
  *os << " body=";
  Put(*os, m.Body);
}

}  // namespace wr::match
