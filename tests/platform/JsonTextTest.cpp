/*
 * Feeds JSON literals through ParseJson and pins what the typed readers, the keyed accessors and
 * WriteJson make of them. ReadInt, ReadInt32, ReadBool and ReadText answer with an empty optional
 * when a value does not fit, while IntAt, Int32At, BoolAt, TextAt and At throw JsonReadError for a
 * missing key or a wrong type. Each table row carries a label that is printed on failure, and rows
 * share no state.
 */
#include "platform/JsonText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace wr::platform;

// A literal that does not parse records a failure with its text and then yields a default Json, so
// the rest of the table still runs instead of dereferencing an empty optional.
Json J(std::string_view text) {
  auto value = ParseJson(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Json());
}

TEST(JsonTextTest, ReadIntTable) {
  struct Case {
    const char* label;
    const char* json;
    std::optional<std::int64_t> expected;
  };
  // Acceptance goes by notation as well as by value: 3.0 and 1e3 are refused although both are
  // whole. Text may carry one sign, leading zeros and outer blanks, but what remains must be ASCII
  // digits throughout. The limits are exact: 9223372036854775807 reads, and one more gives nullopt
  // rather than wrapping or turning into a double.
  const Case cases[] = {
      {"number", "42", 42},
      {"negative number", "-7", -7},
      {"zero", "0", 0},
      {"digit string", R"("123")", 123},
      {"signed strings", R"("-15")", -15},
      {"plus sign", R"("+8")", 8},
      {"leading zeros", R"("007")", 7},
      {"blanks around", R"(" 12 ")", 12},
      {"tab and newline", "\"\\t12\\n\"", 12},
      {"int64 max", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"int64 min", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"int64 min text", R"("-9223372036854775808")", std::numeric_limits<std::int64_t>::min()},
      {"above int64", "9223372036854775808", std::nullopt},
      {"above int64 text", R"("9223372036854775808")", std::nullopt},
      {"huge number", "123456789012345678901234567890", std::nullopt},
      {"fraction", "1.5", std::nullopt},
      {"whole float", "3.0", std::nullopt},
      {"exponent", "1e3", std::nullopt},
      {"fraction text", R"("1.5")", std::nullopt},
      {"blank inside", R"("1 2")", std::nullopt},
      {"sign alone", R"("-")", std::nullopt},
      {"two signs", R"("+-1")", std::nullopt},
      {"letters", R"("abc")", std::nullopt},
      {"digits then letters", R"("12abc")", std::nullopt},
      {"hex", R"("0x1F")", std::nullopt},
      {"empty text", R"("")", std::nullopt},
      {"blank text", R"("   ")", std::nullopt},
      {"Persian digits", R"("۱۲")", std::nullopt},
      {"true", "true", std::nullopt},
      {"null", "null", std::nullopt},
      {"object", R"({"a":1})", std::nullopt},
      {"array", "[1]", std::nullopt},
  };
  for (const Case& c : cases) { EXPECT_EQ(ReadInt(J(c.json)), c.expected) << c.label; }
}

TEST(JsonTextTest, ReadInt32Range) {
  struct Case {
    const char* label;
    const char* json;
    std::optional<std::int32_t> expected;
  };
  // One step past either end must be refused, not truncated: 2147483648 cut to 32 bits would come
  // out as -2147483648. The rows with text show that the number and text forms share the same
  // range check.
  const Case cases[] = {
      {"max", "2147483647", 2147483647},
      {"min", "-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"above max", "2147483648", std::nullopt},
      {"below min text", R"("-2147483649")", std::nullopt},
      {"text", R"(" 5")", 5},
  };
  for (const Case& c : cases) { EXPECT_EQ(ReadInt32(J(c.json)), c.expected) << c.label; }
}

TEST(JsonTextTest, ReadBoolTable) {
  struct Case {
    const char* label;
    const char* json;
    std::optional<bool> expected;
  };
  // Only the two words count, in any letter case and with outer blanks removed. The numbers 1 and
  // 0 are no booleans here, and the whole word must match, so both "tru" and "truex" are refused.
  const Case cases[] = {
      {"json true", "true", true},
      {"json false", "false", false},
      {"True", R"("True")", true},
      {"false", R"("false")", false},
      {"TRUE", R"("TRUE")", true},
      {"mixed case", R"("fAlSe")", false},
      {"blanks around", R"("  true ")", true},
      {"yes", R"("yes")", std::nullopt},
      {"one", "1", std::nullopt},
      {"one text", R"("1")", std::nullopt},
      {"zero", "0", std::nullopt},
      {"empty", R"("")", std::nullopt},
      {"prefix", R"("tru")", std::nullopt},
      {"trailing letters", R"("truex")", std::nullopt},
      {"null", "null", std::nullopt},
      {"array", "[true]", std::nullopt},
  };
  for (const Case& c : cases) { EXPECT_EQ(ReadBool(J(c.json)), c.expected) << c.label; }
}

TEST(JsonTextTest, ReadTextTable) {
  struct Case {
    const char* label;
    const char* json;
    std::optional<std::string> expected;
  };
  // Unlike the integer and boolean readers, this one keeps outer blanks. Numbers come back in
  // their JSON spelling, but booleans are capitalised as True and False, a form ReadBool accepts
  // again.
  const Case cases[] = {
      {"text as is", R"(" a b ")", " a b "},
      {"Persian", R"("سلام")", "سلام"},
      {"integer", "42", "42"},
      {"negative", "-3", "-3"},
      {"fraction", "1.5", "1.5"},
      {"true", "true", "True"},
      {"false", "false", "False"},
      {"empty", R"("")", ""},
      {"null", "null", std::nullopt},
      {"object", "{}", std::nullopt},
      {"array", R"(["a"])", std::nullopt},
  };
  for (const Case& c : cases) { EXPECT_EQ(ReadText(J(c.json)), c.expected) << c.label; }
}

TEST(JsonTextTest, AccessorsThrowWhereAHandlerAbandons) {
  // The value 5000000000 lies above the 32-bit maximum of 2147483647 and well inside 64 bits, so
  // the same key serves IntAt as a success and Int32At as a throw.
  const Json obj = J(R"({"n":"12","b":"False","t":"x","big":5000000000,"f":2.5,"o":{}})");
  EXPECT_EQ(IntAt(obj, "n"), 12);
  EXPECT_EQ(Int32At(obj, "n"), 12);
  EXPECT_EQ(IntAt(obj, "big"), 5000000000);
  EXPECT_FALSE(BoolAt(obj, "b"));
  EXPECT_EQ(TextAt(obj, "t"), "x");
  EXPECT_TRUE(At(obj, "o").is_object());
  EXPECT_NE(Find(obj, "t"), nullptr);
  EXPECT_EQ(Find(obj, "missing"), nullptr);
  // Find treats a value that is not an object like a missing key and returns a null pointer; At
  // throws for the same input.
  EXPECT_EQ(Find(J("[1]"), "t"), nullptr);

  EXPECT_THROW(At(obj, "missing"), JsonReadError);
  EXPECT_THROW(IntAt(obj, "missing"), JsonReadError);
  EXPECT_THROW(IntAt(obj, "t"), JsonReadError);
  EXPECT_THROW(IntAt(obj, "f"), JsonReadError);
  EXPECT_THROW(Int32At(obj, "big"), JsonReadError);
  EXPECT_THROW(BoolAt(obj, "n"), JsonReadError);
  EXPECT_THROW(TextAt(obj, "o"), JsonReadError);
  EXPECT_THROW(At(J("[1,2]"), "n"), JsonReadError);
  EXPECT_THROW(IntAt(J("null"), "n"), JsonReadError);
  EXPECT_THROW(IntAt(J("\"n\""), "n"), JsonReadError);
  // The throw itself is asserted above; this block looks at the message, which has to name the
  // offending key in double quotes.
  try {
    IntAt(obj, "t");
  } catch (const JsonReadError& e) { EXPECT_NE(std::string(e.what()).find("\"t\""), std::string::npos) << e.what(); }
}

TEST(JsonTextTest, ParseJsonRefusesBadTextWithoutThrowing) {
  struct Case {
    const char* label;
    std::string text;
    bool ok;
  };
  // Exactly one value may fill the text, with blanks around it allowed. Nesting of 200 arrays must
  // still parse, while 100000 open brackets must come back as a refusal and not exhaust the stack.
  // Brackets within a string are plain characters and add no depth.
  const Case cases[] = {
      {"object", R"({"a":[1,2,{"b":null}]})", true},
      {"scalar", "17", true},
      {"blanks around", "  {}  ", true},
      {"empty", "", false},
      {"blank", "   ", false},
      {"truncated", R"({"a":)", false},
      {"trailing garbage", "{} x", false},
      {"two values", "1 2", false},
      {"single quotes", "{'a':1}", false},
      {"invalid UTF-8", "\"\xff\xfe\"", false},
      {"deep but allowed", std::string(200, '[') + std::string(200, ']'), true},
      {"too deep", std::string(100000, '['), false},
      {"too deep, closed", std::string(300, '{') + std::string(300, '}'), false},
      {"brackets inside a string", "\"" + std::string(1000, '[') + "\"", true},
  };
  for (const Case& c : cases) { EXPECT_EQ(ParseJson(c.text).has_value(), c.ok) << c.label; }
}

TEST(JsonTextTest, WriteJsonIsCompactOrderedAndUnescaped) {
  Json body;
  // The keys are set in an order that is not alphabetical, so a sorted writer, which would put "a"
  // first, fails the comparison.
  body["version"] = 12;
  body["name"] = "سلام";
  body["a"] = Json::array({1, "x"});
  EXPECT_EQ(WriteJson(body), R"({"version":12,"name":"سلام","a":[1,"x"]})");
  // The byte 0xFF cannot occur in UTF-8. Writing replaces it with U+FFFD, the bytes EF BF BD,
  // instead of throwing.
  EXPECT_EQ(WriteJson(Json(std::string("bad \xff"))), "\"bad \xEF\xBF\xBD\"");
}

}  // namespace
