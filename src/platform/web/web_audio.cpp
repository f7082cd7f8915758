#include "platform/web/web_audio.h"

#include <AL/alc.h>

// Emscripten's OpenAL carries the pause-device extension under these names.
// Resuming a device that is not paused does nothing, so the output is paused
// first: the resume is then what calls the audio context's resume() inside
// the gesture.
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);

namespace fc {

void ResumeWebAudio() {
  ALCcontext* context = alcGetCurrentContext();
  if (context == nullptr) return;
  ALCdevice* device = alcGetContextsDevice(context);
  if (device == nullptr) return;
  emscripten_alcDevicePauseSOFT(device);
  emscripten_alcDeviceResumeSOFT(device);
}

}  // namespace fc
