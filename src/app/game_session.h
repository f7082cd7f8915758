#pragma once
// One running fire-fighting game: the saved progress, the analytics file,
// the scene with its input and the built objects. Every face of the program
// (sim, play, tests) drives one of these.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/data/firefighting_assets.h"
#include "app/scenes/firefighting_scene.h"
#include "app/session_audio.h"
#include "app/sim/input_script.h"
#include "platform/audio/audio_system.h"
#include "platform/core/analytics.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"

namespace fc {

class Autoplayer;
class Input;

struct SessionPaths {
  std::filesystem::path prefs;
  std::filesystem::path events;
  // When set, the progress is kept in the medium it makes instead of the
  // prefs file (the browser keeps it in its own storage).
  std::function<std::unique_ptr<SettingsMedium>()> prefsMedium = nullptr;
};

class GameSession {
 public:
  // Loads the settings store (a broken file is kept aside and play starts
  // from defaults), repairs stored progress that play could not have
  // produced, and builds the scene. The assets are validated already.
  // With autoplay the session plays itself through its input.
  // Sound starts muted with `audio.muted` or when the store's "SoundOn"
  // is 0.
  GameSession(const FirefightingAssets& assets, const SessionPaths& paths, std::uint32_t seed,
              std::vector<InputEvent> script = {}, bool autoplay = false, SessionAudio audio = {});
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession();

  // One frame of the given length.
  void Step(float seconds) { scene_->Step(seconds); }
  // The screen the UI is laid out for and the pointer moves on, in pixels
  // (1080 x 1920 until set). Set it before the first frame, and again when
  // a window changes size.
  void SetScreenSize(int width, int height);
  // Starts play through the director, as the home screen does.
  void StartPlay();
  // Shows or hides "Paused" over the picture, for a window that has lost
  // its focus and stopped stepping the game.
  void ShowFocusPaused(bool paused);

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  SettingsStore& store() { return store_; }
  const SettingsStore& store() const { return store_; }
  Quorvel& analytics() { return analytics_; }
  // Events appended to the analytics file so far (waits for the writer).
  std::size_t eventsWrittenAfterFlush() const;
  Input& input() { return *input_; }
  AudioSystem& audio() { return *audio_; }
  const AudioSystem& audio() const { return *audio_; }
  const FirefightingScene& objects() const { return objects_; }
  // The autoplayer, when the session plays itself.
  const Autoplayer* autoplayer() const { return autoplayer_; }

 private:
  SettingsStore store_;
  Quorvel analytics_;
  std::unique_ptr<Scene> scene_;
  Input* input_ = nullptr;
  AudioSystem* audio_ = nullptr;
  Autoplayer* autoplayer_ = nullptr;
  FirefightingScene objects_;
};

}  // namespace fc
