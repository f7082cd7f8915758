#include "crew/position_tracker.h"

#include "platform/core/transform.h"

namespace fc {

void PositionTracker::Running() {}

void PositionTracker::Stopping() { target = transform().position(); }

void PositionTracker::FixedUpdatePositionTracker() {}

}  // namespace fc
