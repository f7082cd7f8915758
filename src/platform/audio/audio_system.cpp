/*
 * Turns requests for named sounds into voices: the voice table decides which may sound and the
 * back-end renders them. Play looks the name up in the bank, asks the table for a voice, records
 * its parameters in playing_ and starts it; the id it returns is what the setters and Stop take.
 * Advance retires voices whose time is up. The table, playing_ and the back-end must agree on
 * which voices exist, so ending one has to reach all three.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fc {

// A null bank becomes an empty one and a null back-end a silent one, so the other methods use both
// without checking.
AudioSystem::AudioSystem(std::shared_ptr<const SoundBank> bank, std::unique_ptr<AudioBackend> backend)
    : bank_(bank ? std::move(bank) : std::make_shared<const SoundBank>()),
      backend_(backend ? std::move(backend) : std::make_unique<SilentBackend>()) {
  backend_->Load(*bank_);
  backend_->SetListener(listener_);
  backend_->SetMasterGain(masterVolume_);
  playing_.reserve(kMaxVoices);
}

VoiceId AudioSystem::Play(std::string_view name, Vec3 position, float gain) {
  const std::optional<std::size_t> sound = bank_->Find(name);
  if (!sound) {
    if (unknownReported_.insert(std::string(name)).second) {
      std::string line = "no sound named \"";
      line += OneLineText(name);
      line += "\" in the sound bank; it stays silent";
      LogError(line);
    }
    return kNoVoice;
  }
  // Tested after the lookup, so an unknown name is logged even while muted.
  if (muted_) return kNoVoice;
  const SoundBuffer& buffer = bank_->at(*sound);
  const SoundRecipe& recipe = buffer.recipe;
  float pitch = 1.0f;
  if (recipe.pitchJitter > 0.0f) pitch = 1.0f + pitchRandom_.Range(-recipe.pitchJitter, recipe.pitchJitter);
  // The table gets the length as heard: a 2 s sound at pitch 1.25 lasts 1.6 s.
  const VoiceStart start =
      voices_.Start(*sound, recipe.maxVoices, buffer.seconds() / static_cast<double>(pitch), recipe.loop);
  // The table may end an older voice to make room; it must leave the back-end and playing_ too.
  if (start.stolen != kNoVoice) {
    backend_->Stop(start.stolen);
    ErasePlaying(start.stolen);
  }
  if (start.voice == kNoVoice) {
    ++dropped_[recipe.name];
    return kNoVoice;
  }
  Playing& voice = playing_.emplace_back(start.voice, Playing{}).second;
  voice.playGain = gain;
  voice.params.sound = *sound;
  voice.params.gain = recipe.gain * std::max(0.0f, gain);
  voice.params.pitch = pitch;
  voice.params.position = recipe.positional ? position : listener_.position;
  voice.params.positional = recipe.positional;
  voice.params.loop = recipe.loop;
  backend_->Start(start.voice, voice.params);
  ++plays_[recipe.name];
  return start.voice;
}

AudioSystem::Playing* AudioSystem::FindPlaying(VoiceId voice) {
  auto it = std::find_if(playing_.begin(), playing_.end(), [voice](const auto& entry) { return entry.first == voice; });
  return it == playing_.end() ? nullptr : &it->second;
}

VoiceParams* AudioSystem::Find(VoiceId voice) {
  Playing* playing = FindPlaying(voice);
  return playing != nullptr ? &playing->params : nullptr;
}

bool AudioSystem::ErasePlaying(VoiceId voice) {
  return std::erase_if(playing_, [voice](const auto& entry) { return entry.first == voice; }) > 0;
}

// Scales from the recipe's gain, not the current one, so repeated calls do not compound: a recipe
// gain of 0.5 with gain 0.8 gives 0.4 each time. A negative gain counts as 0.
void AudioSystem::SetGain(VoiceId voice, float gain) {
  if (Playing* playing = FindPlaying(voice)) {
    VoiceParams& params = playing->params;
    params.gain = bank_->at(params.sound).recipe.gain * std::max(0.0f, gain);
    playing->playGain = gain;
    backend_->Update(voice, params);
  }
}

void AudioSystem::SetPitch(VoiceId voice, float pitch) {
  if (VoiceParams* params = Find(voice); params != nullptr && std::isfinite(pitch)) {
    params->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    backend_->Update(voice, *params);
  }
}

void AudioSystem::SetPosition(VoiceId voice, Vec3 position) {
  if (VoiceParams* params = Find(voice); params != nullptr && params->positional) {
    params->position = position;
    backend_->Update(voice, *params);
  }
}

void AudioSystem::Stop(VoiceId voice) {
  // A voice that has ended or been stolen is no longer in playing_, so a late Stop does nothing.
  if (!ErasePlaying(voice)) return;
  voices_.Stop(voice);
  backend_->Stop(voice);
}

bool AudioSystem::IsPlaying(VoiceId voice) const { return voices_.Playing(voice); }

void AudioSystem::SetListener(const ListenerPose& listener) {
  listener_ = listener;
  backend_->SetListener(listener);
  // Sounds that are not positioned stay at the listener.
  for (auto& [id, voice] : playing_) {
    if (voice.params.positional) continue;
    voice.params.position = listener.position;
    backend_->Update(id, voice.params);
  }
}

void AudioSystem::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  // Muting ends the voices for good, loops included; unmuting restores the gain but restarts
  // nothing.
  if (muted_) {
    for (const auto& [id, voice] : playing_) backend_->Stop(id);
    playing_.clear();
    voices_.StopAll();
  }
  ApplyMasterGain();
}

// Unlike muting, this keeps the voices and only drops the master gain to 0, so those still playing
// are heard again afterwards.
void AudioSystem::SetSuspended(bool suspended) {
  suspended_ = suspended;
  ApplyMasterGain();
}

void AudioSystem::ApplyMasterGain() { backend_->SetMasterGain(muted_ || suspended_ ? 0.0f : masterVolume_); }

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterGain();
}

// Unscaled time lets voices run out at their real length even when game time is slowed or stopped.
void AudioSystem::EndFrame(Scene& scene) { Advance(static_cast<double>(scene.time().unscaledDeltaTime())); }

void AudioSystem::Advance(double seconds) {
  if (seconds <= 0.0) return;
  // The back-end plays the frame first, so a voice that ends within it is
  // heard to its end.
  backend_->Advance(seconds);
  for (VoiceId ended : voices_.Advance(seconds)) {
    ErasePlaying(ended);
    backend_->Stop(ended);
  }
}

AudioSystem* SceneAudio(const Scene& scene) { return scene.system<AudioSystem>(); }

VoiceId PlaySound(const Scene& scene, std::string_view name, Vec3 position, float gain) {
  AudioSystem* audio = SceneAudio(scene);
  return audio != nullptr ? audio->Play(name, position, gain) : kNoVoice;
}

}  // namespace fc
