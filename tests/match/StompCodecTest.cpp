/*
 * Pins down the STOMP text codec: how a message stores its headers, what the serializer writes and
 * what it accepts when reading. Writing and reading are tested separately from tables of exact
 * text, then joined in one round trip. The two sides are not mirror images: the writer puts values
 * out as they are, while the reader trims names and values, skips header lines it cannot split at
 * a single colon and strips line ends and NULs from the end of the body.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/StompFrame.h"
#include "match/StompMessage.h"
#include "match/StompMessageSerializer.h"

namespace wr::match {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the headers into a vector of pairs, so that a comparison covers their order as well as
// their contents.
Pairs HeadersOf(const StompMessage& m) { return Pairs(m.Headers.begin(), m.Headers.end()); }

using namespace std::string_literals;

TEST(StompMessage, HeadersKeepFirstInsertionOrderAndReplaceInPlace) {
  StompMessage m("SEND");
  m["destination"] = "/a";
  m["message-id"] = "1";
  m["destination"] = "/b";
  EXPECT_EQ(HeadersOf(m), (Pairs{{"destination", "/b"}, {"message-id", "1"}}));
  // Reading a missing name yields "" and inserts nothing, through either access.
  EXPECT_EQ(m["absent"].str(), "");
  // The const reference selects the const overload of operator[], which has to treat a missing
  // name the same way as the non-const one.
  const StompMessage& c = m;
  EXPECT_EQ(c["absent"], "");
  EXPECT_EQ(m.Headers.size(), 2u);
}

// The shorter constructors leave the omitted body and headers empty; the third takes over a header
// set built beforehand.
TEST(StompMessage, ThreeConstructors) {
  StompMessage a("CONNECT");
  EXPECT_EQ(a.Command, "CONNECT");
  EXPECT_EQ(a.Body, "");
  EXPECT_TRUE(a.Headers.empty());
  StompMessage b("SEND", "body");
  EXPECT_EQ(b.Body, "body");
  EXPECT_TRUE(b.Headers.empty());
  StompHeaders h;
  h.Set("x", "1");
  StompMessage c("SEND", "b", std::move(h));
  EXPECT_EQ(c["x"], "1");
}

TEST(StompSerializer, Writes) {
  struct Case {
    const char* label;
    StompMessage message;
    std::string text;
  };
  // Pairs go through Set one by one, so a repeated name follows the replacement rule: a=1, b=2,
  // a=3 is stored as a=3, b=2.
  auto withHeaders = [](std::string command, std::string body, Pairs pairs) {
    StompHeaders h;
    for (auto& [n, v] : pairs) h.Set(n, v);
    return StompMessage(std::move(command), std::move(body), std::move(h));
  };
  std::vector<Case> cases;
  cases.push_back({"no headers, no body", StompMessage("DISCONNECT"), "DISCONNECT\n\n\0"s});
  cases.push_back({"body without headers", StompMessage("SEND", "{}"), "SEND\n\n{}\0"s});
  cases.push_back({"headers in order, empty value, no spaces",
                   withHeaders("CONNECT", "", {{"accept-version", "1.2"}, {"host", ""}}),
                   "CONNECT\naccept-version:1.2\nhost:\n\n\0"s});
  cases.push_back({"replaced header keeps its place", withHeaders("SEND", "x", {{"a", "1"}, {"b", "2"}, {"a", "3"}}),
                   "SEND\na:3\nb:2\n\nx\0"s});
  cases.push_back({"no escaping of colon, backslash or non-ASCII",
                   withHeaders("SEND", "{\"word\":\"سلام\"}", {{"k", "a:b\\c"}}),
                   "SEND\nk:a:b\\c\n\n{\"word\":\"سلام\"}\0"s});
  const StompMessageSerializer serializer;
  for (const Case& c : cases) EXPECT_EQ(serializer.Serialize(c.message), c.text) << c.label;
}

TEST(StompSerializer, Reads) {
  struct Case {
    const char* label;
    std::string text;
    std::string command;
    Pairs headers;
    std::string body;
  };
  // Texts that contain a NUL need the `s` suffix, or the string would end at the first one. Rows
  // without it show that a frame is also read when its terminator is absent. In the mixed row,
  // "\r\n" counts as one line end; taken as two, it would make an empty line right after the
  // command and turn the headers into body.
  const std::vector<Case> cases = {
      {"empty text", "", "", {}, ""},
      {"command only, no line end", "CONNECTED", "CONNECTED", {}, ""},
      {"LF endings", "MESSAGE\na:1\nb:2\n\nbody\0"s, "MESSAGE", {{"a", "1"}, {"b", "2"}}, "body"},
      {"CRLF endings", "MESSAGE\r\na:1\r\n\r\nbody", "MESSAGE", {{"a", "1"}}, "body"},
      {"lone CR endings", "MESSAGE\ra:1\r\rbody", "MESSAGE", {{"a", "1"}}, "body"},
      {"mixed endings", "MESSAGE\r\na:1\rb:2\n\r\nbody", "MESSAGE", {{"a", "1"}, {"b", "2"}}, "body"},
      {"header ending at its colon has an empty value", "CONNECT\nhost:\n\n", "CONNECT", {{"host", ""}}, ""},
      {"line with two colons skipped", "M\nurl:http://x\nk:v\n\n", "M", {{"k", "v"}}, ""},
      {"line with no colon skipped", "M\njunk\nk:v\n\n", "M", {{"k", "v"}}, ""},
      {"names and values trimmed", "M\n  name \t:  value  \n\n", "M", {{"name", "value"}}, ""},
      {"last repeated header wins, first place kept", "M\na:1\nb:2\na:3\n\n", "M", {{"a", "3"}, {"b", "2"}}, ""},
      {"command not trimmed", " MESSAGE \n\n", " MESSAGE ", {}, ""},
      {"leading LF: empty command, then a colon-less header line", "\nMESSAGE\n\nbody", "", {}, "body"},
      {"body loses trailing NUL then LF", "M\n\nbody\0\n"s, "M", {}, "body"},
      {"body loses any mix of trailing CR LF NUL", "M\n\nbody\r\n\0\0\r\n"s, "M", {}, "body"},
      {"body keeps inner NUL and line ends", "M\n\na\0b\nc\0"s, "M", {}, "a\0b\nc"s},
      {"body runs past content-length", "M\ncontent-length:1\n\nabc\0"s, "M", {{"content-length", "1"}}, "abc"},
      {"no empty line: all lines headers, empty body", "M\na:1\nb:2", "M", {{"a", "1"}, {"b", "2"}}, ""},
      {"no empty line, trailing LF", "M\na:1\n", "M", {{"a", "1"}}, ""},
      {"header values are not unescaped", "M\nk:a\\nb\n\n", "M", {{"k", "a\\nb"}}, ""},
  };
  const StompMessageSerializer serializer;
  for (const Case& c : cases) {
    const StompMessage m = serializer.Deserialize(c.text);
    EXPECT_EQ(m.Command, c.command) << c.label;
    // Compared as ordered pairs: for a:1, b:2, a:3 the expected result is a=3 and then b=2, so the
    // later value moves into the first place.
    EXPECT_EQ(HeadersOf(m), c.headers) << c.label;
    EXPECT_EQ(m.Body, c.body) << c.label;
  }
}

// Only values that survive both directions are used. A colon inside a header value would be
// written unescaped, and the reader would then skip that line for having two colons; spaces around
// a value or line ends closing the body would be stripped.
TEST(StompSerializer, WrittenFramesReadBack) {
  StompHeaders h;
  h.Set("message-id", "3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5c");
  h.Set("destination", "/topic/match/submit");
  const StompMessage sent(std::string(StompFrame::SEND), "{\"word\":\"کتاب\"}", std::move(h));
  const StompMessageSerializer serializer;
  const StompMessage back = serializer.Deserialize(serializer.Serialize(sent));
  EXPECT_EQ(back.Command, sent.Command);
  EXPECT_EQ(back.Headers, sent.Headers);
  EXPECT_EQ(back.Body, sent.Body);
}

}  // namespace
}  // namespace wr::match
