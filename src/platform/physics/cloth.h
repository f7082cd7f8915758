#pragma once
// A cloth: a grid of nodes joined by springs, simulated by the physics world
// as a soft body. It takes part while it is enabled and its object is active;
// it is built from `settings` each time it joins the world (OnEnable), hanging
// straight down from its object's Transform:
//
//   node (column c, row r) has index r * columns + c and rests at
//   x = (c / (columns - 1) - 0.5) * size.x, y = -r / (rows - 1) * size.y,
//   z = 0 in the object's space: row 0 is the top edge, centred on the
//   object's origin.
//
// Pinned nodes (the top edge by default) do not move by themselves: every
// physics step carries them with the object's Transform, so a cloth object
// placed below a character's body (at its shoulders) hangs from that body.
// During a step they move with the velocity of the nearest Rigidbody on the
// object or an ancestor, and after the step they sit exactly at their rest
// place on the Transform's new pose.
//
// Each physics step, on every free node: gravity (the world's),
// externalAcceleration and, unless it is zero, a random acceleration whose
// components are drawn uniformly in -randomAcceleration..randomAcceleration
// per node from the scene's Random (three draws per free node, in node
// order). After the step the colliders of sphereColliders() push the nodes
// out of them (a node keeps `thickness` from the surface) and lose the part
// of their velocity that points into the collider. A pair with a sphere that
// is not in the physics world (disabled, its object inactive, being
// destroyed) is skipped, so switching off the object that holds the
// colliders frees the cloth of them.
//
// The cloth meets nothing else: other colliders and bodies pass through it,
// and it never pushes back on the body it hangs from.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class SphereCollider;
class BulletWorld;
struct ClothRecord;

// One sphere (second == nullptr) or two spheres forming a capsule between them.
struct ClothSphereColliderPair {
  SphereCollider* first = nullptr;
  SphereCollider* second = nullptr;

  bool operator==(const ClothSphereColliderPair&) const = default;
};

// Which nodes are pinned.
enum class ClothPinning {
  TopEdge,     // every node of row 0
  TopCorners,  // the two ends of row 0
  Listed,      // the indices in ClothSettings::pinnedNodes
};

// The shape and material of a cloth. Values outside the ranges given are
// reported once when the cloth is built and the nearest usable value is used.
struct ClothSettings {
  static constexpr int kMinNodesPerSide = 2;
  static constexpr int kMaxNodesPerSide = 64;

  int columns = 10;         // nodes across, 2..64
  int rows = 10;            // nodes down, 2..64
  Vec2 size{1.0f, 1.2f};    // width and length in world units, each 0.01..100
  float mass = 0.5f;        // kilograms of the free nodes together, 0.001..1000
  float stiffness = 0.9f;   // of the links between neighbours, 0.01..1
  float bending = 0.3f;     // of the links across two nodes, 0..1 (0: none)
  float damping = 0.05f;    // share of a node's velocity lost each step, 0..1
  int iterations = 10;      // position solver passes per step, 1..100
  float thickness = 0.02f;  // distance nodes keep from colliders, 0..1
  ClothPinning pinning = ClothPinning::TopEdge;
  std::vector<int> pinnedNodes;  // with ClothPinning::Listed: indices within the grid

  // A one-line description of each value outside its range ("" when all are
  // usable), and the settings with those values brought to the nearest
  // usable one (listed pins outside the grid dropped, repeats kept once).
  std::string Problems() const;
  ClothSettings Usable() const;
};

class Cloth : public Component {
 public:
  static constexpr const char* kTypeName = "Cloth";

  // Read when the cloth joins the world; a change shows the next time it
  // joins (disable and enable it to rebuild).
  ClothSettings settings;
  // Constant acceleration on every node, world space (units/s^2).
  Vec3 externalAcceleration{};
  // Amplitude of a random acceleration drawn per node each step (world space).
  Vec3 randomAcceleration{};

  const std::vector<ClothSphereColliderPair>& sphereColliders() const { return sphereColliders_; }
  void SetSphereColliders(std::vector<ClothSphereColliderPair> pairs) { sphereColliders_ = std::move(pairs); }

  // The grid as built (or as it would be built: settings.Usable()).
  int columns() const;
  int rows() const;
  int nodeCount() const { return columns() * rows(); }
  bool IsPinned(int index) const;
  // World position and velocity of a node as simulated; before the cloth is
  // in a world, its rest place on the Transform and zero. An index outside
  // the grid gives the zero vector.
  Vec3 NodePosition(int index) const;
  Vec3 NodeVelocity(int index) const;
  // Every node's position, in index order, into out.
  void NodePositions(std::vector<Vec3>& out) const;
  // Whether the cloth is in a physics world now.
  bool simulated() const { return record_ != nullptr; }

  // Overrides in derived components must call these.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class BulletWorld;

  ClothRecord* record_ = nullptr;  // set while the cloth is in a world
  std::vector<ClothSphereColliderPair> sphereColliders_;
};

// Where a node of the grid rests in the cloth object's space.
Vec3 ClothRestPosition(const ClothSettings& usable, int column, int row);
// Whether a node is pinned under the (usable) settings.
bool ClothNodePinned(const ClothSettings& usable, int index);

}  // namespace fc
