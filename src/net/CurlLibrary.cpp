#include "net/CurlLibrary.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include <future>

#include "platform/Log.h"

namespace wr::net {
namespace {

constexpr const char* kSoname = "libcurl.so.4";

template <class Function>
bool Bind(void* library, const char* name, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  // Keeps the first missing name; a later failure does not replace it.
  if (!out && error.empty()) error = std::string(kSoname) + " has no " + name;
  return out != nullptr;
}

CurlLibrary Load() {
  CurlLibrary lib;
  // RTLD_NOW resolves the library's symbols here, so an unusable library fails at this call and
  // not in a later request; RTLD_LOCAL keeps its symbols out of the lookups of other libraries.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    lib.error = why ? why : std::string("cannot load ") + kSoname;
    platform::Log::Error("no HTTP: " + lib.error);
    return lib;
  }
  decltype(&::curl_global_init) globalInit = nullptr;
  std::string& e = lib.error;
  // The chain stops at the first function not found, so the pointers after it stay unbound.
  const bool bound =
      Bind(handle, "curl_global_init", globalInit, e) && Bind(handle, "curl_easy_init", lib.easy_init, e) &&
      Bind(handle, "curl_easy_cleanup", lib.easy_cleanup, e) && Bind(handle, "curl_easy_reset", lib.easy_reset, e) &&
      Bind(handle, "curl_easy_setopt", lib.easy_setopt, e) && Bind(handle, "curl_easy_getinfo", lib.easy_getinfo, e) &&
      Bind(handle, "curl_easy_strerror", lib.easy_strerror, e) && Bind(handle, "curl_multi_init", lib.multi_init, e) &&
      Bind(handle, "curl_multi_cleanup", lib.multi_cleanup, e) &&
      Bind(handle, "curl_multi_add_handle", lib.multi_add_handle, e) &&
      Bind(handle, "curl_multi_remove_handle", lib.multi_remove_handle, e) &&
      Bind(handle, "curl_multi_perform", lib.multi_perform, e) &&
      Bind(handle, "curl_multi_info_read", lib.multi_info_read, e) &&
      Bind(handle, "curl_multi_poll", lib.multi_poll, e) && Bind(handle, "curl_multi_wakeup", lib.multi_wakeup, e) &&
      Bind(handle, "curl_share_init", lib.share_init, e) && Bind(handle, "curl_share_setopt", lib.share_setopt, e) &&
      Bind(handle, "curl_slist_append", lib.slist_append, e) &&
      Bind(handle, "curl_slist_free_all", lib.slist_free_all, e) && Bind(handle, "curl_url", lib.url, e) &&
      Bind(handle, "curl_url_cleanup", lib.url_cleanup, e) && Bind(handle, "curl_url_set", lib.url_set, e) &&
      Bind(handle, "curl_url_get", lib.url_get, e) && Bind(handle, "curl_free", lib.free, e);
  // globalInit is called only when all names were bound, so it is not null here.
  if (!bound || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    // Empty means that binding succeeded and the initialisation itself failed.
    if (lib.error.empty()) lib.error = "libcurl did not initialise";
    platform::Log::Error("no HTTP: " + lib.error);
    return lib;
  }
  lib.ok = true;
  return lib;
}

const CurlLibrary* LoadOnce() {
  // A function-local static is built once even when several threads arrive together.
  static const CurlLibrary lib = Load();
  return &lib;
}

// Started on first use; at exit its thread is waited for if it still runs. OpenSSL's base
// is set up here first (any flag does it; fork handling is the cheapest, 20 us): its exit
// handler, which tears down OpenSSL's locks, is then registered before that wait and so
// runs after it. Registered from the loading thread, it ran first, under a libcurl still
// setting up TLS, and the program crashed on its way out.
const std::shared_future<const CurlLibrary*>& Loading() {
  static const std::shared_future<const CurlLibrary*> loading = [] {
    OPENSSL_init_crypto(OPENSSL_INIT_ATFORK, nullptr);
    return std::async(std::launch::async, LoadOnce).share();
  }();
  return loading;
}

}  // namespace

void CurlLibrary::Preload() { (void)Loading(); }

// Blocks the calling thread until loading has ended, whether it succeeded or not.
const CurlLibrary& CurlLibrary::Get() { return *Loading().get(); }

}  // namespace wr::net
