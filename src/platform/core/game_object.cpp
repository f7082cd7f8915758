/*
 * Holds an object's components and works out whether it is active in the hierarchy. A change of
 * its own flag or of its parent recomputes the cached state, brings each component's enabled state
 * in line, and then passes down to the children.
 */
#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace fc {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before the scene hears of the component, since the component reaches its
  // object through this pointer.
  component->gameObject_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(ref);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveState();
}

void GameObject::OnParentChanged() { RefreshActiveState(); }

void GameObject::RefreshActiveState() {
  const Transform* parent = transform_.parent();
  const bool nowActive = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  // Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
  // walk here.
  if (nowActive == activeInHierarchy_) return;
  activeInHierarchy_ = nowActive;
  // Callbacks may reparent or add components; walk by index over what exists now.
  const size_t count = components_.size();
  // The second bound covers a callback that shortens the list.
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component& c = *components_[i];
    SyncEnabledState(c);
    if (!nowActive) c.KillOwnRoutines();
  }
  // A copy, because callbacks in a child may reparent objects and change the live list during the
  // loop.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActiveState();
}

void GameObject::SyncEnabledState(Component& c) {
  const GameObject& owner = *c.gameObject_;
  const bool shouldBeEnabled = c.awoken_ && c.enabled_ && owner.activeInHierarchy_ && !c.destroyPending_;
  if (shouldBeEnabled && !c.enabledCallbackSent_) {
    // The flag changes before the callback, so a nested call sees the new state: a component that
    // disables itself in OnEnable gets its OnDisable, and neither callback is sent twice in a row.
    c.enabledCallbackSent_ = true;
    c.OnEnable();
  } else if (!shouldBeEnabled && c.enabledCallbackSent_) {
    c.enabledCallbackSent_ = false;
    c.OnDisable();
  }
}

}  // namespace fc
