/*
 * Builds a prototypes scene with its engine systems and reports on its state. The constructor
 * fills a seeded scene and keeps the built objects, which Summary and StateHash later read.
 * Summary includes the hash, and PrototypesSummaryInWords turns that JSON into text.
 */
#include "app/prototypes_session.h"

#include "app/sim/state_hasher.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/debug_lines.h"
#include "platform/ui/ui_system.h"
#include "prototypes/boid_controller.h"
#include "prototypes/flock_controller.h"
#include "prototypes/spreading_of_ink_effect.h"

namespace fc {

PrototypesSession::PrototypesSession(const PrototypesSceneData& data, std::uint32_t seed,
                                     std::vector<InputEvent> script)
    : scene_(std::make_unique<Scene>(seed)) {
  // With an empty script no player system is added.
  if (!script.empty()) scene_->AddSystem<InputScriptPlayer>(std::move(script));
  input_ = &scene_->AddSystem<Input>();
  scene_->AddSystem<PhysicsWorld>();
  scene_->AddSystem<NavMeshSystem>();
  scene_->AddSystem<DebugLines>();
  scene_->AddSystem<UiSystem>();
  // Built last, when the systems above are already in the scene.
  objects_ = BuildPrototypesScene(*scene_, data);
}

// Members are destroyed in reverse order of declaration, so objects_ goes before scene_, in which
// it was built.
PrototypesSession::~PrototypesSession() = default;

void PrototypesSession::SetScreenSize(int width, int height) {
  // The constructor always adds a UiSystem, so the result is used without a null check.
  scene_->system<UiSystem>()->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

nlohmann::json PrototypesSession::Summary(const RunFacts& facts) const {
  nlohmann::json summary = SummaryOpening(facts);
  summary["boids2d"] = objects_.flock2d->boids.size();
  summary["boids3d"] = objects_.flock3d->flockList.size();
  summary["inkAlive"] = objects_.ink->aliveCount();
  summary["inkTotal"] = objects_.ink->spawnCount();
  summary["walkers"] = objects_.walkers.size();
  summary["nearestSearchLength"] = {{"flock2d", JsonFloat(objects_.nearest2d->tree().AverageSearchLength())},
                                    {"flock3d", JsonFloat(objects_.nearest3d->tree().AverageSearchLength())}};
  summary["stateHash"] = StateHash();
  return summary;
}

std::string PrototypesSession::StateHash() const {
  StateHasher h;
  AddObjectPoses(h, *scene_);
  // Blobs count whether isLife is set or not.
  for (const InkShape& ink : objects_.ink->inks) {
    h.Add(ink.x), h.Add(ink.y), h.Add(ink.speed), h.Add(ink.size), h.Add(ink.lifeTime), h.Add(ink.tick);
    h.Add(ink.isLife);
  }
  h.Add(objects_.ink->isClear), h.Add(objects_.ink->spawnCount());
  h.Add(objects_.flock2d->flockCenter), h.Add(objects_.flock2d->flockVelocity);
  h.Add(objects_.flock3d->flockCenter), h.Add(objects_.flock3d->flockVelocity);
  // Tells apart two runs that look alike but have drawn different amounts of randomness.
  h.Add(scene_->random().GetState());
  return h.Hex();
}

// Needs the keys that Summary writes: [] on a const JSON object is undefined for a missing key,
// and get throws on a wrong type.
std::string PrototypesSummaryInWords(const nlohmann::json& summary) {
  std::string text = SummaryOpeningInWords(summary);
  text += "flocks: " + std::to_string(summary["boids2d"].get<size_t>()) + " flat, " +
          std::to_string(summary["boids3d"].get<size_t>()) + " in 3-D; walkers " +
          std::to_string(summary["walkers"].get<size_t>()) + "\n";
  text += "ink: " + std::to_string(summary["inkAlive"].get<int>()) + " blobs alive, " +
          std::to_string(summary["inkTotal"].get<int>()) + " made\n";
  text += "state " + summary["stateHash"].get<std::string>() + "\n";
  return text;
}

}  // namespace fc
