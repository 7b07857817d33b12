#pragma once
// The OK button of the connection panels: discards every long-lived object and restarts
// the client from its start scene. Needs no fields from the scene.

#include "platform/Component.h"

namespace wr::menu {

class ConnectionError final : public platform::Component {
public:
  void OkBtn();
};

}  // namespace wr::menu
