/*
 * Holds pointer, secondary button and key events in one deque, so that order is kept across the
 * kinds. The Push methods only record; nothing reaches the router or Input until Drain runs.
 */
#include "platform/window/input_event_queue.h"

#include "platform/input/input.h"

namespace fc {

void InputEventQueue::PushPointer(const PointerEvent& event) {
  Queued queued;
  queued.kind = Queued::Kind::Pointer;
  queued.pointer = event;
  events_.push_back(queued);
}

void InputEventQueue::PushSecondaryButton(bool held) {
  Queued queued;
  queued.kind = Queued::Kind::SecondaryButton;
  queued.down = held;
  events_.push_back(queued);
}

void InputEventQueue::PushKey(int code, bool down) {
  Queued queued;
  queued.kind = Queued::Kind::Key;
  queued.key = code;
  queued.down = down;
  events_.push_back(queued);
}

void InputEventQueue::Drain(PointerRouter& router, Input& input) {
  router.BeginFrame();
  while (!events_.empty()) {
    const Queued& event = events_.front();
    // With press, release and a key queued, the first Drain applies the press and stops at the
    // release; the next applies the release and the key.
    if (event.kind == Queued::Kind::Pointer && router.Defers(event.pointer)) break;
    switch (event.kind) {
      case Queued::Kind::Pointer:
        router.Apply(event.pointer, input);
        break;
      case Queued::Kind::SecondaryButton:
        router.SetSecondaryButton(event.down, input);
        break;
      case Queued::Kind::Key:
        input.SetKey(event.key, event.down);
        break;
    }
    // Popped last because event refers to the front element.
    events_.pop_front();
  }
}

}  // namespace fc
