#include "app/WindowModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace wr::app {

namespace {

// Beside the program in a build, in the module folder when installed.
std::filesystem::path FindModule(const std::filesystem::path& programDir) {
  const std::filesystem::path beside = programDir / render::kWindowModuleFile;
  const std::filesystem::path installed = programDir / WR_MODULE_FROM_BIN / render::kWindowModuleFile;
  std::error_code ec;
  return std::filesystem::exists(beside, ec) || !std::filesystem::exists(installed, ec) ? beside
                                                                                        : installed.lexically_normal();
}

}  // namespace

const render::WindowModule* LoadWindowModule(std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the program's folder: " + ec.message();
    return nullptr;
  }
  const fs::path file = FindModule(self.parent_path());
  // Its unresolved names (the engine, the log) bind to the program's own.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : ("cannot load " + file.string());
    return nullptr;
  }
  using Entry = const render::WindowModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, render::kWindowModuleSymbol));
  if (!entry) {
    error = file.string() + " has no " + render::kWindowModuleSymbol;
    dlclose(handle);
    return nullptr;
  }
  return entry();
}

}  // namespace wr::app
