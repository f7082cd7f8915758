#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has no extension header (and no output limiter).
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"

namespace fc {

namespace {

// While it lives, standard error goes nowhere. Probing for a device makes
// the sound libraries below OpenAL print a dozen lines of their own on a
// machine without one; the game's one line says what matters.
class QuietStandardError {
 public:
  QuietStandardError() {
#ifndef __EMSCRIPTEN__
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
#endif
  }
  ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  // The browser's standard error is the page's console: nothing to quiet.
  [[maybe_unused]] int saved_ = -1;
};

// The world's z runs ahead; OpenAL's runs towards the listener.
void ToOpenAl(Vec3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i) {
      ALuint source = 0;
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) break;
      alSourcef(source, AL_REFERENCE_DISTANCE, kDistanceModel.referenceDistance);
      alSourcef(source, AL_ROLLOFF_FACTOR, kDistanceModel.rolloff);
      alSourcef(source, AL_MAX_DISTANCE, kDistanceModel.maxDistance);
      free_.push_back(source);
    }
  }
  ~OpenAlBackend() override {
    for (auto& [voice, source] : busy_) free_.push_back(source);
    for (ALuint source : free_) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void Load(const SoundBank& bank) override {
    buffers_.assign(bank.size(), 0);
    if (!buffers_.empty()) alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    std::vector<std::int16_t> pcm;
    for (std::size_t i = 0; i < bank.size(); ++i) {
      const std::vector<float>& samples = bank.at(i).samples;
      pcm.resize(samples.size());
      std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
      });
      alBufferData(buffers_[i], AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                   bank.sampleRate());
    }
  }

  void Start(VoiceId voice, const VoiceParams& params) override {
    // The system keeps within the sources made; a device that made fewer
    // stays silent for the extra voices.
    if (free_.empty() || params.sound >= buffers_.size()) return;
    const ALuint source = free_.back();
    free_.pop_back();
    busy_[voice] = source;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[params.sound]));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    Apply(source, params);
    alSourcePlay(source);
  }

  void Update(VoiceId voice, const VoiceParams& params) override {
    if (auto it = busy_.find(voice); it != busy_.end()) Apply(it->second, params);
  }

  void Stop(VoiceId voice) override {
    auto it = busy_.find(voice);
    if (it == busy_.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    free_.push_back(it->second);
    busy_.erase(it);
  }

  void SetListener(const ListenerPose& listener) override {
    ALfloat position[3];
    ToOpenAl(listener.position, position);
    alListenerfv(AL_POSITION, position);
    ALfloat orientation[6];
    ToOpenAl(listener.forward, orientation);
    ToOpenAl(listener.up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void Advance(double /*seconds*/) override {}

 private:
  void Apply(ALuint source, const VoiceParams& params) {
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, 0.5f, 2.0f));
    if (params.positional) {
      ALfloat position[3];
      ToOpenAl(params.position, position);
      alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcefv(source, AL_POSITION, position);
    } else {
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> buffers_;
  std::vector<ALuint> free_;
  std::unordered_map<VoiceId, ALuint> busy_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlDevice() {
  ALCdevice* device = nullptr;
  {
    QuietStandardError quiet;
    device = alcOpenDevice(nullptr);
  }
  if (device == nullptr) {
    LogInfo("no audio device: the game runs silent");
    return nullptr;
  }
  // Many voices at once must not clip: ask for the device's output limiter
  // where it has one (the offline mix limits the same way).
  std::vector<ALCint> attributes;
#ifdef ALC_OUTPUT_LIMITER_SOFT
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    attributes = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE};
  }
#endif
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    LogInfo("no audio device: the game runs silent");
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace fc
