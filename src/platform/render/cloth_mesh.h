#pragma once
// The mesh of a cloth as its nodes stand: two sheets of triangles over the
// grid, one lit from each side (see ClothRenderer).

#include "platform/render/mesh_data.h"

namespace fc {

class Cloth;

// How far apart the two sheets are, in world units: far enough for the depth
// buffer to tell them apart at any distance the camera shows a cloth from,
// too little to be seen.
inline constexpr float kClothSheetGap = 0.004f;

// Writes the mesh into out, reusing its storage. Vertex r * columns + c of
// the first half belongs to node (c, r), with its normal n (the cross
// product of the grid's down and across directions there, unit length, or
// zero where the cloth is folded flat onto itself) and its position moved
// by n * gap / 2; the second half repeats the nodes with -n, moved the
// other way.
void BuildClothMesh(const Cloth& cloth, MeshData& out, float gap = kClothSheetGap);

}  // namespace fc
