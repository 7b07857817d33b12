#include "match/StompMessageSerializer.h"

#include <algorithm>
#include <cstring>

namespace wr::match {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the next line off the front of `rest`; LF, CR LF and a lone CR end a line.
// `ended` tells whether a line ending was found (false for the text's last line).
std::string_view NextLine(std::string_view& rest, bool& ended) {
  // The first LF, then a CR before it, if any, ends the line there.
  const auto* lf = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
  const std::size_t before = lf ? static_cast<std::size_t>(lf - rest.data()) : rest.size();
  const auto* cr = static_cast<const char*>(std::memchr(rest.data(), '\r', before));
  const std::size_t i = cr ? static_cast<std::size_t>(cr - rest.data()) : before;
  if (i == rest.size()) {
    std::string_view line = rest;
    rest = {};
    ended = false;
    return line;
  }
  std::string_view line = rest.substr(0, i);
  std::size_t skip = 1;
  if (rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n') skip = 2;
  rest.remove_prefix(i + skip);
  ended = true;
  return line;
}

}  // namespace

std::string StompMessageSerializer::Serialize(const StompMessage& message) const {
  std::size_t size = message.Command.size() + message.Body.size() + 3;
  for (const auto& [name, value] : message.Headers) size += name.size() + value.size() + 2;
  std::string out;
  out.reserve(size);
  out += message.Command;
  out += '\n';
  for (const auto& [name, value] : message.Headers) {
    out += name;
    out += ':';
    out += value;
    out += '\n';
  }
  out += '\n';
  out += message.Body;
  out += '\0';
  return out;
}

StompMessage StompMessageSerializer::Deserialize(std::string_view text) const {
  StompMessage frame{std::string()};
  // Room for a handful of headers at once, so that reading them allocates once.
  frame.Headers.Reserve(std::min<std::size_t>(text.size(), 512));
  DeserializeInto(text, frame);
  return frame;
}

void StompMessageSerializer::DeserializeInto(std::string_view text, StompMessage& frame) const {
  std::string_view rest = text;
  bool ended = false;
  frame.Command.assign(NextLine(rest, ended));
  StompHeaders& headers = frame.Headers;
  headers.Clear();
  std::string& body = frame.Body;
  body.clear();
  while (ended) {
    const std::string_view line = NextLine(rest, ended);
    if (line.empty() && ended) {
      // The blank line: the body is everything after it, trailing CR/LF/NUL removed.
      std::size_t end = rest.size();
      while (end > 0 && (rest[end - 1] == '\r' || rest[end - 1] == '\n' || rest[end - 1] == '\0')) --end;
      body.assign(rest.substr(0, end));
      break;
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && line.find(':', colon + 1) == std::string_view::npos)
      headers.Set(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
}

}  // namespace wr::match
