#pragma once
// Tube meshes around a polyline: a ring of vertices at each point, turned
// by rotation-minimising frames so the tube does not twist along a curve.

#include <memory>
#include <span>
#include <vector>

#include "platform/core/vec.h"
#include "platform/render/mesh.h"

namespace fc {

// A point's frame: the direction of the path there and a normal
// perpendicular to it.
struct PathVertex {
  Vec3 tangent;
  Vec3 normal;
};

class CylinderGenerator {
 public:
  CylinderGenerator() = delete;

  // A tube of radius thickness around points (>= 2, consecutive points
  // distinct), resolutionU vertices per ring, closed round, open at both
  // ends; into *mesh (cleared and refilled), or a new Mesh stored in mesh
  // when it is empty. Allocates nothing when the mesh already holds a tube
  // of the same sizes. Vertex a * resolutionU + k is vertex k of the ring
  // round point a. Fewer than 2 points or a resolution below 3 is logged
  // and leaves the mesh as it was.
  static void CreateMesh(std::unique_ptr<Mesh>& mesh, std::span<const Vec3> points, int resolutionU, float thickness);
  // Rotation-minimising frames, one per point (double reflection), written
  // into frames (resized to points.size()).
  static void CalcNormals(std::span<const Vec3> points, std::vector<PathVertex>& frames);
};

}  // namespace fc
