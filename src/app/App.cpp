#include "app/App.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/AutomationDriver.h"
#include "app/DesktopAppearance.h"
#include "app/EmbeddedServer.h"
#include "app/ServerKeeper.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/FramePacing.h"
#include "platform/FrameWaiter.h"
#include "platform/Log.h"
#include "platform/PrivateFile.h"
#include "platform/SecretServiceVault.h"
#include "platform/SqlitePreferenceStore.h"
#include "scenes/Scenes.h"

#ifdef WR_HAVE_FRONTEND
#include "app/WindowModuleLoader.h"
#include "render/GameWindow.h"
#include "render/SingleInstance.h"
#endif

#ifndef WR_DEFAULT_ASSETS_DIR
#define WR_DEFAULT_ASSETS_DIR "assets"
#endif

namespace wr::app {

namespace fs = std::filesystem;
using platform::GameObject;

namespace {

volatile std::sig_atomic_t gStop = 0;
extern "C" void OnStopSignal(int) { gStop = 1; }

bool TracedPanel(const std::string& name) {
  if (name.rfind("UI_", 0) != 0) return false;
  // The busy overlay, the scene-change veil and the header strip come and go with every
  // request and scene; they would drown the panels.
  return name != names::object::UI_Loading && name != names::object::UI_SceneChange &&
         name.rfind(names::object::UI_Header, 0) != 0;
}

// The palette of the config file or a flag, else the one chosen in the settings panel,
// else (with a window) the dark one when the desktop prefers dark; with the player's
// other choices from the settings panel.
platform::Appearance StartAppearance(std::optional<platform::PaletteName> chosen,
                                     const platform::PreferenceStore& prefs, bool window) {
  std::optional<platform::PaletteName> name = chosen;
  if (!name) name = platform::StoredPalette(prefs);
  if (!name && window) {
    const auto dark = DesktopPrefersDark();
    name = dark.value_or(false) ? platform::PaletteName::Dark : platform::PaletteName::Normal;
    platform::Log::Debug(std::string("palette: ") + platform::NameOf(*name) +
                         (dark ? " (the desktop's preference)" : " (the desktop states no preference)"));
  }
  platform::Appearance appearance = platform::StoredAppearance(prefs, name.value_or(platform::PaletteName::Normal));
  appearance.paletteFixed = chosen.has_value();
  return appearance;
}

}  // namespace

void Trace::Collect(const GameObject& o, int depth, std::set<std::string>& open) const {
  if (o.Destroyed() || !o.activeSelf() || depth > 6) return;
  if (TracedPanel(o.name())) open.insert(o.name());
  for (auto& child : o.children()) Collect(*child, depth + 1, open);
}

void Trace::Observe(const platform::Engine& engine) {
  if (engine.ActiveSceneName() != scene_) {
    scene_ = engine.ActiveSceneName();
    out_ << "scene: " << scene_ << std::endl;
  }
  std::set<std::string> open;
  for (auto& root : engine.SurvivingRoots()) Collect(*root, 0, open);
  for (auto& root : engine.SceneRoots()) Collect(*root, 0, open);
  for (auto& name : open)
    if (!open_.count(name)) out_ << "panel: " << name << std::endl;
  for (auto& name : open_)
    if (!open.count(name)) out_ << "panel closed: " << name << std::endl;
  open_ = std::move(open);
}

std::string AssetsDir() {
  if (const char* env = std::getenv("WORDRACE_ASSETS"); env && *env) return env;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = (self.parent_path() / WR_DATA_FROM_BIN / "assets").lexically_normal();
    if (fs::exists(installed, ec)) return installed.string();
  }
  return WR_DEFAULT_ASSETS_DIR;
}

App::App(Settings settings, std::ostream& out, std::ostream& err)
    : settings_(std::move(settings)), out_(out), err_(err) {}

App::~App() = default;

int App::Run() {
  if (settings_.help) {
    out_ << Usage();
    return 0;
  }

  // Ctrl-C and SIGTERM end the frame loop, so the embedded server is stopped too.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  bool window = false;
#ifdef WR_HAVE_FRONTEND
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  window = !settings_.headless && ((display && *display) || (wayland && *wayland));
  // One windowed game per user: a later start hands its link over and ends.
  std::unique_ptr<render::SingleInstance> instance;
  if (window) {
    instance = std::make_unique<render::SingleInstance>();
    if (!instance->Acquire()) {
      if (!settings_.deeplink.empty()) {
        if (render::SingleInstance::SendLink(instance->socketPath(), settings_.deeplink)) {
          out_ << "the link went to the running game" << std::endl;
          return 0;
        }
        err_ << "the running game did not take the link" << std::endl;
        return 1;
      }
      err_ << "wordrace is already running" << std::endl;
      return 1;
    }
  }
#endif
  settings_.headless = !window;

  // A data folder made here is the user's alone: it holds the sealed token and its key.
  // Every file in it is made the user's alone as well, so a folder given with --data keeps
  // its own mode.
  if (!platform::EnsurePrivateFolder(settings_.dataDir)) {
    err_ << "cannot make the data folder " << settings_.dataDir << ": " << std::strerror(errno) << std::endl;
    return 2;
  }

  // No server configured: the development server runs beside the game.
  EmbeddedServer server;
  EmbeddedServer::Options serverOptions;
  const bool embedded = settings_.serverAddress.empty();
  if (embedded) {
    auto binary = EmbeddedServer::Locate();
    if (!binary) {
      err_ << "no game server is configured (--server) and wordrace-server was not found "
              "(set WORDRACE_SERVER_BIN)"
           << std::endl;
      return 2;
    }
    serverOptions.binary = *binary;
    serverOptions.dataDir = settings_.dataDir / "server";
    if (!server.Start(serverOptions)) {
      err_ << "the embedded server did not start: " << server.error() << std::endl;
      return 2;
    }
    // A server started again takes the same port (and keeps its CA), so the game's
    // addresses stay right.
    serverOptions.port = server.port();
    settings_.serverAddress = server.baseAddress();
    settings_.host = server.host();
    settings_.caFile = server.caFile();
    if (settings_.headless) out_ << "server: " << settings_.serverAddress << " (embedded)" << std::endl;
  }

  // Debug lines (every frame of the match link) go to the file only when asked for.
  platform::Log::SetFile(settings_.dataDir / "wordrace.log",
                         platform::Log::DebugRequested() ? platform::Log::Level::Debug : platform::Log::Level::Info);

  std::unique_ptr<platform::PreferenceStore> prefs;
  try {
    // The token's key goes into the desktop's secret store when one runs; else its file.
    prefs = std::make_unique<platform::SqlitePreferenceStore>(
        settings_.dataDir, std::set<std::string>{names::pref::Token}, platform::OpenSecretServiceVault(settings_.dataDir));
  } catch (const std::exception& e) {
    err_ << "cannot open the preferences: " << e.what() << std::endl;
    return 2;
  }

  auto input = std::make_unique<platform::LatchedInput>();
  platform::LatchedInput& inputRef = *input;
  auto device = std::make_unique<platform::DesktopDeviceBridge>(settings_.versionCode, settings_.deeplink);
  platform::DesktopDeviceBridge& deviceRef = *device;
  std::unique_ptr<platform::Audio> audio;
  const std::string assets = AssetsDir();
#ifdef WR_HAVE_FRONTEND
  // The window module (and with it SDL and its sound and picture libraries) is loaded
  // only for a window.
  const render::WindowModule* windowModule = nullptr;
  if (window) {
    std::string why;
    windowModule = LoadWindowModule(why);
    if (!windowModule) {
      err_ << "the window module did not load (" << why << "); running headless" << std::endl;
      window = false;
      settings_.headless = true;
    }
  }
  if (windowModule) audio = windowModule->makeAudio(assets);
#endif
  if (!audio) audio = std::make_unique<platform::SilentAudio>();

  platform::Engine engine(platform::Services{std::make_unique<platform::SystemClock>(), std::move(prefs),
                                             std::move(audio), std::move(input), std::move(device),
                                             std::make_unique<platform::SystemRandom>()});
  engine.appearance() = StartAppearance(settings_.palette, engine.preferences(), window);
  scenes::SceneContext context;
  context.serverAddress = settings_.serverAddress;
  context.host = settings_.host;
  context.caFile = settings_.caFile;
  context.storeWebHost = settings_.storeHost;
  context.avatarCount = settings_.avatarCount;
  context.ads = settings_.ads;
  context.tracking = settings_.tracking;
  context.trackingFile = settings_.dataDir / "tracking.jsonl";
  scenes::RegisterAll(engine, context);

#ifdef WR_HAVE_FRONTEND
  std::unique_ptr<render::GameWindow> frontEnd;
  if (windowModule) {
    render::FrontEndOptions options;
    options.assetsDir = assets;
    // Panels ease within the menus' transition time.
    options.animTime = std::chrono::duration<double>(scenes::kAnimTime);
    options.screenshotKeyPath =
        settings_.screenshot.empty() ? (settings_.picturesDir / "wordrace.png").string() : settings_.screenshot;
    frontEnd = windowModule->openWindow(engine, inputRef, options);
    if (!frontEnd->ok()) {
      err_ << "no window could be made; running headless" << std::endl;
      frontEnd.reset();
      settings_.headless = true;
    } else {
      frontEnd->ListenForLinks(instance.get());
      engine.SetRenderer([fe = frontEnd.get()](platform::Engine&) { fe->RenderIfChanged(); });
      deviceRef.UseClipboard({[fe = frontEnd.get()](const std::string& text) { return fe->CopyText(text); },
                              [fe = frontEnd.get()] { return fe->ClipboardText(); }});
    }
  }
#endif

  // Headless at a terminal without a script: the player types automation commands.
  const bool terminal = isatty(STDIN_FILENO) != 0;
  if (settings_.headless && settings_.script.empty() && terminal) {
    settings_.script = "-";
    out_ << "no window: type commands (dump, tap PATH, back, quit; see --help)" << std::endl;
  }
  std::unique_ptr<AutomationDriver> driver;
  if (!settings_.script.empty()) {
    std::unique_ptr<ScriptSource> source =
        settings_.script == "-" ? ScriptSource::FromStream(std::cin) : ScriptSource::FromFile(settings_.script);
    if (!source) {
      err_ << "cannot read the script " << settings_.script << std::endl;
      return 2;
    }
    AutomationDriver::Hooks hooks;
    hooks.network = [&deviceRef](bool on) { deviceRef.ForceNetwork(on); };
    hooks.panelEaseSeconds = scenes::kAnimTime;  // as the window eases them
#ifdef WR_HAVE_FRONTEND
    if (frontEnd) {
      hooks.screenshot = [fe = frontEnd.get()](const std::string& file) { return fe->Screenshot(file); };
      hooks.framesDrawn = [fe = frontEnd.get()] { return fe->framesDrawn(); };
    }
#endif
    driver = std::make_unique<AutomationDriver>(engine, inputRef, std::move(source), std::move(hooks), out_);
  }

  engine.LoadSceneAsync(names::scene::Start);
  std::unique_ptr<Trace> trace;
  if (settings_.headless) trace = std::make_unique<Trace>(out_);

  using SteadyClock = std::chrono::steady_clock;
  // Headless, work from other threads ends the pause between frames early.
  std::unique_ptr<platform::FrameWaiter> waiter;
  if (settings_.headless) waiter = std::make_unique<platform::FrameWaiter>();
  int status = 0;
  // The commands before the first wait run before the first frame; a script piped into
  // standard input is read up to there first (a person at a terminal is not waited for).
  if (driver) driver->Step(settings_.script == "-" && !terminal);
  auto next = SteadyClock::now();
  ServerKeeper keeper(server, serverOptions, embedded, out_, settings_.headless);
  for (;;) {
    if (gStop) break;
    keeper.Check();
    if (driver) {
      driver->Step();
      if (driver->finished()) {
        if (driver->failed()) status = 1;
        // A window stays open after its script; a headless run ends with it.
        if (driver->failed() || driver->quitRequested() || settings_.headless) break;
        driver.reset();
      }
    }
#ifdef WR_HAVE_FRONTEND
    if (frontEnd && !frontEnd->PumpEvents()) break;
#endif
    const auto frameStart = SteadyClock::now();
    engine.Tick();
    if (trace) trace->Observe(engine);
    if (engine.QuitRequested()) break;

#ifdef WR_HAVE_FRONTEND
    if (frontEnd) {
      // A window waits for events until the next frame is due; a still screen costs nothing.
      const double interval = frontEnd->FrameInterval();
      double due = std::min(engine.SecondsUntilDue(interval), frontEnd->SecondsUntilRedraw());
      if (driver) due = std::min(due, driver->SecondsUntilDue());
      const double since = std::chrono::duration<double>(SteadyClock::now() - frameStart).count();
      frontEnd->WaitForEvents(platform::SecondsToNextFrame(interval, due, since));
      continue;
    }
#endif
    // Headless here (a window waited above): frames at the scenes' target rate, and
    // sooner when the engine has work due before the next one (a scene load, a timer) or
    // another thread wakes the loop. A frame that came early restarts the pace from it.
    int fps = engine.screen().targetFrameRate;
    if (fps <= 0) fps = 60;
    fps = std::min(fps, kHeadlessMaxFrameRate);
    const auto interval = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
    next = std::min(next, frameStart) + interval;
    const auto now = SteadyClock::now();
    // After a long frame the pace restarts from now instead of racing to catch up.
    if (next < now - std::chrono::milliseconds(250)) next = now;
    const double due = engine.SecondsUntilDue(1.0 / fps);
    if (due < 1.0 / fps)
      next =
          std::min(next, now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(due)));
    waiter->WaitUntil(next);
  }

#ifdef WR_HAVE_FRONTEND
  if (frontEnd && !settings_.screenshot.empty() && !frontEnd->Screenshot(settings_.screenshot)) {
    err_ << "the screenshot " << settings_.screenshot << " was not written" << std::endl;
    if (status == 0) status = 1;
  }
#endif
  if (!engine.QuitRequested()) engine.Quit();
  return status;
}

}  // namespace wr::app
