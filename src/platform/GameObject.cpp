/*
 * Keeps the object tree and turns changes in it into component hooks. Outside an engine, objects
 * only store their children and components; once JoinWorld has registered them, PropagateActive
 * runs the create and show hooks. Hooks may change the tree during a walk, so the walks go by
 * index and recheck the flags.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"

namespace wr::platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active_ == active || destroyed_) return;
  // Hooks follow the effective state: under a hidden parent only the flag changes, and no hook
  // runs.
  const bool was = ActiveInHierarchy();
  active_ = active;
  const bool now = ActiveInHierarchy();
  if (engine_ && was != now) PropagateActive(now);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (engine_) {
    ref.JoinWorld(engine_);
    if (ref.ActiveInHierarchy()) ref.PropagateActive(true);
  }
  return ref;
}

// An empty path gives this object itself. Each level takes the first live child of that name and
// does not go back to try a namesake.
GameObject* GameObject::Child(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [&](auto& p) { return p.get() == this; });
  if (it == s.end()) return;
  auto self = std::move(*it);
  s.erase(it);
  // Clamped after the removal, so with 4 children an index of 9 becomes 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, std::move(self));
}

void GameObject::DestroyChildren() {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (engine_)
      engine_->Destroy(children_[i].get());
    else
      children_[i]->destroyed_ = true;
  }
  // Within an engine the children stay listed until the end-of-frame sweep; outside one they are
  // freed here.
  if (!engine_) children_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  if (engine_) {
    engine_->Register(c);
    if (ActiveInHierarchy()) {
      // Set before the hook, so toggling the object inside OnCreate does not run it twice. Such a
      // toggle may already have shown the component, hence the shown_ test below.
      c->created_ = true;
      c->OnCreate();
      if (!c->destroyed_ && c->enabled_ && ActiveInHierarchy() && !c->shown_) {
        c->shown_ = true;
        c->OnShow();
      }
    }
  }
}

void GameObject::JoinWorld(Engine* engine) {
  engine_ = engine;
  for (auto& c : components_) engine->Register(c.get());
  for (auto& child : children_) child->JoinWorld(engine);
}

void GameObject::PropagateActive(bool nowActive) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || destroyed_) continue;
    if (nowActive) {
      if (!ActiveInHierarchy()) return;  // a hook hid the object again
      if (!c->created_) {
        c->created_ = true;
        c->OnCreate();
      }
      if (!c->destroyed_ && c->enabled_ && ActiveInHierarchy() && !c->shown_) {
        c->shown_ = true;
        c->OnShow();
      }
    } else if (c->shown_) {
      c->shown_ = false;
      c->OnHide();
      // Hiding stops sequences but leaves delayed calls, which still fall due while hidden.
      c->StopAllSequences();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    if (child->active_ && !child->destroyed_) child->PropagateActive(nowActive);
  }
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  // Children go first, so a component's OnDestroy finds the objects below it already destroyed.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDestroyed();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (c->shown_) {
      c->shown_ = false;
      c->OnHide();
    }
    c->destroyed_ = true;
    c->OnDestroy();
    // Comes after OnDestroy, so calls scheduled in that hook are dropped too.
    c->calls_.clear();
    c->StopAllSequences();
  }
  destroyed_ = true;
}

}  // namespace wr::platform
