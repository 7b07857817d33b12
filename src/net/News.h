#pragma once
#include <string>

#include "platform/Component.h"

namespace wr::net {

// The current news item read at start-up. Lives on "Gamemanager".
class News : public platform::Component {
public:
  std::string id;
  std::string Title;
  std::string Body;
  std::string ImageUrl;
  std::string Link;
};

}  // namespace wr::net
