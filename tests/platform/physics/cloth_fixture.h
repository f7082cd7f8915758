#pragma once
// A physics scene with a cloth hanging from a body, and measures of where
// its nodes are.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/cloth.h"
#include "platform/physics/physics_fixture.h"

namespace fc::testing {

class ClothTest : public PhysicsTest {
 protected:
  // A cloth object at `at` below a new object `parent` (or a root).
  Cloth& MakeCloth(const ClothSettings& settings, Vec3 at, Transform* parent = nullptr) {
    // Inside a build the cloth joins the world once its settings are set.
    Scene::BuildScope build(scene);
    GameObject& object = Object("Cloth", at, parent);
    Cloth& cloth = object.AddComponent<Cloth>();
    cloth.settings = settings;
    return cloth;
  }

  // A dynamic body with no gravity, holding a cloth object at its origin.
  struct Carrier {
    Rigidbody* body;
    Cloth* cloth;
  };
  Carrier CarriedCloth(const ClothSettings& settings, Vec3 at) {
    SphereCollider& core = Sphere("Carrier", at, 0.2f);
    Rigidbody& body = Body(core, /*kinematic=*/false, /*gravity=*/false);
    Cloth& cloth = MakeCloth(settings, at, &core.transform());
    return {&body, &cloth};
  }

  static std::vector<Vec3> Row(const Cloth& cloth, int row) {
    std::vector<Vec3> out;
    for (int c = 0; c < cloth.columns(); ++c) out.push_back(cloth.NodePosition(row * cloth.columns() + c));
    return out;
  }

  static Vec3 Mean(const std::vector<Vec3>& points) {
    Vec3 sum;
    for (Vec3 p : points) sum += p;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
  }

  static std::vector<Vec3> Nodes(const Cloth& cloth) {
    std::vector<Vec3> out;
    cloth.NodePositions(out);
    return out;
  }
};

// A small cloth that settles fast.
inline ClothSettings SmallCloth() {
  ClothSettings s;
  s.columns = 6;
  s.rows = 6;
  s.size = {1.0f, 1.0f};
  s.mass = 0.3f;
  s.damping = 0.05f;
  return s;
}

}  // namespace fc::testing
