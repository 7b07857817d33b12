#pragma once
// The STOMP 1.2 command vocabulary. The client writes CONNECT, SUBSCRIBE and SEND and
// reacts to CONNECTED and MESSAGE; the others are listed for completeness.

#include <string_view>

namespace wr::match {

struct StompFrame {
  static constexpr std::string_view CONNECT = "CONNECT";
  static constexpr std::string_view DISCONNECT = "DISCONNECT";
  static constexpr std::string_view SUBSCRIBE = "SUBSCRIBE";
  static constexpr std::string_view UNSUBSCRIBE = "UNSUBSCRIBE";
  static constexpr std::string_view SEND = "SEND";
  static constexpr std::string_view CONNECTED = "CONNECTED";
  static constexpr std::string_view MESSAGE = "MESSAGE";
  static constexpr std::string_view ERROR = "ERROR";
};

}  // namespace wr::match
