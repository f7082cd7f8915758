/*
 * Builds two composite figures out of scaled primitives and registers them in a ModelLibrary under
 * fixed names. Each figure is a list of parts placed in the model's own space and tied to a joint;
 * paired parts are given for the right side only and mirrored. Colours are fixed except on the
 * tinted suit parts.
 */
#include "app/looks/vacuum_models.h"

#include "app/looks/model_parts.h"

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

// A quarter turn about z, which lays a part's y axis along x.
constexpr Vec3 kAlongX{0.0f, 0.0f, 90.0f};

Model Hero() {
  Model model;
  // These joint heights have to agree with the parts below: the trouser legs end at the hip's 0.9,
  // and the sleeves reach 1.44, just over the shoulder's 1.42.
  model.rig = {.hip = 0.9f, .shoulder = 1.42f, .neck = 1.52f, .toe = 0.18f};
  model.height = 1.8f;
  model.shadowRadius = 0.6f;
  std::vector<ModelPart>& parts = model.parts;
  AddBothSides(model, Solid("box", ModelJoint::LegRight, {0.11f, 0.09f, 0.04f}, {0.16f, 0.18f, 0.3f}, kBoot));
  AddBothSides(model, Limb(ModelJoint::LegRight, 0.11f, 0.12f, 0.9f, 0.17f, kTrousers));
  parts.push_back(Solid("sphere", ModelJoint::Hips, {0.0f, 0.92f, 0.0f}, {0.42f, 0.24f, 0.28f}, kTrousers));
  // The belt added next is 0.01 wider and deeper than this torso, so that it shows around the
  // suit.
  parts.push_back(Tinted("capsule", ModelJoint::Spine, {0.0f, 1.18f, 0.0f}, {0.5f, 0.3f, 0.3f}, kSuit));
  // A belt, and the straps of the vacuum unit over the chest.
  parts.push_back(Solid("cylinder", ModelJoint::Spine, {0.0f, 0.98f, 0.0f}, {0.51f, 0.05f, 0.31f}, kStrap));
  AddBothSides(model, Solid("box", ModelJoint::Spine, {0.12f, 1.2f, 0.15f}, {0.06f, 0.42f, 0.02f}, kStrap));
  // White with the tint flag set, so the sleeves follow the torso's colour. The flag must be set
  // before AddBothSides, which copies the part for the left arm.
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

// Every part hangs on the Root joint, so the unit moves as one piece. Heights are measured from
// the canister's centre, with the motor below zero and the coupling above.
Model VacuumUnit() {
  Model model;
  model.height = 0.7f;
  std::vector<ModelPart>& parts = model.parts;
  parts.push_back(Solid("capsule", ModelJoint::Root, Vec3::Zero(), {0.34f, 0.26f, 0.3f}, kCanister));
  parts.push_back(Solid("cylinder", ModelJoint::Root, {0.0f, -0.22f, 0.0f}, {0.36f, 0.08f, 0.32f}, kMotor));
  parts.push_back(Solid("cylinder", ModelJoint::Root, {0.0f, 0.14f, 0.0f}, {0.36f, 0.04f, 0.32f}, kStrap));
  ModelPart coupling = Solid("cylinder", ModelJoint::Root, {0.0f, 0.32f, 0.0f}, {0.12f, 0.1f, 0.12f}, kCoupling);
  parts.push_back(coupling);
  // Lies across the back, at negative z; after the turn its 0.22 length runs along x.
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
