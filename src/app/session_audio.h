#pragma once
// Where a session's sound goes: a back-end (none: silent, counting what
// would play), and whether the command line muted it.

#include <memory>

#include "platform/audio/audio_backend.h"

namespace fc {

struct SessionAudio {
  std::unique_ptr<AudioBackend> backend;
  bool muted = false;
};

}  // namespace fc
