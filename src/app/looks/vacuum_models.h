#pragma once
// The looks of the vacuum scene's composite mesh names, built from the
// engine's primitive meshes in the manner of the fire-fighting figures:
//
//   vacuum_hero   the caped character, 1.8 tall, feet at the origin facing
//                 +z: boots, trousers, a suit that takes the renderer's
//                 colour, gloves, a head with goggles and a hood
//   vacuum_unit   the vacuum cleaner worn on the back, centred on its
//                 origin: a canister with straps, a motor housing and the
//                 hose coupling on top; it faces +z like the figure, so
//                 it sits behind the figure's origin
//
// Unlike the fire-fighting scene's people, they keep their true size: the
// vacuum camera looks down from 11 units, not 30.

#include "platform/render/model.h"

namespace fc {

// Adds the vacuum scene's models to a library.
void AddVacuumModels(ModelLibrary& library);

}  // namespace fc
