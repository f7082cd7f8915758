#pragma once
// An OpenGL ES 3.1+ context (3.0 where the driver offers no more) with no window and no surface, for rendering
// and compute where there is no display (tests, the headless driver,
// screenshots). It runs on Mesa's surfaceless EGL platform, so it needs
// neither X nor a GPU: with no GPU Mesa renders on the CPU.
//
//   std::string error;
//   auto context = HeadlessGlContext::Create(&error);
//   if (!context) { ... error is "no EGL device: ..." ... }
//   auto device = GlRenderDevice::Create(&error);  // draws into off-screen targets
//
// The context is current on the creating thread while the object lives.
// There is no default framebuffer: everything drawn goes into framebuffer
// objects. GL objects made on the context must be freed before it ends.

#include <memory>
#include <string>

namespace fc {

class HeadlessGlContext {
 public:
  // Null, with one line starting "no EGL device: " in *error (when error is
  // not null), when the system has no usable EGL or no ES 3 context.
  static std::unique_ptr<HeadlessGlContext> Create(std::string* error);
  ~HeadlessGlContext();
  HeadlessGlContext(const HeadlessGlContext&) = delete;
  HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

 private:
  // EGL's display and context handles, kept opaque so that this header
  // does not bring in EGL.
  HeadlessGlContext(void* display, void* context) : display_(display), context_(context) {}

  void* display_;
  void* context_;
};

}  // namespace fc
