#include "platform/particles/emitter_shape.h"

#include <cmath>

namespace fc {

namespace {

ShapeSample SampleCone(const ShapeModule& shape, Random& random) {
  // One point of the unit disc gives both the start (scaled by the radius)
  // and the lean (its distance from the centre, as a share of the angle),
  // so the spray widens evenly from the base like a cone's surface lines.
  const Vec2 disc = random.InsideUnitCircle();
  const float reach = disc.Length();
  const float lean = Clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * reach;
  const Vec2 outward = reach > 0.0f ? disc / reach : Vec2{0.0f, 0.0f};
  const float sideways = std::sin(lean);
  return {{disc.x * shape.radius, 0.0f, disc.y * shape.radius},
          {outward.x * sideways, std::cos(lean), outward.y * sideways}};
}

ShapeSample SampleSphere(const ShapeModule& shape, Random& random) {
  const Vec3 point = random.InsideUnitSphere();
  const float reach = point.Length();
  const Vec3 direction = reach > 1e-6f ? point / reach : random.OnUnitSphere();
  return {point * shape.radius, direction};
}

ShapeSample SampleCircle(const ShapeModule& shape, Random& random) {
  const Vec2 disc = random.InsideUnitCircle();
  const float reach = disc.Length();
  Vec2 outward;
  if (reach > 1e-6f) {
    outward = disc / reach;
  } else {
    const Vec3 any = random.OnUnitSphere();
    outward = Vec2{any.x, any.z}.Normalized();
    if (outward.SqrLength() == 0.0f) outward = {1.0f, 0.0f};
  }
  return {{disc.x * shape.radius, 0.0f, disc.y * shape.radius}, {outward.x, 0.0f, outward.y}};
}

}  // namespace

ShapeSample SampleShape(const ShapeModule& shape, Random& random) {
  if (!shape.enabled) return {Vec3::Zero(), Vec3::Up()};
  switch (shape.shapeType) {
    case ShapeType::Cone:
      return SampleCone(shape, random);
    case ShapeType::Sphere:
      return SampleSphere(shape, random);
    case ShapeType::Circle:
      return SampleCircle(shape, random);
  }
  return {Vec3::Zero(), Vec3::Up()};
}

}  // namespace fc
