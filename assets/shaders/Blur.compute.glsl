// A separable Gaussian blur of the width x height texture "Source" with
// the kernelSize weights of "kernelValues" (centred on kernelSize / 2).
// Kernel 0 blurs "Source" along x into "HorizontalPassTexture"; kernel 1
// blurs that along y back into "Source". Texels past an edge repeat the
// edge texel.

uniform int kernelSize;
uniform int width;
uniform int height;
layout(std430, binding = 0) buffer kernelValues {
  float weights[];
};

#pragma kernel Horizontal 8 8 1
layout(rgba32f, binding = 0) uniform readonly highp image2D Source;
layout(rgba32f, binding = 1) uniform writeonly highp image2D HorizontalPassTexture;
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  int centre = kernelSize / 2;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < kernelSize; ++i) {
    int x = clamp(texel.x + i - centre, 0, width - 1);
    sum += weights[i] * imageLoad(Source, ivec2(x, texel.y));
  }
  imageStore(HorizontalPassTexture, texel, sum);
}

#pragma kernel Vertical 8 8 1
layout(rgba32f, binding = 1) uniform readonly highp image2D HorizontalPassTexture;
layout(rgba32f, binding = 0) uniform writeonly highp image2D Source;
void main() {
  ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
  if (texel.x >= width || texel.y >= height) return;
  int centre = kernelSize / 2;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < kernelSize; ++i) {
    int y = clamp(texel.y + i - centre, 0, height - 1);
    sum += weights[i] * imageLoad(HorizontalPassTexture, ivec2(texel.x, y));
  }
  imageStore(Source, texel, sum);
}
