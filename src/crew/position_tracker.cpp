#include "crew/position_tracker.h"

#include "platform/core/transform.h"

namespace fc {

// Crew members hold their place for now: walking on the navigation mesh and
// the targeting routine come with the crew's own behaviour.
void PositionTracker::Running() {}

void PositionTracker::Stopping() { target = transform().position(); }

void PositionTracker::FixedUpdatePositionTracker() {}

void PositionTracker::ShootCrowdFromAnimEvent() {}

Routine PositionTracker::Shoot() { co_return; }

}  // namespace fc
