/*
 * Feeds message bodies to ReadRequestBody and checks the two fields it hands back, matchType and
 * word, each with a kind and a value. One table holds bodies that are read and the field expected
 * from them, the other holds texts that give no result at all. A field of the wrong type does not
 * fail the read: it comes back with its own kind, so it can be told from a missing one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/RequestBody.h"

namespace wrs {
namespace {

using Kind = BodyField::Kind;

TEST(RequestBody, ReadsTheFieldsOfAFlatObject) {
  struct Case {
    const char* label;
    std::string json;
    Kind kind;  // of the field "matchType" or "word", as named below
    bool word;
    std::string text;
    // Compared only when kind is Integer, just as text is compared only for String.
    // 18446744073709551615 is above the int64 range and is read as the largest int64, not wrapped
    // to -1.
    std::int64_t number;
  } cases[] = {
      {"an integer", R"({"matchType":2})", Kind::Integer, false, "", 2},
      {"spaces and other fields", " { \"x\" : [1, {\"a\": null}], \"matchType\" : -1 }\n", Kind::Integer, false, "",
       -1},
      {"the last of repeated keys", R"({"matchType":1,"matchType":3})", Kind::Integer, false, "", 3},
      {"a number beyond int64", R"({"matchType":18446744073709551615})", Kind::Integer, false, "",
       std::numeric_limits<std::int64_t>::max()},
      {"a fraction is no integer", R"({"matchType":1.0})", Kind::Other, false, "", 0},
      {"a string is no integer", R"({"matchType":"1"})", Kind::String, false, "1", 0},
      {"a nested value of the field", R"({"matchType":{"matchType":1}})", Kind::Other, false, "", 0},
      {"a key inside a nested object does not count", R"({"a":{"matchType":1}})", Kind::Missing, false, "", 0},
      {"a Persian word with an escape", R"({"word":"\u0633تاره"})", Kind::String, true, "ستاره", 0},
      {"a word given twice, then as a number", R"({"word":"a","word":5})", Kind::Integer, true, "", 5},
      {"four levels deep", R"({"a":[[{"b":1}]],"word":"x"})", Kind::String, true, "x", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto body = ReadRequestBody(c.json);
    ASSERT_TRUE(body.has_value());
    const BodyField& f = c.word ? body->word : body->matchType;
    EXPECT_EQ(f.kind, c.kind);
    if (c.kind == Kind::String) { EXPECT_EQ(f.text, c.text); }
    if (c.kind == Kind::Integer) { EXPECT_EQ(f.number, c.number); }
  }
}

// Nesting is limited too: {"a":[[[{"b":1}]]]} opens an object, three arrays and an object, five
// levels, and is refused, while the four-level row of the test above is read.
TEST(RequestBody, RefusesAnythingButAJsonObject) {
  for (const char* json :
       {"", "   ", "[]", R"(["word"])", "5", R"("word")", "null", R"({"word":"x"} junk)", R"({"word":"x")",
        R"({"word":"\x"})", "{\"word\":\"\xff\"}", R"({"a":[[[{"b":1}]]]})", R"({'word':'x'})", R"({"word":"x",})"}) {
    EXPECT_FALSE(ReadRequestBody(json).has_value()) << json;
  }
}

}  // namespace
}  // namespace wrs
