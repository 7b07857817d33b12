#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

namespace wr::platform {

class Engine;

// A named scene object: active flag, parent and children, layout rectangle, optional
// widgets and any number of components.
class GameObject {
public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const { return active_ && (!parent_ || parent_->ActiveInHierarchy()); }
  void SetActive(bool active);
  bool Destroyed() const { return destroyed_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Adds a child built outside the world; it joins the world with its parent.
  GameObject& AddChild(std::unique_ptr<GameObject> child);
  GameObject& AddChild(std::string name) { return AddChild(std::make_unique<GameObject>(std::move(name))); }
  // Direct child by name, or a path of names joined by "/".
  GameObject* Child(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void DestroyChildren();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine* engine() const { return engine_; }

  RectTransform rect;
  std::optional<TextWidget> text;
  std::optional<ImageWidget> image;
  std::optional<SliderWidget> slider;
  std::optional<ScrollViewWidget> scroll;
  std::optional<ButtonWidget> button;
  std::optional<TextInputWidget> input;
  std::optional<Animator> animator;
  std::optional<Tween> tween;  // set through Engine::Animate
  // Drawn under this object, each as it was when shown, while this object shows and they
  // do not: the screen a dialog dims though the menu has hidden it. Never touchable.
  std::vector<GameObject*> backdrops;

private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  void JoinWorld(Engine* engine);        // registers this subtree with the engine
  void PropagateActive(bool nowActive);  // show/hide hooks after an activity change
  void MarkDestroyed();

  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace wr::platform
