#include "app/vacuum_session.h"

#include "app/sim/state_hasher.h"
#include "gpu/screen_col.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/touch_controls.h"

namespace fc {

VacuumSession::VacuumSession(const VacuumSceneData& data, std::uint32_t seed, std::vector<InputEvent> script,
                             VacuumEffects effects, std::shared_ptr<const SoundBank> sounds, SessionAudio audio)
    : scene_(std::make_unique<Scene>(seed)) {
  if (effects.screenCol == nullptr) {
    ownScreenCol_ = std::make_unique<ScreenCol>();
    effects.screenCol = ownScreenCol_.get();
  }
  screenCol_ = effects.screenCol;
  if (!script.empty()) scene_->AddSystem<InputScriptPlayer>(std::move(script));
  input_ = &scene_->AddSystem<Input>();
  scene_->AddSystem<TouchControls>();
  scene_->AddSystem<PhysicsWorld>();
  scene_->AddSystem<UiSystem>();
  audio_ = &scene_->AddSystem<AudioSystem>(std::move(sounds), std::move(audio.backend));
  audio_->SetMuted(audio.muted);
  objects_ = BuildVacuumScene(*scene_, data, effects);
}

// The scene goes first: the character resets the tint as it is destroyed.
VacuumSession::~VacuumSession() { scene_.reset(); }

void VacuumSession::SetScreenSize(int width, int height) {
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
  summary["sounds"] = audio_->plays();
  summary["stateHash"] = StateHash();
  return summary;
}

std::string VacuumSession::StateHash() const {
  StateHasher h;
  AddObjectPoses(h, *scene_);
  const PlayerController& player = *objects_.player;
  h.Add(player.velocity), h.Add(player.velocitySmoothV), h.Add(player.externalForce), h.Add(player.faceDir());
  h.Add(player.dashTimeRemaining), h.Add(player.livesRemaining);
  h.Add(player.dashesStarted()), h.Add(player.bodiesShoved());
  if (const Rigidbody* body = player.rb()) h.Add(body->velocity()), h.Add(body->angularVelocity());
  h.Add(screenCol_->red), h.Add(screenCol_->greyScale);
  h.Add(scene_->random().GetState());
  return h.Hex();
}

std::string VacuumSummaryInWords(const nlohmann::json& summary) {
  const nlohmann::json& player = summary["player"];
  const auto number = [](const nlohmann::json& value) { return FormatFloat(value.get<double>()); };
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
  text += "state ";
  text += summary["stateHash"].get<std::string>() + "\n";
  return text;
}

}  // namespace fc
