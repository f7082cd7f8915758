#pragma once
// Input events that arrive between frames, as a browser delivers them to
// its callbacks, kept in order and applied at the start of the next frame.
//
// The primary pointer changes state at most once per frame (see
// PointerRouter): when the next event would press or release it a second
// time, it and everything after it stay queued for the following frame, so
// a quick tap is seen as a press in one frame and a release in the next.

#include <cstddef>
#include <deque>

#include "platform/window/pointer_router.h"

namespace fc {

class Input;

class InputEventQueue {
 public:
  void PushPointer(const PointerEvent& event);
  void PushSecondaryButton(bool held);
  void PushKey(int code, bool down);

  // Starts the router's frame and applies the queued events in order, up to
  // the first one the router defers.
  void Drain(PointerRouter& router, Input& input);
  // Forgets every queued event (the page went away: what was pressed is let
  // go through the router instead).
  void Clear() { events_.clear(); }
  std::size_t size() const { return events_.size(); }

 private:
  struct Queued {
    enum class Kind { Pointer, SecondaryButton, Key };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    int key = 0;
    bool down = false;
  };

  std::deque<Queued> events_;
};

}  // namespace fc
