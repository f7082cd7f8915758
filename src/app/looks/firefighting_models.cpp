#include "app/looks/firefighting_models.h"

#include "app/looks/model_parts.h"

namespace fc {

namespace {

// The figures are drawn at this height and scaled to the size they are used at.
constexpr float kFigureHeight = 1.8f;
// The crew's figures: the grown-ups at the crew's body height, the child
// and the man in the proportions the scene gives the civilians' bodies.
constexpr float kCrewHeight = 1.6f;
constexpr float kChildShare = 0.7f;
constexpr float kManShare = 1.1f;

constexpr float kCrateTop = 3.7f;
constexpr float kCrateWidth = 2.4f;

constexpr Rgba kSkin{1.0f, 0.78f, 0.62f};
constexpr Rgba kShoe{0.16f, 0.13f, 0.12f};
constexpr Rgba kBrownHair{0.42f, 0.24f, 0.1f};
constexpr Rgba kDarkHair{0.18f, 0.13f, 0.1f};
constexpr Rgba kFairHair{0.93f, 0.75f, 0.35f};
// Tinted clothes: the top takes the tint as it is, the trousers a darker
// shade of it, so legs and body stay apart at any colour.
constexpr Rgba kTop = Rgba::White();
constexpr Rgba kTrousers{0.62f, 0.62f, 0.68f};

constexpr Rgba kSuitRed{0.86f, 0.1f, 0.08f};
constexpr Rgba kTrouserRed{0.66f, 0.08f, 0.07f};
constexpr Rgba kStripeYellow{1.0f, 0.86f, 0.1f};
constexpr Rgba kHelmetYellow{1.0f, 0.8f, 0.08f};
constexpr Rgba kBrimYellow{0.95f, 0.66f, 0.05f};
constexpr Rgba kTankSilver{0.8f, 0.82f, 0.86f};
constexpr Rgba kGlove{0.2f, 0.16f, 0.13f};
constexpr Rgba kBoot{0.1f, 0.09f, 0.09f};

constexpr Rgba kWood{0.62f, 0.42f, 0.22f};
constexpr Rgba kDarkWood{0.4f, 0.25f, 0.12f};

constexpr Rgba kHoseRed{0.45f, 0.06f, 0.05f};
constexpr Rgba kBrass{0.85f, 0.68f, 0.3f};

constexpr Rgba kFlameRed{1.0f, 0.22f, 0.05f};
constexpr Rgba kFlameOrange{1.0f, 0.56f, 0.1f};
constexpr Rgba kFlameYellow{1.0f, 0.92f, 0.35f};

// Turn a cylinder's (or a cone's) y axis to lie along z or x.
constexpr Vec3 kAlongZ{90.0f, 0.0f, 0.0f};
constexpr Vec3 kAlongX{0.0f, 0.0f, 90.0f};

// The model grown (or shrunk) evenly about its feet.
Model Scaled(Model model, float factor) {
  for (ModelPart& part : model.parts) {
    part.position *= factor;
    part.scale *= factor;
  }
  model.rig.hip *= factor;
  model.rig.shoulder *= factor;
  model.rig.neck *= factor;
  model.rig.toe *= factor;
  model.height *= factor;
  model.shadowRadius *= factor;
  return model;
}

// The parts every civilian figure shares: shoes, legs, a body, arms with
// hands and a head, in the proportions given.
struct Proportions {
  ModelRig rig;
  float legX;  // half the distance between the legs
  float legThickness;
  bool bareLegs;  // skin below a dress instead of trousers
  float armX;     // half the distance between the arms
  float armThickness;
  float armBottom;  // where the sleeve ends and the hand starts
  float handSize;
  Vec3 bodyScale;  // of the capsule from the hips to the shoulders
  float headCentre;
  Vec3 headScale;
  float shadowRadius;
};

Model Figure(const Proportions& p) {
  Model model;
  model.rig = p.rig;
  model.height = kFigureHeight;
  model.shadowRadius = p.shadowRadius;
  AddBothSides(model, Solid("box", ModelJoint::LegRight, {p.legX, 0.05f, 0.04f},
                            {p.legThickness, 0.1f, p.legThickness * 1.9f}, kShoe));
  AddBothSides(model, Limb(ModelJoint::LegRight, p.legX, 0.06f, p.rig.hip, p.legThickness,
                           p.bareLegs ? kSkin : kTrousers, !p.bareLegs));
  model.parts.push_back(Tinted("sphere", ModelJoint::Hips, {0.0f, p.rig.hip, 0.0f},
                               {p.bodyScale.x * 1.02f, 0.24f, p.bodyScale.z * 1.02f}, kTrousers));
  const float bodyCentre = 0.5f * (p.rig.hip + p.rig.shoulder) + 0.02f;
  model.parts.push_back(Tinted("capsule", ModelJoint::Spine, {0.0f, bodyCentre, 0.0f}, p.bodyScale, kTop));
  AddBothSides(model,
               Limb(ModelJoint::ArmRight, p.armX, p.armBottom, p.rig.shoulder + 0.02f, p.armThickness, kTop, true));
  AddBothSides(model, Solid("sphere", ModelJoint::ArmRight, {p.armX, p.armBottom - 0.02f, 0.0f},
                            Vec3::One() * p.handSize, kSkin));
  model.parts.push_back(Solid("cylinder", ModelJoint::Head, {0.0f, p.rig.neck, 0.0f}, {0.09f, 0.12f, 0.09f}, kSkin));
  model.parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, p.headCentre, 0.01f}, p.headScale, kSkin));
  return model;
}

Model Woman() {
  Model model = Figure({.rig = {.hip = 0.92f, .shoulder = 1.42f, .neck = 1.5f, .toe = 0.14f},
                        .legX = 0.09f,
                        .legThickness = 0.12f,
                        .bareLegs = true,
                        .armX = 0.23f,
                        .armThickness = 0.1f,
                        .armBottom = 0.84f,
                        .handSize = 0.1f,
                        .bodyScale = {0.36f, 0.28f, 0.23f},
                        .headCentre = 1.65f,
                        .headScale = {0.24f, 0.27f, 0.25f},
                        .shadowRadius = 0.6f});
  // A skirt flaring from the waist to the knees.
  model.parts.push_back(Tinted("cone", ModelJoint::Hips, {0.0f, 0.5f, 0.0f}, {0.62f, 0.9f, 0.5f}, kTop));
  model.parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.69f, -0.025f}, {0.27f, 0.25f, 0.27f}, kBrownHair));
  // Long hair down the back.
  model.parts.push_back(Solid("box", ModelJoint::Head, {0.0f, 1.55f, -0.1f}, {0.25f, 0.3f, 0.08f}, kBrownHair));
  return model;
}

Model Child() {
  // Short legs and a big head.
  Model model = Figure({.rig = {.hip = 0.76f, .shoulder = 1.2f, .neck = 1.28f, .toe = 0.14f},
                        .legX = 0.09f,
                        .legThickness = 0.13f,
                        .bareLegs = false,
                        .armX = 0.22f,
                        .armThickness = 0.1f,
                        .armBottom = 0.74f,
                        .handSize = 0.11f,
                        .bodyScale = {0.36f, 0.24f, 0.25f},
                        .headCentre = 1.52f,
                        .headScale = {0.42f, 0.44f, 0.42f},
                        .shadowRadius = 0.6f});
  model.parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.58f, -0.035f}, {0.44f, 0.4f, 0.43f}, kFairHair));
  return model;
}

Model Man() {
  Model model = Figure({.rig = {.hip = 0.92f, .shoulder = 1.44f, .neck = 1.52f, .toe = 0.15f},
                        .legX = 0.12f,
                        .legThickness = 0.16f,
                        .bareLegs = false,
                        .armX = 0.29f,
                        .armThickness = 0.13f,
                        .armBottom = 0.86f,
                        .handSize = 0.12f,
                        .bodyScale = {0.48f, 0.3f, 0.28f},
                        .headCentre = 1.66f,
                        .headScale = {0.25f, 0.27f, 0.26f},
                        .shadowRadius = 0.7f});
  model.parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.71f, -0.02f}, {0.265f, 0.19f, 0.27f}, kDarkHair));
  return model;
}

Model Firefighter() {
  Model model;
  model.rig = {.hip = 0.9f, .shoulder = 1.42f, .neck = 1.52f, .toe = 0.18f};
  model.height = kFigureHeight;
  model.shadowRadius = 0.75f;
  std::vector<ModelPart>& parts = model.parts;
  AddBothSides(model, Solid("box", ModelJoint::LegRight, {0.11f, 0.09f, 0.04f}, {0.16f, 0.18f, 0.3f}, kBoot));
  AddBothSides(model, Limb(ModelJoint::LegRight, 0.11f, 0.12f, 0.9f, 0.17f, kTrouserRed, false));
  AddBothSides(model,
               Solid("cylinder", ModelJoint::LegRight, {0.11f, 0.4f, 0.0f}, {0.185f, 0.05f, 0.185f}, kStripeYellow));
  parts.push_back(Solid("sphere", ModelJoint::Hips, {0.0f, 0.92f, 0.0f}, {0.42f, 0.24f, 0.28f}, kTrouserRed));
  // The coat, with reflective bands round the chest and the hem.
  parts.push_back(Solid("capsule", ModelJoint::Spine, {0.0f, 1.18f, 0.0f}, {0.5f, 0.3f, 0.3f}, kSuitRed));
  parts.push_back(Solid("cylinder", ModelJoint::Spine, {0.0f, 1.22f, 0.0f}, {0.52f, 0.06f, 0.32f}, kStripeYellow));
  parts.push_back(Solid("cylinder", ModelJoint::Spine, {0.0f, 0.98f, 0.0f}, {0.51f, 0.05f, 0.31f}, kStripeYellow));
  // The air tank on the back, capped in yellow.
  parts.push_back(Solid("capsule", ModelJoint::Spine, {0.0f, 1.2f, -0.22f}, {0.2f, 0.2f, 0.2f}, kTankSilver));
  parts.push_back(Solid("cylinder", ModelJoint::Spine, {0.0f, 1.41f, -0.22f}, {0.1f, 0.05f, 0.1f}, kStripeYellow));
  AddBothSides(model, Limb(ModelJoint::ArmRight, 0.3f, 0.9f, 1.44f, 0.15f, kSuitRed, false));
  AddBothSides(model,
               Solid("cylinder", ModelJoint::ArmRight, {0.3f, 0.96f, 0.0f}, {0.16f, 0.05f, 0.16f}, kStripeYellow));
  AddBothSides(model, Solid("sphere", ModelJoint::ArmRight, {0.3f, 0.86f, 0.0f}, {0.13f, 0.13f, 0.13f}, kGlove));
  parts.push_back(Solid("cylinder", ModelJoint::Head, {0.0f, 1.52f, 0.0f}, {0.1f, 0.1f, 0.1f}, kSkin));
  parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.63f, 0.02f}, {0.24f, 0.26f, 0.25f}, kSkin));
  // The helmet sits high enough to leave the face showing; its brim is
  // longer at the back, and a red badge marks the front.
  parts.push_back(Solid("sphere", ModelJoint::Head, {0.0f, 1.73f, 0.0f}, {0.3f, 0.2f, 0.32f}, kHelmetYellow));
  parts.push_back(Solid("cylinder", ModelJoint::Head, {0.0f, 1.71f, -0.03f}, {0.42f, 0.025f, 0.48f}, kBrimYellow));
  parts.push_back(Solid("box", ModelJoint::Head, {0.0f, 1.75f, 0.155f}, {0.08f, 0.07f, 0.03f}, kSuitRed));
  return model;
}

Model Crate() {
  Model model;
  model.height = kCrateTop;
  std::vector<ModelPart>& parts = model.parts;
  parts.push_back(
      Solid("box", ModelJoint::Root, {0.0f, 0.5f * kCrateTop, 0.0f}, {kCrateWidth, kCrateTop, kCrateWidth}, kWood));
  // Bands round the bottom, the middle and the top, just proud of the
  // boards; the top band ends flush with the lid the civilian stands on.
  constexpr float kBand = 0.22f;
  constexpr float kProud = 0.05f;
  for (const float y : {0.5f * kBand, 0.5f * kCrateTop, kCrateTop - 0.5f * kBand}) {
    parts.push_back(Solid("box", ModelJoint::Root, {0.0f, y, 0.0f}, {kCrateWidth + kProud, kBand, kCrateWidth + kProud},
                          kDarkWood));
  }
  // Corner posts.
  const float corner = 0.5f * (kCrateWidth - kBand) + 0.5f * kProud;
  for (const float x : {-corner, corner}) {
    for (const float z : {-corner, corner}) {
      parts.push_back(Solid("box", ModelJoint::Root, {x, 0.5f * kCrateTop, z}, {kBand, kCrateTop, kBand}, kDarkWood));
    }
  }
  return model;
}

Model Hose() {
  Model model;
  model.height = 0.13f;  // the coupling, its thickest part
  std::vector<ModelPart>& parts = model.parts;
  // Two lengths of pipe joined by a coupling, ending in a nozzle.
  const auto along = [](float from, float to, float thickness, Rgba color) {
    ModelPart part =
        Solid("cylinder", ModelJoint::Root, {0.0f, 0.0f, 0.5f * (from + to)}, {thickness, to - from, thickness}, color);
    part.eulerDegrees = kAlongZ;
    return part;
  };
  parts.push_back(along(0.0f, 0.35f, 0.1f, kHoseRed));
  parts.push_back(along(0.35f, 0.42f, 0.13f, kBrass));
  parts.push_back(along(0.42f, 0.75f, 0.1f, kHoseRed));
  ModelPart nozzle = Solid("cone", ModelJoint::Root, {0.0f, 0.0f, 0.75f}, {0.12f, 0.25f, 0.12f}, kBrass);
  nozzle.eulerDegrees = kAlongZ;
  parts.push_back(nozzle);
  return model;
}

Model HoseReel() {
  Model model;
  model.height = 0.56f;
  // A drum of coiled hose turning about the x axis, between two flanges.
  const auto across = [](float x, float width, float diameter, Rgba color) {
    ModelPart part = Solid("cylinder", ModelJoint::Root, {x, 0.0f, 0.0f}, {diameter, width, diameter}, color);
    part.eulerDegrees = kAlongX;
    return part;
  };
  model.parts.push_back(across(0.0f, 0.22f, 0.5f, kHoseRed));
  model.parts.push_back(across(-0.125f, 0.03f, 0.56f, kTankSilver));
  model.parts.push_back(across(0.125f, 0.03f, 0.56f, kTankSilver));
  model.parts.push_back(across(0.0f, 0.3f, 0.12f, kBrass));
  return model;
}

Model Flame() {
  Model model;
  model.height = 2.5f;
  // Wide and low outside, slim and tall inside: each inner cone rises out
  // of the one around it, so from above the fire reads as rings of colour.
  const struct {
    float radius;
    float height;
    Rgba color;
  } tongues[] = {{0.9f, 1.6f, kFlameRed}, {0.6f, 2.1f, kFlameOrange}, {0.35f, 2.5f, kFlameYellow}};
  for (const auto& tongue : tongues) {
    ModelPart part = Solid("cone", ModelJoint::Root, Vec3::Zero(),
                           {2.0f * tongue.radius, tongue.height, 2.0f * tongue.radius}, tongue.color);
    part.lit = false;
    model.parts.push_back(part);
  }
  return model;
}

}  // namespace

ModelLibrary FirefightingModels() {
  ModelLibrary library;
  library.Add("firefighter", Scaled(Firefighter(), kLookScale));
  library.Add("civilian_woman", Scaled(Woman(), kLookScale));
  library.Add("civilian_child", Scaled(Child(), kLookScale));
  library.Add("civilian_man", Scaled(Man(), kLookScale));
  library.Add("crew_woman", Scaled(Woman(), kLookScale * kCrewHeight / kFigureHeight));
  library.Add("crew_child", Scaled(Child(), kLookScale * kChildShare * kCrewHeight / kFigureHeight));
  library.Add("crew_man", Scaled(Man(), kLookScale * kManShare * kCrewHeight / kFigureHeight));
  library.Add("crate", Crate());
  library.Add("hose", Scaled(Hose(), kLookScale));
  library.Add("hose_reel", Scaled(HoseReel(), kLookScale));
  library.Add("flame", Flame());
  return library;
}

}  // namespace fc
