/*
 * Flips the audio system's mute on a click, saves the choice and redraws the icon. The icon is
 * drawn from the audio system's own state, so no copy of it is kept here.
 */
#include "ui/sound_toggle.h"

#include "game/constants.h"
#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace fc {

void SoundToggle::Start() {
  if (button != nullptr) button->onClick().AddListener([this] { Toggle(); });
  ShowState();
}

void SoundToggle::LateUpdate() { ShowState(); }

void SoundToggle::Toggle() {
  AudioSystem* audio = SceneAudio(scene());
  if (audio == nullptr) return;
  const bool soundOn = audio->muted();  // the click turns it the other way
  // Comes before the click sound, which would be lost while still muted. If muted was true,
  // soundOn is true, the mute is lifted and 1 is stored.
  audio->SetMuted(!soundOn);
  if (SettingsStore* store = scene().service<SettingsStore>())
    store->SetInt(Constants::PREFS_SOUND_ON, soundOn ? 1 : 0);
  // Sound coming back says so; going away is silent.
  if (soundOn) audio->Play(SoundNames::ButtonClick);
  ShowState();
}

void SoundToggle::ShowState() {
  const AudioSystem* audio = SceneAudio(scene());
  // With no audio system the button shows the off picture.
  if (icon != nullptr) icon->sprite = audio != nullptr && !audio->muted() ? kSpriteOn : kSpriteOff;
}

}  // namespace fc
