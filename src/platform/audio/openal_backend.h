#pragma once
// The live device: OpenAL (OpenAL Soft on desktops, the browser's own
// OpenAL under Emscripten). One buffer per sound, a fixed set of sources
// for the voices, the listener on the camera. The world is left-handed and
// OpenAL right-handed, so z is mirrored on the way in.

#include <memory>

#include "platform/audio/audio_backend.h"

namespace fc {

// Opens the default device. With no device (no sound card, no sound
// server) it logs one line, "no audio device: the game runs silent", and
// returns nullptr: the caller plays without sound.
std::unique_ptr<AudioBackend> OpenOpenAlDevice();

}  // namespace fc
