// Composite models: a pose moves each part with its joint about the joint's
// pivot, tints only the parts that take the material's colour, and the
// library finds models by name and refuses parts with unknown meshes.

#include "platform/render/model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

// The tests here build a small figure whose parts sit at known places, pose it, and compare where
// each part ends up with positions worked out by hand. Probe makes the figure, With and Posed turn
// a few pose values into posed parts, and CentreOf reduces a posed part to one point. The last two
// tests leave posing aside and store figures in a library, checking lookup, replacement and
// refusal. Marker ties the tests together: its values index both the figure's parts and the posed
// result, so the two orders must agree.
constexpr float kTolerance = 1e-4f;

// A probe figure with the default rig (hip 0.9, shoulder 1.45, neck 1.58,
// toes 0.15 forward): one small marker per place a pose must move.
enum Marker { kLeftFoot, kRightFoot, kLeftHand, kRightHand, kChest, kNose, kCrown, kPelvis, kProp, kMarkerCount };

// Gives each part a different job but the same mesh and scale, so only joint and position tell
// them apart. Height and rig stay at the Model defaults, which the expected numbers in the tests
// depend on.
Model Probe() {
  const auto marker = [](ModelJoint joint, Vec3 position) {
    ModelPart part;
    part.mesh = "sphere";
    part.joint = joint;
    part.position = position;
    part.scale = {0.1f, 0.1f, 0.1f};
    return part;
  };
  Model model;
  // The order must follow Marker, because tests index this list with it. The sixth entry, the
  // nose, is index 5, the number the refusal message quotes further down.
  model.parts = {marker(ModelJoint::LegLeft, {-0.1f, 0.05f, 0.0f}), marker(ModelJoint::LegRight, {0.1f, 0.05f, 0.0f}),
                 marker(ModelJoint::ArmLeft, {-0.25f, 0.8f, 0.0f}), marker(ModelJoint::ArmRight, {0.25f, 0.8f, 0.0f}),
                 marker(ModelJoint::Spine, {0.0f, 1.2f, 0.2f}),     marker(ModelJoint::Head, {0.0f, 1.65f, 0.12f}),
                 marker(ModelJoint::Head, {0.0f, 1.8f, 0.0f}),      marker(ModelJoint::Hips, {0.0f, 0.9f, 0.0f}),
                 marker(ModelJoint::Root, {1.0f, 0.0f, 0.0f})};
  return model;
}

// The returned parts point into the model passed in, so that model has to outlive the result.
std::vector<PosedPart> Posed(const Model& model, const ModelPose& pose, Rgba tint = Rgba::White()) {
  std::vector<PosedPart> out;
  PoseModel(model, pose, tint, out);
  return out;
}

// Transforming the mesh's own origin leaves only the translation, so a part's scale and own
// rotation do not affect the point.
Vec3 CentreOf(const PosedPart& part) { return part.local.TransformPoint(Vec3::Zero()); }

ModelPose With(Pose pose) {
  ModelPose result;
  result.pose = pose;
  return result;
}

TEST(PoseModel, TheRestPosePlacesEveryPartAsDeclared) {
  Model model = Probe();
  // An uneven scale and a turn about all three axes make the chest's matrix sensitive to the order
  // in which they are combined; the other parts have no turn and a uniform scale.
  model.parts[kChest].eulerDegrees = {10.0f, 30.0f, -20.0f};
  model.parts[kChest].scale = {0.4f, 0.3f, 0.2f};
  const std::vector<PosedPart> posed = Posed(model, ModelPose{});
  ASSERT_EQ(posed.size(), model.parts.size());
  for (size_t i = 0; i < posed.size(); ++i) {
    const ModelPart& part = model.parts[i];
    EXPECT_EQ(posed[i].part, &part) << "in the model's order, pointing into it";
    const Mat4 declared = Mat4::TRS(part.position, Quat::Euler(part.eulerDegrees), part.scale);
    // All sixteen elements are compared, so a wrong rotation or scale fails even where the centre
    // is right.
    for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(posed[i].local.m[k], declared.m[k], kTolerance) << "part " << i;
  }
}

TEST(PoseModel, EachPoseValueMovesItsJointsAboutTheirPivots) {
  const float s30 = 0.5f;
  const float c30 = 0.8660254f;
  // At a legSwing of 30 the left foot ends at y = 0.9 - 0.85 * 0.866 = 0.164 and z = 0.85 * 0.5 =
  // 0.425; the right foot gets the opposite z.
  const float legLength = 0.85f;  // hip 0.9 to a foot marker at 0.05
  // An armAngle of 90 turns this length from straight down to straight ahead, giving y = 1.45 and
  // z = 0.65. At 180 it points up, giving y = 1.45 + 0.65 = 2.1.
  const float armLength = 0.65f;  // shoulder 1.45 to a hand marker at 0.8
  const struct {
    const char* name;
    ModelPose pose;
    Marker marker;
    // Lean pivots at the hip: a hand at 0.8 hangs 0.1 below it, so it moves slightly back while
    // the crown, 0.9 above, moves forward. A fall pivots on the floor at z = 0.15: the crown, 1.8
    // up and 0.15 behind that point, lands at z = 0.15 + 1.8 = 1.95 and y = 0.15.
    Vec3 expected;
  } cases[] = {
      {"legSwing takes the left foot forward",
       With({.legSwing = 30.0f}),
       kLeftFoot,
       {-0.1f, 0.9f - legLength * c30, legLength * s30}},
      {"and the right foot back",
       With({.legSwing = 30.0f}),
       kRightFoot,
       {0.1f, 0.9f - legLength * c30, -legLength * s30}},
      {"legSwing leaves the hips", With({.legSwing = 30.0f}), kPelvis, {0.0f, 0.9f, 0.0f}},
      {"armAngle 90 holds the hands level in front", With({.armAngle = 90.0f}), kLeftHand, {-0.25f, 1.45f, armLength}},
      {"for both arms", With({.armAngle = 90.0f}), kRightHand, {0.25f, 1.45f, armLength}},
      {"armAngle 180 raises them overhead", With({.armAngle = 180.0f}), kRightHand, {0.25f, 1.45f + armLength, 0.0f}},
      {"armAngle leaves the legs", With({.armAngle = 90.0f}), kLeftFoot, {-0.1f, 0.05f, 0.0f}},
      {"bodyLean tips the upper body forward over the hips",
       With({.bodyLean = 30.0f}),
       kCrown,
       {0.0f, 0.9f + 0.9f * c30, 0.9f * s30}},
      {"and the arms with it", With({.bodyLean = 30.0f}), kLeftHand, {-0.25f, 0.9f - 0.1f * c30, -0.1f * s30}},
      {"bodyLean leaves the legs", With({.bodyLean = 30.0f}), kRightFoot, {0.1f, 0.05f, 0.0f}},
      {"bodyBob lifts the legs", With({.bodyBob = 0.1f}), kLeftFoot, {-0.1f, 0.15f, 0.0f}},
      {"and the head", With({.bodyBob = 0.1f}), kCrown, {0.0f, 1.9f, 0.0f}},
      {"but not a prop on the root", With({.bodyBob = 0.1f}), kProp, {1.0f, 0.0f, 0.0f}},
      // Tipped over the toes (0.15 forward): the crown comes down in front.
      {"fallAngle 90 lays the head on the floor in front", With({.fallAngle = 90.0f}), kCrown, {0.0f, 0.15f, 1.95f}},
      {"with the feet where they stood", With({.fallAngle = 90.0f}), kRightFoot, {0.1f, 0.15f, 0.2f}},
      {"fallAngle leaves a prop on the root", With({.fallAngle = 90.0f}), kProp, {1.0f, 0.0f, 0.0f}},
  };
  const Model model = Probe();
  for (const auto& c : cases) {
    const std::vector<PosedPart> posed = Posed(model, c.pose);
    EXPECT_THAT(CentreOf(posed[c.marker]), Vec3Near(c.expected)) << c.name;
  }
}

TEST(PoseModel, TheSpineTurnSwingsTheUpperBodyAboutTheHipsAndLeavesTheLegs) {
  const Model model = Probe();
  ModelPose turned;
  // A positive turn of 90 degrees about y takes +z to +x and -x to +z. The chest's 0.2 forward
  // becomes 0.2 to the right, and the left hand's -0.25 in x becomes 0.25 in z.
  turned.spine = Quat::Euler(0.0f, 90.0f, 0.0f);
  std::vector<PosedPart> posed = Posed(model, turned);
  EXPECT_THAT(CentreOf(posed[kChest]), Vec3Near({0.2f, 1.2f, 0.0f}))
      << "the front of the chest turns to the right side";
  EXPECT_THAT(CentreOf(posed[kNose]), Vec3Near({0.12f, 1.65f, 0.0f})) << "the head turns with the upper body";
  EXPECT_THAT(CentreOf(posed[kLeftHand]), Vec3Near({0.0f, 0.8f, 0.25f})) << "the arms too";
  EXPECT_THAT(CentreOf(posed[kLeftFoot]), Vec3Near({-0.1f, 0.05f, 0.0f})) << "the legs stay";
  EXPECT_THAT(CentreOf(posed[kPelvis]), Vec3Near({0.0f, 0.9f, 0.0f})) << "the hips stay";

  // The lean comes first: a turned body leans towards where it now faces.
  turned.pose.bodyLean = 90.0f;
  posed = Posed(model, turned);
  // Leaning first takes the crown from 0.9 above the hips to 0.9 in front, and the turn then
  // swings it to x = 0.9. In the other order the turn would not move a crown on the axis, and it
  // would end at z = 0.9.
  EXPECT_THAT(CentreOf(posed[kCrown]), Vec3Near({0.9f, 0.9f, 0.0f})) << "turned right, then leaning";
}

TEST(PoseModel, TheHeadTurnMovesOnlyTheHeadAboutTheNeck) {
  const Model model = Probe();
  ModelPose turned;
  turned.head = Quat::Euler(0.0f, -90.0f, 0.0f);
  const std::vector<PosedPart> posed = Posed(model, turned);
  EXPECT_THAT(CentreOf(posed[kNose]), Vec3Near({-0.12f, 1.65f, 0.0f})) << "a left turn takes the nose to the left";
  EXPECT_THAT(CentreOf(posed[kChest]), Vec3Near({0.0f, 1.2f, 0.2f})) << "the chest stays";

  ModelPose nodding;
  nodding.head = Quat::Euler(90.0f, 0.0f, 0.0f);
  // A nod about the neck (1.58): the crown, 0.22 above it, goes forward.
  EXPECT_THAT(CentreOf(Posed(model, nodding)[kCrown]), Vec3Near({0.0f, 1.58f, 0.22f})) << "the nod pivots at the neck";
}

TEST(PoseModel, TheRigGivesThePivotHeights) {
  Model model = Probe();
  // Only the pivot moves, not the parts. The hand at 0.8 is now 0.2 below the shoulder instead of
  // 0.65, so that is how far in front it ends.
  model.rig.shoulder = 1.0f;
  const std::vector<PosedPart> posed = Posed(model, With({.armAngle = 90.0f}));
  EXPECT_THAT(CentreOf(posed[kRightHand]), Vec3Near({0.25f, 1.0f, 0.2f}))
      << "the hand swings up about the lower shoulder";
}

TEST(PoseModel, TheTintMultipliesTintedPartsOnly) {
  Model model = Probe();
  model.parts[kChest].color = {0.5f, 1.0f, 0.8f, 1.0f};
  model.parts[kChest].tinted = true;
  model.parts[kNose].color = {1.0f, 0.8f, 0.6f, 1.0f};
  const Rgba tint{1.0f, 0.5f, 0.25f, 0.5f};
  // The default entry has a null part, which is how it is recognised afterwards, and it shifts
  // each posed part's index by one.
  std::vector<PosedPart> out(1);  // something already there
  PoseModel(model, ModelPose{}, tint, out);
  ASSERT_EQ(out.size(), 1 + model.parts.size()) << "appends";
  EXPECT_EQ(out[0].part, nullptr) << "what was there stays";
  // Channel by channel, alpha included: 0.5 * 1, 1 * 0.5, 0.8 * 0.25 and 1 * 0.5. The tint's
  // factors are powers of two, so the products are exact and can be compared without a tolerance.
  EXPECT_EQ(out[1 + kChest].color, (Rgba{0.5f, 0.5f, 0.2f, 0.5f}));
  EXPECT_EQ(out[1 + kNose].color, (Rgba{1.0f, 0.8f, 0.6f, 1.0f}));
}

TEST(ModelLibrary, FindsModelsByNameAndReplacesOnASecondAdd) {
  ModelLibrary library;
  EXPECT_EQ(library.Find("probe"), nullptr);
  library.Add("probe", Probe());
  Model taller = Probe();
  taller.height = 2.5f;
  library.Add("tall", taller);
  ASSERT_NE(library.Find("probe"), nullptr);
  EXPECT_EQ(library.Find("probe")->parts.size(), static_cast<size_t>(kMarkerCount));
  EXPECT_FLOAT_EQ(library.Find("tall")->height, 2.5f);
  EXPECT_EQ(library.Find("Probe"), nullptr) << "names are exact";
  EXPECT_EQ(library.names(), (std::vector<std::string>{"probe", "tall"}));

  library.Add("probe", taller);
  EXPECT_FLOAT_EQ(library.Find("probe")->height, 2.5f);
  // Replacing keeps one entry per name, so "probe" is not listed twice.
  EXPECT_EQ(library.names().size(), 2u);
}

TEST(ModelLibrary, RefusesAModelWhosePartNamesNoBuiltInMesh) {
  ModelLibrary library;
  library.Add("probe", Probe());
  Model broken = Probe();
  broken.parts[kNose].mesh = "nose";
  // A height unlike the default 1.8 shows which model is stored after the refusal.
  broken.height = 9.0f;
  LogCapture log;
  library.Add("probe", broken);
  // Counted before the second refusal below, which would be free to add an error of its own.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("model \"probe\": part 5 names no built-in mesh \"nose\""));
  ASSERT_NE(library.Find("probe"), nullptr);
  EXPECT_FLOAT_EQ(library.Find("probe")->height, 1.8f) << "the model already there is kept";
  library.Add("other", broken);
  // A refusal under a new name leaves no entry at all, so the lookup gives null as for a name
  // never added.
  EXPECT_EQ(library.Find("other"), nullptr);
}

}  // namespace
}  // namespace fc
