#include "platform/window/headless_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

namespace fc {

namespace {

// eglInitialize on a display that is already initialised does nothing and
// one eglTerminate ends it for everyone, while every surfaceless context of
// the process shares one display. Counting the live contexts lets each one
// end without pulling the display from under the others.
std::mutex displayUsersMutex;
int displayUsers = 0;

std::string EglErrorName(EGLint code) {
  switch (code) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
      return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    default:
      return "EGL error " + std::to_string(code);
  }
}

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = "no EGL device: " + what + " (" + EglErrorName(eglGetError()) + ")";
  return false;
}

void ReleaseDisplay(EGLDisplay display) {
  std::lock_guard lock(displayUsersMutex);
  if (--displayUsers == 0) eglTerminate(display);
}

}  // namespace

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::Create(std::string* error) {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    Fail(error, "the EGL library offers no surfaceless platform");
    return nullptr;
  }
  {
    std::lock_guard lock(displayUsersMutex);
    if (!eglInitialize(display, nullptr, nullptr)) {
      Fail(error, "eglInitialize failed on the surfaceless platform");
      return nullptr;
    }
    ++displayUsers;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    Fail(error, "EGL cannot bind OpenGL ES");
    ReleaseDisplay(display);
    return nullptr;
  }

  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0) {
    Fail(error, "no EGL config renders OpenGL ES 3");
    ReleaseDisplay(display);
    return nullptr;
  }

  // GL ES 3.1 where the driver has it (compute); else 3.0, which the render
  // device also draws with (its compute then runs on the CPU).
  EGLContext context = EGL_NO_CONTEXT;
  for (const EGLint minor : {1, 0}) {
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, minor, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context != EGL_NO_CONTEXT) break;
  }
  if (context == EGL_NO_CONTEXT) {
    Fail(error, "no OpenGL ES 3 context could be created");
    ReleaseDisplay(display);
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    Fail(error, "the context cannot be made current without a surface");
    eglDestroyContext(display, context);
    ReleaseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<HeadlessGlContext>(new HeadlessGlContext(display, context));
}

HeadlessGlContext::~HeadlessGlContext() {
  // Only release the thread's binding when it is this context: another
  // context may have been made current since.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  ReleaseDisplay(display_);
}

}  // namespace fc
