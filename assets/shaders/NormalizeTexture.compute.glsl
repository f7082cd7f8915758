// Rescales the width x height texture "Source" so that its smallest value
// becomes 0 and its largest 1, over all four channels.
//
// Kernel 0 gathers the smallest value into minMax[0] and the largest into
// minMax[1] with atomic integer minimum and maximum. A float is stored as
// an integer that orders as the floats do: its bits as they are when it is
// positive, and with every bit but the sign flipped when it is negative.
// The buffer arrives as (largest int, 0), so the maximum is at least 0.
// NaNs are left out of the gathering.
//
// Kernel 1 maps each value v to (v - min) / (max - min), or to 0 when the
// range is empty. It reads the texture as "Source" and writes it as
// "Result" (the same texture: GL ES images of four floats are either read
// or written).

uniform int width;
uniform int height;
layout(std430, binding = 0) buffer minMaxBuffer {
  int minMax[];
};
layout(rgba32f, binding = 0) uniform readonly highp image2D Source;

int OrderedBits(float value) {
  int bits = floatBitsToInt(value);
  return bits >= 0 ? bits : bits ^ 0x7fffffff;
}

float FromOrderedBits(int key) {
  return intBitsToFloat(key >= 0 ? key : key ^ 0x7fffffff);
}

#pragma kernel MinMax 8 8 1
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  vec4 value = imageLoad(Source, texel);
  for (int c = 0; c < 4; ++c) {
    if (isnan(value[c])) continue;
    int key = OrderedBits(value[c]);
    atomicMin(minMax[0], key);
    atomicMax(minMax[1], key);
  }
}

#pragma kernel Rescale 8 8 1
layout(rgba32f, binding = 1) uniform writeonly highp image2D Result;
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  float low = FromOrderedBits(minMax[0]);
  float high = FromOrderedBits(minMax[1]);
  vec4 value = imageLoad(Source, texel);
  vec4 scaled = high > low ? (value - low) / (high - low) : vec4(0.0);
  imageStore(Result, texel, scaled);
}
