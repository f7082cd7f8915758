#include "player/near_fire_crackle.h"

#include <algorithm>
#include <cmath>

#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "player/player.h"

namespace fc {

namespace {

// Below this the faded loop is stopped.
constexpr float kSilentGain = 0.01f;

}  // namespace

float NearFireCrackle::GainFor(std::size_t nearFires) {
  return static_cast<float>(std::min(nearFires, kFiresAtFullGain)) / static_cast<float>(kFiresAtFullGain);
}

void NearFireCrackle::Update() {
  AudioSystem* audio = SceneAudio(scene());
  if (audio == nullptr || player == nullptr) return;
  const float target = GainFor(player->allNearEnemies.size());
  // Real time: the crackle goes on fading while play is paused.
  const float dt = scene().time().unscaledDeltaTime();
  gain_ += (target - gain_) * (1.0f - std::exp(-dt / kEaseSeconds));
  if (target == 0.0f && gain_ < kSilentGain) gain_ = 0.0f;

  // A mute stops every voice; the loop starts again when sound comes back.
  if (voice_ != kNoVoice && !audio->IsPlaying(voice_)) voice_ = kNoVoice;
  const Vec3 at = player->transform().position();
  if (gain_ > 0.0f) {
    if (voice_ == kNoVoice) {
      voice_ = audio->Play(SoundNames::FireCrackle, at, gain_);
    } else {
      audio->SetGain(voice_, gain_);
      audio->SetPosition(voice_, at);
    }
  } else if (voice_ != kNoVoice) {
    audio->Stop(voice_);
    voice_ = kNoVoice;
  }
}

void NearFireCrackle::OnDisable() {
  if (AudioSystem* audio = SceneAudio(scene()); audio != nullptr && voice_ != kNoVoice) audio->Stop(voice_);
  voice_ = kNoVoice;
  gain_ = 0.0f;
}

}  // namespace fc
