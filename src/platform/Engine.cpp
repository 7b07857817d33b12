#include "platform/Engine.h"

#include <algorithm>
#include <limits>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::platform {

namespace {

// Depth first: an object is tested before its children, and its whole subtree before its next
// sibling. A hidden or destroyed object hides everything below it, so activeSelf is enough here,
// the ancestors having been checked on the way down.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view name) {
  for (auto& o : objects) {
    if (o->Destroyed() || !o->activeSelf()) continue;
    if (o->name() == name) return o.get();
    if (GameObject* found = FindIn(o->children(), name)) return found;
  }
  return nullptr;
}

void SweepDestroyed(std::vector<std::unique_ptr<GameObject>>& objects,
                    std::vector<std::unique_ptr<GameObject>>& graveyard);

}  // namespace

// Reading the clock here makes the first Tick measure from construction and not from the clock's
// zero, so the clock must be set.
Engine::Engine(Services services) : services_(std::move(services)) { lastReal_ = services_.clock->RealSeconds(); }

Engine::~Engine() {
  // Everything is marked before anything is freed, so the hide and destroy hooks still find the
  // other objects in memory.
  for (auto& o : survivors_) o->MarkDestroyed();
  for (auto& o : sceneRoots_) o->MarkDestroyed();
  // Objects go before the services they may still use in their destructors.
  graveyard_.clear();
  sceneRoots_.clear();
  survivors_.clear();
}

// Registering a name again replaces its builder.
void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

// Only queues the request; the name is looked up when its turn comes. The queue and the caller
// share the SceneLoad, so the caller can watch isDone.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  pendingLoads_.push_back({load, time_.frameCount});
  return load;
}

void Engine::RegisterTemplate(std::string name, ObjectTemplate fill) { templates_[std::move(name)] = std::move(fill); }

GameObject& Engine::Instantiate(std::string_view templateName, std::string objectName, GameObject* parent) {
  auto it = templates_.find(templateName);
  // Used for an unknown name: the caller is owed a reference, so the error is logged and a bare
  // object made.
  static const ObjectTemplate empty = [](GameObject&) {};
  if (it == templates_.end()) Log::Error("no template named " + std::string(templateName));
  return Instantiate(it == templates_.end() ? empty : it->second, std::move(objectName), parent);
}

GameObject& Engine::Instantiate(const ObjectTemplate& fill, std::string objectName, GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(objectName));
  // Filled before it joins the world, so no component hook runs on a half-built object, and
  // engine() is still null inside the fill.
  fill(*object);
  return Adopt(std::move(object), parent);
}

GameObject& Engine::AddRoot(std::unique_ptr<GameObject> object) { return Adopt(std::move(object), nullptr); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (auto& [name, builder] : scenes_) names.push_back(name);
  return names;
}

std::vector<std::string> Engine::TemplateNames() const {
  std::vector<std::string> names;
  for (auto& [name, fill] : templates_) names.push_back(name);
  return names;
}

// An unknown scene gives an empty list. The roots never pass through Adopt, so they belong to the
// caller alone.
std::vector<std::unique_ptr<GameObject>> Engine::BuildDetached(std::string_view scene) {
  std::vector<std::unique_ptr<GameObject>> roots;
  if (auto it = scenes_.find(scene); it != scenes_.end()) it->second(*this, roots);
  return roots;
}

std::unique_ptr<GameObject> Engine::InstantiateDetached(std::string_view templateName) {
  auto object = std::make_unique<GameObject>(std::string(templateName));
  if (auto it = templates_.find(templateName); it != templates_.end()) it->second(*object);
  return object;
}

// A root enters the list and its whole subtree is registered before its first hook runs, so a hook
// can already find the object by name. Under a parent, AddChild does the same work, but only if
// that parent is in the world.
GameObject& Engine::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  if (parent) return parent->AddChild(std::move(object));
  GameObject& ref = *object;
  sceneRoots_.push_back(std::move(object));
  ref.JoinWorld(this);
  if (ref.ActiveInHierarchy()) ref.PropagateActive(true);
  return ref;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& from) -> std::unique_ptr<GameObject> {
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &object; });
    if (it == from.end()) return nullptr;
    auto owned = std::move(*it);
    from.erase(it);
    return owned;
  };
  if (std::any_of(survivors_.begin(), survivors_.end(), [&](auto& p) { return p.get() == &object; })) return;
  std::unique_ptr<GameObject> owned;
  if (object.parent()) {
    Log::Warn("an object kept across scenes must be a root: " + object.name());
    owned = take(object.parent_->children_);
    object.parent_ = nullptr;
  } else {
    owned = take(sceneRoots_);
  }
  // Null for a root that the active scene does not hold, such as one never adopted; then nothing
  // moves. Otherwise only ownership changes hands and no hook runs.
  if (owned) survivors_.push_back(std::move(owned));
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->Destroyed()) return;
  object->MarkDestroyed();
  // Without the flag, ReleaseDestroyed would skip its sweep and leave the object in its list.
  componentsDirty_ = true;
}

// Survivors come first, so they win over a scene object of the same name.
GameObject* Engine::Find(std::string_view name) const {
  if (GameObject* o = FindIn(survivors_, name)) return o;
  return FindIn(sceneRoots_, name);
}

// For "Canvas/Panel/Title" the root is "Canvas" and the rest "Panel/Title". If the first root of
// that name lacks the rest, the next root with the same name is tried.
GameObject* Engine::FindPath(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto* list : {&survivors_, &sceneRoots_})
    for (auto& o : *list)
      if (!o->Destroyed() && o->name() == root)
        if (GameObject* found = rest.empty() ? o.get() : o->Child(rest)) return found;
  return nullptr;
}

void Engine::Animate(GameObject& object, TweenKind kind, double duration, double delay) {
  if (appearance_.reducedMotion) return;
  object.tween = Tween{kind, time_.time + std::max(0.0, delay), std::max(0.0, duration)};
  animatingUntil_ = std::max(animatingUntil_, object.tween->End());
}

void Engine::Register(Component* component) {
  components_.push_back(component);
  // Also makes the after-frame list be rebuilt, which is how a new component gets into it.
  componentsDirty_ = true;
}

void Engine::Tick() {
  const double real = services_.clock->RealSeconds();
  // A clock that steps back counts as no time passed. With 0.02 real seconds and a timeScale of
  // 0.5, game time moves by 0.01 and realTime by 0.02.
  time_.unscaledDeltaTime = std::max(0.0, real - lastReal_);
  lastReal_ = real;
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realTime += time_.unscaledDeltaTime;
  ++time_.frameCount;

  // Comes before the hooks, so the new scene's components get their first-show hook in this same
  // frame.
  CompletePendingLoad();
  services_.input->BeginFrame();
  RunFirstShowAndFrameHooks();
  RunTimers();
  RunAfterFrameHooks();
  ReleaseDestroyed();
  if (render_) render_(*this);
}

double Engine::SecondsUntilDue(double frameSeconds) const {
  if (!pendingLoads_.empty()) return 0;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // Game seconds to real ones: a paused game (scale 0) never reaches a game-time deadline.
  auto realFromGame = [&](double gameSeconds) { return time_.timeScale > 0 ? gameSeconds / time_.timeScale : kNever; };
  double due = kNever;
  // A tween moves every frame until the last one ends, also while one waits for its start.
  if (time_.time < animatingUntil_ && time_.timeScale > 0) due = frameSeconds;
  for (const Component* c : components_) {
    if (c->destroyed_) continue;
    if (c->shown_ && !c->started_) return 0;  // its first-show hook runs next frame
    if ((c->hasFrameHook_ || c->hasAfterFrameHook_) && c->shown_) {
      const double work = c->SecondsUntilFrameWork();
      due = std::min(due, work > 0 ? work : kFrameHookInterval);
    }
    for (const auto& call : c->calls_) due = std::min(due, realFromGame(call.due - time_.time));
    for (const auto& s : c->sequences_) {
      if (s.retired) continue;
      switch (s.wait.kind) {
        case WaitKind::GameSeconds: due = std::min(due, realFromGame(s.deadline - time_.time)); break;
        case WaitKind::RealSeconds: due = std::min(due, s.deadline - time_.realTime); break;
        case WaitKind::SceneLoaded:
          if (!s.wait.load || s.wait.load->isDone) return 0;
          break;                                            // a load still to come is a pending load, seen above
        default: due = std::min(due, frameSeconds); break;  // the next frame
      }
    }
  }
  return std::max(0.0, due);
}

void Engine::CompletePendingLoad() {
  if (pendingLoads_.empty()) return;
  // A load completes on a frame after the one that asked for it, one load per frame.
  if (pendingLoads_.front().requestedAtFrame >= time_.frameCount) return;
  auto load = pendingLoads_.front().load;
  // Taken off before the lookup, so an unknown name does not block the loads behind it.
  pendingLoads_.pop_front();
  auto it = scenes_.find(load->name);
  if (it == scenes_.end()) {
    Log::Error("no scene named " + load->name);
    return;
  }
  for (auto& root : sceneRoots_) root->MarkDestroyed();
  componentsDirty_ = true;
  // Kept until the end of the frame, because components_ still points into these objects and the
  // coming passes read their flags.
  for (auto& root : sceneRoots_) graveyard_.push_back(std::move(root));
  sceneRoots_.clear();
  sceneName_ = load->name;
  std::vector<std::unique_ptr<GameObject>> built;
  it->second(*this, built);
  // Roots join one at a time, hooks included, so a create hook in the first root cannot yet find
  // the later ones. isDone turns true only after all of them have joined.
  for (auto& root : built) Adopt(std::move(root), nullptr);
  load->isDone = true;
}

void Engine::RunFirstShowAndFrameHooks() {
  const size_t n = components_.size();  // components made during the pass start next frame
  // Two passes, so every first-show hook runs before any frame hook. Indexes are used because a
  // hook may add components and move the vector's storage.
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || !c->shown_ || c->started_) continue;
    c->started_ = true;
    c->OnFirstShow();
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // A component first shown by a hook during this pass is not started yet and waits for the next
    // frame.
    if (!c->destroyed_ && c->shown_ && c->started_) c->OnFrame();
  }
}

void Engine::RunTimers() {
  // Due delayed calls across all components, in the order they fall due.
  struct Due {
    Component* owner;
    double due;
    std::uint64_t order;
  };
  std::vector<Due> due;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->destroyed_) continue;
    for (auto& call : c->calls_)
      if (call.due <= time_.time) due.push_back({c, call.due, call.order});
  }
  // Equal times go by order: calls due at 2.0 with orders 9 and 5 and one due at 1.5 run as 1.5,
  // then 5, then 9.
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (const Due& d : due) {
    Component* c = d.owner;
    if (c->destroyed_) continue;
    // Looked up again, since an earlier operation may have cancelled this call or changed the
    // list. Calls added meanwhile are not in due and wait for the next frame, even when already
    // due.
    auto it = std::find_if(c->calls_.begin(), c->calls_.end(), [&](auto& call) { return call.order == d.order; });
    if (it == c->calls_.end()) continue;
    // Moved out and erased before it runs, because the operation may itself change calls_ and
    // invalidate the iterator.
    auto operation = std::move(it->operation);
    c->calls_.erase(it);
    if (operation) operation();
  }

  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || c->sequences_.empty()) continue;
    // Readiness is settled for all sequences before the first step, so one started by a step waits
    // for a later frame. These are pointers into sequences_, which is why finished entries are
    // purged only after the loop.
    std::vector<Component::RunningSequence*> ready;
    for (auto& s : c->sequences_)
      if (c->Ready(s)) ready.push_back(&s);
    for (auto* s : ready) {
      if (c->destroyed_) break;
      if (!s->retired) c->Step(*s);
    }
    c->PurgeFinishedSequences();
  }
}

void Engine::RunAfterFrameHooks() {
  // The flag stays set here, because ReleaseDestroyed still needs it to know that there is
  // something to sweep.
  if (componentsDirty_) SortAfterFrameHooks();
  const size_t n = afterFrame_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = afterFrame_[i];
    if (!c->destroyed_ && c->shown_ && c->started_) c->OnAfterFrame();
  }
}

void Engine::SortAfterFrameHooks() {
  afterFrame_.clear();
  for (Component* c : components_)
    if (!c->destroyed_) afterFrame_.push_back(c);
  // Stable, so components with equal AfterFrameOrder keep the order in which they were registered.
  std::stable_sort(afterFrame_.begin(), afterFrame_.end(),
                   [](Component* a, Component* b) { return a->AfterFrameOrder() < b->AfterFrameOrder(); });
}

void Engine::ReleaseDestroyed() {
  if (!componentsDirty_) {
    graveyard_.clear();
    return;
  }
  // Cleared before anything is freed, so a Destroy call made from a destructor sets it again for
  // the next frame.
  componentsDirty_ = false;
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
                    components_.end());
  // Both pointer lists drop the destroyed components before the graveyard frees them; the other
  // way round they would dangle.
  SortAfterFrameHooks();
  SweepDestroyed(survivors_, graveyard_);
  SweepDestroyed(sceneRoots_, graveyard_);
  graveyard_.clear();
}

void Engine::SetPaused(bool paused) {
  // A copy, because a hook may add components and invalidate iterators over the real list. Those
  // added during the loop are not called.
  auto live = components_;
  for (Component* c : live)
    if (!c->destroyed_) c->OnPause(paused);
}

void Engine::Quit() {
  auto live = components_;
  for (Component* c : live)
    if (!c->destroyed_) c->OnQuit();
  // Set last, so on a first call QuitRequested is still false inside the quit hooks.
  quitRequested_ = true;
}

namespace {

// Moves destroyed objects aside without freeing them, so no destructor runs while the tree is
// being walked. A destroyed object takes its subtree with it, so only the remaining ones are
// searched further.
void SweepDestroyed(std::vector<std::unique_ptr<GameObject>>& objects,
                    std::vector<std::unique_ptr<GameObject>>& graveyard) {
  for (auto& o : objects)
    if (o->Destroyed()) graveyard.push_back(std::move(o));
  // Moving an object out left a null pointer in its place.
  objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
  for (auto& o : objects)
    SweepDestroyed(const_cast<std::vector<std::unique_ptr<GameObject>>&>(o->children()), graveyard);
}

}  // namespace

}  // namespace wr::platform
