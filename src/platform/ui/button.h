#pragma once
// A button: the UiSystem invokes its click listeners when a press that
// began on its rect is released over it (see ui_system.h for which button a
// press picks).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace fc {

class Image;

// The listeners of a button's click, called in the order they were added.
// Invoke calls the listeners that were there when it began: a listener may
// add or remove listeners (its own included), or deactivate or destroy the
// button, and the change takes effect from the next Invoke.
class ButtonClickedEvent {
 public:
  using Listener = std::function<void()>;
  using ListenerId = std::uint64_t;

  // Returns an id for RemoveListener. An empty function is refused with a
  // logged error and gets id 0, which names no listener.
  ListenerId AddListener(Listener listener);
  // False when no listener has that id (any more).
  bool RemoveListener(ListenerId id);
  void RemoveAllListeners();
  void Invoke();
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    ListenerId id = 0;
    Listener call;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";

  // A button that is not interactable is never clicked (and does not stop
  // a press from reaching an interactable button below it).
  bool interactable = true;
  // The image that shows the button, for the renderer to tint; clicks do
  // not need one.
  Image* targetGraphic = nullptr;

  ButtonClickedEvent& onClick() { return onClick_; }

  // A press held on a button that goes away clicks nothing.
  void OnDisable() override;

 private:
  ButtonClickedEvent onClick_;
};

}  // namespace fc
