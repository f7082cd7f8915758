#pragma once
// What plays the voices the audio system decides to play: the live device
// (OpenAL), the offline mix into a WAV file, or nothing at all. The system
// has applied the voice limits already; a back-end plays what it is told.

#include <cstddef>

#include "platform/audio/sound_bank.h"
#include "platform/audio/spatial.h"
#include "platform/audio/voice_table.h"
#include "platform/core/vec.h"

namespace fc {

struct VoiceParams {
  std::size_t sound = 0;  // index in the bank
  float gain = 1.0f;      // the recipe's gain times the play's
  float pitch = 1.0f;     // playback rate; 2 is an octave up and half as long
  Vec3 position;          // world place of a positioned sound
  bool positional = true;
  bool loop = false;
};

class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // Called once, before any voice starts; the bank outlives the back-end.
  virtual void Load(const SoundBank& bank) = 0;
  virtual void Start(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetListener(const ListenerPose& listener) = 0;
  virtual void SetMasterGain(float gain) = 0;
  // The frame's time has passed (the offline mix renders it).
  virtual void Advance(double seconds) = 0;
};

// Plays nothing; headless runs count what would play in the system itself.
class SilentBackend final : public AudioBackend {
 public:
  void Load(const SoundBank&) override {}
  void Start(VoiceId, const VoiceParams&) override {}
  void Update(VoiceId, const VoiceParams&) override {}
  void Stop(VoiceId) override {}
  void SetListener(const ListenerPose&) override {}
  void SetMasterGain(float) override {}
  void Advance(double) override {}
};

}  // namespace fc
