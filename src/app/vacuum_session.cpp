/*
 * Sets up the vacuum scene, steps it and reports its state. The constructor adds the scene's
 * systems in a fixed order and then builds the objects, whose pointers are kept in objects_ and
 * are good only while scene_ lives. Step advances the scene and closes the compute device's frame.
 * Summary reads those objects, the tint and the audio into JSON together with StateHash, and
 * VacuumSummaryInWords turns that JSON into text without touching the session.
 */
#include "app/vacuum_session.h"

#include "app/autoplay/vacuum_autoplayer.h"
#include "app/sim/state_hasher.h"
#include "gpu/screen_col.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "vacuum/dust_manager.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/ghost.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/touch_controls.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_wire.h"

namespace fc {

namespace {

// Ghost mode is asked first and wins; "between" means that neither mode reports itself active.
const char* NozzleMode(const VacuumHead& nozzle) {
  if (nozzle.InGhostEatingMode()) return "ghost";
  if (nozzle.InDustMode()) return "dust";
  return "between";
}

}  // namespace

// computeContext_ is made from compute_ and programs_. Members are initialised in the order the
// class declares them, so both must be declared before it.
VacuumSession::VacuumSession(const VacuumSceneData& data, std::uint32_t seed, std::vector<InputEvent> script,
                             VacuumEffects effects, std::shared_ptr<const SoundBank> sounds, SessionAudio audio,
                             RenderDevice* drawing, bool autoplay)
    : compute_(drawing),
      programs_(data.programFolder),
      computeContext_(compute_.device(), programs_),
      scene_(std::make_unique<Scene>(seed)) {
  // With no tint passed in, the session owns one, because Summary and StateHash read screenCol_
  // unchecked. effects is the constructor's own copy, so filling in the pointer does not alter the
  // caller's, and it has to happen before the build, which receives effects.
  if (effects.screenCol == nullptr) {
    ownScreenCol_ = std::make_unique<ScreenCol>();
    effects.screenCol = ownScreenCol_.get();
  }
  screenCol_ = effects.screenCol;
  // The script player looks Input up anew in each BeginFrame, so it can be added before Input
  // exists. An empty script adds no player.
  if (!script.empty()) scene_->AddSystem<InputScriptPlayer>(std::move(script));
  input_ = &scene_->AddSystem<Input>();
  // The autoplayer's hand comes before the touch controls read the frame's
  // pointer.
  if (autoplay) autoplayer_ = &scene_->AddSystem<VacuumAutoplayer>(objects_);
  scene_->AddSystem<TouchControls>();
  scene_->AddSystem<PhysicsWorld>();
  scene_->AddSystem<UiSystem>();
  audio_ = &scene_->AddSystem<AudioSystem>(std::move(sounds), std::move(audio.backend));
  // Only the back-end was moved out of audio above; the muted flag is still there to read.
  audio_->SetMuted(audio.muted);
  // Provided before the build, so that the context is already there for whatever the build
  // creates.
  scene_->Provide(computeContext_);
  objects_ = BuildVacuumScene(*scene_, data, effects);
}

// The scene goes first: the character resets the tint as it is destroyed.
VacuumSession::~VacuumSession() { scene_.reset(); }

// The device's frame ends once per step and after the scene, so the compute work of one step falls
// into one device frame.
void VacuumSession::Step(float seconds) {
  scene_->Step(seconds);
  compute_.device().EndFrame();
}

void VacuumSession::SetScreenSize(int width, int height) {
  // The constructor adds the UiSystem unconditionally, so the lookup is used without a null test.
  scene_->system<UiSystem>()->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

nlohmann::json VacuumSession::Summary(const RunFacts& facts) const {
  const PlayerController& player = *objects_.player;
  const Vec3 position = player.transform().position();
  nlohmann::json summary = SummaryOpening(facts);
  summary["player"] = {{"x", JsonFloat(position.x)},
                       {"y", JsonFloat(position.y)},
                       {"z", JsonFloat(position.z)},
                       {"yaw", JsonFloat(player.transform().eulerAngles().y)}};
  summary["livesRemaining"] = player.livesRemaining;
  summary["red"] = JsonFloat(screenCol_->red);
  summary["greyScale"] = JsonFloat(screenCol_->greyScale);
  summary["dashes"] = player.dashesStarted();
  summary["planks"] = objects_.floor->plankCount();
  summary["bodiesShoved"] = player.bodiesShoved();
  summary["mode"] = NozzleMode(*objects_.nozzle);
  summary["streaksActive"] = objects_.nozzle->streaksActive();
  summary["hosePasses"] = objects_.vacuum->lastSolvePasses();
  summary["wireStretch"] = JsonFloat(objects_.wire->stretch());
  const GhostSpawner& spawner = *objects_.ghostSpawner;
  summary["ghosts"] = spawner.LiveGhosts().size();
  summary["ghostsSpawned"] = spawner.counts().spawned;
  summary["ghostsEaten"] = spawner.counts().eaten;
  // "hits" is the spawner's count of attacks; the lives left are reported on their own above.
  summary["hits"] = spawner.counts().attacks;
  const DustManager& dust = *objects_.dust;
  // While the dust is not running this is 0 rather than the configured number, so the text does
  // not speak of particles that are not in play.
  summary["dustParticles"] = dust.running() ? dust.numParticles : 0;
  summary["dustConsumed"] = dust.consumedCount();
  summary["readbacks"] = dust.readbacksCompleted();
  summary["sounds"] = audio_->plays();
  summary["stateHash"] = StateHash();
  return summary;
}

// The dust figures, the sound count, the streaks and the hose passes are in the summary but not in
// the hash, so two runs can share a hash and still differ in those.
std::string VacuumSession::StateHash() const {
  StateHasher h;
  AddObjectPoses(h, *scene_);
  const PlayerController& player = *objects_.player;
  h.Add(player.velocity), h.Add(player.velocitySmoothV), h.Add(player.externalForce), h.Add(player.faceDir());
  h.Add(player.dashTimeRemaining), h.Add(player.livesRemaining);
  h.Add(player.dashesStarted()), h.Add(player.bodiesShoved());
  // A character without a body adds nothing here, so having one or not also changes the hash.
  if (const Rigidbody* body = player.rb()) h.Add(body->velocity()), h.Add(body->angularVelocity());
  h.Add(screenCol_->red), h.Add(screenCol_->greyScale);
  const VacuumHead& nozzle = *objects_.nozzle;
  h.Add(nozzle.ghostModeTransitionT), h.Add(nozzle.nextLineSpawnTime);
  for (const Vec3 point : objects_.vacuum->hosePointsWorld) h.Add(point);
  for (const Vec3 point : objects_.wire->points) h.Add(point);
  // The old points go in as well as the current ones: two wires lying in the same place with
  // different old points are different states.
  for (const Vec3 point : objects_.wire->pointsOld) h.Add(point);
  const GhostSpawner& spawner = *objects_.ghostSpawner;
  h.Add(spawner.nextSpawnTime);
  h.Add(spawner.counts().spawned), h.Add(spawner.counts().eaten), h.Add(spawner.counts().attacks);
  // Ghosts are taken in the order LiveGhosts gives them. Their number is not added by itself, but
  // each one feeds the same set of fields, so one more or one fewer changes what is hashed.
  for (const Ghost* ghost : spawner.LiveGhosts()) {
    h.Add(ghost->attacking), h.Add(ghost->attackStartTime), h.Add(ghost->dying), h.Add(ghost->deathT);
    h.Add(ghost->shieldT), h.Add(ghost->timeSinceSpawn), h.Add(ghost->materialInstance.color);
  }
  // Covers random draws that have not yet had a visible effect.
  h.Add(scene_->random().GetState());
  return h.Hex();
}

std::string VacuumSummaryInWords(const nlohmann::json& summary) {
  const nlohmann::json& player = summary["player"];
  // Reads a double, as the floats were shortened by JsonFloat when stored: 2.1 prints as 2.1.
  const auto number = [](const nlohmann::json& value) { return FormatFloat(value.get<double>()); };
  // One wide signed type reads the counts whichever integer type they were stored from.
  const auto count = [](const nlohmann::json& value) { return std::to_string(value.get<long long>()); };
  std::string text = SummaryOpeningInWords(summary);
  text += "character at ";
  text += number(player["x"]) + ", " + number(player["y"]) + ", " + number(player["z"]);
  text += " facing ";
  text += number(player["yaw"]);
  text += "; lives ";
  text += count(summary["livesRemaining"]);
  text += ", dashes ";
  text += count(summary["dashes"]);
  text += ", bodies shoved ";
  text += count(summary["bodiesShoved"]) + "\n";
  text += "tint: red ";
  text += number(summary["red"]);
  text += ", grey ";
  text += number(summary["greyScale"]);
  text += "; planks ";
  text += count(summary["planks"]) + "\n";
  text += "nozzle: ";
  text += summary["mode"].get<std::string>();
  text += " mode, streaks ";
  text += count(summary["streaksActive"]);
  text += "; hose passes ";
  text += count(summary["hosePasses"]);
  text += "; wire stretch ";
  text += number(summary["wireStretch"]) + "\n";
  text += "ghosts: ";
  text += count(summary["ghosts"]);
  text += " about, ";
  text += count(summary["ghostsSpawned"]);
  text += " spawned, ";
  text += count(summary["ghostsEaten"]);
  text += " eaten, ";
  text += count(summary["hits"]);
  text += " hits; dust: ";
  text += count(summary["dustConsumed"]);
  text += " of ";
  text += count(summary["dustParticles"]);
  text += " gone in, ";
  text += count(summary["readbacks"]);
  text += " read-backs\n";
  // The hash is stored as a string of hex digits, so it is read as text and not through count.
  text += "state ";
  text += summary["stateHash"].get<std::string>() + "\n";
  return text;
}

}  // namespace fc
