#pragma once
// The fires in reach of a water thrower (the fire-fighter or a crew
// member), as its trigger's contacts come and go, and the pick of the one
// to throw at. The thrower keeps the list and its current target; these
// are the rules both follow.

#include <span>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

class GameObject;

// An empty list of fires in reach with room for a dense crowd of them
// (64), so fires coming into reach do not grow it during play.
std::vector<GameObject*> ReservedReachList();

// Drops the fires that have gone out (inactive) from the list and returns
// the nearest of the rest to `from`, or null. Strictly nearer wins, so at
// equal distance the earlier entry stays.
GameObject* NearestInReach(std::vector<GameObject*>& inReach, Vec3 from);

// When the current target has gone out (is inactive): takes it off the list,
// clears it and returns true (the thrower then waits a frame before it
// picks again).
bool DropTargetGoneOut(std::vector<GameObject*>& inReach, GameObject*& currentTarget);

// A fire leaves reach: it is taken off the list, and when it was the
// current target the target is cleared and the stream heads are switched
// off, so no water flies at a fire out of reach.
void LeaveReach(std::vector<GameObject*>& inReach, GameObject*& currentTarget, std::span<GameObject* const> heads,
                GameObject* leaving);

}  // namespace fc
