#pragma once
// Position, rotation and scale of a scene object in a hierarchy. World values
// are derived from the parent chain on demand, so a move of a parent carries
// its children without any bookkeeping.

#include <string_view>
#include <vector>

#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Makes this a child of newParent (nullptr: a root). With
  // keepWorldPose the world position, rotation and (as far as possible)
  // scale stay as they were; otherwise the local values stay.
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Direct child with that object name, or nullptr.
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Local values, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::Euler(degrees)); }

  // World values.
  Vec3 position() const;
  void setPosition(Vec3 worldPosition);
  Quat rotation() const;
  void setRotation(Quat worldRotation);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::Euler(degrees)); }
  // Product of the scales down the chain (exact when no parent is rotated
  // against a non-uniform scale).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  // Turns forward towards a world point, keeping up close to worldUp.
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  // Local-to-world mapping of points and directions, and back.
  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;
  Vec3 TransformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
  Vec3 InverseTransformDirection(Vec3 worldDirection) const { return rotation().Inverse() * worldDirection; }

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace fc
