// Rearranges the channels of a width x height texture in place: output
// channel c is the source texel dotted with mask c ("x", "y", "z", "w",
// each one-hot or zero). The texture is bound twice, as "Source" to read
// and "Result" to write, because GL ES images of four floats are either
// read or written; each texel is read before it is written.

uniform int width;
uniform int height;
uniform vec4 x;
uniform vec4 y;
uniform vec4 z;
uniform vec4 w;
layout(rgba32f, binding = 0) uniform readonly highp image2D Source;
layout(rgba32f, binding = 1) uniform writeonly highp image2D Result;

#pragma kernel Swizzle 8 8 1
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  vec4 value = imageLoad(Source, texel);
  imageStore(Result, texel, vec4(dot(value, x), dot(value, y), dot(value, z), dot(value, w)));
}
