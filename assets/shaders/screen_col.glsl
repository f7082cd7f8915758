// Tints the picture towards red by "redStrength", then fades the tinted
// picture towards its own grey (luma) by "greyscale": at greyscale 1 every
// pixel is grey, however red the tint. At 0 and 0 the picture is unchanged.

uniform float redStrength;
uniform float greyscale;

const vec3 kLumaWeights = vec3(0.299, 0.587, 0.114);
const vec3 kRed = vec3(1.0, 0.0, 0.0);

#pragma pass tint
void main() {
  vec4 color = texture(u_source, v_uv);
  vec3 tinted = mix(color.rgb, kRed, clamp(redStrength, 0.0, 1.0));
  float grey = dot(tinted, kLumaWeights);
  o_color = vec4(mix(tinted, vec3(grey), clamp(greyscale, 0.0, 1.0)), color.a);
}
