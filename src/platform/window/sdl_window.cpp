#include "platform/window/sdl_window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace fc {

static_assert(SdlWindow::kKeyEscape == SDLK_ESCAPE);
static_assert(SdlWindow::kKeyBack == SDLK_AC_BACK);

namespace {

// The window needs both: video for the window, events for its queue.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL reads its driver choice from the hint, which falls back to the
// environment variable of the same name.
bool DriverRequested() {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver != nullptr && *driver != '\0';
}

// Without a display server, SDL on Linux may still bring up a driver that
// grabs the console's graphics device or one that shows nothing; neither
// is a place to open the game's window unless the user asked for it.
bool DisplayServerOrDriverChosen() {
#if defined(__linux__) && !defined(__ANDROID__)
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") || DriverRequested();
#else
  return true;
#endif
}

void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // Compute programs and indirect draws need ES 3.1 (asked for first).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string* error) {
  auto report = [error](const std::string& reason) {
    if (error != nullptr) *error = "cannot open a window: " + reason;
  };
  // After a successful start of the subsystems, every failure undoes it.
  auto fail = [&report](SDL_Window* window, SDL_GLContext context) -> std::unique_ptr<SdlWindow> {
    // Take the reason before tearing down, which may overwrite it.
    report(SDL_GetError());
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  };

  if (settings.width <= 0 || settings.height <= 0) {
    report("size " + std::to_string(settings.width) + " x " + std::to_string(settings.height) + " is not positive");
    return nullptr;
  }
  // A failed start undoes itself.
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    report(SDL_GetError());
    return nullptr;
  }
  SetContextAttributes();

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
  if (window == nullptr) return fail(nullptr, nullptr);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    // A GPU with GL ES 3.0 only: the render device draws on it too, with
    // its compute on the CPU.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    context = SDL_GL_CreateContext(window);
  }
  if (context == nullptr) return fail(window, nullptr);
  if (SDL_GL_MakeCurrent(window, context) != 0) return fail(window, context);
  // Some drivers cannot wait for the vertical blank; the game then runs
  // unpaced, which is still correct.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

  return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {
  RefreshGeometry();
  // Without controller support the keyboard and touch still play.
  controllersAvailable_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlWindow::~SdlWindow() {
  if (controllersAvailable_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

bool SdlWindow::DisplayAvailable() {
  if (!DisplayServerOrDriverChosen()) return false;
  // Initialising and quitting is counted by SDL, so an open window keeps
  // its subsystems through this check.
  if (SDL_InitSubSystem(kSubsystems) != 0) return false;
  const char* driverName = SDL_GetCurrentVideoDriver();
  const std::string_view driver = driverName != nullptr ? driverName : "";
  const bool showsWindows = !driver.empty() && driver != "dummy" && (driver != "offscreen" || DriverRequested());
  SDL_QuitSubSystem(kSubsystems);
  return showsWindows;
}

std::string SdlWindow::glVersion() const {
  if (SDL_GL_GetCurrentContext() != context_) return {};
  const GLubyte* version = glGetString(GL_VERSION);
  return version != nullptr ? reinterpret_cast<const char*>(version) : std::string();
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void SdlWindow::RefreshGeometry() {
  SDL_GetWindowSize(window_, &geometry_.windowWidth, &geometry_.windowHeight);
  SDL_GL_GetDrawableSize(window_, &geometry_.drawableWidth, &geometry_.drawableHeight);
}

}  // namespace fc
