#include "platform/PreferenceKey.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "platform/Log.h"

namespace wr::platform {
namespace {

using State = KeyLookup::State;

SecretBox::Key RandomKey() {
  SecretBox::Key key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw std::runtime_error("no random bytes for a key");
  return key;
}

}  // namespace

PreferenceKey::PreferenceKey(KeyFile file, std::unique_ptr<KeyVault> vault, HomeRecord home)
    : file_(std::move(file)), vault_(std::move(vault)), home_(std::move(home)) {}

std::optional<SecretBox::Key> PreferenceKey::Find(bool sealedKept) {
  const KeyLookup file = file_.Load();
  const KeyLookup vault = vault_ ? vault_->Load() : KeyLookup{};
  if (home_.read() == Home::Vault) {
    if (vault.state == State::Found) {
      if (file.state == State::Found && file.key == vault.key) file_.Remove();  // a move cut short
      return vault.key;
    }
  } else if (file.state == State::Found) {
    if (vault.state == State::Missing) {
      MoveIntoVault(file.key);
    } else if (vault.state == State::Found && vault.key == file.key) {
      home_.write(Home::Vault);  // a move cut short before it was recorded
      file_.Remove();
    }
    return file.key;
  }
  if (sealedKept) {
    Log::Error("the preference key is missing or damaged (" +
               std::string(home_.read() == Home::Vault ? "secret store" : "key file") + "); the sealed values wait for it");
    return std::nullopt;
  }
  return MakeNew();
}

SecretBox::Key PreferenceKey::MakeNew() {
  const SecretBox::Key key = RandomKey();
  if (vault_ && vault_->Load().state == State::Missing && vault_->Save(key)) {
    home_.write(Home::Vault);
    if (file_.Load().state != State::Missing) file_.SetAside();
    return key;
  }
  if (!file_.SetAside()) throw std::runtime_error("the preference key file cannot be replaced");
  file_.Save(key);
  home_.write(Home::File);
  return key;
}

// The key file's key goes into the secret store, and the file goes once the store gives
// the same key back.
void PreferenceKey::MoveIntoVault(const SecretBox::Key& key) {
  if (!vault_->Save(key)) {
    Log::Warn("the preference key could not be moved into the secret store; it stays in its file");
    return;
  }
  const KeyLookup back = vault_->Load();
  if (back.state != State::Found || back.key != key) {
    Log::Warn("the secret store did not give the preference key back; it stays in its file");
    return;
  }
  home_.write(Home::Vault);
  file_.Remove();
  Log::Info("the preference key moved from its file into the secret store");
}

}  // namespace wr::platform
