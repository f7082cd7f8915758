#pragma once
// Immediate-mode drawing for components' after-render hooks
// (Component::OnRenderObject): triangles given vertex by vertex, clears of
// the target and meshes submitted for drawing, as a script would issue them
// after a camera has rendered the scene.
//
//   draw.PushMatrix();
//   draw.SetPass(material);
//   draw.LoadPixelMatrix();            // x 0..width to the right, y 0..height up
//   draw.Begin();
//   draw.Color(Rgba::Black());
//   draw.Vertex3(10, 10, 0); ...       // three vertices per triangle
//   draw.End();
//   draw.PopMatrix();
//
// Everything is recorded in order into one ImmediateBatch, which the scene
// renderer hands to the render device after the scene and before the UI.
// Triangles take the matrix current at Begin (identity, clip space, until
// one is loaded) and the blending of the material set by SetPass (Alpha
// when it is transparent, else Opaque); they are never depth tested.
// Meshes submitted with DrawMesh are drawn with the scene in the next frame
// rendered, as a submission made during a frame's rendering has missed it.

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"
#include "platform/render/mat4.h"
#include "platform/render/material.h"
#include "platform/render/render_device.h"

namespace fc {

struct SubmittedMesh {
  std::string mesh;  // a built-in or generated mesh name
  Vec3 position;
  Quat rotation;
  Material material;
  int layer = 0;
};

class ImmediateDraw {
 public:
  // For a target of width x height pixels.
  ImmediateDraw(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // A stack of matrices; popping the last one leaves identity.
  void PushMatrix() { stack_.push_back(matrix_); }
  void PopMatrix();
  void LoadIdentity() { matrix_ = Mat4::Identity(); }
  // Positions in pixels of the target, origin at its bottom left.
  void LoadPixelMatrix();
  const Mat4& matrix() const { return matrix_; }

  void SetPass(const Material& material) { blend_ = material.transparent ? BlendMode::Alpha : BlendMode::Opaque; }

  // Clears the target drawn so far (the scene included).
  void Clear(bool clearDepth, bool clearColor, Rgba color);

  // Triangles: every three vertices make one; a partial one at End is
  // dropped. The colour applies to the vertices that follow.
  void Begin();
  void Color(Rgba color) { color_ = color; }
  void Vertex3(float x, float y, float z);
  void End();

  void DrawMesh(std::string mesh, Vec3 position, Quat rotation, const Material& material, int layer);

  const ImmediateBatch& batch() const { return batch_; }
  const std::vector<SubmittedMesh>& submittedMeshes() const { return meshes_; }

 private:
  int width_;
  int height_;
  Mat4 matrix_;
  std::vector<Mat4> stack_;
  BlendMode blend_ = BlendMode::Opaque;
  Rgba color_ = Rgba::White();
  bool inTriangles_ = false;
  ImmediateBatch batch_;
  std::vector<SubmittedMesh> meshes_;
};

}  // namespace fc
