#pragma once
// The vacuum autoplayer's choice about ghosts, made from what the CPU knows
// of them (positions, drift speeds, rests, whether they are dying) and of
// the nozzle (where the mouth is, the suction cone's reach, how far the
// nozzle is from ghost-eating mode).
//
// It goes for the nearest ghost that is not dying, once the two could meet
// at the cone within engageSeconds (the character walking at it), and
// steers so that the mouth points at it. Reaching ghost-eating mode takes time and leaving it restores every
// shield, so the key goes down before the ghost is predicted to enter the
// cone (the time the nozzle still needs plus holdMargin) and stays down
// for the ghost being chased until it dies, however it moves about
// meanwhile (a lunge through the character, a rest behind it); only a
// chased ghost that has got out of reach for good (more than giveUpSeconds
// from meeting the cone) is given up.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

// One ghost as the autoplayer sees it.
struct GhostSighting {
  Vec3 position;
  float moveSpeed = 0.0f;  // its drift towards the character, units per second
  float restLeft = 0.0f;   // seconds before a ghost resting after an attack drifts again
  bool dying = false;
};

// The character and its nozzle.
struct NozzleSighting {
  Vec3 character;
  Vec3 characterVelocity;
  float characterSpeed = 0.0f;  // its walking speed
  Vec3 mouth;
  float coneReach = 0.0f;             // the suction cone's reach on the floor, from the mouth
  float secondsToGhostEating = 0.0f;  // of holding the key; 0 in ghost-eating mode
};

struct GhostChaseTuning {
  float engageSeconds = 2.5f;  // a ghost that could meet the cone this soon is gone for
  float holdMargin = 0.2f;     // seconds the mode is reached before the ghost arrives
  float giveUpSeconds = 8.0f;  // a chased ghost predicted further than this is dropped
};

struct GhostChaseChoice {
  std::optional<std::size_t> target;  // index into the sightings; none: sweep instead
  Vec2 steer;                         // floor direction (x, z) to steer in, unit length or zero
  bool hold = false;                  // the nozzle's key
};

// Seconds before the ghost comes within the cone's reach of the mouth, 0
// when it is within it already: its rest, then the gap closed at its drift
// speed plus the character's speed towards it. A ghost neither side closes
// on never arrives (infinity).
float SecondsToCone(const GhostSighting& ghost, const NozzleSighting& nozzle);
// The same with the character walking straight at the ghost at its
// walking speed: how soon the two could meet.
float SecondsToMeet(const GhostSighting& ghost, const NozzleSighting& nozzle);

// chased: the ghost chased in the last frame, found again among ghosts
// (its index), if any; holding: whether the key is down for it.
GhostChaseChoice ChooseGhost(const std::vector<GhostSighting>& ghosts, const NozzleSighting& nozzle,
                             std::optional<std::size_t> chased, bool holding, const GhostChaseTuning& tuning = {});

}  // namespace fc
