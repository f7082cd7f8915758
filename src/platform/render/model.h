#pragma once
// Composite models: a character (or a prop) made of built-in meshes, each
// part riding on one joint of a simple rig that a procedural Pose moves.
//
// Model space has the feet at the origin, y up, facing +z, with the
// character's right along +x. Every joint frame coincides with model space
// in the rest pose, so a part's position, rotation and scale are where it
// sits in the standing figure; a pose then turns each joint about its pivot:
//
//   Root      the model itself; no pose moves it (props, floor details)
//   Hips      the body: rises by bodyBob and tips over by fallAngle
//             (forward, about the front of the feet; 90 = lying face down)
//   Spine     the upper body, on Hips: leans forward by bodyLean about the
//             hip pivot, then turns by the aim rig's spine rotation
//   Head      on Spine: turns by the head rotation about the neck pivot
//   ArmLeft,  on Spine: swing forward about the shoulder pivot by armAngle
//   ArmRight  (0 hanging, 90 level forward, 180 overhead)
//   LegLeft,  on Hips: swing about the hip pivot, the left leg forward by
//   LegRight  legSwing and the right leg back by as much
//
// The pivots are heights on the model's centre line, given per model by its
// rig (a child has shorter legs and a bigger head than a grown-up).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/pose.h"
#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"
#include "platform/render/mat4.h"

namespace fc {

enum class ModelJoint { Root, Hips, Spine, Head, ArmLeft, ArmRight, LegLeft, LegRight };

struct ModelPart {
  std::string mesh;  // a built-in mesh name ("box", "sphere", ...)
  ModelJoint joint = ModelJoint::Root;
  // The part's placement in its joint's frame (model space at rest): scale,
  // then rotate by the Euler angles, then move to the position.
  Vec3 position;
  Vec3 eulerDegrees;
  Vec3 scale = Vec3::One();
  Rgba color = Rgba::White();
  // A tinted part's colour is multiplied by the renderer's material colour
  // (white for civilians, the kind's colour for crew); the others keep
  // their own colour (skin, helmet, boots).
  bool tinted = false;
  bool lit = true;
};

// Pivot heights above the feet, in model units.
struct ModelRig {
  float hip = 0.9f;        // legs swing and the upper body leans and turns here
  float shoulder = 1.45f;  // arms swing here
  float neck = 1.58f;      // the head turns here
  float toe = 0.15f;       // how far forward the feet reach: a fall tips over that edge
};

struct Model {
  std::vector<ModelPart> parts;
  ModelRig rig;
  float height = 1.8f;        // how tall the model stands, feet to crown
  float shadowRadius = 0.0f;  // of the soft shadow under it; 0 for none
};

struct ModelPose {
  Pose pose;
  Quat spine = Quat::Identity();  // an extra turn of the upper body (the aim rig)
  Quat head = Quat::Identity();   // an extra turn of the head
};

struct PosedPart {
  const ModelPart* part = nullptr;  // points into the posed model
  Mat4 local;                       // the part's mesh to model space
  Rgba color;                       // the part's colour, tint applied
};

// Appends one posed part per model part, in the model's order.
void PoseModel(const Model& model, const ModelPose& pose, Rgba tint, std::vector<PosedPart>& out);

// Models by name, as MeshRenderer mesh names refer to them.
class ModelLibrary {
 public:
  // Adding a name again replaces its model. A model with a part that names
  // no built-in mesh is refused with a logged error naming the model, the
  // part and the mesh.
  void Add(std::string name, Model model);
  // The model of that name, or null.
  const Model* Find(std::string_view name) const;
  // Every name, in alphabetical order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Model, std::less<>> models_;
};

}  // namespace fc
