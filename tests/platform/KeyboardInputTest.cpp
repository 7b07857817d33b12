// The physical keyboard as the input service reads it: the standard Persian layout by key
// position, the system layout's own letters taken once, and the keys that remove, submit
// and go back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "platform/Input.h"
#include "platform/PersianKeyboard.h"

namespace wr::platform {
namespace {

using Kind = KeyStroke::Kind;

// Builds the stroke expected for one typed letter; Remove and Submit strokes are spelled out in
// the table with no text.
KeyStroke Letter(const char* l) { return {Kind::Letter, l}; }

TEST(PersianKeyboard, TheLetterRowsFollowTheStandardLayout) {
  struct Case {
    const char* key;
    bool shift;
    const char* letter;
  };
  // Shift matters only where the layout has a second letter: H gives ا and آ, while Q gives ض both
  // ways. Space and Backspace have positions but no letter, which reads as empty text.
  const Case cases[] = {
      {"Q", false, "ض"},    {"]", false, "چ"},        {"A", false, "ش"}, {"'", false, "گ"},
      {"H", false, "ا"},    {"H", true, "آ"},         {"C", false, "ز"}, {"C", true, "ژ"},
      {"M", false, "پ"},    {",", false, "و"},        {"Q", true, "ض"},  // shift keeps the letter elsewhere
      {"Space", false, ""}, {"Backspace", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::optional<int> code = ScancodeNamed(c.key);
    // Stops the test here on an unknown name, because the next line dereferences the optional.
    ASSERT_TRUE(code);
    EXPECT_EQ(PersianLetterAt(*code, c.shift), c.letter);
  }
  // The 32 letters and alef madda, each on one key.
  std::set<std::string> letters;
  // Walks 256 codes in both shift states. The set drops repeats such as Q with and without shift,
  // so the size counts distinct letters.
  for (int code = 0; code < 256; ++code)
    for (bool shift : {false, true})
      if (std::string l = PersianLetterAt(code, shift); !l.empty()) letters.insert(l);
  EXPECT_EQ(letters.size(), 33u);
  EXPECT_FALSE(ScancodeNamed("Shift"));
  // A decimal number is taken as the code itself.
  EXPECT_EQ(ScancodeNamed("20"), 20);
}

// The README's picture of the keyboard (docs/keyboard.svg): every letter key it shows
// types the letter it shows, shifted ones too, and every letter of the layout is on it.
TEST(PersianKeyboard, TheReadmesKeyboardPictureShowsWhatTheKeysType) {
  std::ifstream file(std::filesystem::path(std::getenv("WR_SOURCE_DIR")) / "docs" / "keyboard.svg");
  ASSERT_TRUE(file) << "docs/keyboard.svg";
  const std::string svg((std::istreambuf_iterator<char>(file)), {});
  const std::regex key(R"re(<g class="letter" data-key="([^"]+)">(.*?)</g>)re");
  const std::regex shown(R"re(class="(fa|shift)">([^<]+)</text>)re");
  std::set<std::string> letters;
  for (auto k = std::sregex_iterator(svg.begin(), svg.end(), key); k != std::sregex_iterator(); ++k) {
    const std::string name = std::regex_replace((*k)[1].str(), std::regex("&apos;"), "'");
    SCOPED_TRACE(name);
    const std::optional<int> code = ScancodeNamed(name);
    ASSERT_TRUE(code);
    const std::string inside = (*k)[2].str();
    for (auto t = std::sregex_iterator(inside.begin(), inside.end(), shown); t != std::sregex_iterator(); ++t) {
      EXPECT_EQ((*t)[2].str(), PersianLetterAt(*code, (*t)[1] == "shift"));
      letters.insert((*t)[2].str());
    }
  }
  EXPECT_EQ(letters.size(), 33u) << "every letter of the layout on the picture";
}

TEST(LatchedInput, KeysBecomeStrokesForOneFrame) {
  struct Case {
    const char* label;
    void (*press)(LatchedInput&);
    std::vector<KeyStroke> strokes;
  };
  // Each row presses keys on a fresh LatchedInput and lists the strokes one frame should then
  // show.
  const Case cases[] = {
      {"a key position types its Persian letter",
       [](LatchedInput& in) {
         in.PressKey(ScancodeNamed("Q").value());
         in.PressKey(ScancodeNamed("H").value(), {.shift = true});
       },
       {Letter("ض"), Letter("آ")}},
      {"a Latin layout's text leaves the position's letter",
       [](LatchedInput& in) {
         in.PressKey(ScancodeNamed("Q").value());
         in.TypeText("q");
       },
       {Letter("ض")}},
      {"the system's Persian letter replaces the position's, once",
       [](LatchedInput& in) {
         // System text replaces the letter of the key pressed just before it. Two presses and two
         // texts therefore give two strokes, not four.
         in.PressKey(ScancodeNamed("M").value());  // پ here; another Persian layout typed ئ
         in.TypeText("ئ");
         in.PressKey(ScancodeNamed("D").value());
         in.TypeText("ي");  // Arabic yeh, folded
       },
       {Letter("ئ"), Letter("ی")}},
      {"a mark the system typed at a letter key types nothing",
       [](LatchedInput& in) {
         // Shift and Q alone would leave ض; the mark takes that letter away and puts none in its
         // place.
         in.PressKey(ScancodeNamed("Q").value(), {.shift = true});
         in.TypeText("\u0652");  // sukun
       },
       {}},
      {"text without a key before it types its letters",
       [](LatchedInput& in) { in.TypeText("كتاب"); },
       {Letter("ک"), Letter("ت"), Letter("ا"), Letter("ب")}},
      {"a key without a letter, then the system's letter",
       [](LatchedInput& in) {
         // Space left no letter to replace, so the text adds its own stroke.
         in.PressKey(ScancodeNamed("Space").value());
         in.TypeText("پ");
       },
       {Letter("پ")}},
      {"remove and submit; only remove repeats",
       [](LatchedInput& in) {
         // Five presses give three strokes: both Backspaces count, the second being a repeat,
         // whereas the repeated KeypadEnter and the repeated Q are dropped.
         in.PressKey(scancode::Backspace);
         in.PressKey(scancode::Backspace, {}, true);
         in.PressKey(scancode::Return);
         in.PressKey(scancode::KeypadEnter, {}, true);
         in.PressKey(ScancodeNamed("Q").value(), {}, true);
       },
       {{Kind::Remove, ""}, {Kind::Remove, ""}, {Kind::Submit, ""}}},
      {"shortcuts type nothing",
       [](LatchedInput& in) {
         // With the command modifier held, neither the key position nor the text that follows may
         // produce a letter.
         in.PressKey(ScancodeNamed("V").value(), {.command = true});
         in.TypeText("v");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LatchedInput in;
    c.press(in);
    EXPECT_TRUE(in.KeyStrokes().empty()) << "nothing before the frame latches it";
    in.BeginFrame();
    EXPECT_EQ(in.KeyStrokes(), c.strokes);
    // A second frame without new input must clear the strokes, or one press would type again on
    // each frame.
    in.BeginFrame();
    EXPECT_TRUE(in.KeyStrokes().empty()) << "for one frame only";
  }
}

TEST(LatchedInput, EscapeIsTheBackKey) {
  LatchedInput in;
  in.PressKey(scancode::Escape);
  in.BeginFrame();
  EXPECT_TRUE(in.BackKeyDown());
  // Escape travels apart from the strokes, so a text field reading them sees nothing.
  EXPECT_TRUE(in.KeyStrokes().empty());
}

}  // namespace
}  // namespace wr::platform
