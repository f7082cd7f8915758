#pragma once
// Draws a scene through a render device: the main camera's view of the
// mesh renderers (character models posed by their animators, a soft shadow
// under each), the cloths of cloth renderers (one mesh each, rewritten every
// frame from the nodes), the generated meshes of mesh filters (each uploaded
// when it changed, see generated_meshes.h), the particles of every emitter, the line renderers, the
// kernel-placed instances of each indirect mesh renderer (one indirect draw each), the
// components' immediate-mode drawing after the scene, and the UI on top. A frame takes a bounded number of draws: mesh
// instances are grouped by mesh and material kind, and particles by blend mode and sprite (alpha-blended batches sorted
// far to near and drawn before the additive ones), so the draw count does not grow with the number of objects.
// Objects that share a mesh and a material that differs only in colour
// (a floor of planks, each with its own tinted copy) are one instanced
// draw with a colour per instance.
//
// A camera whose object has post-processing components
// (Component::PostProcessesImage) renders into a temporary texture of the
// frame's size (colour and depth); after the scene and the OnRenderObject
// drawing, its components' OnRenderImage turn it into the picture on the
// target, and the UI is drawn over that. Temporary textures are given
// back every frame.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/render_device.h"

namespace fc {

class Scene;
class ModelLibrary;
class Graphics;

class SceneRenderer {
 public:
  // The models give the looks of composite mesh names; the font draws the
  // UI's text (an unreadable font is reported once and the text skipped).
  SceneRenderer(RenderDevice& device, const ModelLibrary& models, const std::filesystem::path& fontPath);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // One frame of width x height pixels into target (0: the default
  // framebuffer). The UI is laid out for the scene's UiSystem screen size,
  // which callers keep equal to the frame's size. With a camera, the
  // scene's debug lines are drawn with it, and after the scene every
  // active component's OnRenderObject runs (it may change its own state)
  // and its immediate-mode drawing goes to the device before the UI;
  // meshes it submits are drawn with the next frame.
  void Render(const Scene& scene, int width, int height, RenderTargetId target = 0);

  // Names a picture: UI images whose sprite is this name show it, mesh
  // renderers whose material texture is this name are drawn with it
  // (multiplied by their colour), and so are the particles of emitters whose
  // renderer sprite is this name. A texture name that was never added is
  // reported once and drawn untextured.
  void AddPicture(const std::string& name, const PixelImage& picture);
  // The same for a picture that repeats (materials with a tiling above 1).
  void AddTiledPicture(const std::string& name, const PixelImage& picture);

  RenderDevice& device() { return device_; }
  // The temporary textures and full-screen passes of this renderer's device.
  Graphics& graphics();
  const FrameStats& lastStats() const { return device_.stats(); }

 private:
  struct Impl;
  RenderDevice& device_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
