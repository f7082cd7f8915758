#include "platform/ui/button.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace fc {

ButtonClickedEvent::ListenerId ButtonClickedEvent::AddListener(Listener listener) {
  if (!listener) {
    LogError("ButtonClickedEvent: an empty listener was not added");
    return 0;
  }
  const ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

bool ButtonClickedEvent::RemoveListener(ListenerId id) {
  const auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

void ButtonClickedEvent::RemoveAllListeners() { listeners_.clear(); }

void ButtonClickedEvent::Invoke() {
  // A copy, so that listeners may change the list, or end the button that
  // owns this event, while it is walked.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& entry : snapshot) entry.call();
}

void Button::OnDisable() {
  if (auto* ui = scene().system<UiSystem>()) ui->ReleaseButton(*this);
}

}  // namespace fc
