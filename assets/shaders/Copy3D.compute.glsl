// Copies each voxel of the volume "Source" into "Target", within
// "dimensions" (width, height, depth of the target).

uniform int dimensions[3];
layout(r32f, binding = 0) uniform readonly highp image3D Source;
layout(r32f, binding = 1) uniform writeonly highp image3D Target;

#pragma kernel Copy 4 4 4
void main() {
  ivec3 voxel = ivec3(gl_GlobalInvocationID);
  if (voxel.x >= dimensions[0] || voxel.y >= dimensions[1] || voxel.z >= dimensions[2]) return;
  imageStore(Target, voxel, imageLoad(Source, voxel));
}
