#include "vacuum/vacuum_hum.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/vec.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {

float VacuumHum::HumPitch() const {
  const float mode = head != nullptr ? head->ghostModeTransitionT : 0.0f;
  return Lerp(dustModePitch, ghostModePitch, mode);
}

void VacuumHum::Start() {
  if (head != nullptr) streaksHeard_ = head->streaksStarted();
}

void VacuumHum::Update() {
  AudioSystem* audio = SceneAudio(scene());
  if (audio == nullptr) return;
  const Vec3 position = transform().position();
  // Started here rather than at Start so that a hum a mute stopped comes
  // back when sound does.
  if (!audio->IsPlaying(hum_) && !audio->muted()) hum_ = audio->Play(VacuumSoundNames::Hum, position);
  audio->SetPosition(hum_, position);
  audio->SetPitch(hum_, HumPitch());

  if (head == nullptr) return;
  const int started = head->streaksStarted();
  if (started > streaksHeard_) {
    const Vec3 mouth = head->mouth != nullptr ? head->mouth->transform().position() : head->transform().position();
    // The streak sound's voice limit keeps a burst of starts from piling up.
    for (int i = streaksHeard_; i < started; ++i) audio->Play(VacuumSoundNames::Streak, mouth);
  }
  streaksHeard_ = started;
}

void VacuumHum::OnDisable() {
  if (AudioSystem* audio = SceneAudio(scene())) audio->Stop(hum_);
  hum_ = kNoVoice;
}

}  // namespace fc
