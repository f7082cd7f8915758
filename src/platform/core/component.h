#pragma once
// Base of every behaviour attached to a scene object. The scene calls the
// entry points at fixed moments of an object's life and of each frame:
//
//   Awake        once, at creation (for objects built by a template or the
//                scene builder: after the whole hierarchy exists)
//   OnEnable     each time the component becomes enabled and its object
//                active in the hierarchy
//   Start        once, before its first frame, at the first frame start at
//                which it is enabled and active
//   FixedUpdate  every physics step
//   Update       every frame
//   LateUpdate   every frame, after all updates, routines and tweens
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when its destruction takes effect (end of frame)
//   OnRenderObject  each time a camera has rendered the scene (by the
//                scene renderer, on every render device, the null one
//                included), with the immediate-mode drawing of that render
//   OnRenderImage  the rendered image is post-processed: for components on
//                the camera's object that say PostProcessesImage(), after
//                the scene and the OnRenderObject drawing, before the UI.
//                The camera then renders into a temporary texture (source)
//                and each such component, in order, draws its source into
//                its destination (the next one's source; the last one's is
//                the frame's target). What it takes from the pool it gives
//                back within the frame.
//
// Physics contacts arrive through the On*Trigger*/OnCollision* entry points
// during the physics step.

#include <cstdint>
#include <type_traits>

#include "platform/routine/routine.h"

namespace fc {

class GameObject;
class Transform;
class Scene;
class Collider;
class ImmediateDraw;
class Graphics;
struct RenderTexture;
struct RenderTarget;
struct Collision;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Per-object routines. The first step runs inside StartRoutine. They end
  // with the component and stop when its object leaves the active
  // hierarchy; disabling only the component does not stop them. Starting a
  // routine on an inactive object logs an error and starts nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle entry points (see above).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnRenderObject(ImmediateDraw& /*draw*/) {}
  // True for a component that implements OnRenderImage; the camera renders
  // off screen only when one of its object's components says so.
  virtual bool PostProcessesImage() const { return false; }
  virtual void OnRenderImage(Graphics& /*graphics*/, const RenderTexture& /*source*/,
                             const RenderTarget& /*destination*/) {}

  // Physics contacts (delivered during the physics step).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}

  // Whether this is a rigid body. Every collider looks for the nearest
  // enabled body up its hierarchy at each physics step; this flag, set by
  // the body's own constructor, spares that walk a dynamic_cast of every
  // component on the way, which was a tenth of a frame with 1000 fires.
  bool isRigidbody() const { return isRigidbody_; }

  // The per-frame entry points a kind of component overrides, known when
  // it is added (GameObject::AddComponent): the scene calls each entry
  // point only on the components that have one of their own, so the
  // thousands of pooled parts with none cost nothing each frame.
  enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1u << 0,
    kUpdateHook = 1u << 1,
    kLateUpdateHook = 1u << 2,
    kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
  };
  template <typename T>
  static constexpr std::uint8_t FrameHooksOf();
  std::uint8_t frameHooks() const { return frameHooks_; }

 protected:
  void MarkAsRigidbody() { isRigidbody_ = true; }

 private:
  friend class GameObject;
  friend class Scene;

  // Ends the routines this component started. Most components never start
  // one, and they skip the scheduler's walk over every running routine,
  // which a pooled part going out of use would otherwise pay.
  void KillOwnRoutines();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCallbackSent_ = false;  // OnEnable sent and no OnDisable since
  bool destroyPending_ = false;
  bool isRigidbody_ = false;
  bool ranRoutines_ = false;  // StartRoutine has started one
  // Until AddComponent says otherwise, every entry point is called.
  std::uint8_t frameHooks_ = kAllFrameHooks;
};

namespace component_detail {
// A kind inherits the base's entry point when naming it through the kind
// gives Component's own member. One it cannot name (declared private)
// counts as its own.
template <typename T>
concept InheritsFixedUpdate = requires {
  requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <typename T>
concept InheritsUpdate = requires {
  requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <typename T>
concept InheritsLateUpdate = requires {
  requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
}  // namespace component_detail

template <typename T>
constexpr std::uint8_t Component::FrameHooksOf() {
  std::uint8_t hooks = 0;
  if constexpr (!component_detail::InheritsFixedUpdate<T>) hooks |= kFixedUpdateHook;
  if constexpr (!component_detail::InheritsUpdate<T>) hooks |= kUpdateHook;
  if constexpr (!component_detail::InheritsLateUpdate<T>) hooks |= kLateUpdateHook;
  return hooks;
}

}  // namespace fc
