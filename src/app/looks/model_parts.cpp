/*
 * Makes ModelPart values and adds them to a Model's part list. Tinted and Limb both start from
 * Solid, and AddBothSides takes a finished part, so tint and rotation must be set before it is
 * called.
 */
#include "app/looks/model_parts.h"

#include <utility>

namespace fc {

namespace {

ModelJoint LeftOf(ModelJoint joint) {
  switch (joint) {
    case ModelJoint::ArmRight:
      return ModelJoint::ArmLeft;
    case ModelJoint::LegRight:
      return ModelJoint::LegLeft;
    default:
      return joint;
  }
}

}  // namespace

ModelPart Solid(const char* mesh, ModelJoint joint, Vec3 position, Vec3 scale, Rgba color) {
  ModelPart part;
  part.mesh = mesh;
  part.joint = joint;
  part.position = position;
  part.scale = scale;
  part.color = color;
  return part;
}

ModelPart Tinted(const char* mesh, ModelJoint joint, Vec3 position, Vec3 scale, Rgba shade) {
  ModelPart part = Solid(mesh, joint, position, scale, shade);
  part.tinted = true;
  return part;
}

ModelPart Limb(ModelJoint joint, float x, float bottom, float top, float thickness, Rgba color, bool tinted) {
  // The part sits at the middle of the span and its y scale is half the length: bottom 0.12 and
  // top 0.9 give centre 0.51 and scale 0.39.
  ModelPart part =
      Solid("capsule", joint, {x, 0.5f * (bottom + top), 0.0f}, {thickness, 0.5f * (top - bottom), thickness}, color);
  part.tinted = tinted;
  return part;
}

void AddBothSides(Model& model, const ModelPart& right) {
  ModelPart left = right;
  left.joint = LeftOf(right.joint);
  left.position.x = -right.position.x;
  // Mirroring across x = 0 reverses turns about y and z but keeps those about x.
  left.eulerDegrees.y = -right.eulerDegrees.y;
  left.eulerDegrees.z = -right.eulerDegrees.z;
  model.parts.push_back(right);
  model.parts.push_back(std::move(left));
}

}  // namespace fc
