#pragma once
// A strict STOMP 1.2 reader for client frames and a writer for server frames. One
// WebSocket text message carries exactly one frame. Reading copies nothing but escaped
// header text: a frame's views point into the text it was read from.

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace wrs {

inline constexpr std::size_t kMaxStompFrameBytes = 64 * 1024;

// Header names and values in order; room for the usual few without a heap allocation.
using StompHeaders = boost::container::small_vector<std::pair<std::string_view, std::string_view>, 8>;

struct StompFrame {
  std::string_view command;
  StompHeaders headers;  // in order; repeated names are kept, the first one counts
  std::string_view body;
  // Header text unescaped: at most as long as the frame, so made once and never moved.
  std::unique_ptr<char[]> unescaped;
  std::size_t unescapedUsed = 0;

  // The first value of a header, or nullptr.
  const std::string_view* Find(std::string_view name) const;
};

struct StompParse {
  enum class Kind { Frame, HeartBeat, Error };
  Kind kind = Kind::Error;
  StompFrame frame;   // for Frame; valid while the text read lives
  std::string error;  // for Error: a short reason for the ERROR frame
};

// Reads one client frame. Accepted: optional leading EOLs (heart-beats), a client command
// line, header lines "name:value" (escaped as STOMP 1.2 says, except in CONNECT and STOMP
// frames), a blank line, the body up to NUL (or exactly content-length octets and then
// NUL), and nothing after the NUL but EOLs. EOL is LF or CR LF. A message of EOLs alone
// is a heart-beat. Everything else is an error, as is a message over 64 KiB.
StompParse ParseClientFrame(std::string_view text);
StompParse ParseClientFrame(std::string&&) = delete;  // the frame would point into a temporary

// Writes a server frame; header names and values are escaped except in CONNECTED.
std::string WriteStompFrame(std::string_view command, const StompHeaders& headers, std::string_view body = {});

}  // namespace wrs
