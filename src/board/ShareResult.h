#pragma once
// The share button of a result panel: copies the match the way players of this genre
// share it, a title with the match's kind and the rows used, then one line of coloured
// squares per scored row with no letters (nothing to spoil), then the same rows in
// Persian words for those who cannot see the squares, and shows a short confirmation.
//
// The scene sets Title, MatchNames (by MatchType), the two messages, Confirmation (hidden
// until a copy) and ConfirmationText (the text in it that takes the message).

#include <array>
#include <string>
#include <vector>

#include "match/Rows.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::board {

class ShareResult final : public platform::Component {
public:
  static constexpr double kConfirmationSeconds = 2.0;
  static constexpr int kRows = 10;

  std::string Title;
  std::array<std::string, 4> MatchNames;
  platform::GameObject* Confirmation = nullptr;
  platform::GameObject* ConfirmationText = nullptr;
  std::string CopiedMessage, FailedMessage;

  // Copies the match on the clipboard and confirms it.
  void Share();

  // The text shared for these rows: "Title · MatchName · 3/10" (X/10 when no row found
  // the word), then a line of squares per row, the first letter's square on the right,
  // then after an empty line a line of words per row (RowLine).
  static std::string ShareText(const std::string& title, const std::string& matchName,
                               const std::vector<match::Rows>& rows);
  // "ردیف ۲: دو حرف در جای درست، یک حرف در جای دیگر": what row `number` scored.
  static std::string RowLine(int number, const match::Rows& row);
};

}  // namespace wr::board
