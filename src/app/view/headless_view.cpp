/*
 * Brings up a GL context, a device, an off-screen target and a scene renderer in that order,
 * because the later parts work on the earlier ones. When a step fails, creation returns null and
 * the half-built view is destroyed with whatever it already holds. Frames are then drawn into that
 * one target, and captures read back from it.
 */
#include "app/view/headless_view.h"

#include "app/looks/firefighting_models.h"
#include "app/looks/vacuum_models.h"
#include "app/view/firefighting_renderer.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/headless_gl_context.h"

namespace fc {

HeadlessView::HeadlessView(int width, int height) : width_(width), height_(height) {}

std::unique_ptr<HeadlessView> HeadlessView::Create(int width, int height, const std::filesystem::path& font,
                                                   const GlDeviceOptions& options, std::string* error) {
  // The constructor is private, so make_unique cannot call it. The destructor copes with parts
  // that are still null, which makes every early return below possible.
  std::unique_ptr<HeadlessView> view(new HeadlessView(width, height));
  view->context_ = HeadlessGlContext::Create(error);
  if (!view->context_) return nullptr;
  view->device_ = GlRenderDevice::Create(options, error);
  if (!view->device_) return nullptr;
  view->target_ = view->device_->CreateRenderTarget(width, height);
  if (view->target_ == 0) {
    if (error != nullptr)
      *error =
          "cannot make an off-screen target of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return nullptr;
  }
  // The renderer is given this member rather than a local, since the models must outlive it.
  view->models_ = FirefightingModels();
  AddVacuumModels(view->models_);
  view->renderer_ = MakeFirefightingRenderer(*view->device_, view->models_, font);
  return view;
}

std::unique_ptr<HeadlessView> HeadlessView::Create(int width, int height, const std::filesystem::path& font,
                                                   std::string* error) {
  return Create(width, height, font, GlDeviceOptions{}, error);
}

HeadlessView::~HeadlessView() {
  // GL objects go while the context is still current.
  renderer_.reset();
  device_.reset();
  context_.reset();
}

void HeadlessView::Render(const Scene& scene) { renderer_->Render(scene, width_, height_, target_); }

void HeadlessView::Finish() { device_->Finish(); }

PixelImage HeadlessView::Capture() { return device_->ReadPixels(target_); }

const FrameStats& HeadlessView::stats() const { return device_->stats(); }

RenderDevice& HeadlessView::device() { return *device_; }

}  // namespace fc
