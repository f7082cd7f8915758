#pragma once
// The building blocks every composite figure is made of: a primitive mesh
// placed on a joint, the tinted ones taking the renderer's colour, and a
// right-side part mirrored to the left.

#include "platform/render/model.h"

namespace fc {

// A part of one fixed colour.
ModelPart Solid(const char* mesh, ModelJoint joint, Vec3 position, Vec3 scale, Rgba color);
// A part whose colour is multiplied by the renderer's (a person's clothes).
ModelPart Tinted(const char* mesh, ModelJoint joint, Vec3 position, Vec3 scale, Rgba shade);
// A capsule from bottom to top height, `thickness` across.
ModelPart Limb(ModelJoint joint, float x, float bottom, float top, float thickness, Rgba color, bool tinted = false);
// Adds a part on the right side (+x) and its mirror image on the left.
void AddBothSides(Model& model, const ModelPart& right);

}  // namespace fc
