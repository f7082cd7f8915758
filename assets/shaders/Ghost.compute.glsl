// Moves the particles of one ghost's cloud. Each particle has a slot on its
// orbit ellipse about the target, in the plane of iHat and jHat:
//
//   angle = time * speed * speedMultiplier + index * 2.39996323
//   slot  = target + (iHat * cos(angle) * ellipse.x + jHat * sin(angle) * ellipse.y) * orbitRadiusMultiplier
//
// (the index term, the golden angle, spreads particles of like orbits
// around their ellipses), and each frame the particle closes the part
// clamp(deltaTime * moveToTargetSpeed, 0, 1) of the way to its slot, so the
// cloud trails its ghost when it moves and swirls about it at rest.
// velocity is the step over deltaTime (0 for a frame of no time). The drawn
// position is the particle's position with the drawn size in w.
//
// A particle is 15 floats: position 0-2, velocity 3-5, ellipse 6-7, speed
// 8, iHat 9-11, jHat 12-14 (std430 would pad vec3 members, so the buffer is
// a flat float array). The C++ twin is in src/vacuum/ghost_kernel.cpp.

uniform float deltaTime;
uniform vec4 attractorPos;  // the ghost's position, as target; the law follows target
uniform vec4 target;
uniform int numParticles;
uniform float size;
uniform float speedMultiplier;
uniform float orbitRadiusMultiplier;
uniform float time;
uniform float moveToTargetSpeed;
layout(std430, binding = 0) buffer particles { float particleData[]; };
layout(std430, binding = 1) buffer positions { vec4 positionData[]; };

vec3 ReadVec3(int at) { return vec3(particleData[at], particleData[at + 1], particleData[at + 2]); }

void WriteVec3(int at, vec3 value) {
  particleData[at] = value.x;
  particleData[at + 1] = value.y;
  particleData[at + 2] = value.z;
}

#pragma kernel Orbit 64 1 1
void main() {
  int index = int(gl_GlobalInvocationID.x);
  if (index >= numParticles) return;
  int base = index * 15;
  vec3 position = ReadVec3(base);
  vec2 ellipse = vec2(particleData[base + 6], particleData[base + 7]);
  float speed = particleData[base + 8];
  vec3 iHat = ReadVec3(base + 9);
  vec3 jHat = ReadVec3(base + 12);

  float angle = time * speed * speedMultiplier + float(index) * 2.39996323;
  vec3 slot = target.xyz + (iHat * (cos(angle) * ellipse.x) + jHat * (sin(angle) * ellipse.y)) * orbitRadiusMultiplier;
  float follow = clamp(deltaTime * moveToTargetSpeed, 0.0, 1.0);
  vec3 moved = position + (slot - position) * follow;
  vec3 velocity = deltaTime > 0.0 ? (moved - position) / deltaTime : vec3(0.0);

  WriteVec3(base, moved);
  WriteVec3(base + 3, velocity);
  positionData[index] = vec4(moved, size);
}
