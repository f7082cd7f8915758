#pragma once
// Rendering with no display: an EGL surfaceless GL ES context, the GL
// device and a scene renderer drawing into an off-screen target of a fixed
// size, from which frames are read back as pictures.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/gl/gl_render_device.h"
#include "platform/render/model.h"
#include "platform/render/render_device.h"

namespace fc {

class HeadlessGlContext;
class Scene;
class SceneRenderer;

class HeadlessView {
 public:
  // Null, with a one-line reason, where no GL ES 3 device can be made.
  static std::unique_ptr<HeadlessView> Create(int width, int height, const std::filesystem::path& font,
                                              const GlDeviceOptions& options, std::string* error);
  static std::unique_ptr<HeadlessView> Create(int width, int height, const std::filesystem::path& font,
                                              std::string* error);
  ~HeadlessView();  // defined where the parts are complete
  HeadlessView(const HeadlessView&) = delete;
  HeadlessView& operator=(const HeadlessView&) = delete;

  void Render(const Scene& scene);
  // Waits for the frame to be finished on the GPU.
  void Finish();
  PixelImage Capture();
  const FrameStats& stats() const;
  // The device, for its timings.
  RenderDevice& device();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HeadlessView(int width, int height);

  int width_;
  int height_;
  std::unique_ptr<HeadlessGlContext> context_;
  std::unique_ptr<GlRenderDevice> device_;
  ModelLibrary models_;
  std::unique_ptr<SceneRenderer> renderer_;
  RenderTargetId target_ = 0;
};

}  // namespace fc
