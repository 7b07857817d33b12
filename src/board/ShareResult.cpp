#include "board/ShareResult.h"

#include <algorithm>

#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "platform/Engine.h"
#include "platform/PersianDigits.h"

namespace wr::board {

namespace {

constexpr double kConfirmationPopSeconds = 0.25;

// A code other than 2 or 1 gives the white square.
const char* Square(int code) {
  if (code == 2) return "🟩";
  if (code == 1) return "🟨";
  return "⬜";
}

bool Found(const match::Rows& row) {
  // The size test matters because all_of is true for an empty row, which would otherwise count as
  // found.
  return row.Row.size() == 5 && std::all_of(row.Row.begin(), row.Row.end(), [](int c) { return c == 2; });
}

// "یک" to "پنج": how many letters of a row.
std::string Count(long n) {
  static const char* const kWords[] = {"", "یک", "دو", "سه", "چهار", "پنج"};
  return n >= 1 && n <= 5 ? kWords[n] : platform::ToPersianDigits(std::to_string(n));
}

}  // namespace

std::string ShareResult::RowLine(int number, const match::Rows& row) {
  const auto correct = std::count(row.Row.begin(), row.Row.end(), 2);
  const auto elsewhere = std::count(row.Row.begin(), row.Row.end(), 1);
  std::string line = "ردیف " + platform::ToPersianDigits(std::to_string(number)) + ": ";
  if (Found(row)) return line + "هر پنج حرف در جای درست";
  if (correct == 0 && elsewhere == 0) return line + "هیچ حرفی در کلمه نیست";
  if (correct > 0) line += Count(correct) + " حرف در جای درست";
  if (correct > 0 && elsewhere > 0) line += "، ";
  if (elsewhere > 0) line += Count(elsewhere) + " حرف در جای دیگر";
  return line;
}

std::string ShareResult::ShareText(const std::string& title, const std::string& matchName,
                                   const std::vector<match::Rows>& rows) {
  const auto found = std::find_if(rows.begin(), rows.end(), Found);
  const std::string used =
      found == rows.end() ? "X" : platform::ToPersianDigits(std::to_string(found - rows.begin() + 1));
  std::string text = title + " · " + matchName + " · " + used + "/" + platform::ToPersianDigits(std::to_string(kRows));
  // Each line between two right-to-left marks: the squares then run right to left in any
  // paragraph, the first letter's on the right as on the board.
  const std::string rlm = "\u200F";
  for (const match::Rows& row : rows) {
    text += "\n" + rlm;
    for (int code : row.Row) text += Square(code);
    text += rlm;
  }
  // The same rows in words, for a screen reader or a chat without pictures.
  if (!rows.empty()) text += "\n";
  for (std::size_t i = 0; i < rows.size(); ++i) text += "\n" + RowLine(static_cast<int>(i) + 1, rows[i]);
  return text;
}

void ShareResult::Share() {
  auto* socket = engine().FindComponent<match::SocketHandler>(names::object::socket);
  if (!socket) return;
  std::vector<match::Rows> rows;
  int league = 0;
  socket->WithState([&](const match::MatchState& s) {
    rows = s.OwnPlayerRows;
    league = s.ActiveLeagueIndex;
  });
  // A league index outside MatchNames gives an empty name, and the text is still shared.
  const std::string matchName =
      league >= 0 && league < static_cast<int>(MatchNames.size()) ? MatchNames[static_cast<std::size_t>(league)] : "";
  // The copy comes before the Confirmation test, so a panel without one still copies.
  const bool copied = engine().device().CopyText(ShareText(Title, matchName, rows));
  if (!Confirmation) return;
  SetText(ConfirmationText, copied ? CopiedMessage : FailedMessage);
  Confirmation->SetActive(true);
  engine().Animate(*Confirmation, platform::TweenKind::Pop, kConfirmationPopSeconds);
  Invoke("HideConfirmation", kConfirmationSeconds, [this] { Show(Confirmation, false); });
}

}  // namespace wr::board
