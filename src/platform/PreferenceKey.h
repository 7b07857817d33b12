#pragma once
// Finds the key that seals the preference store's secrets, and makes a new one only when
// nothing kept would be lost by it. The key lives in the desktop's secret store when one
// answers (an existing key file moves into it, once), else in the key file beside the
// database. Where it lives is recorded with the store, so that a secret store that does
// not answer today is waited for, not replaced by a new key file.

#include <functional>
#include <memory>
#include <optional>

#include "platform/KeyFile.h"
#include "platform/KeyVault.h"

namespace wr::platform {

class PreferenceKey {
public:
  enum class Home { File, Vault };
  // The store's record of where its key lives.
  struct HomeRecord {
    std::function<Home()> read;
    std::function<void(Home)> write;
  };

  // Without a vault the key file is the only place.
  PreferenceKey(KeyFile file, std::unique_ptr<KeyVault> vault, HomeRecord home);

  // The key; nullopt when none is found and `sealedKept` forbids making one: the values
  // sealed under the key wait for it to come back.
  std::optional<SecretBox::Key> Find(bool sealedKept);
  // A new key, for a store whose sealed values are set aside or that has none: in the
  // secret store when it answers and keeps no key for this store yet, else in the key file
  // (whatever is there set aside first). Throws when it can be kept nowhere.
  SecretBox::Key MakeNew();

private:
  void MoveIntoVault(const SecretBox::Key& key);

  KeyFile file_;
  std::unique_ptr<KeyVault> vault_;
  HomeRecord home_;
};

}  // namespace wr::platform
