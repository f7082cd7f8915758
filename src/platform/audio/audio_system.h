#pragma once
// The scene's sound: the one place game code asks for a sound to play.
// It looks sounds up by name in the bank, applies the voice limits
// (voice_table.h), the mute and the master volume, keeps the listener's
// pose, and hands what plays to a back-end: the live device, the offline
// mix, or nothing. It counts every voice it starts, by sound name, so a
// headless run can tell what would have been heard.
//
// Sound has a random generator of its own (for pitch variation) and never
// draws from the scene's, so sound never changes a run's course.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/spatial.h"
#include "platform/audio/voice_table.h"
#include "platform/core/random.h"
#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

class Scene;

class AudioSystem : public SceneSystem {
 public:
  // All sounds together play at most this many voices at once: few enough
  // for a phone's mixer, and with the per-sound limits a burst of events
  // cannot add up to a clipping sum.
  static constexpr int kMaxVoices = 24;
  // The playback rates SetPitch accepts.
  static constexpr float kMinPitch = 0.5f;
  static constexpr float kMaxPitch = 2.0f;

  // No back-end: silent. The bank may be empty (every play is then an
  // unknown sound).
  explicit AudioSystem(std::shared_ptr<const SoundBank> bank, std::unique_ptr<AudioBackend> backend = nullptr);

  // Starts the named sound at a world position (a sound that is not
  // positional ignores it) with the recipe's gain times `gain`. Returns the
  // voice, or kNoVoice when muted, dropped by a voice limit, or the name is
  // unknown (logged once per name).
  VoiceId Play(std::string_view name, Vec3 position = {}, float gain = 1.0f);
  // Changes a playing voice (a loop's gain that follows the game, say);
  // a voice that has ended is left alone.
  void SetGain(VoiceId voice, float gain);
  void SetPosition(VoiceId voice, Vec3 position);
  // Changes a playing voice's playback rate (a hum that rises with the
  // machine's effort), kept within 0.5..2 as every back-end can play it.
  // Meant for loops: a one-shot keeps the end time it started with.
  void SetPitch(VoiceId voice, float pitch);
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;

  void SetListener(const ListenerPose& listener);
  const ListenerPose& listener() const { return listener_; }

  // Muting stops every voice and plays nothing until unmuted.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  // While suspended (the window lost its focus and the game stands still)
  // nothing is heard; voices go on silently, so a loop is heard again on
  // the resume and a one-shot that ended meanwhile is not.
  void SetSuspended(bool suspended);
  bool suspended() const { return suspended_; }
  // 0..1, applied to everything.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  // Voices started, and plays refused by a voice limit, by sound name.
  const std::map<std::string, int, std::less<>>& plays() const { return plays_; }
  const std::map<std::string, int, std::less<>>& dropped() const { return dropped_; }
  std::size_t voicesPlaying() const { return voices_.playing(); }
  const SoundBank& bank() const { return *bank_; }

  // Moves the sound clock on by the frame's real (unscaled) time: sounds go
  // on while play is paused.
  void EndFrame(Scene& scene) override;
  void Advance(double seconds);

 private:
  struct Playing {
    VoiceParams params;
    float playGain = 1.0f;
  };
  Playing* FindPlaying(VoiceId voice);
  VoiceParams* Find(VoiceId voice);
  // Takes the voice off the playing list; whether it was on it.
  bool ErasePlaying(VoiceId voice);

  std::shared_ptr<const SoundBank> bank_;
  std::unique_ptr<AudioBackend> backend_;
  VoiceTable voices_{kMaxVoices};
  // At most kMaxVoices entries, reserved at construction: starting and
  // ending sounds in play allocates nothing, and a search of so few is
  // as quick as a hash.
  std::vector<std::pair<VoiceId, Playing>> playing_;
  ListenerPose listener_;
  void ApplyMasterGain();

  bool muted_ = false;
  bool suspended_ = false;
  float masterVolume_ = 1.0f;
  Random pitchRandom_{0x50d1u};
  std::map<std::string, int, std::less<>> plays_;
  std::map<std::string, int, std::less<>> dropped_;
  std::set<std::string, std::less<>> unknownReported_;
};

// The scene's audio system, if it has one, for code that plays sounds.
AudioSystem* SceneAudio(const Scene& scene);
// Plays the named sound through the scene's audio system; a scene without
// one plays nothing. Returns the voice, as AudioSystem::Play does.
VoiceId PlaySound(const Scene& scene, std::string_view name, Vec3 position = {}, float gain = 1.0f);

}  // namespace fc
