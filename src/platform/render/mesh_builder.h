#pragma once
// The built-in meshes: simple solids with outward unit normals and texture
// coordinates in 0..1, sized to a unit so that an object's scale gives its
// size in world units. Every solid is centred on the y axis.
//
//   box       x, y, z in -0.5..0.5; flat normals, each face mapped 0..1
//   sphere    radius 0.5 about the origin; smooth normals
//   capsule   radius 0.5, 2 tall, y in -1..1 (the physics capsule's default
//             shape): a cylinder 1 tall with a half sphere on each end
//   cylinder  radius 0.5, y in -0.5..0.5 (centred like the box); a smooth
//             side and two flat caps
//   plane     x, z in -0.5..0.5 at y = 0, normal +y
//   disc      radius 0.5 in x-z at y = 0, normal +y; u, v are 0.5 + x,
//             0.5 + z, so a round sprite's circle fills it exactly
//   cone      base of radius 0.5 at y = 0, apex at y = 1; a smooth side and
//             a flat base facing -y
//
// Segment counts below their least (3 around; 2 rings for the sphere,
// 2 for the capsule) are raised to it, so no count gives a broken mesh.
// Seams repeat their vertices, so texture coordinates never wrap.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/mesh_data.h"

namespace fc {

MeshData BuildBox();
// `rings` counts the bands from pole to pole.
MeshData BuildSphere(int segments = 16, int rings = 12);
// `rings` counts the bands of each half sphere.
MeshData BuildCapsule(int segments = 16, int rings = 6);
MeshData BuildCylinder(int segments = 16);
MeshData BuildPlane();
MeshData BuildDisc(int segments = 24);
MeshData BuildCone(int segments = 16);

// Every built-in mesh under its name: "box", "sphere", "capsule",
// "cylinder", "plane", "disc", "cone".
std::vector<std::pair<std::string, MeshData>> BuiltInMeshes();

// Whether `name` is one of the names BuiltInMeshes gives.
bool IsBuiltInMesh(std::string_view name);

}  // namespace fc
