#include <SDL.h>

#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/input/game_pad.h"
#include "platform/input/input.h"
#include "platform/window/sdl_window.h"

namespace fc {

namespace {

// Touch and mouse are one pointer, so the copies SDL makes of each (mouse
// events from touches, touch events from the mouse) are dropped: a touch
// must not count twice. Only the left button drives the primary pointer.
std::optional<PointerEvent> ToPointerEvent(const SDL_Event& event, const WindowGeometry& geometry) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
      const auto kind = event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Press : PointerEvent::Kind::Release;
      const Vec2 position = geometry.WindowToDrawable({static_cast<float>(button.x), static_cast<float>(button.y)});
      return PointerEvent{kind, PointerSource::Mouse, 0, position};
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& motion = event.motion;
      if (motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const Vec2 position = geometry.WindowToDrawable({static_cast<float>(motion.x), static_cast<float>(motion.y)});
      return PointerEvent{PointerEvent::Kind::Move, PointerSource::Mouse, 0, position};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& finger = event.tfinger;
      if (finger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
      const auto kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Press
                        : event.type == SDL_FINGERUP ? PointerEvent::Kind::Release
                                                     : PointerEvent::Kind::Move;
      return PointerEvent{kind, PointerSource::Finger, finger.fingerId,
                          geometry.NormalisedToDrawable({finger.x, finger.y})};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlWindow::WindowEvents SdlWindow::PumpEvents(Input& input) {
  WindowEvents events;
  pointer_.BeginFrame();
  SDL_PumpEvents();
  SDL_Event event;
  // Each event is looked at before it is taken, so that one the pointer
  // defers stays at the head of the queue, ahead of the events after it.
  while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    const std::optional<PointerEvent> pointer = ToPointerEvent(event, geometry_);
    if (pointer && pointer_.Defers(*pointer)) break;
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (pointer) {
      pointer_.Apply(*pointer, input);
    } else {
      Translate(event, input, events);
    }
  }
  return events;
}

void SdlWindow::Translate(const SDL_Event& event, Input& input, WindowEvents& events) {
  switch (event.type) {
    case SDL_QUIT:
      events.quitRequested = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const int key = event.key.keysym.sym;
      input.SetKey(key, down);
      if (down && (key == kKeyEscape || key == kKeyBack)) events.quitRequested = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT) {
        pointer_.SetSecondaryButton(event.type == SDL_MOUSEBUTTONDOWN, input);
      }
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event, input, events);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      TranslateControllerEvent(event, input);
      break;
    default:
      break;
  }
}

void SdlWindow::TranslateControllerEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Opened controllers stay open with SDL until its subsystem ends.
      if (controllersAvailable_ && SDL_GameControllerOpen(event.cdevice.which) == nullptr) {
        LogError(std::string("cannot open a game controller: ") + SDL_GetError());
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad pulled out mid-push must not keep the character walking.
      stickX_ = stickY_ = 0;
      ApplyGamePadStick({}, input);
      ApplyGamePadButtonA(false, input);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        ApplyGamePadStick(GamePadStickAxes(stickX_, stickY_), input);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        ApplyGamePadButtonA(event.type == SDL_CONTROLLERBUTTONDOWN, input);
      }
      break;
    default:
      break;
  }
}

void SdlWindow::TranslateWindowEvent(const SDL_Event& event, Input& input, WindowEvents& events) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetFocused(false, input, events);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetFocused(true, input, events);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      RefreshGeometry();
      events.resized = true;
      break;
    default:
      break;
  }
}

void SdlWindow::SetFocused(bool focused, Input& input, WindowEvents& events) {
  // A finger or button held while focus goes away may never be reported
  // released; SDL itself releases the keys.
  if (!focused) pointer_.ReleaseAll(input);
  if (focused == focused_) return;
  focused_ = focused;
  events.focusChanged = true;
}

}  // namespace fc
