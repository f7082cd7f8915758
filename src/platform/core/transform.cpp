/*
 * Stores only local values and works out world ones by recursing up the parent chain at each call,
 * so the cost grows with depth. World setters go the other way, turning a world value into one
 * relative to the parent before storing it. SetParent uses both: it reads the world pose under the
 * old parent, relinks, then writes it back under the new one.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace fc {

namespace {
// A zero divisor gives 0 on that axis instead of infinity or NaN, so a flattened scale cannot
// spoil positions.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == childName) return child;
  }
  return nullptr;
}

// Counts a transform as its own descendant, which also lets SetParent refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // A transform can never become its own ancestor.
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;
  // Read before the relinking, because these getters walk the current parent chain.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
    localScale_ = parent_ != nullptr ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
  }
  gameObject().OnParentChanged();
}

Vec3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 worldPosition) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quat Transform::rotation() const {
  return parent_ != nullptr ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::setRotation(Quat worldRotation) {
  const Quat q = worldRotation.Normalized();
  localRotation_ = parent_ != nullptr ? (parent_->rotation().Inverse() * q).Normalized() : q;
}

Vec3 Transform::lossyScale() const {
  return parent_ != nullptr ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 dir = worldTarget - position();
  if (dir.SqrLength() == 0.0f) return;
  setRotation(Quat::LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
  // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse order, starting
  // from the root.
  const Vec3 inParent = localPosition_ + localRotation_ * Vec3::Scale(localScale_, localPoint);
  return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
  const Vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

}  // namespace fc
