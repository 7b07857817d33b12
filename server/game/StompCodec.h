#pragma once
// A strict STOMP 1.2 reader for client frames and a writer for server frames. One
// WebSocket text message carries exactly one frame.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrs {

inline constexpr std::size_t kMaxStompFrameBytes = 64 * 1024;

using StompHeaders = std::vector<std::pair<std::string, std::string>>;

struct StompFrame {
  std::string command;
  StompHeaders headers;  // in order; repeated names are kept, the first one counts
  std::string body;

  // The first value of a header, or nullptr.
  const std::string* Find(std::string_view name) const;
};

struct StompParse {
  enum class Kind { Frame, HeartBeat, Error };
  Kind kind = Kind::Error;
  StompFrame frame;   // for Frame
  std::string error;  // for Error: a short reason for the ERROR frame
};

// Reads one client frame. Accepted: optional leading EOLs (heart-beats), a client command
// line, header lines "name:value" (escaped as STOMP 1.2 says, except in CONNECT and STOMP
// frames), a blank line, the body up to NUL (or exactly content-length octets and then
// NUL), and nothing after the NUL but EOLs. EOL is LF or CR LF. A message of EOLs alone
// is a heart-beat. Everything else is an error, as is a message over 64 KiB.
StompParse ParseClientFrame(std::string_view text);

// Writes a server frame; header names and values are escaped except in CONNECTED.
std::string WriteStompFrame(std::string_view command, const StompHeaders& headers, std::string_view body = {});

}  // namespace wrs
