#pragma once
// One running prototypes scene: the scene with its input, physics,
// navigation and debug lines, and the built objects. The ink effect works
// in the renders after each frame, so every face of the program renders
// every frame, on the GL device or, headless, on the null device.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/data/prototypes_scene_data.h"
#include "app/scenes/prototypes_scene.h"
#include "app/sim/input_script.h"
#include "app/sim/sim_summary.h"
#include "platform/core/scene.h"

namespace fc {

class Input;

class PrototypesSession {
 public:
  PrototypesSession(const PrototypesSceneData& data, std::uint32_t seed, std::vector<InputEvent> script = {});
  PrototypesSession(const PrototypesSession&) = delete;
  PrototypesSession& operator=(const PrototypesSession&) = delete;
  ~PrototypesSession();

  void Step(float seconds) { scene_->Step(seconds); }
  // The screen the pointer moves on, in pixels.
  void SetScreenSize(int width, int height);

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  Input& input() { return *input_; }
  const PrototypesScene& objects() const { return objects_; }

  // scene, frames, seconds, boids2d, boids3d, inkAlive, inkTotal, walkers,
  // nearestSearchLength (per flock) and stateHash.
  nlohmann::json Summary(const RunFacts& facts) const;
  // Every object's name, activity and local pose, the ink blobs, the flock
  // means, the random state: the same seed and input give the same hash.
  std::string StateHash() const;

 private:
  std::unique_ptr<Scene> scene_;
  Input* input_ = nullptr;
  PrototypesScene objects_;
};

// The summary in a few lines for a person.
std::string PrototypesSummaryInWords(const nlohmann::json& summary);

}  // namespace fc
