/*
 * Passes the object's position and its forward and up axes to the scene's audio system at start
 * and in LateUpdate.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {

void AudioListener::Start() { LateUpdate(); }

void AudioListener::LateUpdate() {
  AudioSystem* audio = SceneAudio(scene());
  if (audio == nullptr) return;
  const Transform& t = transform();
  audio->SetListener({t.position(), t.forward(), t.up()});
}

}  // namespace fc
