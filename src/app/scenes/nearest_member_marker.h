#pragma once
// Marks the member of a flock nearest to a point of interest (a wanderer)
// by colouring it: a k-d tree over the members, rebuilt from their current
// positions `updateRate` times a second and searched every frame. The
// tree is filled on the first frame the flock has members (they are made
// when the flock starts).

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "util/kd_tree.h"

namespace fc {

template <typename Member>
class NearestMemberMarker : public Component {
 public:
  // Members are in 3-D: a flat flock lives in the x-y plane, which the
  // tree's 2-D mode (x and z) would not tell apart.
  NearestMemberMarker() : tree_(/*just2D=*/false) {}

  std::function<std::vector<Member*>()> members;
  GameObject* pointOfInterest = nullptr;
  float updateRate = 4.0f;
  Rgba markColor = Rgba::White();

  Member* marked() const { return marked_; }
  const KdTree<Member>& tree() const { return tree_; }

  void Update() override {
    if (tree_.Count() == 0 && members) {
      for (Member* member : members()) tree_.Add(member);
    }
    if (tree_.Count() == 0 || pointOfInterest == nullptr) return;
    tree_.UpdatePositions(updateRate, scene().time());
    Member* nearest = tree_.FindClosest(pointOfInterest->transform().position());
    if (nearest == marked_) return;
    if (MeshRenderer* look = LookOf(marked_)) look->material.color = unmarkedColor_;
    marked_ = nearest;
    if (MeshRenderer* look = LookOf(marked_)) {
      unmarkedColor_ = look->material.color;
      look->material.color = markColor;
    }
  }

 private:
  static MeshRenderer* LookOf(Member* member) {
    return member != nullptr ? member->gameObject().template GetComponentInChildren<MeshRenderer>(true) : nullptr;
  }

  KdTree<Member> tree_;
  Member* marked_ = nullptr;
  Rgba unmarkedColor_ = Rgba::White();
};

}  // namespace fc
