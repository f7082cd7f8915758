/*
 * Turns a model and a pose into one matrix and one colour per part. PoseJoints works out all joint
 * frames once per PoseModel call, and each part's own placement is then multiplied by its joint's
 * frame. Frames chain: head and arms build on the spine, spine and legs on the hips, so a fall
 * carries all joints but the root. ModelLibrary keeps models by name and checks their mesh names
 * on entry.
 */
#include "platform/render/model.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/render/mesh_builder.h"

namespace fc {

namespace {

Mat4 Translation(Vec3 offset) { return Mat4::TRS(offset, Quat::Identity(), Vec3::One()); }

// A turn about an axis through `pivot`.
Mat4 TurnAbout(Vec3 pivot, Quat rotation) {
  // Read from the right: move the pivot to the origin, turn, move back, so the pivot itself stays
  // put. With the pivot at height 0.9 and a pitch of 90, a point at height 1.4 ends at height 0.9
  // and z = 0.5.
  return Translation(pivot) * Mat4::TRS(Vec3::Zero(), rotation, Vec3::One()) * Translation(-pivot);
}

// A positive pitch tips +y towards +z: the upper body forward, a hanging
// limb (pointing -y) backwards. Forward swings of limbs therefore pitch by
// the negative angle.
Quat Pitch(float degrees) { return Quat::Euler(degrees, 0.0f, 0.0f); }

Vec3 AtHeight(float y) { return {0.0f, y, 0.0f}; }

Rgba Multiply(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Each matrix takes a point of the standing figure to its posed place. PoseJoints leaves root at
// Mat4's default, the identity.
struct JointFrames {
  Mat4 root;
  Mat4 hips;
  Mat4 spine;
  Mat4 head;
  Mat4 armLeft;
  Mat4 armRight;
  Mat4 legLeft;
  Mat4 legRight;

  const Mat4& Of(ModelJoint joint) const {
    switch (joint) {
      case ModelJoint::Root:
        return root;
      case ModelJoint::Hips:
        return hips;
      case ModelJoint::Spine:
        return spine;
      case ModelJoint::Head:
        return head;
      case ModelJoint::ArmLeft:
        return armLeft;
      case ModelJoint::ArmRight:
        return armRight;
      case ModelJoint::LegLeft:
        return legLeft;
      case ModelJoint::LegRight:
        return legRight;
    }
    return root;
  }
};

JointFrames PoseJoints(const ModelRig& rig, const ModelPose& modelPose) {
  const Pose& pose = modelPose.pose;
  JointFrames frames;
  // The body rises on its legs, then the whole of it tips over the toes.
  frames.hips = TurnAbout({0.0f, 0.0f, rig.toe}, Pitch(pose.fallAngle)) * Translation(AtHeight(pose.bodyBob));
  // Lean first, then turn: a turned upper body leans towards where it faces.
  frames.spine = frames.hips * TurnAbout(AtHeight(rig.hip), modelPose.spine * Pitch(pose.bodyLean));
  frames.head = frames.spine * TurnAbout(AtHeight(rig.neck), modelPose.head);
  // Both arms share this frame. An armAngle of 90 pitches by -90, which brings a hanging arm from
  // -y to +z, level forward.
  const Mat4 arms = frames.spine * TurnAbout(AtHeight(rig.shoulder), Pitch(-pose.armAngle));
  frames.armLeft = arms;
  frames.armRight = arms;
  frames.legLeft = frames.hips * TurnAbout(AtHeight(rig.hip), Pitch(-pose.legSwing));
  frames.legRight = frames.hips * TurnAbout(AtHeight(rig.hip), Pitch(pose.legSwing));
  return frames;
}

}  // namespace

void PoseModel(const Model& model, const ModelPose& pose, Rgba tint, std::vector<PosedPart>& out) {
  const JointFrames frames = PoseJoints(model.rig, pose);
  out.reserve(out.size() + model.parts.size());
  for (const ModelPart& part : model.parts) {
    const Mat4 placement = Mat4::TRS(part.position, Quat::Euler(part.eulerDegrees), part.scale);
    // The stored pointer goes into model.parts, so the output is valid only while that vector is
    // neither changed nor destroyed.
    out.push_back({&part, frames.Of(part.joint) * placement, part.tinted ? Multiply(part.color, tint) : part.color});
  }
}

void ModelLibrary::Add(std::string name, Model model) {
  // All parts are checked before the map is touched, so a refused model leaves an earlier one of
  // the same name in place.
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const std::string& mesh = model.parts[i].mesh;
    if (!IsBuiltInMesh(mesh)) {
      LogError("model \"" + name + "\": part " + FormatInt(static_cast<long long>(i)) + " names no built-in mesh \"" +
               mesh + "\"; the model is not added");
      return;
    }
  }
  models_.insert_or_assign(std::move(name), std::move(model));
}

// The map's transparent comparison takes the string_view without building a string. Adding other
// names does not move the model found, but adding the same name overwrites it in place.
const Model* ModelLibrary::Find(std::string_view name) const {
  const auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::names() const {
  std::vector<std::string> result;
  result.reserve(models_.size());
  for (const auto& entry : models_) result.push_back(entry.first);
  return result;
}

}  // namespace fc
