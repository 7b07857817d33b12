/*
 * Translates between STOMP text and frames. Reading works through one shrinking view: leading line
 * ends, the command, headers up to a blank line, then the body and its NUL, with each failure
 * returned as a short reason. Names and values are views into the input unless they hold escapes,
 * in which case they point into a buffer the frame owns. Writing goes the other way and builds one
 * string, sized beforehand.
 */
#include "game/StompCodec.h"

#include <array>

namespace wrs {
namespace {

// Wider than what PlayerSession handles: ACK or BEGIN parses here and is refused there as
// unsupported, while a name not listed fails as unknown.
constexpr std::array<std::string_view, 11> kClientCommands = {
    "CONNECT", "STOMP", "SEND", "SUBSCRIBE", "UNSUBSCRIBE", "ACK", "NACK", "BEGIN", "COMMIT", "ABORT", "DISCONNECT"};

bool IsClientCommand(std::string_view c) {
  for (auto k : kClientCommands)
    if (k == c) return true;
  return false;
}

StompParse Fail(std::string reason) {
  StompParse p;
  p.kind = StompParse::Kind::Error;
  p.error = std::move(reason);
  return p;
}

// Takes one line ending in LF or CR LF from `rest`. False when no LF comes before a NUL
// or the end, or when a CR stands anywhere but right before the LF. Looks no further
// than the line, so reading a frame stays linear in its size.
bool TakeLine(std::string_view& rest, std::string_view& line) {
  const auto lf = rest.find('\n');
  if (lf == std::string_view::npos) return false;
  line = rest.substr(0, lf);
  // The LF found may belong to the body, beyond a NUL that ends the frame early; such a line is
  // refused.
  if (line.find('\0') != std::string_view::npos) return false;
  rest.remove_prefix(lf + 1);
  // Removes a single CR, so a line ending in CR CR LF still holds one and fails the test below.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.find('\r') == std::string_view::npos;
}

// STOMP 1.2 header unescaping; false on an undefined escape or a raw colon. Text without
// escapes is used as it stands; the rest goes into the frame's own storage.
bool Unescape(std::string_view in, std::size_t frameSize, StompFrame& f, std::string_view& out) {
  const auto special = in.find_first_of(":\\");
  if (special == std::string_view::npos) {
    out = in;
    return true;
  }
  // Lines are split at their first colon, so a second one ends up in the value: "destination:a:b"
  // is refused here, though CONNECT and STOMP headers skip this check.
  if (in[special] == ':') return false;
  // Each escape turns two characters into one and header parts do not overlap, so the frame's size
  // is enough for all of them. The buffer never grows, and views handed out earlier stay valid,
  // even when the frame is moved.
  if (!f.unescaped) f.unescaped = std::make_unique_for_overwrite<char[]>(frameSize);
  char* const begin = f.unescaped.get() + f.unescapedUsed;
  char* o = begin;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == ':') return false;
    if (c != '\\') {
      *o++ = c;
      continue;
    }
    // A backslash at the very end has nothing to escape.
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 'n': *o++ = '\n'; break;
      case 'r': *o++ = '\r'; break;
      case 'c': *o++ = ':'; break;
      case '\\': *o++ = '\\'; break;
      default: return false;
    }
  }
  out = std::string_view(begin, static_cast<std::size_t>(o - begin));
  f.unescapedUsed += out.size();
  return true;
}

bool ParseLength(std::string_view s, std::size_t& n) {
  // Seven digits give at most 9999999, so neither the sum nor the caller's n + 1 can overflow.
  if (s.empty() || s.size() > 7) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

// Copies runs without special characters whole.
void Escape(std::string_view in, std::string& out) {
  // Each round copies the text up to the next special character and then its escape: "a:b" becomes
  // a, backslash, c, b. With none left, substr takes the whole remainder and the loop ends.
  for (;;) {
    const auto special = in.find_first_of("\\\n\r:");
    out.append(in.substr(0, special));
    if (special == std::string_view::npos) return;
    switch (in[special]) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += "\\c"; break;
    }
    in.remove_prefix(special + 1);
  }
}

}  // namespace

const std::string_view* StompFrame::Find(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (k == name) return &v;
  return nullptr;
}

StompParse ParseClientFrame(std::string_view text) {
  if (text.size() > kMaxStompFrameBytes) return Fail("frame too large");
  std::string_view rest = text;
  // Leading EOLs are heart-beats.
  for (;;) {
    if (!rest.empty() && rest.front() == '\n') {
      rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '\r' && rest[1] == '\n') {
      rest.remove_prefix(2);
    } else {
      break;
    }
  }
  if (rest.empty()) {
    StompParse p;
    p.kind = StompParse::Kind::HeartBeat;
    return p;
  }

  std::string_view line;
  if (!TakeLine(rest, line)) return Fail("malformed command line");
  if (line.empty()) return Fail("missing command");
  if (!IsClientCommand(line)) return Fail("unknown command");

  StompParse p;
  p.kind = StompParse::Kind::Frame;
  p.frame.command = line;
  // CONNECT and STOMP headers are taken literally, so a backslash there stays a backslash.
  const bool escaped = line != "CONNECT" && line != "STOMP";

  for (;;) {
    if (!TakeLine(rest, line)) return Fail("malformed header");
    if (line.empty()) break;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return Fail("header without colon");
    if (colon == 0) return Fail("header without name");
    std::string_view name = line.substr(0, colon), value = line.substr(colon + 1);
    // The input view is passed by value, so the same variable can safely receive the result.
    if (escaped && (!Unescape(name, text.size(), p.frame, name) || !Unescape(value, text.size(), p.frame, value)))
      return Fail("invalid header escape");
    p.frame.headers.emplace_back(name, value);
  }

  if (const auto* len = p.frame.Find("content-length")) {
    std::size_t n = 0;
    if (!ParseLength(*len, n)) return Fail("invalid content-length");
    // The size test comes first, so rest[n] is inside the text. A length of 5 needs at least 6
    // bytes, the sixth being NUL; the body itself may then contain NULs.
    if (rest.size() < n + 1 || rest[n] != '\0') return Fail("body does not match content-length");
    p.frame.body = rest.substr(0, n);
    rest.remove_prefix(n + 1);
  } else {
    // Without a length the first NUL ends the body, and anything but line ends behind it is
    // refused below.
    const auto nul = rest.find('\0');
    if (nul == std::string_view::npos) return Fail("missing NUL terminator");
    p.frame.body = rest.substr(0, nul);
    rest.remove_prefix(nul + 1);
  }

  // After the NUL only EOLs may follow.
  while (!rest.empty()) {
    if (rest.front() == '\n') {
      rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '\r' && rest[1] == '\n') {
      rest.remove_prefix(2);
    } else {
      return Fail("data after the end of the frame");
    }
  }
  return p;
}

std::string WriteStompFrame(std::string_view command, const StompHeaders& headers, std::string_view body) {
  const bool escaped = command != "CONNECTED";
  // The 3 covers the LF after the command, the blank line and the NUL; the 2 per header covers its
  // colon and LF. CONNECTED with only version:1.2 takes 9 + 3 + 7 + 3 + 2 = 24 bytes.
  std::size_t size = command.size() + body.size() + 3;
  for (const auto& [k, v] : headers) size += k.size() + v.size() + 2;
  std::string out;
  out.reserve(size);  // exact unless something is escaped
  out += command;
  out += '\n';
  for (const auto& [k, v] : headers) {
    if (escaped) {
      Escape(k, out);
      out += ':';
      Escape(v, out);
    } else {
      out += k;
      out += ':';
      out += v;
    }
    out += '\n';
  }
  out += '\n';
  out += body;
  // Added as a character, so the terminator is part of the string and counts in its size.
  out += '\0';
  return out;
}

}  // namespace wrs
