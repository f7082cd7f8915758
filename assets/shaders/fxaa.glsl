// Fast approximate anti-aliasing of the rendered picture, in two passes.
//
// Pass 0 ("luminance") copies the picture and writes each pixel's luma
// into alpha, where pass 1 reads it; a picture whose alpha already holds
// luma, or one read through green ("LUMINANCE_GREEN"), skips it.
//
// Pass 1 ("fxaa"), for each pixel:
// 1. The luma of the pixel and its four direct neighbours (read with two
//    gathers, which bring the diagonal ones above left and below right
//    too) gives the local contrast; below "_ContrastThreshold", or below "_RelativeThreshold"
//    times the brightest of the five, the pixel is left as it is.
// 2. The weighted mean of all eight neighbours against the pixel gives a
//    sub-pixel blend factor (strength "_SubpixelBlending"), for details
//    thinner than a pixel.
// 3. Second differences across rows and columns tell whether the edge runs
//    horizontally or vertically, and the steeper side picks which
//    neighbour lies across it.
// 4. The search walks along the edge, halfway between the pixel and that
//    neighbour, both ways until the luma there leaves the edge's mean by a
//    quarter of its gradient (or the steps run out: "LOW_QUALITY" takes
//    fewer, larger ones). The nearer end, if it bends the right way, gives
//    an edge blend factor that falls from 0.5 at the end to 0 at the
//    edge's middle.
// 5. The pixel is blended towards the neighbour across the edge by the
//    larger factor: in linear light, or on the stored (gamma-encoded)
//    values as they are with "GAMMA_BLENDING".

#pragma keywords LOW_QUALITY GAMMA_BLENDING LUMINANCE_GREEN

uniform float _ContrastThreshold;
uniform float _RelativeThreshold;
uniform float _SubpixelBlending;

// Luma of the stored values, which are display-ready (gamma encoded).
const vec3 kLumaWeights = vec3(0.299, 0.587, 0.114);

#if defined(LOW_QUALITY)
const int kEdgeSteps = 4;
const float kEdgeStepSizes[4] = float[4](1.0, 1.5, 2.0, 4.0);
const float kLastEdgeStepGuess = 12.0;
#else
const int kEdgeSteps = 10;
const float kEdgeStepSizes[10] = float[10](1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 4.0);
const float kLastEdgeStepGuess = 8.0;
#endif

vec4 Sample(vec2 uv) { return textureLod(u_source, uv, 0.0); }

float LumaOf(vec4 color) {
#if defined(LUMINANCE_GREEN)
  return color.g;
#else
  return color.a;
#endif
}

float Luma(vec2 uv) { return LumaOf(Sample(uv)); }

// The luma of the 2 x 2 texels around a texel corner, in one read: x is
// the texel left and below (further down the picture), y right and below,
// z right and above, w left and above.
vec4 LumaGather(vec2 corner) {
#if defined(LUMINANCE_GREEN)
  return textureGather(u_source, corner, 1);
#else
  return textureGather(u_source, corner, 3);
#endif
}

// Luma of the texel (dx, dy) texels away; y grows down the picture.
float LumaAt(vec2 uv, float dx, float dy) { return Luma(uv + u_sourceTexel.xy * vec2(dx, dy)); }

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToStored(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

vec4 Blend(vec4 a, vec4 b, float t) {
#if defined(GAMMA_BLENDING)
  return mix(a, b, t);
#else
  return vec4(ToStored(mix(ToLinear(a.rgb), ToLinear(b.rgb), t)), mix(a.a, b.a, t));
#endif
}

// Alpha carried luma, not coverage, unless luma came from green.
vec4 Output(vec4 c) {
#if defined(LUMINANCE_GREEN)
  return c;
#else
  return vec4(c.rgb, 1.0);
#endif
}

#pragma pass luminance
void main() {
  vec4 color = Sample(v_uv);
  o_color = vec4(color.rgb, dot(clamp(color.rgb, 0.0, 1.0), kLumaWeights));
}

#pragma pass fxaa
void main() {
  vec2 uv = v_uv;
  vec2 texel = u_sourceTexel.xy;
  vec4 centre = Sample(uv);

  // 1. Local contrast. The corner above left of the pixel gathers w, the
  // pixel, n and nw; the corner below right gathers s, se, e and the pixel.
  float m = LumaOf(centre);
  vec4 upperLeft = LumaGather(uv - 0.5 * texel);
  vec4 lowerRight = LumaGather(uv + 0.5 * texel);
  float n = upperLeft.z;
  float w = upperLeft.x;
  float e = lowerRight.z;
  float s = lowerRight.x;
  float highest = max(max(max(n, e), max(s, w)), m);
  float lowest = min(min(min(n, e), min(s, w)), m);
  float contrast = highest - lowest;
  // A flat neighbourhood is left alone even with both thresholds at 0.
  if (contrast <= 0.0 || contrast < max(_ContrastThreshold, _RelativeThreshold * highest)) {
    o_color = Output(centre);
    return;
  }
  float ne = LumaAt(uv, 1.0, -1.0);
  float nw = upperLeft.w;
  float se = lowerRight.y;
  float sw = LumaAt(uv, -1.0, 1.0);

  // 2. Sub-pixel blend.
  float mean = (2.0 * (n + e + s + w) + ne + nw + se + sw) / 12.0;
  float subpixel = smoothstep(0.0, 1.0, clamp(abs(mean - m) / contrast, 0.0, 1.0));
  subpixel = subpixel * subpixel * _SubpixelBlending;

  // 3. Edge direction and the side across it.
  float acrossRows = 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
  float acrossColumns = 2.0 * abs(e + w - 2.0 * m) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
  bool horizontal = acrossRows >= acrossColumns;
  float pixelStep = horizontal ? texel.y : texel.x;
  float positive = horizontal ? s : e;
  float negative = horizontal ? n : w;
  float positiveGradient = abs(positive - m);
  float negativeGradient = abs(negative - m);
  float opposite = positive;
  float gradient = positiveGradient;
  if (positiveGradient < negativeGradient) {
    pixelStep = -pixelStep;
    opposite = negative;
    gradient = negativeGradient;
  }

  // 4. Search both ways along the edge for its ends.
  vec2 edgeUv = uv;
  vec2 edgeStep;
  if (horizontal) {
    edgeUv.y += 0.5 * pixelStep;
    edgeStep = vec2(texel.x, 0.0);
  } else {
    edgeUv.x += 0.5 * pixelStep;
    edgeStep = vec2(0.0, texel.y);
  }
  float edgeLuma = 0.5 * (m + opposite);
  float gradientThreshold = 0.25 * gradient;

  vec2 forwardUv = edgeUv + edgeStep * kEdgeStepSizes[0];
  float forwardDelta = Luma(forwardUv) - edgeLuma;
  bool forwardAtEnd = abs(forwardDelta) >= gradientThreshold;
  for (int i = 1; i < kEdgeSteps && !forwardAtEnd; ++i) {
    forwardUv += edgeStep * kEdgeStepSizes[i];
    forwardDelta = Luma(forwardUv) - edgeLuma;
    forwardAtEnd = abs(forwardDelta) >= gradientThreshold;
  }
  if (!forwardAtEnd) forwardUv += edgeStep * kLastEdgeStepGuess;

  vec2 backwardUv = edgeUv - edgeStep * kEdgeStepSizes[0];
  float backwardDelta = Luma(backwardUv) - edgeLuma;
  bool backwardAtEnd = abs(backwardDelta) >= gradientThreshold;
  for (int i = 1; i < kEdgeSteps && !backwardAtEnd; ++i) {
    backwardUv -= edgeStep * kEdgeStepSizes[i];
    backwardDelta = Luma(backwardUv) - edgeLuma;
    backwardAtEnd = abs(backwardDelta) >= gradientThreshold;
  }
  if (!backwardAtEnd) backwardUv -= edgeStep * kLastEdgeStepGuess;

  float forwardDistance = horizontal ? forwardUv.x - uv.x : forwardUv.y - uv.y;
  float backwardDistance = horizontal ? uv.x - backwardUv.x : uv.y - backwardUv.y;
  float shortest = forwardDistance;
  bool endBrighter = forwardDelta >= 0.0;
  if (backwardDistance < forwardDistance) {
    shortest = backwardDistance;
    endBrighter = backwardDelta >= 0.0;
  }
  // Only an end that turns away from this pixel's side blends it.
  float edgeBlend = endBrighter == (m - edgeLuma >= 0.0) ? 0.0 : 0.5 - shortest / (forwardDistance + backwardDistance);

  // 5. Blend across the edge.
  float blend = max(subpixel, edgeBlend);
  vec2 across = horizontal ? vec2(0.0, pixelStep) : vec2(pixelStep, 0.0);
  o_color = Output(Blend(centre, Sample(uv + across), blend));
}
