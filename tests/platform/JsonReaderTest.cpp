#include "platform/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JsonText.h"

namespace {

using namespace wr::platform;
using namespace std::string_literals;

// Nested(2) is "[[]]": depth counts the open arrays, which lets the table test the limit and one
// past it.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The reader accepts exactly the texts the tree reader accepts.
TEST(JsonReaderTest, AcceptsWhatTheTreeReaderAccepts) {
  // The text is a std::string so that its length is kept and NUL bytes inside it reach the
  // parsers.
  struct Case {
    const char* label;
    std::string text;
    bool valid;
  };
  // Rows with \0 need the s suffix; a plain literal would be cut at the NUL when converted to a
  // string. Raw literals pass their backslashes on for the parser to decode, while the \x bytes in
  // ordinary literals are already raw bytes in the text. Numbers must fit a double, whose largest
  // value is about 1.8e308: 300 nines pass and 400 do not, whereas 1e-400 is accepted as zero. A
  // NUL ends the text only after a complete value; inside an array or string it is an error.
  const std::vector<Case> cases = {
      {"object", R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", true},
      {"blanks everywhere", " \t\r\n{ \"a\" : [ 1 , 2 ] } \n", true},
      {"scalar root", "42", true},
      {"string root", R"("x")", true},
      {"empty containers", R"({"a":{},"b":[],"c":[[],{}]})", true},
      {"byte-order mark", "\xEF\xBB\xBF{}", true},
      {"byte-order mark cut", "\xEF\xBB{}", false},
      {"empty text", "", false},
      {"blanks only", "  ", false},
      {"two values", "1 2", false},
      {"trailing garbage", "{}x", false},
      {"cut object", R"({"event":)", false},
      {"trailing comma in array", "[1,]", false},
      {"trailing comma in object", R"({"a":1,})", false},
      {"missing colon", R"({"a" 1})", false},
      {"key not a string", "{1:2}", false},
      {"single quotes", "{'a':1}", false},
      {"mismatched brackets", "[1}", false},
      {"unclosed", "[[1]", false},
      {"bad literal", "tru", false},
      {"literal too long", "nulll", false},
      {"leading zero", "01", false},
      {"minus alone", "-", false},
      {"fraction without digits", "1.", false},
      {"dot first", ".5", false},
      {"plus sign", "+1", false},
      {"exponent without digits", "1e", false},
      {"negative exponent", "-1.5E-3", true},
      {"overflowing double", "1e400", false},
      {"overflowing negative", "[-1e400]", false},
      {"underflow is zero", "1e-400", true},
      {"300-digit integer", std::string(300, '9'), true},
      {"400-digit integer", std::string(400, '9'), false},
      {"control character in a string", "\"a\x01\"", false},
      {"NUL in a string", "\"a\0b\""s, false},
      {"NUL after the value ends the text", "[1]\0x"s, true},
      {"NUL inside an array", "[1\0]"s, false},
      {"escapes", R"("\" \\ \/ \b \f \n \r \t \u00e9")", true},
      {"unknown escape", R"("\x")", false},
      {"short unicode escape", R"("\u12")", false},
      {"surrogate pair", R"("\ud83d\ude00")", true},
      {"lone high surrogate", R"("\ud83d")", false},
      {"high surrogate then letter", R"("\ud83dx")", false},
      {"lone low surrogate", R"("\ude00")", false},
      {"Persian text", "\"\xDA\xA9\xD8\xAA\xD8\xA7\xD8\xA8\"", true},
      {"four-byte letter", "\"\xF0\x9F\x98\x80\"", true},
      {"overlong form", "\"\xC0\x80\"", false},
      {"encoded surrogate", "\"\xED\xA0\x80\"", false},
      {"above U+10FFFF", "\"\xF4\x90\x80\x80\"", false},
      {"cut sequence", "\"\xE2\x82\"", false},
      {"lone continuation byte", "\"\x80\"", false},
      {"nesting at the limit", Nested(kMaxJsonDepth), true},
      {"nesting past the limit", Nested(kMaxJsonDepth + 1), false},
  };
  // The same reader takes valid and invalid texts alternately, so a failed parse must not spoil
  // the one after it.
  JsonReader reader;
  for (const Case& c : cases) {
    EXPECT_EQ(reader.Parse(c.text).has_value(), c.valid) << c.label;
    // The tree reader is held to the same expected flag, so a row fails if either parser departs
    // from it.
    EXPECT_EQ(ParseJson(c.text).has_value(), c.valid) << c.label << " (tree reader)";
  }
}

TEST(JsonReaderTest, LooksUpMembersAndWalksElements) {
  const std::string text = R"({"skip":{"a":[1,{"b":2}],"c":"}"},"list":[[1,2],{"k":"v"},"s",3,true],"dup":1,)"
                           R"("\u0065vent":"escaped key","dup":2,"tail":null})";
  JsonReader reader;
  const auto root = reader.Parse(text);
  ASSERT_TRUE(root);
  // Six counts both dup entries: size counts members as written, while Find picks the last.
  EXPECT_EQ(root->size(), 6u);
  EXPECT_EQ(ReadInt(*root->Find("dup")), 2) << "the last of repeated keys, as a tree keeps it";
  EXPECT_EQ(ReadText(*root->Find("event")), "escaped key");
  EXPECT_EQ(root->Find("tail")->kind(), JsonView::Kind::Null);
  EXPECT_FALSE(root->Find("absent"));
  EXPECT_FALSE(root->Find("skip")->Find("b")) << "members of a nested object are not the outer one's";
  EXPECT_EQ(ReadText(*root->Find("skip")->Find("c")), "}");

  // The first two elements are containers with contents of their own, so iteration has to step
  // over those to reach the next sibling; walking into them would give more than five kinds.
  const JsonView list = *root->Find("list");
  std::vector<JsonView::Kind> kinds;
  for (const JsonView& v : list) kinds.push_back(v.kind());
  EXPECT_EQ(kinds, (std::vector<JsonView::Kind>{JsonView::Kind::Array, JsonView::Kind::Object, JsonView::Kind::String,
                                                JsonView::Kind::Number, JsonView::Kind::True}));
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list.begin()->size(), 2u);
  EXPECT_EQ(ReadText(*std::next(list.begin())->Find("k")), "v");

  // Scalars have no members or elements.
  const JsonView s = *std::next(list.begin(), 2);
  // Lookup and iteration on a string give nothing rather than throw, so callers can probe a value
  // of unknown kind.
  EXPECT_FALSE(s.Find("k"));
  EXPECT_EQ(s.begin(), s.end());
  EXPECT_EQ(s.size(), 0u);

  // The reader is reused: a second text gets a fresh index.
  const auto second = reader.Parse(R"([{"x":[1]},{"x":[2,3]}])");
  ASSERT_TRUE(second);
  // The sizes 1 and 2 show that each element resolves its own x. Views from the first text are not
  // used after this second Parse.
  std::vector<std::size_t> sizes;
  for (const JsonView& v : *second) sizes.push_back(v.Find("x")->size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2}));
}

// The check marks the arrays of one-digit numbers written without blanks; any other array
// is read element by element.
TEST(JsonReaderTest, MarksRowsOfOneDigitNumbers) {
  struct Case {
    const char* text;
    const char* digits;  // DigitRow of the root's first array
  };
  const Case cases[] = {
      {"[2,1,0,0,2]", "2,1,0,0,2"},
      {"[7]", "7"},
      {"[]", ""},
      {"[ 2,1]", ""},
      {"[2, 1]", ""},
      {"[2 ,1]", ""},
      {"[2,1 ]", ""},
      {"[2,10]", ""},
      {"[2,-1]", ""},
      {"[2,1.5]", ""},
      {"[2,1e1]", ""},
      {R"([2,"1"])", ""},
      {"[2,true]", ""},
      {"[2,[1]]", ""},
      {"[[1,2],3]", ""},
  };
  JsonReader reader;
  for (const Case& c : cases) {
    const auto root = reader.Parse(c.text);
    ASSERT_TRUE(root) << c.text;
    EXPECT_EQ(root->DigitRow(), c.digits) << c.text;
  }
  // Rows inside rows and objects; an object is never a row.
  const auto root = reader.Parse(R"({"m":[[1,2],[3, 4],[5,6]],"e":[0,1]})");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->DigitRow(), "");
  std::vector<std::string_view> rows;
  const JsonView matrix = *root->Find("m");
  for (const JsonView& row : matrix) rows.push_back(row.DigitRow());
  EXPECT_EQ(rows, (std::vector<std::string_view>{"1,2", "", "5,6"}));
  EXPECT_EQ(root->Find("e")->DigitRow(), "0,1");
}

// Values read through their text give what the same readings of a tree give.
TEST(JsonReaderTest, ReadingsAgreeWithTheTree) {
  // No expected results are listed; the tree's reading is the reference. The integers lie around
  // the 64-bit limits: 9223372036854775807 is the largest signed value, the row ending in 808
  // without a sign is one more, and 18446744073709551616 is 2^64. Quoted numbers and booleans,
  // some with blanks, signs or escapes, test conversion from strings; null, the array and the
  // object test the kinds that are not scalars with text.
  const std::vector<std::string> values = {"0",
                                           "-0",
                                           "42",
                                           "-7",
                                           "9223372036854775807",
                                           "-9223372036854775808",
                                           "9223372036854775808",
                                           "18446744073709551616",
                                           "123456789012345678901234567890",
                                           "1.5",
                                           "1.50",
                                           "3.0",
                                           "1e3",
                                           "-2.5E-3",
                                           "1e-400",
                                           R"("123")",
                                           R"(" 12 ")",
                                           R"("\t12\n")",
                                           R"("+8")",
                                           R"("-")",
                                           R"("\u0031\u0032")",
                                           R"("1.5")",
                                           "true",
                                           "false",
                                           R"("TRUE")",
                                           R"(" False ")",
                                           R"("yes")",
                                           R"("")",
                                           R"("کتاب")",
                                           R"("\ud83d\ude00")",
                                           R"("a\"b\\c\/d")",
                                           "null",
                                           "[1]",
                                           R"({"a":1})"};
  JsonReader reader;
  for (const std::string& v : values) {
    // Wrapping the value in an object sends both sides through a member lookup before the reading.
    const std::string text = R"({"v":)" + v + "}";
    const auto view = reader.Parse(text);
    const auto tree = ParseJson(text);
    // An assertion stops the test here if either parse failed, before the results are
    // dereferenced.
    ASSERT_TRUE(view && tree) << v;
    const JsonView value = *view->Find("v");
    const Json& node = (*tree)["v"];
    // Each overload pair is asked about every value, fitting or not, so a reading that fails for
    // one side must fail alike for the other.
    EXPECT_EQ(ReadInt(value), ReadInt(node)) << v;
    EXPECT_EQ(ReadInt32(value), ReadInt32(node)) << v;
    EXPECT_EQ(ReadBool(value), ReadBool(node)) << v;
    EXPECT_EQ(ReadText(value), ReadText(node)) << v;
  }
}

// Only the view overloads are called here. Conversion from strings applies, so "12" reads as 12,
// while "x" is no integer, "maybe" no boolean and an array no text. A missing member raises the
// same JsonReadError as a value that does not convert, so callers need one handler.
TEST(JsonReaderTest, AccessorsThrowWhereTheTreeAccessorsDo) {
  JsonReader reader;
  const auto root = reader.Parse(R"({"n":"x","b":"maybe","t":[1],"i":"12"})");
  ASSERT_TRUE(root);
  EXPECT_EQ(Int32At(*root, "i"), 12);
  EXPECT_THROW(At(*root, "absent"), JsonReadError);
  EXPECT_THROW(Int32At(*root, "n"), JsonReadError);
  EXPECT_THROW(BoolAt(*root, "b"), JsonReadError);
  EXPECT_THROW(TextAt(*root, "t"), JsonReadError);
  EXPECT_THROW(At(*root->Find("t"), "x"), JsonReadError) << "an array has no members";
}

}  // namespace
