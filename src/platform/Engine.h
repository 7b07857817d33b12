#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Appearance.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/DeviceBridge.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"

namespace wr::platform {

class PreferenceStore;

// The services a game runs on, each with a real implementation and a test double.
struct Services {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<PreferenceStore> preferences;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Input> input;
  std::unique_ptr<DeviceBridge> device;
  std::unique_ptr<Random> random;
};

// Fills a new object: its widgets, children and components.
using ObjectTemplate = std::function<void(GameObject&)>;
// Builds a scene's root objects.
using SceneBuilder = std::function<void(Engine&, std::vector<std::unique_ptr<GameObject>>& roots)>;

struct SceneLoad {
  std::string name;
  bool isDone = false;
};

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// What scenes ask of the screen; the front end applies it.
struct ScreenState {
  int targetFrameRate = -1;
  bool keepAwake = false;
  int width = 720, height = 1280;  // the device screen, in pixels
  ScreenRect safeArea{0, 0, 720, 1280};
  int resolutionWidth = 0, resolutionHeight = 0;  // requested rendering resolution
  bool fullScreen = false;
};

struct FrameTime {
  double deltaTime = 0;          // game seconds of this frame (scaled)
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;               // game seconds since start
  double realTime = 0;           // real seconds since start
  double timeScale = 1;
  std::uint64_t frameCount = 0;
};

// The frame loop, the scene tree and the services.
//
// One frame (Tick): complete a scene load requested earlier; input; first-show hooks,
// then every-frame hooks; due delayed calls and timed sequences; after-frame hooks in
// their fixed order; destroyed objects released; render.
class Engine {
public:
  explicit Engine(Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Scenes and templates.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  const std::string& ActiveSceneName() const { return sceneName_; }
  void RegisterTemplate(std::string name, ObjectTemplate fill);
  // Makes an object from a registered template (or a given fill) as a root of the active
  // scene, or under `parent`.
  GameObject& Instantiate(std::string_view templateName, std::string objectName, GameObject* parent = nullptr);
  GameObject& Instantiate(const ObjectTemplate& fill, std::string objectName, GameObject* parent = nullptr);
  // Adds a root object built elsewhere to the active scene.
  GameObject& AddRoot(std::unique_ptr<GameObject> object);

  // Every registered scene and template by name, in name order, and what each builds,
  // made outside the world: no hook runs (checks over everything the builders make).
  std::vector<std::string> SceneNames() const;
  std::vector<std::string> TemplateNames() const;
  std::vector<std::unique_ptr<GameObject>> BuildDetached(std::string_view scene);
  std::unique_ptr<GameObject> InstantiateDetached(std::string_view templateName);

  // The object survives scene changes (it becomes a root if it was not one).
  void DontDestroyOnLoad(GameObject& object);
  // Runs the destruction hooks now, stops everything the components scheduled, and
  // releases the object at the end of the frame.
  void Destroy(GameObject* object);

  // First active object with this name, over the surviving objects and the active scene.
  GameObject* Find(std::string_view name) const;
  // A path of names joined by "/" from a root, active or not (for tools and tests).
  GameObject* FindPath(std::string_view path) const;
  template <class T>
  T* FindComponent(std::string_view objectName) const {
    GameObject* o = Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
  }
  const std::vector<std::unique_ptr<GameObject>>& SceneRoots() const { return sceneRoots_; }
  const std::vector<std::unique_ptr<GameObject>>& SurvivingRoots() const { return survivors_; }

  // The frame.
  void Tick();
  // Real seconds until the engine has work of its own: 0 when one-off work waits (a scene
  // load, a first-show hook, a delayed call or timed sequence that is due or a load it
  // waits for that is done); `frameSeconds` while a sequence waits for the next frame or
  // a tween runs or waits for its start;
  // else the earliest delayed call or timed sequence, and at most kFrameHookInterval
  // while a shown component has a frame hook with work now (or the time it says its hook
  // next has work). Infinity when nothing waits: only input or work from another thread
  // (FrameWake) needs a frame then.
  double SecondsUntilDue(double frameSeconds) const;
  static constexpr double kFrameHookInterval = 0.05;
  // Calls the pause hooks of every live component.
  void SetPaused(bool paused);
  // Calls the quit hooks and asks the app to end.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void SetRenderer(std::function<void(Engine&)> render) { render_ = std::move(render); }

  // Starts a tween of `object` `delay` seconds from now, replacing the one it has; none
  // while the appearance asks for reduced motion.
  void Animate(GameObject& object, TweenKind kind, double duration, double delay = 0);
  // Game seconds at which the last tween started so far ends; a frame loop that draws
  // only on change keeps drawing until then.
  double AnimatingUntil() const { return animatingUntil_; }
  bool Animating() const { return time_.time < animatingUntil_; }

  // Time.
  const FrameTime& time() const { return time_; }
  void SetTimeScale(double scale) { time_.timeScale = scale; }
  WallTime Now() const { return services_.clock->Now(); }

  ScreenState& screen() { return screen_; }
  const ScreenState& screen() const { return screen_; }
  Appearance& appearance() { return appearance_; }
  const Appearance& appearance() const { return appearance_; }
  // How long a panel or scene transition of `seconds` lasts: none with reduced motion.
  double TransitionSeconds(double seconds) const { return appearance_.reducedMotion ? 0 : seconds; }

  Clock& clock() const { return *services_.clock; }
  PreferenceStore& preferences() const { return *services_.preferences; }
  Audio& audio() const { return *services_.audio; }
  Input& input() const { return *services_.input; }
  DeviceBridge& device() const { return *services_.device; }
  Random& random() const { return *services_.random; }

private:
  friend class GameObject;
  friend class Component;

  void Register(Component* component);
  void CompletePendingLoad();
  void RunFirstShowAndFrameHooks();
  void RunTimers();
  void RunAfterFrameHooks();
  void SortAfterFrameHooks();
  void ReleaseDestroyed();
  void DestroyNow(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  GameObject& Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  std::uint64_t NextOrder() { return ++order_; }

  Services services_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::map<std::string, ObjectTemplate, std::less<>> templates_;
  std::string sceneName_;
  std::vector<std::unique_ptr<GameObject>> sceneRoots_;
  std::vector<std::unique_ptr<GameObject>> survivors_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  struct PendingLoad {
    std::shared_ptr<SceneLoad> load;
    std::uint64_t requestedAtFrame;
  };
  std::deque<PendingLoad> pendingLoads_;
  std::vector<Component*> components_;  // every live component, in creation order
  std::vector<Component*> afterFrame_;  // scratch, sorted by AfterFrameOrder
  bool componentsDirty_ = false;
  std::function<void(Engine&)> render_;
  FrameTime time_;
  double lastReal_ = 0;
  ScreenState screen_;
  Appearance appearance_;
  bool quitRequested_ = false;
  std::uint64_t order_ = 0;
  double animatingUntil_ = 0;
};

}  // namespace wr::platform
