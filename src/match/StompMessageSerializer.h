#pragma once
// The text form of a STOMP frame, one frame per WebSocket text message.
//
// Writing: command LF, each header as name:value LF (no escaping, no added headers), LF,
// body, NUL. Reading deliberately departs from STOMP 1.2 where the server's frames need
// it: a lone CR also ends a line; header lines with no colon or with two or more are
// skipped; names and values are trimmed; the last of repeated headers wins; the body runs
// to the end of the message and loses every trailing CR, LF and NUL. No input text is an
// error: a malformed one yields a frame with an unknown command or fewer headers.

#include <string>
#include <string_view>

#include "match/StompMessage.h"

namespace wr::match {

class StompMessageSerializer {
public:
  std::string Serialize(const StompMessage& message) const;
  StompMessage Deserialize(std::string_view message) const;
  // The same reading into `frame`, whose strings keep the room they have: a receiver
  // reading frame after frame into one allocates nothing once warm.
  void DeserializeInto(std::string_view message, StompMessage& frame) const;
};

}  // namespace wr::match
