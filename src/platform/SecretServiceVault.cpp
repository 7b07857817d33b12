// The one translation unit that sees libsecret and GLib: their headers give the types, and
// the functions come from the library loaded at run time.
#include "platform/SecretServiceVault.h"

#include <dlfcn.h>
#include <libsecret/secret.h>
#include <openssl/crypto.h>

#include <cstdlib>
#include <string>

#include "platform/Log.h"

namespace wr::platform {
namespace {

constexpr const char* kSoname = "libsecret-1.so.0";
constexpr const char* kSecretsName = "org.freedesktop.secrets";
constexpr int kBusCallTimeoutMs = 3000;  // the question whether a secret service runs

// One item per data folder, found by the folder's absolute path.
const SecretSchema kSchema = {"com.quarnel.wordgame.PreferenceKey",
                              SECRET_SCHEMA_NONE,
                              {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

struct Libsecret {
  decltype(&::secret_password_lookup_sync) lookup = nullptr;
  decltype(&::secret_password_store_sync) store = nullptr;
  decltype(&::secret_password_free) passwordFree = nullptr;
  decltype(&::secret_service_disconnect) disconnect = nullptr;
  decltype(&::g_error_free) errorFree = nullptr;
  decltype(&::g_bus_get_sync) busGet = nullptr;
  decltype(&::g_dbus_connection_set_exit_on_close) setExitOnClose = nullptr;
  decltype(&::g_dbus_connection_call_sync) call = nullptr;
  decltype(&::g_variant_new) variantNew = nullptr;
  decltype(&::g_variant_get) variantGet = nullptr;
  decltype(&::g_variant_unref) variantUnref = nullptr;
  decltype(&::g_object_unref) objectUnref = nullptr;
};

template <class Function>
bool Bind(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

// Loaded once per process and kept: GLib cannot be unloaded.
const Libsecret* Load() {
  static const Libsecret* loaded = []() -> const Libsecret* {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static Libsecret lib;
    const bool bound = Bind(handle, "secret_password_lookup_sync", lib.lookup) &&
                       Bind(handle, "secret_password_store_sync", lib.store) &&
                       Bind(handle, "secret_password_free", lib.passwordFree) &&
                       Bind(handle, "secret_service_disconnect", lib.disconnect) &&
                       Bind(handle, "g_error_free", lib.errorFree) && Bind(handle, "g_bus_get_sync", lib.busGet) &&
                       Bind(handle, "g_dbus_connection_set_exit_on_close", lib.setExitOnClose) &&
                       Bind(handle, "g_dbus_connection_call_sync", lib.call) &&
                       Bind(handle, "g_variant_new", lib.variantNew) && Bind(handle, "g_variant_get", lib.variantGet) &&
                       Bind(handle, "g_variant_unref", lib.variantUnref) &&
                       Bind(handle, "g_object_unref", lib.objectUnref);
    return bound ? &lib : nullptr;
  }();
  return loaded;
}

std::string ToHex(const SecretBox::Key& key) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : key) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

bool FromHex(const char* text, SecretBox::Key& key) {
  auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (!text[2 * i] || !text[2 * i + 1]) return false;
    const int high = nibble(text[2 * i]), low = nibble(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    key[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return text[2 * key.size()] == '\0';
}

class SecretServiceVault final : public KeyVault {
public:
  SecretServiceVault(const Libsecret& lib, std::string folder) : lib_(lib), folder_(std::move(folder)) {}

  KeyLookup Load() override {
    KeyLookup found;  // unavailable until the service answers
    if (!ServiceRuns()) return found;
    GError* error = nullptr;
    gchar* text = lib_.lookup(&kSchema, nullptr, &error, "folder", folder_.c_str(), nullptr);
    if (error) {
      Reconnect(error);
      text = lib_.lookup(&kSchema, nullptr, &error, "folder", folder_.c_str(), nullptr);
    }
    if (error) {
      Report("reading the key", error);
      return found;
    }
    found.state = KeyLookup::State::Missing;
    if (!text) return found;
    found.state = FromHex(text, found.key) ? KeyLookup::State::Found : KeyLookup::State::Unusable;
    lib_.passwordFree(text);  // cleared before it is freed
    return found;
  }

  bool Save(const SecretBox::Key& key) override {
    if (!ServiceRuns()) return false;
    std::string hex = ToHex(key);
    const std::string label = "wordrace preference key (" + folder_ + ")";
    GError* error = nullptr;
    auto store = [&] {
      return lib_.store(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), hex.c_str(), nullptr, &error, "folder",
                        folder_.c_str(), nullptr);
    };
    gboolean stored = store();
    if (error) {
      Reconnect(error);
      stored = store();
    }
    OPENSSL_cleanse(hex.data(), hex.size());
    if (error) Report("keeping the key", error);
    return stored;
  }

private:
  // Asked of the bus itself, which never starts a service for the question: a secret
  // service that is not running is not started for the game.
  bool ServiceRuns() {
    GError* error = nullptr;
    GDBusConnection* bus = lib_.busGet(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
      if (error) lib_.errorFree(error);
      return false;
    }
    // The shared connection would otherwise end the program when the session bus goes.
    lib_.setExitOnClose(bus, FALSE);
    GVariant* reply =
        lib_.call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                  lib_.variantNew("(s)", kSecretsName), reinterpret_cast<const GVariantType*>("(b)"),
                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusCallTimeoutMs, nullptr, &error);
    gboolean owned = FALSE;
    if (reply) {
      lib_.variantGet(reply, "(b)", &owned);
      lib_.variantUnref(reply);
    }
    if (error) lib_.errorFree(error);
    lib_.objectUnref(bus);
    return owned;
  }

  // libsecret keeps its connection to the service that answered first; after that service
  // was restarted, its calls go nowhere. Dropped after a failure (freeing `error`), it
  // connects anew on the next call, which is then worth one more try.
  void Reconnect(GError*& error) {
    lib_.errorFree(error);
    error = nullptr;
    lib_.disconnect();
  }

  void Report(const char* what, GError* error) {
    Log::Warn(std::string("secret store: ") + what + ": " + (error->message ? error->message : "failed"));
    lib_.errorFree(error);
  }

  const Libsecret& lib_;
  const std::string folder_;
};

}  // namespace

std::unique_ptr<KeyVault> OpenSecretServiceVault(const std::filesystem::path& dataDir) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return nullptr;  // no session bus; none is ever started for the game
  const Libsecret* lib = Load();
  if (!lib) {
    Log::Info("no secret store: " + std::string(kSoname) + " is not there; the key stays in its file");
    return nullptr;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir), ec);
  return std::make_unique<SecretServiceVault>(*lib, (ec ? dataDir : folder).string());
}

}  // namespace wr::platform
