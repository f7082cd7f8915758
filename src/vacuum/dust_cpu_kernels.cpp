#include "vacuum/dust_cpu_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>

#include "gpu/gpu_particles.h"
#include "platform/core/bit_cast.h"
#include "platform/render/cpu/cpu_kernels.h"
#include "vacuum/dust_law.h"

namespace fc {

namespace {

using namespace dust_law;

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float UnitFloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f); }

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

struct DustFrame {
  std::span<DustParticle> particles;
  std::span<Vec4> positions;
  std::uint32_t count = 0;
  float size = 0.0f;

  // Whether both buffers hold the grain; a kernel with short buffers
  // leaves the grains past them alone, as an out-of-range GPU access would
  // do no harm either.
  bool Holds(std::uint32_t i) const { return i < count && i < particles.size() && i < positions.size(); }
  void Store(std::uint32_t i, const DustParticle& grain) const {
    particles[i] = grain;
    positions[i] = Vec4{grain.position.x, grain.position.y, grain.position.z, size * grain.alpha};
  }
};

// Whether a grain may lie within the pull's radius of the mouth, decided
// without the distance: a grain farther than the radius along one axis
// (with a margin that covers the rounding of the distance's squares, sum
// and root) cannot be nearer, so the law's `distance < radius` is false for
// it. Radii too small for the margin to hold (or not a number) always ask
// for the distance.
class PullReach {
 public:
  explicit PullReach(float radius) : usable_(radius >= 1e-10f), beyond_(radius * 1.001f) {}

  bool MayReach(Vec3 mouth, Vec3 at) const {
    if (!usable_) return true;
    return std::abs(mouth.x - at.x) < beyond_ && std::abs(mouth.y - at.y) < beyond_ &&
           std::abs(mouth.z - at.z) < beyond_;
  }

 private:
  bool usable_;
  float beyond_;
};

DustFrame Frame(const CpuDispatch& d) {
  return {d.Buffer<DustParticle>("particles"), d.Buffer<Vec4>("positions"),
          static_cast<std::uint32_t>(std::max(d.Int("numParticles"), 0)), d.Float("size")};
}

void InitDust(CpuDispatch& d) {
  const DustFrame frame = Frame(d);
  const CpuImage* map = d.Image("SpawnMap");
  const int width = map != nullptr ? map->descriptor().width : 0;
  const int height = map != nullptr ? map->descriptor().height : 0;
  d.ForEachItem([&](CpuItem item) {
    const std::uint32_t i = item.x;
    if (!frame.Holds(i)) return;
    DustParticle grain = frame.particles[i];
    std::uint32_t seed =
        Hash(BitCast<std::uint32_t>(grain.position.x) ^ Hash(BitCast<std::uint32_t>(grain.position.z) ^ Hash(i)));
    bool laid = false;
    float spotX = grain.position.x;
    float spotZ = grain.position.z;
    for (int attempt = 0; attempt < kLayAttempts && !laid && width > 0 && height > 0; ++attempt) {
      seed = Hash(seed);
      const int tx = static_cast<int>(seed % static_cast<std::uint32_t>(width));
      seed = Hash(seed);
      const int ty = static_cast<int>(seed % static_cast<std::uint32_t>(height));
      seed = Hash(seed);
      const float chance = UnitFloat(seed);
      if (chance < map->Load(tx, ty).x) {
        seed = Hash(seed);
        const float jx = UnitFloat(seed);
        seed = Hash(seed);
        const float jy = UnitFloat(seed);
        spotX = (static_cast<float>(tx) + jx) * (2.0f * kFieldHalfSize) / static_cast<float>(width) - kFieldHalfSize;
        spotZ = (static_cast<float>(ty) + jy) * (2.0f * kFieldHalfSize) / static_cast<float>(height) - kFieldHalfSize;
        laid = true;
      }
    }
    grain.position = Vec3(spotX, kRestHeight, spotZ);
    grain.velocity = Vec3::Zero();
    grain.alpha = laid ? 1.0f : 0.0f;
    frame.Store(i, grain);
  });
}

void UpdateDust(CpuDispatch& d) {
  const DustFrame frame = Frame(d);
  std::span<std::uint32_t> consumed = d.Buffer<std::uint32_t>("numParticlesConsumed");
  const float dt = d.Float("deltaTime");
  const Vec4 mouth4 = d.Vector("attractPos");
  const Vec3 mouth(mouth4.x, mouth4.y, mouth4.z);
  const float radius = d.Float("attractRadius");
  const float force = d.Float("attractForce");
  const bool pulling = force != 0.0f;
  const PullReach reach(radius);
  d.ForEachItem([&](CpuItem item) {
    const std::uint32_t i = item.x;
    if (!frame.Holds(i)) return;
    const DustParticle& stored = frame.particles[i];
    // Most grains lie still outside the pull, where the law leaves them as
    // they are: only their drawn position is written (the scale may have
    // changed), not the grain's own bytes again. The tests are the law's
    // own, in its order, so every grain ends as the law has it.
    if (!(stored.alpha < 1.0f) && !(stored.position.y > kRestHeight || stored.velocity != Vec3::Zero()) &&
        !(pulling && reach.MayReach(mouth, stored.position) &&
          Length(Vec3(mouth.x - stored.position.x, mouth.y - stored.position.y, mouth.z - stored.position.z)) <
              radius)) {
      frame.positions[i] = Vec4{stored.position.x, stored.position.y, stored.position.z, frame.size * stored.alpha};
      return;
    }
    DustParticle grain = stored;
    if (grain.alpha < 1.0f) {
      if (grain.alpha > 0.0f) {
        grain.alpha = std::max(grain.alpha - dt / kFadeSeconds, 0.0f);
        grain.position = mouth;
        grain.velocity = Vec3::Zero();
      }
      frame.Store(i, grain);
      return;
    }
    const Vec3 toMouth(mouth.x - grain.position.x, mouth.y - grain.position.y, mouth.z - grain.position.z);
    const float dist = Length(toMouth);
    if (pulling && dist < radius) {
      const Vec3 direction = dist > 0.0f ? Vec3(toMouth.x / dist, toMouth.y / dist, toMouth.z / dist) : Vec3::Zero();
      const float pull = force * dt;
      const float drag = std::max(1.0f - kSuctionDrag * dt, 0.0f);
      const Vec3 velocity((grain.velocity.x + direction.x * pull) * drag,
                          (grain.velocity.y + direction.y * pull) * drag,
                          (grain.velocity.z + direction.z * pull) * drag);
      if (dist <= kCaptureFraction * radius || Length(velocity) * dt >= dist) {
        if (!consumed.empty()) ++consumed[0];  // items run one at a time: the add is atomic here
        grain.alpha = kSuckedAlpha;
        grain.position = mouth;
        grain.velocity = Vec3::Zero();
      } else {
        grain.velocity = velocity;
        grain.position = Vec3(grain.position.x + velocity.x * dt, grain.position.y + velocity.y * dt,
                              grain.position.z + velocity.z * dt);
      }
    } else if (grain.position.y > kRestHeight || grain.velocity != Vec3::Zero()) {
      const float slide = std::max(1.0f - kAirDrag * dt, 0.0f);
      grain.velocity = Vec3(grain.velocity.x * slide, grain.velocity.y - kGravity * dt, grain.velocity.z * slide);
      grain.position = Vec3(grain.position.x + grain.velocity.x * dt, grain.position.y + grain.velocity.y * dt,
                            grain.position.z + grain.velocity.z * dt);
      if (grain.position.y <= kRestHeight) {
        grain.position.y = kRestHeight;
        grain.velocity = Vec3::Zero();
      }
    }
    frame.Store(i, grain);
  });
}

}  // namespace

void RegisterDustCpuKernels() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterCpuKernel(kDustProgramName, 0, InitDust);
    RegisterCpuKernel(kDustProgramName, 1, UpdateDust);
  });
}

}  // namespace fc
