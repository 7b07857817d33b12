/*
 * Maps colour roles to their names, surfaces to the text role that goes on them, and letter scores
 * to surfaces. The functions are plain lookups without state, and values outside their tables get
 * a fallback instead of an error.
 */
#include "platform/Color.h"

#include <array>

namespace wr::platform {

const char* NameOf(Color role) {
  // The names stand in the order of the enum, which is their index. A role added to the enum
  // without a name here would leave a null pointer at the end of the array.
  static constexpr std::array<const char*, kColorCount> kNames = {
      "Background",    "Panel",          "Card",         "Header",         "Primary",
      "Secondary",     "Neutral",        "Danger",       "Bronze",         "Silver",
      "GoldColor",     "Correct",        "Included",     "Wrong",          "Unscored",
      "Text",          "TextMuted",      "LightText",    "TextOnPrimary",  "TextOnSecondary",
      "TextOnNeutral", "TextOnDanger",   "TextOnBronze", "TextOnSilver",   "TextOnGold",
      "TextOnCorrect", "TextOnIncluded", "TextOnWrong",  "TextOnUnscored", "TextSuccess",
      "TextDanger",    "Accent",         "Dim",          "Veil",           "Clear",
      "Picture"};
  const auto i = static_cast<std::size_t>(role);
  // A number cast to Color beyond Picture gives "?" instead of a read past the array.
  return i < kNames.size() ? kNames[i] : "?";
}

Color TextOn(Color surface) {
  switch (surface) {
    case Color::Header:
    case Color::Dim:
    case Color::Veil: return Color::LightText;
    case Color::Primary: return Color::TextOnPrimary;
    case Color::Secondary: return Color::TextOnSecondary;
    case Color::Neutral: return Color::TextOnNeutral;
    case Color::Danger: return Color::TextOnDanger;
    case Color::Bronze: return Color::TextOnBronze;
    case Color::Silver: return Color::TextOnSilver;
    case Color::GoldColor: return Color::TextOnGold;
    case Color::Correct: return Color::TextOnCorrect;
    case Color::Included: return Color::TextOnIncluded;
    case Color::Wrong: return Color::TextOnWrong;
    case Color::Unscored: return Color::TextOnUnscored;
    // Background, Panel and Card get their Text here too, so a new surface with a text role of its
    // own needs a case above.
    default: return Color::Text;
  }
}

Color ForStatus(int letterStatus) {
  switch (letterStatus) {
    case 0: return Color::Wrong;
    case 1: return Color::Included;
    case 2: return Color::Correct;
    // A status of -1, for example, gives Unscored, and TextOn then gives TextOnUnscored.
    default: return Color::Unscored;
  }
}

}  // namespace wr::platform
