/*
 * Checks both directions of the STOMP text format: ParseClientFrame, which reports a frame, a
 * heart-beat or an error with its text, and WriteStompFrame, which builds the text to send. The
 * parser takes one message at a time, in which a frame must end with a NUL and only line ends may
 * follow. Header values are escaped both ways, except in CONNECT and CONNECTED, where they stand
 * as they are. The last test sends written text back through the parser, so a change to the
 * escapes on one side needs the same change on the other.
 */
#include <gtest/gtest.h>

#include "GamePrinters.h"
#include "game/StompCodec.h"

namespace wrs {
namespace {

std::string Z(std::string s) { return s + '\0'; }

TEST(StompCodec, ReadsWhatTheClientWrites) {
  struct Case {
    const char* label;
    // The row with a NUL in its body is joined from pieces, because a single literal would be cut
    // at that NUL. Its content-length of 3 covers a, NUL and b; without it the frame would end
    // after the a, and the b would be data behind the end.
    std::string text;
    std::string command;
    StompHeaders headers;
    std::string body;
  } cases[] = {
      {"connect with empty host",
       Z("CONNECT\naccept-version:1.2\nhost:\n\n"),
       "CONNECT",
       {{"accept-version", "1.2"}, {"host", ""}},
       ""},
      {"subscribe",
       Z("SUBSCRIBE\nid:0f\nreceipt:0f\ndestination:/user/u1/queue/match\n\n"),
       "SUBSCRIBE",
       {{"id", "0f"}, {"receipt", "0f"}, {"destination", "/user/u1/queue/match"}},
       ""},
      {"send with persian json",
       Z("SEND\nmessage-id:a-b\ndestination:/topic/match/submit\n\n{\"word\":\"ستاره\"}"),
       "SEND",
       {{"message-id", "a-b"}, {"destination", "/topic/match/submit"}},
       "{\"word\":\"ستاره\"}"},
      {"crlf lines and trailing eols",
       Z("SEND\r\ndestination:/x\r\n\r\nbody") + "\r\n\n",
       "SEND",
       {{"destination", "/x"}},
       "body"},
      {"leading heart-beat eols", "\n\r\n" + Z("DISCONNECT\n\n"), "DISCONNECT", {}, ""},
      {"escaped value", Z("SEND\ndestination:/a\\cb\\\\c\\n\n\n"), "SEND", {{"destination", "/a:b\\c\n"}}, ""},
      {"content-length keeps a NUL in the body",
       Z(std::string("SEND\ndestination:/x\ncontent-length:3\n\na") + '\0' + "b"),
       "SEND",
       {{"destination", "/x"}, {"content-length", "3"}},
       std::string("a") + '\0' + "b"},
      {"connect values are not unescaped",
       Z("CONNECT\naccept-version:1.2\nhost:a:b\\x\n\n"),
       "CONNECT",
       {{"accept-version", "1.2"}, {"host", "a:b\\x"}},
       ""},
      {"repeated header kept in order",
       Z("SEND\ndestination:/1\ndestination:/2\n\n"),
       "SEND",
       {{"destination", "/1"}, {"destination", "/2"}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto p = ParseClientFrame(c.text);
    ASSERT_EQ(p.kind, StompParse::Kind::Frame) << p.error;
    EXPECT_EQ(p.frame.command, c.command);
    EXPECT_EQ(p.frame.headers, c.headers);
    EXPECT_EQ(p.frame.body, c.body);
  }
  const std::string repeated = Z("SEND\ndestination:/1\ndestination:/2\n\n");
  // The frame keeps both headers, as the table shows; Find settles on the first, and gives a null
  // pointer for a name that is absent.
  const auto rep = ParseClientFrame(repeated);
  EXPECT_EQ(*rep.frame.Find("destination"), "/1") << "STOMP 1.2: the first value counts";
  EXPECT_EQ(rep.frame.Find("receipt"), nullptr);
}

TEST(StompCodec, HeartBeatsAreNotFrames) {
  // Line ends alone, or no text at all, make a heart-beat. A lone NUL does not: it ends a frame
  // that has no command, which the next test expects to be an error.
  for (const std::string t : {"", "\n", "\r\n\n"})
    EXPECT_EQ(ParseClientFrame(t).kind, StompParse::Kind::HeartBeat) << "[" << t << "]";
}

TEST(StompCodec, RefusesMalformedFrames) {
  struct Case {
    const char* label;
    // The content-length rows have a body of 3 bytes: 9 runs past the end of the text, and 1
    // leaves a b where the NUL must be. The last row passes its length of 7 explicitly, since the
    // string would otherwise stop after SE.
    std::string text;
  } cases[] = {
      {"no command", Z("")},
      {"empty command line", Z("\r")},
      {"unknown command", Z("HELLO\n\n")},
      {"server command from a client", Z("MESSAGE\n\n")},
      {"lower-case command", Z("send\ndestination:/x\n\n")},
      {"missing NUL", "SEND\ndestination:/x\n\nbody"},
      {"missing blank line", Z("SEND\ndestination:/x")},
      {"header without colon", Z("SEND\ndestination\n\n")},
      {"header without name", Z("SEND\n:value\n\n")},
      {"raw colon in a value", Z("SEND\ndestination:/a:b\n\n")},
      {"undefined escape", Z("SEND\ndestination:/a\\tb\n\n")},
      {"escape at the end", Z("SEND\ndestination:/a\\\n\n")},
      {"lone CR in a header", Z("SEND\ndestination:/a\rb\n\n")},
      {"data after NUL", Z("SEND\ndestination:/x\n\n") + "junk"},
      {"second frame after NUL", Z("SEND\ndestination:/x\n\n") + Z("SEND\n\n")},
      {"content-length not a number", Z("SEND\ncontent-length:x\n\nabc")},
      {"content-length too long", Z("SEND\ncontent-length:9\n\nabc")},
      {"content-length too short", Z("SEND\ncontent-length:1\n\nabc")},
      {"NUL inside the command", std::string("SE\0ND\n\n", 7) + '\0'},
  };
  for (const auto& c : cases) {
    const auto p = ParseClientFrame(c.text);
    EXPECT_EQ(p.kind, StompParse::Kind::Error) << c.label;
    EXPECT_FALSE(p.error.empty()) << c.label;
  }
}

TEST(StompCodec, RefusesFramesOver64KiB) {
  const std::string head = "SEND\ndestination:/x\n\n";
  // The limit counts the whole frame, with its headers and NUL. The head is 21 bytes and the NUL
  // one more, so the body fills the limit less 22.
  const std::string fits = head + std::string(kMaxStompFrameBytes - head.size() - 1, 'a') + '\0';
  ASSERT_EQ(fits.size(), kMaxStompFrameBytes);
  EXPECT_EQ(ParseClientFrame(fits).kind, StompParse::Kind::Frame);
  // One more a than above, so the frame is exactly one byte over the limit.
  const std::string over = head + std::string(kMaxStompFrameBytes - head.size(), 'a') + '\0';
  const auto p = ParseClientFrame(over);
  EXPECT_EQ(p.kind, StompParse::Kind::Error);
  // The exact text shows that the size rule refused it and not some other check.
  EXPECT_EQ(p.error, "frame too large");
}

TEST(StompCodec, WritesServerFrames) {
  // With no body the blank line and the NUL are still written.
  EXPECT_EQ(WriteStompFrame("RECEIPT", {{"receipt-id", "r1"}}), Z("RECEIPT\nreceipt-id:r1\n\n"));
  // A colon, a line feed and a backslash in the value leave as \c, \n and \\, so the value cannot
  // end its own header line. No content-length is added for the body: the caller has to pass that
  // header.
  EXPECT_EQ(WriteStompFrame("MESSAGE", {{"destination", "/a:b\n\\"}}, "{}"),
            Z("MESSAGE\ndestination:/a\\cb\\n\\\\\n\n{}"));
  EXPECT_EQ(WriteStompFrame("CONNECTED", {{"user-name", "a:b"}}), Z("CONNECTED\nuser-name:a:b\n\n"))
      << "CONNECTED is not escaped";
  // What the writer escapes, the reader reads back.
  const std::string written = WriteStompFrame("SEND", {{"destination", "x:y\\z\r\n"}}, "b");
  const auto back = ParseClientFrame(written);
  ASSERT_EQ(back.kind, StompParse::Kind::Frame) << back.error;
  EXPECT_EQ(*back.frame.Find("destination"), "x:y\\z\r\n");
}

}  // namespace
}  // namespace wrs
