#pragma once
// The templates of the fire subsystem, as the scene and the tests build
// them: a fire with its trigger and emitters, and a burn mark.

#include "platform/core/template.h"
#include "platform/particles/emitter_settings.h"

namespace fc {

struct FireSettings {
  float triggerRadius = 0.9f;  // the sphere that takes water
  // The flame darkens both ends of its colour: it takes gradientMin and
  // gradientMax.
  EmitterSettings flame;
  EmitterSettings splash;  // played where water hits
  EmitterSettings smoke;   // played as the fire goes out
};

// One fire on fireLayer: the flame emitter, the trigger that takes water,
// the hit splash and the smoke, each on a child of its own but the trigger.
Template FireTemplate(const FireSettings& settings, int fireLayer);

// A burn mark: one cycle of its emitter on the floor.
Template BurnMarkTemplate(const EmitterSettings& cycle);

}  // namespace fc
