#pragma once
// The offline mix: renders every voice the audio system plays into a
// stereo WAV file as the run goes, with the same rules as live play
// (the voice limits are the system's; distance gains and panning follow
// spatial.h, pitch resamples by linear interpolation). The sum passes a
// soft limiter that leaves quiet mixes untouched and keeps loud ones below
// full scale, as the live device's output limiter does. It also measures
// the mix, so a run can be checked without listening to it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/wav_writer.h"

namespace fc {

struct MixFigures {
  double seconds = 0.0;
  float peak = 0.0f;  // largest sample magnitude written, 0..1
  float rms = 0.0f;   // over both channels and the whole run
  float rmsLeft = 0.0f;
  float rmsRight = 0.0f;
  // Voices that put at least one sample into the mix, by sound name.
  std::map<std::string, int> voicesHeard;
};

// Soft limiting of one mixed sample: unchanged up to the knee, then bent
// smoothly towards, and never reaching, full scale.
float SoftLimit(float sample);
inline constexpr float kLimiterKnee = 0.8f;

class OfflineMixer final : public AudioBackend {
 public:
  // Without a file the mix is measured only.
  OfflineMixer() = default;
  // False with *error when the file cannot be written.
  bool OpenFile(const std::filesystem::path& file, int sampleRate, std::string* error);

  void Load(const SoundBank& bank) override;
  void Start(VoiceId voice, const VoiceParams& params) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetListener(const ListenerPose& listener) override { listener_ = listener; }
  void SetMasterGain(float gain) override { master_ = gain; }
  void Advance(double seconds) override;

  // Completes the file (if any); false with *error when writing failed.
  bool Finish(std::string* error);
  MixFigures figures() const;
  std::size_t voicesPlaying() const { return voices_.size(); }

 private:
  struct Voice {
    VoiceParams params;
    double position = 0.0;  // in source samples
    bool heard = false;
    float left = 0.0f;  // gains of the current stretch
    float right = 0.0f;
  };
  void MixFrames(std::uint64_t frames);

  const SoundBank* bank_ = nullptr;
  WavWriter wav_;
  bool writing_ = false;
  ListenerPose listener_;
  float master_ = 1.0f;
  double clock_ = 0.0;
  std::uint64_t framesDone_ = 0;
  std::map<VoiceId, Voice> voices_;  // ordered, so sums come out the same every run
  float peak_ = 0.0f;
  double sumSquaresLeft_ = 0.0;
  double sumSquaresRight_ = 0.0;
  std::map<std::string, int> heard_;
};

}  // namespace fc
