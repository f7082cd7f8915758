// The dust field: grains lying on the floor, drawn into the vacuum's mouth
// while it sucks dust, counted once each as they go in, and faded out at
// the mouth. The C++ twin (src/vacuum/dust_cpu_kernels.cpp) follows the
// same law step for step; its constants are in src/vacuum/dust_law.h.
//
// "particles" holds 7 floats a grain: position xyz, velocity xyz, alpha.
// alpha is 1 for a grain on the floor or on its way to the mouth, below 1
// for a grain that has gone in (fading to 0 at the mouth), and 0 for one
// that is gone or that the spawn map left without a place.
// "positions" holds what the drawing reads: the grain's position in xyz and
// its drawn scale (size x alpha) in w.
//
// The field covers the floor square of side 2 x kFieldHalfSize centred on
// the world origin: the square under the sphere of radius 10 in which the
// grains start. "SpawnMap" lies over it, texel x along +x, texel y along
// +z, each texel's red value the chance (0..1) that a grain tried there
// stays. "attractorPos" and "xAxis" are set but the law does not need them:
// the field lies at the world origin and the pull is towards the mouth's
// centre.

uniform int numParticles;
uniform float deltaTime;
uniform vec4 attractorPos;
uniform float size;
uniform vec4 attractPos;
uniform vec4 xAxis;
uniform float attractRadius;
uniform float attractForce;

layout(std430, binding = 0) buffer particles {
  float particleData[];
};
layout(std430, binding = 1) buffer positions {
  vec4 positionData[];
};
layout(std430, binding = 2) buffer numParticlesConsumed {
  uint consumedCount[];
};
layout(r32f, binding = 0) uniform readonly highp image2D SpawnMap;

const float kFieldHalfSize = 10.0;
const int kLayAttempts = 16;
const float kCaptureFraction = 0.25;
const float kSuckedAlpha = 0.99;
const float kFadeSeconds = 0.2;
const float kSuctionDrag = 2.0;
const float kAirDrag = 4.0;
const float kGravity = 9.81;
const float kRestHeight = 0.01;

struct Grain {
  vec3 position;
  vec3 velocity;
  float alpha;
};

Grain LoadGrain(uint i) {
  uint b = 7u * i;
  Grain g;
  g.position = vec3(particleData[b], particleData[b + 1u], particleData[b + 2u]);
  g.velocity = vec3(particleData[b + 3u], particleData[b + 4u], particleData[b + 5u]);
  g.alpha = particleData[b + 6u];
  return g;
}

void StoreGrain(uint i, Grain g) {
  uint b = 7u * i;
  particleData[b] = g.position.x;
  particleData[b + 1u] = g.position.y;
  particleData[b + 2u] = g.position.z;
  particleData[b + 3u] = g.velocity.x;
  particleData[b + 4u] = g.velocity.y;
  particleData[b + 5u] = g.velocity.z;
  particleData[b + 6u] = g.alpha;
  positionData[i] = vec4(g.position, size * g.alpha);
}

// An integer mix whose every output bit depends on every input bit, so that
// both back-ends draw the same places from the same grain.
uint Hash(uint x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// 0 <= value < 1 from the top 24 bits, exact in a float.
float UnitFloat(uint bits) {
  return float(bits >> 8) * (1.0 / 16777216.0);
}

// Lays each grain on the floor: up to kLayAttempts texels drawn from a seed
// made of the grain's start position and index, the first one whose chance
// holds gets the grain at a random spot inside it. A grain no texel takes
// is left out (alpha 0). Texels are chosen with integers, so both
// back-ends make the same choices.
#pragma kernel InitDust 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(numParticles)) return;
  Grain g = LoadGrain(i);
  ivec2 mapSize = imageSize(SpawnMap);
  uint seed = Hash(floatBitsToUint(g.position.x) ^ Hash(floatBitsToUint(g.position.z) ^ Hash(i)));
  bool laid = false;
  vec2 spot = g.position.xz;
  for (int attempt = 0; attempt < kLayAttempts && !laid && mapSize.x > 0 && mapSize.y > 0; ++attempt) {
    seed = Hash(seed);
    int tx = int(seed % uint(mapSize.x));
    seed = Hash(seed);
    int ty = int(seed % uint(mapSize.y));
    seed = Hash(seed);
    float chance = UnitFloat(seed);
    if (chance < imageLoad(SpawnMap, ivec2(tx, ty)).r) {
      seed = Hash(seed);
      float jx = UnitFloat(seed);
      seed = Hash(seed);
      float jy = UnitFloat(seed);
      vec2 texel = vec2(float(tx) + jx, float(ty) + jy);
      spot = texel * (2.0 * kFieldHalfSize) / vec2(mapSize) - vec2(kFieldHalfSize);
      laid = true;
    }
  }
  g.position = vec3(spot.x, kRestHeight, spot.y);
  g.velocity = vec3(0.0);
  g.alpha = laid ? 1.0 : 0.0;
  StoreGrain(i, g);
}

// Moves each grain one frame. While attractForce is not 0, a grain within
// attractRadius of the mouth is pulled straight towards it at attractForce
// units per second squared, slowed by kSuctionDrag; it goes in (counted
// once, with an atomic add) when it comes within kCaptureFraction x
// attractRadius of the mouth or would pass it this frame. A grain that has
// gone in stays at the mouth and fades out over kFadeSeconds. A grain
// outside the pull that was lifted falls back under kGravity, its sideways
// speed slowed by kAirDrag, and lies still where it lands (y = kRestHeight,
// on the planks).
#pragma kernel UpdateDust 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(numParticles)) return;
  Grain g = LoadGrain(i);
  if (g.alpha < 1.0) {
    if (g.alpha > 0.0) {
      g.alpha = max(g.alpha - deltaTime / kFadeSeconds, 0.0);
      g.position = attractPos.xyz;
      g.velocity = vec3(0.0);
    }
    StoreGrain(i, g);
    return;
  }
  vec3 toMouth = attractPos.xyz - g.position;
  float dist = length(toMouth);
  if (attractForce != 0.0 && dist < attractRadius) {
    vec3 direction = dist > 0.0 ? toMouth / dist : vec3(0.0);
    vec3 velocity = (g.velocity + direction * (attractForce * deltaTime)) * max(1.0 - kSuctionDrag * deltaTime, 0.0);
    if (dist <= kCaptureFraction * attractRadius || length(velocity) * deltaTime >= dist) {
      atomicAdd(consumedCount[0], 1u);
      g.alpha = kSuckedAlpha;
      g.position = attractPos.xyz;
      g.velocity = vec3(0.0);
    } else {
      g.velocity = velocity;
      g.position += velocity * deltaTime;
    }
  } else if (g.position.y > kRestHeight || g.velocity != vec3(0.0)) {
    float slide = max(1.0 - kAirDrag * deltaTime, 0.0);
    g.velocity = vec3(g.velocity.x * slide, g.velocity.y - kGravity * deltaTime, g.velocity.z * slide);
    g.position += g.velocity * deltaTime;
    if (g.position.y <= kRestHeight) {
      g.position.y = kRestHeight;
      g.velocity = vec3(0.0);
    }
  }
  StoreGrain(i, g);
}
