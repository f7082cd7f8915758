// Sets every texel of the width x height texture "Source" to zero.

uniform int width;
uniform int height;
layout(rgba32f, binding = 0) uniform writeonly highp image2D Source;

#pragma kernel Clear 8 8 1
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  imageStore(Source, texel, vec4(0.0));
}
