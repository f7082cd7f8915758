#pragma once
// One running vacuum scene: the scene with its input and physics, the
// built objects, the full-screen tint the character drives, and the
// compute the ghosts and the dust run on.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/data/vacuum_scene_data.h"
#include "app/scenes/vacuum_scene.h"
#include "app/session_audio.h"
#include "app/sim/input_script.h"
#include "app/sim/sim_summary.h"
#include "app/view/scene_compute.h"
#include "gpu/compute_context.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/render/compute_program_library.h"

namespace fc {

class Input;
class RenderDevice;
class ScreenCol;
class VacuumAutoplayer;

class VacuumSession {
 public:
  // effects: the camera's chain and the shared tint (owned elsewhere and
  // outliving the session); without a tint the session keeps one of its own
  // so the character always has one to drive. sounds: the bank the scene
  // plays from (none: every play is an unknown, silent sound); audio: where
  // it goes, and whether it starts muted. drawing: the render device that
  // draws the scene's frames, whose compute device the ghosts and the dust
  // then run on (so the frames draw the buffers they write); none (null)
  // for a run that draws nothing, which runs them on a CPU device of the
  // session's own. Whatever the device, the game state is the same. With
  // autoplay the session plays itself through its input (VacuumAutoplayer).
  VacuumSession(const VacuumSceneData& data, std::uint32_t seed, std::vector<InputEvent> script = {},
                VacuumEffects effects = {}, std::shared_ptr<const SoundBank> sounds = nullptr, SessionAudio audio = {},
                RenderDevice* drawing = nullptr, bool autoplay = false);
  VacuumSession(const VacuumSession&) = delete;
  VacuumSession& operator=(const VacuumSession&) = delete;
  ~VacuumSession();

  // One game frame, then the end of the compute device's frame (which
  // moves the read-backs on), drawn or not.
  void Step(float seconds);
  // The screen the pointer moves on, in pixels.
  void SetScreenSize(int width, int height);

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  Input& input() { return *input_; }
  AudioSystem& audio() { return *audio_; }
  const AudioSystem& audio() const { return *audio_; }
  const VacuumScene& objects() const { return objects_; }
  const ScreenCol& screenCol() const { return *screenCol_; }
  // The autoplayer, when the session plays itself.
  const VacuumAutoplayer* autoplayer() const { return autoplayer_; }
  ComputeDevice& computeDevice() { return compute_.device(); }

  // scene, frames, seconds, player {x, y, z, yaw}, livesRemaining, red,
  // greyScale, dashes, planks, bodiesShoved, the nozzle's mode ("dust",
  // "ghost" or "between"), streaksActive, hosePasses (the hose solve's
  // passes in the last frame), wireStretch, ghosts (about now),
  // ghostsSpawned, ghostsEaten, hits (the ghosts' lunges through the
  // character), dustParticles, dustConsumed (as the last read-back had
  // it), readbacks (completed), sounds (plays by name) and stateHash.
  nlohmann::json Summary(const RunFacts& facts) const;
  // Every object's name, activity and local pose, the character's values,
  // the tints, the nozzle's mode value and next streak time, the hose's
  // points, the wire's points and their last positions, every ghost's
  // state, the spawner's clock and counts, and the random state: the same
  // data, seed and input give the same hash. What comes back from the
  // compute device (the dust count) is left out, so the hash is the same
  // whichever device ran the kernels.
  std::string StateHash() const;

 private:
  std::unique_ptr<ScreenCol> ownScreenCol_;
  ScreenCol* screenCol_ = nullptr;
  // The compute outlives the scene: the scene's components release their
  // programs and buffers on it as they go.
  SceneCompute compute_;
  ComputeProgramLibrary programs_;
  ComputeContext computeContext_;
  std::unique_ptr<Scene> scene_;
  Input* input_ = nullptr;
  AudioSystem* audio_ = nullptr;
  VacuumAutoplayer* autoplayer_ = nullptr;
  VacuumScene objects_;
};

// The summary in a few lines for a person.
std::string VacuumSummaryInWords(const nlohmann::json& summary);

}  // namespace fc
