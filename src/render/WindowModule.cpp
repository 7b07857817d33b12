// The entry of the window module: what the program finds by name once it has loaded the
// module. Everything else the module uses from the engine it takes from the program.

#include "render/FrontEnd.h"
#include "render/GameWindow.h"

namespace {

using namespace wr;

std::unique_ptr<platform::Audio> MakeAudio(const std::string& assetsDir) {
  return render::FrontEnd::MakeAudio(assetsDir);
}

std::unique_ptr<render::GameWindow> OpenWindow(platform::Engine& engine, platform::LatchedInput& input,
                                               const render::FrontEndOptions& options) {
  return std::make_unique<render::FrontEnd>(engine, input, options);
}

const render::WindowModule kModule{&MakeAudio, &OpenWindow};

}  // namespace

extern "C" __attribute__((visibility("default"))) const wr::render::WindowModule* wordrace_window_module() {
  return &kModule;
}
