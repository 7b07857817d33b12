#pragma once
// Where the preference store's key may be kept: the key file beside the database, or the
// desktop's secret store. A lookup tells a missing key from a damaged one, and both from a
// store that does not answer, because only a missing key may ever be replaced.

#include "platform/SecretBox.h"

namespace wr::platform {

struct KeyLookup {
  enum class State {
    Found,        // `key` holds it
    Missing,      // nothing is kept there
    Unusable,     // something is kept there that is not a key (damaged, a link, the wrong size)
    Unavailable,  // the place does not answer now (no secret service running)
  };
  State state = State::Unavailable;
  SecretBox::Key key{};
};

// The desktop's secret store, as the preference store uses it. Its calls may wait on the
// desktop's services.
class KeyVault {
public:
  virtual ~KeyVault() = default;
  virtual KeyLookup Load() = 0;
  // Keeps `key` where nothing was kept; false when it could not.
  virtual bool Save(const SecretBox::Key& key) = 0;
};

}  // namespace wr::platform
