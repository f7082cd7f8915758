// Draws the whole of "Source" (sourceWidth x sourceHeight) over the whole
// of "Target" (width x height): each target texel takes the source at its
// centre, bilinearly between the four nearest texels (clamped at the
// edges), or the nearest one with "pointFilter". Equal sizes copy exactly.
// The filtering is done here rather than by a sampler, since GL ES 3.1
// devices need not filter 32-bit float textures.

uniform int sourceWidth;
uniform int sourceHeight;
uniform int width;
uniform int height;
uniform bool pointFilter;
layout(rgba32f, binding = 0) uniform readonly highp image2D Source;
layout(rgba32f, binding = 1) uniform writeonly highp image2D Target;

vec4 SourceTexel(int x, int y) {
  return imageLoad(Source, ivec2(clamp(x, 0, sourceWidth - 1), clamp(y, 0, sourceHeight - 1)));
}

#pragma kernel Copy 8 8 1
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  float sx = (float(texel.x) + 0.5) * float(sourceWidth) / float(width);
  float sy = (float(texel.y) + 0.5) * float(sourceHeight) / float(height);
  vec4 value;
  if (pointFilter) {
    value = SourceTexel(int(floor(sx)), int(floor(sy)));
  } else {
    sx -= 0.5;
    sy -= 0.5;
    float x0 = floor(sx);
    float y0 = floor(sy);
    float fx = sx - x0;
    float fy = sy - y0;
    int ix = int(x0);
    int iy = int(y0);
    vec4 below = mix(SourceTexel(ix, iy), SourceTexel(ix + 1, iy), fx);
    vec4 above = mix(SourceTexel(ix, iy + 1), SourceTexel(ix + 1, iy + 1), fx);
    value = mix(below, above, fy);
  }
  imageStore(Target, texel, value);
}
