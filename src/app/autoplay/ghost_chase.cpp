/*
 * Turns one frame's sightings into a target, a steering direction and the key's state. ChooseGhost
 * first tries to keep the ghost already chased, otherwise takes the nearest living one, and judges
 * both by the closing time from SecondsToClose. Nothing is remembered between calls, so the caller
 * must pass back the last target's index in the current list and whether the key is down.
 */
#include "app/autoplay/ghost_chase.h"

#include <algorithm>
#include <limits>

namespace fc {

namespace {

Vec2 Floor(Vec3 v) { return {v.x, v.z}; }

// Ranked by distance from the character, not the mouth; on a tie the earlier ghost wins.
std::optional<std::size_t> NearestLiving(const std::vector<GhostSighting>& ghosts, const NozzleSighting& nozzle) {
  std::optional<std::size_t> nearest;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < ghosts.size(); ++i) {
    if (ghosts[i].dying) continue;
    const float distance = Vec2::Distance(Floor(ghosts[i].position), Floor(nozzle.character));
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

// Where to steer for the mouth to point at the ghost: from the mouth, which
// sits off the character's centre, or from the centre when the ghost is on
// the mouth itself.
Vec2 SteerTowards(const GhostSighting& ghost, const NozzleSighting& nozzle) {
  const Vec2 fromMouth = Floor(ghost.position) - Floor(nozzle.mouth);
  if (fromMouth.Length() > 1e-4f) return fromMouth.Normalized();
  return (Floor(ghost.position) - Floor(nozzle.character)).Normalized();
}

// The rest, then the gap to the cone's reach closed at the ghost's drift
// plus ownClosing.
float SecondsToClose(const GhostSighting& ghost, const NozzleSighting& nozzle, float ownClosing) {
  const float distance = Vec2::Distance(Floor(ghost.position), Floor(nozzle.mouth));
  if (distance <= nozzle.coneReach) return 0.0f;
  // Negative speeds count as zero, so walking away adds nothing to the wait. A gap 4 beyond the
  // reach, speeds 1 and 3 and a rest of 0.5 give 0.5 + 4 / 4 = 1.5 seconds.
  const float closing = std::max(0.0f, ghost.moveSpeed) + std::max(0.0f, ownClosing);
  if (closing <= 0.0f) return std::numeric_limits<float>::infinity();
  return std::max(0.0f, ghost.restLeft) + (distance - nozzle.coneReach) / closing;
}

}  // namespace

float SecondsToCone(const GhostSighting& ghost, const NozzleSighting& nozzle) {
  const Vec2 towardsGhost = (Floor(ghost.position) - Floor(nozzle.character)).Normalized();
  return SecondsToClose(ghost, nozzle, Vec2::Dot(Floor(nozzle.characterVelocity), towardsGhost));
}

float SecondsToMeet(const GhostSighting& ghost, const NozzleSighting& nozzle) {
  return SecondsToClose(ghost, nozzle, nozzle.characterSpeed);
}

GhostChaseChoice ChooseGhost(const std::vector<GhostSighting>& ghosts, const NozzleSighting& nozzle,
                             std::optional<std::size_t> chased, bool holding, const GhostChaseTuning& tuning) {
  GhostChaseChoice choice;
  // The looser limit for a ghost already chased prevents flicker: with the defaults, one 5 seconds
  // off is kept but would not be newly engaged.
  const bool keepChased = chased && *chased < ghosts.size() && !ghosts[*chased].dying &&
                          SecondsToMeet(ghosts[*chased], nozzle) <= tuning.giveUpSeconds;
  if (keepChased) {
    choice.target = chased;
  } else {
    const std::optional<std::size_t> nearest = NearestLiving(ghosts, nozzle);
    if (!nearest || SecondsToMeet(ghosts[*nearest], nozzle) > tuning.engageSeconds) return choice;
    choice.target = nearest;
  }
  const GhostSighting& ghost = ghosts[*choice.target];
  choice.steer = SteerTowards(ghost, nozzle);
  // A held key carries over only for the same ghost; a new target must pass the timing test. With
  // 1 second still needed and a margin of 0.2, the key goes down at 1.2 seconds or less.
  const bool stillForTheSameGhost = holding && keepChased;
  choice.hold = stillForTheSameGhost || SecondsToCone(ghost, nozzle) <= nozzle.secondsToGhostEating + tuning.holdMargin;
  return choice;
}

}  // namespace fc
