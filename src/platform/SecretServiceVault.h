#pragma once
// The preference key in the freedesktop Secret Service (GNOME Keyring, KWallet and the
// like), one item per data folder. libsecret, and with it GLib, is loaded at run time and
// only here: a program without a session bus loads none of it.

#include <filesystem>
#include <memory>

#include "platform/KeyVault.h"

namespace wr::platform {

// The vault of `dataDir`'s key; nullptr when there is no session bus or no libsecret. A
// secret service is used only while one runs on the session bus: the game never has one
// started for it, and one that stops later makes the vault answer Unavailable.
std::unique_ptr<KeyVault> OpenSecretServiceVault(const std::filesystem::path& dataDir);

}  // namespace wr::platform
