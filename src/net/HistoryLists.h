#pragma once
#include <string>
#include <vector>

#include "net/History.h"
#include "platform/Component.h"

namespace wr::net {

// The match history as last answered, in the server's order. Lives on "Gamemanager".
class HistoryLists : public platform::Component {
public:
  std::vector<History> histories;

  void SetList(const std::string& OpponentUserId, const std::string& OpponentName, const std::string& OpponentAvatar,
               const std::string& level, const std::string& matchAnswer, const std::string& matchStatus);
};

}  // namespace wr::net
