// An example of a compute program file: points that drift towards a
// target and write where to draw them. The device adds the #version,
// precision and local_size lines; each "#pragma kernel NAME X Y Z" starts
// a kernel (0, 1, ... in file order) with that thread-group size.
uniform int numPoints;
uniform float deltaTime;
uniform vec4 target;
layout(std430, binding = 0) buffer points { vec4 pointData[]; };
layout(std430, binding = 1) writeonly buffer positions { vec4 positionData[]; };

#pragma kernel Init 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(numPoints)) return;  // whole groups run: items past the count do nothing
  pointData[i] = vec4(float(i), 0.0, 0.0, 1.0);
  positionData[i] = vec4(pointData[i].xyz, 0.1);
}

#pragma kernel Drift 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(numPoints)) return;
  vec3 p = pointData[i].xyz;
  p += (target.xyz - p) * min(1.0, deltaTime);
  pointData[i].xyz = p;
  positionData[i] = vec4(p, 0.1);
}
