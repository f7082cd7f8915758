#include "app/looks/vacuum_models.h"

#include <utility>

namespace fc {

namespace {

constexpr Rgba kSkin{1.0f, 0.78f, 0.62f};
constexpr Rgba kBoot{0.12f, 0.1f, 0.1f};
constexpr Rgba kTrousers{0.55f, 0.55f, 0.62f};
constexpr Rgba kSuit = Rgba::White();  // takes the renderer's colour
constexpr Rgba kGlove{0.2f, 0.16f, 0.13f};
constexpr Rgba kHood{0.16f, 0.14f, 0.22f};
constexpr Rgba kGoggles{0.3f, 0.85f, 0.95f};
constexpr Rgba kCanister{0.78f, 0.8f, 0.84f};
constexpr Rgba kMotor{0.9f, 0.5f, 0.08f};
constexpr Rgba kStrap{0.18f, 0.15f, 0.13f};
constexpr Rgba kCoupling{0.25f, 0.25f, 0.28f};

constexpr Vec3 kAlongX{0.0f, 0.0f, 90.0f};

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

// Adds a part on the right side (+x) and its mirror image on the left.
void AddBothSides(Model& model, const ModelPart& right) {
  ModelPart left = right;
  left.joint = LeftOf(right.joint);
  left.position.x = -right.position.x;
  left.eulerDegrees.y = -right.eulerDegrees.y;
  left.eulerDegrees.z = -right.eulerDegrees.z;
  model.parts.push_back(right);
  model.parts.push_back(std::move(left));
}

// A capsule from bottom to top height, `thickness` across.
ModelPart Limb(ModelJoint joint, float x, float bottom, float top, float thickness, Rgba color) {
  return Solid("capsule", joint, {x, 0.5f * (bottom + top), 0.0f}, {thickness, 0.5f * (top - bottom), thickness},
               color);
}

Model Hero() {
  Model model;
  model.rig = {.hip = 0.9f, .shoulder = 1.42f, .neck = 1.52f, .toe = 0.18f};
  model.height = 1.8f;
  model.shadowRadius = 0.6f;
  std::vector<ModelPart>& parts = model.parts;
  AddBothSides(model, Solid("box", ModelJoint::LegRight, {0.11f, 0.09f, 0.04f}, {0.16f, 0.18f, 0.3f}, kBoot));
  AddBothSides(model, Limb(ModelJoint::LegRight, 0.11f, 0.12f, 0.9f, 0.17f, kTrousers));
  parts.push_back(Solid("sphere", ModelJoint::Hips, {0.0f, 0.92f, 0.0f}, {0.42f, 0.24f, 0.28f}, kTrousers));
  parts.push_back(Tinted("capsule", ModelJoint::Spine, {0.0f, 1.18f, 0.0f}, {0.5f, 0.3f, 0.3f}, kSuit));
  // A belt, and the straps of the vacuum unit over the chest.
  parts.push_back(Solid("cylinder", ModelJoint::Spine, {0.0f, 0.98f, 0.0f}, {0.51f, 0.05f, 0.31f}, kStrap));
  AddBothSides(model, Solid("box", ModelJoint::Spine, {0.12f, 1.2f, 0.15f}, {0.06f, 0.42f, 0.02f}, kStrap));
  ModelPart sleeve = Limb(ModelJoint::ArmRight, 0.3f, 0.9f, 1.44f, 0.15f, kSuit);
  sleeve.tinted = true;
  AddBothSides(model, sleeve);
  AddBothSides(model, Solid("sphere", ModelJoint::ArmRight, {0.3f, 0.86f, 0.0f}, {0.13f, 0.13f, 0.13f}, kGlove));
  parts.push_back(Solid("cylinder", ModelJoint::Head, {0.0f, 1.52f, 0.0f}, {0.1f, 0.1f, 0.1f}, kSkin));
  parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.63f, 0.02f}, {0.24f, 0.26f, 0.25f}, kSkin));
  // A hood over the back of the head and goggles across the eyes.
  parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.67f, -0.03f}, {0.28f, 0.27f, 0.28f}, kHood));
  parts.push_back(Solid("box", ModelJoint::Head, {0.0f, 1.66f, 0.12f}, {0.22f, 0.06f, 0.04f}, kGoggles));
  return model;
}

Model VacuumUnit() {
  Model model;
  model.height = 0.7f;
  std::vector<ModelPart>& parts = model.parts;
  parts.push_back(Solid("capsule", ModelJoint::Root, Vec3::Zero(), {0.34f, 0.26f, 0.3f}, kCanister));
  parts.push_back(Solid("cylinder", ModelJoint::Root, {0.0f, -0.22f, 0.0f}, {0.36f, 0.08f, 0.32f}, kMotor));
  parts.push_back(Solid("cylinder", ModelJoint::Root, {0.0f, 0.14f, 0.0f}, {0.36f, 0.04f, 0.32f}, kStrap));
  ModelPart coupling = Solid("cylinder", ModelJoint::Root, {0.0f, 0.32f, 0.0f}, {0.12f, 0.1f, 0.12f}, kCoupling);
  parts.push_back(coupling);
  ModelPart exhaust = Solid("cylinder", ModelJoint::Root, {0.0f, -0.1f, -0.16f}, {0.1f, 0.22f, 0.1f}, kCoupling);
  exhaust.eulerDegrees = kAlongX;
  parts.push_back(exhaust);
  return model;
}

}  // namespace

void AddVacuumModels(ModelLibrary& library) {
  library.Add("vacuum_hero", Hero());
  library.Add("vacuum_unit", VacuumUnit());
}

}  // namespace fc
