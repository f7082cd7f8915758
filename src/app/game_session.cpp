#include "app/game_session.h"

#include "app/autoplay/autoplayer.h"
#include "game/ai_manager.h"
#include "game/constants.h"
#include "game/stored_progress.h"
#include "platform/core/settings_file.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"
#include "ui/home_screen.h"
#include "ui/ui_manager.h"

namespace fc {

GameSession::GameSession(const FirefightingAssets& assets, const SessionPaths& paths, std::uint32_t seed,
                         std::vector<InputEvent> script, bool autoplay, SessionAudio audio)
    : store_(paths.prefsMedium ? paths.prefsMedium() : std::make_unique<SettingsFile>(paths.prefs)),
      analytics_(paths.events),
      scene_(std::make_unique<Scene>(seed)) {
  store_.Load();
  RepairStoredProgress(store_, ReachableProgressOf(assets.upgrades, assets.levels, assets.scene.player.maxMoveSpeed,
                                                   static_cast<int>(assets.scene.powerShoots.size())));
  scene_->Provide(store_);
  scene_->Provide(analytics_);
  // The script writes input at the start of a frame; Input itself only
  // remembers each frame's state at its end.
  if (!script.empty()) scene_->AddSystem<InputScriptPlayer>(std::move(script));
  input_ = &scene_->AddSystem<Input>();
  // The autoplayer's hand comes before the UI reads the frame's presses.
  if (autoplay) autoplayer_ = &scene_->AddSystem<Autoplayer>(objects_, seed ^ 0x5eedu);
  scene_->AddSystem<PhysicsWorld>();
  scene_->AddSystem<NavMeshSystem>();
  scene_->AddSystem<UiSystem>();
  audio_ = &scene_->AddSystem<AudioSystem>(assets.sounds, std::move(audio.backend));
  audio_->SetMuted(audio.muted || store_.GetInt(Constants::PREFS_SOUND_ON, 1) == 0);
  objects_ = BuildFirefightingScene(*scene_, assets);
}

std::size_t GameSession::eventsWrittenAfterFlush() const {
  // Flushing changes nothing a caller can see but the count's timing.
  const_cast<Quorvel&>(analytics_).Flush();
  return analytics_.eventsWritten();
}

void GameSession::SetScreenSize(int width, int height) {
  scene_->system<UiSystem>()->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void GameSession::StartPlay() {
  // As a touch on the title view would, but without the camera's flight.
  if (objects_.ui != nullptr && objects_.ui->homeScreen != nullptr && objects_.ui->homeScreen->homeScreenOn) {
    objects_.ui->homeScreen->StartPlayNow();
  } else if (objects_.director != nullptr) {
    objects_.director->StartGame();
  }
}

void GameSession::ShowFocusPaused(bool paused) {
  if (objects_.ui != nullptr) objects_.ui->ShowFocusPaused(paused);
}

GameSession::~GameSession() {
  // The scene goes first: components may raise events while they are torn
  // down, and they must still find the store and the analytics file.
  scene_.reset();
  analytics_.Flush();
}

}  // namespace fc
