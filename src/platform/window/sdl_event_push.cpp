/*
 * Puts made-up input into SDL's own queue, where PumpEvents later picks it up along the same path
 * as real input, including the router's deferral. Callers give pointer positions in drawable
 * pixels; these are converted back to the units SDL events carry, which are window coordinates for
 * the mouse and normalised ones for touches.
 */
#include <SDL.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/window/sdl_window.h"

namespace fc {

namespace {

// Pushed touches come from a device of their own; any id but the one SDL
// gives touches it makes from the mouse, which PumpEvents drops.
constexpr SDL_TouchID kScriptedTouchDevice = 1;

// SDL copies the event, so callers can pass a local. A result of 0 means an event filter dropped
// it, which is not logged; only a negative result is an error.
void Push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0) LogError(std::string("cannot queue a window event: ") + SDL_GetError());
}

}  // namespace

void SdlWindow::PushMouseButton(int button, bool down, Vec2 windowPosition) {
  // Zeroing leaves the mouse id at 0, which differs from SDL_TOUCH_MOUSEID, so the translation
  // does not drop the event as a copy of a touch.
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = SDL_GetWindowID(window_);
  event.button.button = static_cast<Uint8>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  // SDL's mouse events hold whole coordinates; rounding turns 10.6 into 11, where a plain cast
  // would give 10.
  event.button.x = static_cast<Sint32>(std::lround(windowPosition.x));
  event.button.y = static_cast<Sint32>(std::lround(windowPosition.y));
  Push(event);
}

void SdlWindow::PushPointer(bool down, Vec2 drawablePixels) {
  PushMouseButton(SDL_BUTTON_LEFT, down, geometry_.DrawableToWindow(drawablePixels));
}

void SdlWindow::PushPointerMove(Vec2 drawablePixels) {
  const Vec2 window = geometry_.DrawableToWindow(drawablePixels);
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = SDL_GetWindowID(window_);
  event.motion.x = static_cast<Sint32>(std::lround(window.x));
  event.motion.y = static_cast<Sint32>(std::lround(window.y));
  Push(event);
}

void SdlWindow::PushSecondaryButton(bool down) {
  // A real click happens where the mouse is.
  int x = 0;
  int y = 0;
  // Already in window coordinates, so this skips the conversion PushPointer makes.
  SDL_GetMouseState(&x, &y);
  PushMouseButton(SDL_BUTTON_RIGHT, down, {static_cast<float>(x), static_cast<float>(y)});
}

void SdlWindow::PushTouch(bool down, std::int64_t finger, Vec2 drawablePixels) {
  const Vec2 normalised = geometry_.DrawableToNormalised(drawablePixels);
  SDL_Event event{};
  event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  event.tfinger.windowID = SDL_GetWindowID(window_);
  event.tfinger.touchId = kScriptedTouchDevice;
  event.tfinger.fingerId = finger;
  event.tfinger.x = normalised.x;
  event.tfinger.y = normalised.y;
  event.tfinger.pressure = down ? 1.0f : 0.0f;
  Push(event);
}

// The finger id must be the one given to PushTouch, because the router moves the pointer only for
// the finger that holds it.
void SdlWindow::PushTouchMove(std::int64_t finger, Vec2 drawablePixels) {
  const Vec2 normalised = geometry_.DrawableToNormalised(drawablePixels);
  SDL_Event event{};
  event.type = SDL_FINGERMOTION;
  event.tfinger.windowID = SDL_GetWindowID(window_);
  event.tfinger.touchId = kScriptedTouchDevice;
  event.tfinger.fingerId = finger;
  event.tfinger.x = normalised.x;
  event.tfinger.y = normalised.y;
  event.tfinger.pressure = 1.0f;
  Push(event);
}

void SdlWindow::PushKey(int keycode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = SDL_GetWindowID(window_);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = keycode;
  // The scancode is looked up from the current keyboard layout; the translation to Input reads
  // only the keycode.
  event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
  Push(event);
}

// Only the event is queued; the window's real focus stays as it is. When pumped, a loss releases
// the pointer and secondary button, and focusChanged is set only if the state differs from the
// remembered one.
void SdlWindow::PushFocus(bool gained) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(window_);
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  Push(event);
}

// Carries no window id, as quitting concerns the whole application; PumpEvents reports it as
// quitRequested.
void SdlWindow::PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  Push(event);
}

}  // namespace fc
