#pragma once
// An engine system stepped by the scene's frame loop (physics, navigation,
// particles, input, ...). Systems run in the order they were added.

namespace fc {

class Scene;

class SceneSystem {
 public:
  SceneSystem() = default;
  SceneSystem(const SceneSystem&) = delete;
  SceneSystem& operator=(const SceneSystem&) = delete;
  virtual ~SceneSystem() = default;

  // Start of a frame, before any component code (input is sampled here).
  virtual void BeginFrame(Scene& /*scene*/) {}
  // One physics step of fixedDeltaTime, after the components' FixedUpdate.
  virtual void FixedStep(Scene& /*scene*/, float /*fixedDeltaTime*/) {}
  // After the frame's updates, routines and tweens, before LateUpdate.
  virtual void Frame(Scene& /*scene*/, float /*deltaTime*/) {}
  // End of a frame, after LateUpdate and before destruction takes effect.
  virtual void EndFrame(Scene& /*scene*/) {}
};

}  // namespace fc
