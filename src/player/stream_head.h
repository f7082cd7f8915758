#pragma once
// The head of a water stream, as the fire-fighter and the crew carry them:
// a kinematic body on the water layer with its spray. Only a stream's
// first head carries the trigger that puts fires out.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/particles/emitter_settings.h"

namespace fc {

struct StreamHeadSettings {
  int waterLayer = 0;
  float radius = 0.35f;  // the trigger's
  EmitterSettings spray;
};

// Built at the top of the scene and then moved under parent (when given),
// keeping its local pose.
GameObject& BuildStreamHead(Scene& scene, const char* name, Transform* parent, bool withTrigger,
                            const StreamHeadSettings& settings);

}  // namespace fc
