#pragma once
// The looks of the fire-fighting scene's composite mesh names, built from
// the engine's primitive meshes:
//
//   firefighter                       the player: red suit with yellow
//                                     stripes, yellow helmet, air tank
//   civilian_woman, civilian_child,   trapped civilians, 1.8 tall (the scene
//   civilian_man                      scales each kind's body); their clothes
//                                     take the renderer's colour
//   crew_woman, crew_child,           the same figures at crew size (1.6 for
//   crew_man                          the woman, the others in proportion),
//                                     clothes in their kind's colour
//   crate                             the wooden crate a civilian stands on:
//                                     2.4 across, its top 3.7 above the floor
//   hose                              the pipe held in front: it runs from
//                                     its origin along +z to a nozzle
//   hose_reel                         the reel of hose the fire-fighter
//                                     carries: a red drum 0.56 across,
//                                     turning about x, centred on its origin
//   flame                             the fire around a burning civilian:
//                                     three unlit cones, 2.5 tall
//
// Characters stand with their feet at the origin facing +z and cast a soft
// shadow; props do not move with any pose. People and what they carry are
// drawn kLookScale times the sizes above, so they read from the game
// camera; the crate and the flame keep their sizes, as the scene places
// bodies on the crate's top.

#include "platform/render/model.h"

namespace fc {

// People are drawn this much larger than their bodies in the game world
// (1.8 tall for a grown-up): seen from the game camera, 30 units away, a
// figure of true size is too small to read on a phone. At this scale the
// fire-fighter stands about 9% of the screen's height, in landscape and
// in portrait alike (the camera keeps its vertical field of view).
inline constexpr float kLookScale = 2.7f;

ModelLibrary FirefightingModels();

}  // namespace fc
