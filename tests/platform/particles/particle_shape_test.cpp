// Emitter shapes: where new particles start and which way they fly, in the
// emitter's local axes and turned with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/near.h"
#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::Near;
using fc::testing::ParticleScene;
using fc::testing::Quiet;
using fc::testing::StartOf;

// Fires one large burst, runs a single frame and compares where the particles started and which
// way they fly with the geometry of the shape. Tests in the emitter's own axes go through Starts,
// which builds a scene, lets the caller set the shape and returns a Start for each particle. The
// world-space test builds its own scene, since it has to turn and move the emitter before the
// burst. Limits are checked particle by particle, and where a widest value is kept it shows that
// the shape is filled out to its edge, which takes many samples.
constexpr int kCount = 2000;

// Distance from the y axis, which is the cone's axis and the circle's normal in the emitter's own
// space.
float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Every particle's start and direction (speed 1, so the velocity is the
// direction) in the emitter's axes.
struct Start {
  Vec3 position;
  Vec3 direction;
};

std::vector<Start> Starts(const std::function<void(ShapeModule&)>& setShape) {
  ParticleScene s;
  auto& ps = s.AddEmitter([&](ParticleSystem& e) {
    Quiet(e);
    e.main().startSpeed = MinMaxCurve::Constant(1.0f);
    // The cap has to admit the whole burst, or fewer than kCount starts would come back.
    e.main().maxParticles = kCount;
    // Switched on before setShape runs, so a caller can still switch it off again.
    e.shape().enabled = true;
    setShape(e.shape());
    e.emission().bursts = {{0.0f, kCount}};
  });
  s.Run(kParticleFrame);
  std::vector<Start> out;
  // A particle may already have flown part of a frame, so its birthplace comes from StartOf and
  // not from its current position.
  for (const Particle& p : ps.particles()) out.push_back({StartOf(p), p.velocity});
  return out;
}

TEST(ParticleShape, ConeStartsOnItsBaseDiscAndLeansOutByTheAngle) {
  const struct {
    float angle;
    float radius;
  } cases[] = {{25.0f, 2.0f}, {60.0f, 0.5f}, {0.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " radius " << c.radius);
    const auto starts = Starts([&](ShapeModule& shape) {
      shape.shapeType = ShapeType::Cone;
      shape.angle = c.angle;
      shape.radius = c.radius;
    });
    ASSERT_EQ(starts.size(), static_cast<size_t>(kCount));
    float widest = 0.0f;
    for (const Start& st : starts) {
      EXPECT_NEAR(st.position.y, 0.0f, 1e-5f);
      const float reach = Flat(st.position);
      EXPECT_LE(reach, c.radius + 1e-5f);
      widest = std::max(widest, reach);
      EXPECT_NEAR(st.direction.Length(), 1.0f, 1e-5f);
      const float lean = Vec3::Angle(st.direction, Vec3::Up());
      // The lean grows in proportion to the distance from the axis, from 0 at the centre to the
      // full angle at the rim. With angle 25 and radius 2, a particle that starts 1 from the axis
      // leans 12.5 degrees.
      EXPECT_NEAR(lean, c.angle * reach / c.radius, 0.05f);
      // Towards its own side of the axis.
      EXPECT_GE(st.direction.x * st.position.x + st.direction.z * st.position.z, -1e-6f);
    }
    // The upper limit alone would also pass if every particle started at the centre. For radius 2
    // this asks for at least one start beyond 1.96.
    EXPECT_GT(widest, 0.98f * c.radius);
  }
}

// A radius of 0 cannot join the cone table, whose expected lean divides by the radius. The start
// no longer tells the lean here, so the lean is only bounded, and the widest must come within a
// degree of 30.
TEST(ParticleShape, AConeWithoutRadiusSpraysFromItsTipWithinTheAngle) {
  const auto starts = Starts([](ShapeModule& shape) {
    shape.shapeType = ShapeType::Cone;
    shape.angle = 30.0f;
    shape.radius = 0.0f;
  });
  float widest = 0.0f;
  for (const Start& st : starts) {
    EXPECT_TRUE(Near(st.position, Vec3::Zero(), 1e-5f));
    const float lean = Vec3::Angle(st.direction, Vec3::Up());
    EXPECT_LE(lean, 30.05f);
    widest = std::max(widest, lean);
  }
  EXPECT_GT(widest, 29.0f);
}

TEST(ParticleShape, SphereFillsItsBallAndFliesOutFromTheCentre) {
  const auto starts = Starts([](ShapeModule& shape) {
    shape.shapeType = ShapeType::Sphere;
    shape.radius = 1.5f;
  });
  float widest = 0.0f;
  Vec3 mean;
  for (const Start& st : starts) {
    EXPECT_LE(st.position.Length(), 1.5f + 1e-5f);
    widest = std::max(widest, st.position.Length());
    EXPECT_TRUE(Near(st.direction, st.position.Normalized(), 1e-3f));
    // Averages the unit directions as it goes. Opposite directions cancel, so an even spread ends
    // near zero, while particles that all flew one way would give a length of 1.
    mean += st.direction / static_cast<float>(starts.size());
  }
  EXPECT_GT(widest, 1.45f);
  // Every way about equally.
  EXPECT_LT(mean.Length(), 0.1f);
}

TEST(ParticleShape, CircleFillsItsDiscAndFliesOutWithinItsPlane) {
  const auto starts = Starts([](ShapeModule& shape) {
    shape.shapeType = ShapeType::Circle;
    shape.radius = 2.0f;
  });
  float widest = 0.0f;
  for (const Start& st : starts) {
    EXPECT_NEAR(st.position.y, 0.0f, 1e-5f);
    EXPECT_LE(Flat(st.position), 2.0f + 1e-5f);
    widest = std::max(widest, Flat(st.position));
    EXPECT_NEAR(st.direction.y, 0.0f, 1e-6f);
    EXPECT_TRUE(Near(st.direction, st.position.Normalized(), 1e-3f));
  }
  EXPECT_GT(widest, 1.95f);
}

TEST(ParticleShape, WithTheShapeOffParticlesStartAtTheEmitterAndFlyUp) {
  const auto starts = Starts([](ShapeModule& shape) {
    // A radius that would show in the starts if the disabled shape were still used.
    shape.radius = 3.0f;
    shape.enabled = false;
  });
  for (const Start& st : starts) {
    EXPECT_TRUE(Near(st.position, Vec3::Zero(), 1e-5f));
    EXPECT_TRUE(Near(st.direction, Vec3::Up(), 1e-6f));
  }
}

TEST(ParticleShape, TheShapeTurnsWithTheEmitterInWorldSpace) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().simulationSpace = SimulationSpace::World;
    e.main().startSpeed = MinMaxCurve::Constant(1.0f);
    e.shape().enabled = true;
    e.shape().shapeType = ShapeType::Cone;
    e.shape().angle = 10.0f;
    e.shape().radius = 0.0f;
    e.emission().bursts = {{0.0f, 200}};
  });
  // Its up now points along world +z: the cone sprays forward.
  ps.transform().setEulerAngles({90, 0, 0});
  ps.transform().setPosition({0, 1, 0});
  ASSERT_TRUE(Near(ps.transform().up(), Vec3::Forward()) || Near(ps.transform().up(), -Vec3::Forward()));
  // Read back from the transform, so the check below holds for either sign of the turn.
  const Vec3 axis = ps.transform().up();
  s.Run(kParticleFrame);
  ASSERT_EQ(ps.particleCount(), 200);
  for (const Particle& p : ps.particles()) {
    EXPECT_LE(Vec3::Angle(p.velocity, axis), 10.05f);
    EXPECT_TRUE(Near(StartOf(p), {0, 1, 0}, 1e-5f));
  }
}

}  // namespace
}  // namespace fc
