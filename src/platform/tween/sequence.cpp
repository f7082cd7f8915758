/*
 * Forwards the building calls of a Sequence handle to the shared SequenceCore, which does the
 * checking and placing. Each call returns the same handle for chaining, and on an empty handle it
 * does nothing, so a chain needs no test in between.
 */
#include "platform/tween/sequence.h"

#include <utility>

#include "platform/tween/sequence_core.h"

namespace fc {

Sequence::Sequence(std::shared_ptr<tween_detail::SequenceCore> core) : TweenControls(std::move(core)) {}

tween_detail::SequenceCore* Sequence::sequence() const {
  // The cast is unchecked and relies on the constructor, which accepts only a SequenceCore.
  return core_ ? static_cast<tween_detail::SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = sequence()) s->Append(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (auto* s = sequence()) s->Insert(atTime, tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = sequence()) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = sequence()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = sequence()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (auto* s = sequence()) s->InsertCallback(atTime, std::move(callback));
  return *this;
}

}  // namespace fc
