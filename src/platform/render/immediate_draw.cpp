/*
 * Records drawing calls as a list of commands instead of carrying them out. Matrix, blending and
 * colour are current state: Begin copies the first two into a new command, and each vertex takes
 * the colour of its moment. While inTriangles_ is set, the last command is the open triangle list.
 */
#include "platform/render/immediate_draw.h"

#include <utility>

namespace fc {

void ImmediateDraw::PopMatrix() {
  if (stack_.empty()) {
    matrix_ = Mat4::Identity();
    return;
  }
  matrix_ = stack_.back();
  stack_.pop_back();
}

void ImmediateDraw::LoadPixelMatrix() {
  // Pixels to clip space: 0..width -> -1..1, 0..height -> -1..1 (y up).
  Mat4 pixels;
  // With width 200, x = 50 gives 50 * 0.01 - 1 = -0.5. A size of zero or less gives scale 0
  // instead of a division by zero.
  pixels.at(0, 0) = width_ > 0 ? 2.0f / static_cast<float>(width_) : 0.0f;
  pixels.at(1, 1) = height_ > 0 ? 2.0f / static_cast<float>(height_) : 0.0f;
  pixels.at(2, 2) = -1.0f;
  pixels.at(0, 3) = -1.0f;
  pixels.at(1, 3) = -1.0f;
  matrix_ = pixels;
}

void ImmediateDraw::Clear(bool clearDepth, bool clearColor, Rgba color) {
  // Vertex3 appends to the last command, so an open list must end before the clear takes that
  // place.
  if (inTriangles_) End();
  ImmediateCommand command;
  command.kind = ImmediateCommand::Kind::Clear;
  command.clearDepth = clearDepth;
  command.clearColor = clearColor;
  command.color = color;
  batch_.commands.push_back(std::move(command));
}

void ImmediateDraw::Begin() {
  if (inTriangles_) End();
  ImmediateCommand command;
  command.kind = ImmediateCommand::Kind::Triangles;
  command.matrix = matrix_;
  command.blend = blend_;
  batch_.commands.push_back(std::move(command));
  inTriangles_ = true;
}

void ImmediateDraw::Vertex3(float x, float y, float z) {
  if (!inTriangles_) return;
  batch_.commands.back().vertices.push_back({{x, y, z}, color_});
}

void ImmediateDraw::End() {
  if (!inTriangles_) return;
  std::vector<LineVertex>& vertices = batch_.commands.back().vertices;
  // Integer division drops the remainder: 8 / 3 * 3 keeps 6 vertices.
  vertices.resize(vertices.size() / 3 * 3);
  inTriangles_ = false;
}

void ImmediateDraw::DrawMesh(std::string mesh, Vec3 position, Quat rotation, const Material& material, int layer) {
  meshes_.push_back({std::move(mesh), position, rotation, material, layer});
}

}  // namespace fc
