#pragma once
// Pins the two ends of a Bezier path to two scene objects: each frame the
// path's first anchor moves to origin's position and its last anchor to
// target's, both expressed in the path object's local space. The game has
// no editor, so the component works only while runInPlayMode is set; a
// missing origin or target leaves that end where it is.

#include "platform/core/component.h"

namespace fc {

class BezierPath;
class GameObject;

class PathAutoEndPoints : public Component {
 public:
  static constexpr const char* kTypeName = "PathAutoEndPoints";

  GameObject* origin = nullptr;  // the first anchor follows it
  GameObject* target = nullptr;  // the last anchor follows it
  bool runInPlayMode = false;
  BezierPath* pathCreator = nullptr;

  void Update() override;
};

}  // namespace fc
