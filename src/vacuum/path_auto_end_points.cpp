#include "vacuum/path_auto_end_points.h"

#include "platform/core/game_object.h"
#include "platform/misc/bezier_path.h"

namespace fc {

void PathAutoEndPoints::Update() {
  if (!runInPlayMode || pathCreator == nullptr) return;
  // The anchors live in the path object's space, wherever this component sits.
  const Transform& pathSpace = pathCreator->transform();
  if (origin != nullptr) pathCreator->MovePoint(0, pathSpace.InverseTransformPoint(origin->transform().position()));
  if (target != nullptr) {
    pathCreator->MovePoint(pathCreator->NumPoints() - 1,
                           pathSpace.InverseTransformPoint(target->transform().position()));
  }
}

}  // namespace fc
