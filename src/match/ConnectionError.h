#pragma once
// The OK button of the connection panels: discards every long-lived object and restarts
// the client from its start scene. Needs no fields from the scene.

#include "platform/Component.h"

namespace wr::match {

class ConnectionError final : public platform::Component {
public:
  void OkBtn();
};

}  // namespace wr::match
