#pragma once
// Plays an input script through a window's own event path: at the start of
// each frame the due touches and keys become window events (a press, a
// move of the held pointer, a release); stick, axis and button events go
// to the input directly.

#include <utility>
#include <vector>

#include "app/sim/input_script.h"
#include "platform/core/vec.h"
#include "platform/window/sdl_window.h"

namespace fc {

class ScriptedHand {
 public:
  explicit ScriptedHand(std::vector<InputEvent> events) : events_(std::move(events)) {}

  void Feed(double playedSeconds, SdlWindow& window, Input& input) {
    while (next_ < events_.size() && events_[next_].time <= playedSeconds + 1e-9) {
      const InputEvent& event = events_[next_++];
      switch (event.kind) {
        case InputEvent::Kind::Touch:
          if (event.hasPosition) {
            pointer_ = event.value;
            if (event.down && held_) window.PushPointerMove(pointer_);
          }
          if (event.down != held_) window.PushPointer(event.down, pointer_);
          held_ = event.down;
          break;
        case InputEvent::Kind::TouchMove:
          pointer_ = event.value;
          if (held_) window.PushPointerMove(pointer_);
          break;
        case InputEvent::Kind::Key:
          window.PushKey(event.code, event.down);
          break;
        default:
          ApplyInputEvent(event, input);
          break;
      }
    }
  }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  Vec2 pointer_;
  bool held_ = false;
};

}  // namespace fc
