/*
 * Plays one controller state at a time, fires its clip's events and moves between states when
 * conditions hold. Bind resolves the controller's names to indices, and Advance, Play and the
 * parameter setters call it first; the const getters do not bind and answer with starting values
 * until it has run. Each Advance moves the time on, fires the events passed, then takes at most
 * one transition. stateSerial_ goes up at every state entry and rebind, which is how a running
 * event loop notices that a handler changed the state.
 */
#include "platform/anim/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/smooth_damp.h"

namespace fc {

namespace {

// A looping clip far shorter than a frame would pass its events thousands of
// times in one frame; beyond this many passes per frame the earlier ones are
// skipped.
constexpr long long kMaxLoopPassesPerFrame = 100;

void SetAtOnce(float& current, float& velocity, float value) {
  // Velocity is cleared so that a later damped change starts from rest.
  current = value;
  velocity = 0.0f;
}

void SetDamped(float& current, float& velocity, float value, float dampTime, float deltaTime) {
  // Written as a negation so that NaN also counts as no damping. With damping but no time passed,
  // the value stays as it is.
  if (!(dampTime > 0.0f)) {
    SetAtOnce(current, velocity, value);
  } else if (deltaTime > 0.0f) {
    current = SmoothDamp(current, value, velocity, dampTime, deltaTime);
  }
}

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "parameter";
}

// currentStateName returns a reference, so the empty answer needs an object that outlives the
// call.
const std::string kNoState;

// Clip lengths are meant to be above 0; a shorter one is played as this
// long, so that no division ever meets a zero length.
constexpr float kShortestClip = 1e-4f;
double LengthOf(const AnimationClip& clip) { return static_cast<double>(std::max(clip.length, kShortestClip)); }

}  // namespace

void Animator::Bind() {
  // The same controller keeps its state and parameters. A different one, or none, drops all of
  // them, including values set earlier.
  if (bound_ == controller) return;
  bound_ = controller;
  parameters_.clear();
  transitions_.clear();
  eventOrder_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  atStateStart_ = true;
  // Raised even when no new state follows, so an event loop interrupted by a rebind stops.
  ++stateSerial_;
  if (!bound_) return;
  const AnimatorController& def = *bound_;

  for (const AnimatorParameter& p : def.parameters) {
    Parameter slot;
    slot.hash = StringToHash(p.name);
    slot.type = p.type;
    // Triggers start unset, and a default counts only for a parameter of its own type.
    slot.boolValue = p.type == AnimatorParameterType::Bool && p.defaultBool;
    slot.floatValue = p.type == AnimatorParameterType::Float ? p.defaultFloat : 0.0f;
    parameters_.push_back(slot);
  }
  for (const AnimatorTransition& t : def.transitions) {
    ResolvedTransition resolved;
    // Below 0 means any state here, which an unknown name would also give; that case is told apart
    // through the target.
    resolved.from = IsAnyState(t.from) ? -1 : def.FindState(t.from);
    resolved.to = def.FindState(t.to);
    // A transition from a state the controller lacks can never start.
    if (!IsAnyState(t.from) && resolved.from < 0) resolved.to = -1;
    resolved.hasExitTime = t.hasExitTime;
    resolved.exitTime = t.exitTime;
    for (const AnimatorCondition& c : t.conditions) {
      // The index also fits parameters_, which was filled in the same order. An unknown parameter
      // has an index below 0, and Holds refuses it.
      resolved.conditions.push_back({def.FindParameter(c.parameter), c.mode, c.threshold});
    }
    transitions_.push_back(std::move(resolved));
  }
  for (const AnimatorState& s : def.states) {
    // The shared clip is not reordered; only indices are sorted. Times 0.5, 0.1, 0.5 give 1, 0, 2,
    // the stable sort keeping equal times in listed order.
    std::vector<size_t> order(s.clip.events.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&s](size_t a, size_t b) { return s.clip.events[a].time < s.clip.events[b].time; });
    eventOrder_.push_back(std::move(order));
  }

  int start = def.FindState(def.defaultState);
  if (start < 0 && !def.states.empty()) {
    LogError("Animator on '" + gameObject().name() + "': controller '" + def.name + "' has no default state '" +
             def.defaultState + "'; playing its first state");
    start = 0;
  }
  // Without states state_ stays -1, and Advance does nothing.
  if (start >= 0) Enter(start);
}

void Animator::Enter(int stateIndex) {
  state_ = stateIndex;
  stateTime_ = 0.0;
  atStateStart_ = true;
  // Counts re-entry of the same state too, so a handler that restarts its own state is noticed.
  ++stateSerial_;
}

void Animator::LateUpdate() {
  const Time& clock = scene().time();
  Advance(updateUnscaled ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void Animator::Advance(float deltaTime) {
  Bind();
  // While stopped, events and transitions wait as well, and triggers stay set until time moves
  // again.
  if (state_ < 0 || !(speed > 0.0f) || !(deltaTime > 0.0f)) return;
  // Keeps the definition alive even if a handler assigns another controller.
  const std::shared_ptr<const AnimatorController> def = bound_;
  const AnimatorState& state = def->states[static_cast<size_t>(state_)];

  const double previous = stateTime_;
  // A state speed of 0 or less holds the time still, yet the transitions below are still tested.
  const float stateSpeed = state.speed > 0.0f ? state.speed : 0.0f;
  stateTime_ += static_cast<double>(deltaTime) * static_cast<double>(speed) * static_cast<double>(stateSpeed);
  // True just for the first step after a state is entered, so an event at time 0 fires once and
  // not again on the next step.
  const bool includeStart = std::exchange(atStateStart_, false);

  const unsigned serial = stateSerial_;
  FireEvents(state, previous, stateTime_, includeStart);
  // The previous time belongs to the old state and would mislead the exit test of a new one.
  if (serial != stateSerial_ || bound_ != def) return;  // a handler switched state or controller
  TakeFirstTransition(previous);
}

void Animator::FireEvents(const AnimatorState& state, double from, double to, bool includeFrom) {
  const AnimationClip& clip = state.clip;
  if (clip.events.empty()) return;
  const double length = LengthOf(clip);
  const std::vector<size_t>& order = eventOrder_[static_cast<size_t>(state_)];

  long long firstPass = 0;
  long long lastPass = 0;
  if (clip.loop) {
    // Passes count from 0. With length 2, going from 3 to 7 covers passes 1 to 3, so an event at
    // 0.5 fires at 4.5 and 6.5; 2.5 was already behind.
    firstPass = static_cast<long long>(std::floor(from / length));
    lastPass = static_cast<long long>(std::floor(to / length));
    firstPass = std::max(firstPass, lastPass - kMaxLoopPassesPerFrame + 1);
  } else {
    // Once both ends rest at the length, no event is reached again, though one exactly at the end
    // fires when the time first gets there.
    from = std::min(from, length);
    to = std::min(to, length);
  }

  const unsigned serial = stateSerial_;
  for (long long pass = firstPass; pass <= lastPass; ++pass) {
    const double passStart = static_cast<double>(pass) * length;
    for (size_t index : order) {
      const AnimationEvent& event = clip.events[index];
      const double at = passStart + static_cast<double>(event.time);
      // The start is left out and the end included, so an event on a frame boundary fires once: at
      // 0.5 it belongs to the step 0 to 0.5, not to 0.5 to 1.
      const bool reached = at > from || (includeFrom && at >= from);
      if (!reached || at > to) continue;
      auto handler = handlers_.find(event.function);
      if (handler == handlers_.end()) continue;
      // A copy: the handler may rebind or unbind its own name.
      const std::function<void()> call = handler->second;
      call();
      // A rebind clears eventOrder_, which order refers to, and a new state makes the remaining
      // events stale, so the loop must not go on.
      if (serial != stateSerial_) return;
    }
  }
}

void Animator::TakeFirstTransition(double previousTime) {
  // List order is priority: the first transition that passes every test wins.
  for (const ResolvedTransition& t : transitions_) {
    if (t.to < 0) continue;
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;  // "any" never re-enters the playing state
    if (t.hasExitTime && !ExitTimeReached(t, previousTime)) continue;
    if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                     [this](const ResolvedCondition& c) { return Holds(c); })) {
      continue;
    }
    // Triggers are used up only once the whole transition is certain, and only those it names.
    // Indices are valid here because Holds has refused the ones below 0.
    for (const ResolvedCondition& c : t.conditions) {
      Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
      if (p.type == AnimatorParameterType::Trigger) p.boolValue = false;
    }
    // The new state starts at time 0; time past the exit point is not carried over.
    Enter(t.to);
    return;
  }
}

// For a clip that does not loop, or an exit time of 1 or more, the exit time
// is reached once the normalised time gets there and stays reached. For a
// looping clip and an exit time below 1 it is reached in every loop from that
// fraction to the loop's end (and in a frame that jumped over it).
bool Animator::ExitTimeReached(const ResolvedTransition& t, double previousTime) const {
  const AnimationClip& clip = bound_->states[static_cast<size_t>(state_)].clip;
  const double length = LengthOf(clip);
  const double now = stateTime_ / length;
  const double exit = static_cast<double>(t.exitTime);
  if (now < exit) return false;
  if (!clip.loop || exit >= 1.0) return true;
  const double before = previousTime / length;
  const bool inLoopTail = now - std::floor(now) >= exit;
  // Catches a step that crosses the exit point and the loop's end together: with exit 0.8, going
  // from 0.7 to 1.1 leaves a fraction of 0.1, but the floors go from -1 to 0.
  const bool jumpedOver = std::floor(before - exit) < std::floor(now - exit);
  return inLoopTail || jumpedOver;
}

bool Animator::Holds(const ResolvedCondition& c) const {
  if (c.parameter < 0) return false;
  const Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
  switch (c.mode) {
    case AnimatorCondition::Mode::Trigger:
      return p.type == AnimatorParameterType::Trigger && p.boolValue;
    case AnimatorCondition::Mode::If:
      // Accepts a set trigger as well as a bool, and such a trigger is also used up when the
      // transition is taken.
      return p.type != AnimatorParameterType::Float && p.boolValue;
    case AnimatorCondition::Mode::IfNot:
      return p.type == AnimatorParameterType::Bool && !p.boolValue;
    case AnimatorCondition::Mode::Greater:
      // Both comparisons are strict, so a value equal to the threshold satisfies neither.
      return p.type == AnimatorParameterType::Float && p.floatValue > c.threshold;
    case AnimatorCondition::Mode::Less:
      return p.type == AnimatorParameterType::Float && p.floatValue < c.threshold;
  }
  return false;
}

// Parameters.

Animator::Parameter* Animator::Writable(int hash, std::string_view name, AnimatorParameterType type) {
  // Binding first puts the value into the new controller's slots; a later Bind would otherwise
  // wipe it.
  Bind();
  for (Parameter& p : parameters_) {
    if (p.hash != hash) continue;
    if (p.type == type) return &p;
    ReportOnce(hash, name, std::string("is a ") + TypeName(p.type) + ", not a " + TypeName(type));
    return nullptr;
  }
  ReportOnce(hash, name, "does not exist");
  return nullptr;
}

std::optional<Animator::Parameter> Animator::Readable(int hash, AnimatorParameterType type) const {
  // A const getter cannot bind, so for a controller not yet bound it builds the value that Bind
  // would start with.
  if (bound_ == controller) {
    for (const Parameter& p : parameters_) {
      if (p.hash == hash && p.type == type) return p;
    }
    return std::nullopt;
  }
  if (!controller) return std::nullopt;
  for (const AnimatorParameter& def : controller->parameters) {
    if (StringToHash(def.name) != hash || def.type != type) continue;
    Parameter p;
    p.hash = hash;
    p.type = type;
    p.boolValue = type == AnimatorParameterType::Bool && def.defaultBool;
    p.floatValue = type == AnimatorParameterType::Float ? def.defaultFloat : 0.0f;
    return p;
  }
  return std::nullopt;
}

void Animator::ReportOnce(int hash, std::string_view name, const std::string& problem) {
  // One report per hash for the animator's lifetime: a rebind does not clear the list, and a
  // different problem with the same hash stays silent.
  if (std::find(reportedParameters_.begin(), reportedParameters_.end(), hash) != reportedParameters_.end()) return;
  reportedParameters_.push_back(hash);
  // fmt rather than `"'" + std::string(name)`: g++ 12 at -O3 raises a false
  // -Wrestrict on that concatenation.
  std::string label = name.empty() ? fmt::format("with hash {}", hash) : fmt::format("'{}'", name);
  // Calls by hash carry no name, so it is looked up; the bare hash remains when the controller has
  // no such parameter.
  if (controller && name.empty()) {
    for (const AnimatorParameter& p : controller->parameters) {
      if (StringToHash(p.name) == hash) label = "'" + p.name + "'";
    }
  }
  const std::string controllerName = controller ? "controller '" + controller->name + "'" : "no controller";
  LogError("Animator on '" + gameObject().name() + "' (" + controllerName + "): parameter " + label + " " + problem +
           "; ignored");
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Bool)) p->boolValue = value;
}

void Animator::SetBool(int hash, bool value) {
  if (Parameter* p = Writable(hash, {}, AnimatorParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(int hash) const {
  const auto p = Readable(hash, AnimatorParameterType::Bool);
  // A parameter that is missing or of another type reads as false, without a report.
  return p && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Trigger)) p->boolValue = true;
}

void Animator::SetTrigger(int hash) {
  if (Parameter* p = Writable(hash, {}, AnimatorParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Trigger)) p->boolValue = false;
}

void Animator::ResetTrigger(int hash) {
  if (Parameter* p = Writable(hash, {}, AnimatorParameterType::Trigger)) p->boolValue = false;
}

bool Animator::IsTriggerSet(int hash) const {
  const auto p = Readable(hash, AnimatorParameterType::Trigger);
  return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Float)) {
    SetAtOnce(p->floatValue, p->velocity, value);
  }
}

void Animator::SetFloat(int hash, float value) {
  if (Parameter* p = Writable(hash, {}, AnimatorParameterType::Float)) SetAtOnce(p->floatValue, p->velocity, value);
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Float)) {
    // Each call makes one smoothing step, so it has to be repeated with the frame's time until the
    // value arrives. The velocity is kept in the slot between calls.
    SetDamped(p->floatValue, p->velocity, value, dampTime, deltaTime);
  }
}

void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
  if (Parameter* p = Writable(hash, {}, AnimatorParameterType::Float)) {
    SetDamped(p->floatValue, p->velocity, value, dampTime, deltaTime);
  }
}

float Animator::GetFloat(int hash) const {
  const auto p = Readable(hash, AnimatorParameterType::Float);
  return p ? p->floatValue : 0.0f;
}

// Playback.

void Animator::Play(std::string_view stateName) {
  // Bound first, because a later Bind would throw away the state entered here.
  Bind();
  const int index = bound_ ? bound_->FindState(stateName) : -1;
  if (index >= 0) {
    // Restarts the state even if it is already playing; parameters and set triggers are kept.
    Enter(index);
    return;
  }
  if (std::find(reportedStates_.begin(), reportedStates_.end(), stateName) != reportedStates_.end()) return;
  reportedStates_.emplace_back(stateName);
  LogError("Animator on '" + gameObject().name() + "': no state '" + std::string(stateName) + "' to play; ignored");
}

const std::string& Animator::currentStateName() const {
  if (bound_ != controller) return controller ? controller->defaultState : kNoState;
  return state_ >= 0 ? bound_->states[static_cast<size_t>(state_)].name : kNoState;
}

// Counts on through loops and past the clip's end; clipTime gives the wrapped or clamped time.
float Animator::stateTime() const { return bound_ == controller ? static_cast<float>(stateTime_) : 0.0f; }

float Animator::normalizedTime() const {
  if (bound_ != controller || state_ < 0) return 0.0f;
  // For a looping clip the whole part counts finished passes: 2.5 is halfway through the third.
  return static_cast<float>(stateTime_ / LengthOf(bound_->states[static_cast<size_t>(state_)].clip));
}

float Animator::clipTime() const {
  if (bound_ != controller || state_ < 0) return 0.0f;
  const AnimationClip& clip = bound_->states[static_cast<size_t>(state_)].clip;
  const double length = LengthOf(clip);
  if (!clip.loop) return static_cast<float>(std::min(stateTime_, length));
  // Removes the finished passes: with length 2, time 5 gives 5 - 2 * 2 = 1.
  return static_cast<float>(stateTime_ - std::floor(stateTime_ / length) * length);
}

Pose Animator::pose() const {
  // Before binding, the pose is the start of the default state's clip, so an object can be drawn
  // before its first Advance.
  if (bound_ != controller || state_ < 0) {
    if (!controller) return Pose{};
    const int start = controller->FindState(controller->defaultState);
    return start >= 0 ? ComputePose(controller->states[static_cast<size_t>(start)].clip.pose, 0.0f) : Pose{};
  }
  const AnimationClip& clip = bound_->states[static_cast<size_t>(state_)].clip;
  return ComputePose(clip.pose, static_cast<float>(static_cast<double>(clipTime()) / LengthOf(clip)));
}

void Animator::BindEvent(std::string name, std::function<void()> handler) {
  // An empty handler unbinds the name, so FireEvents never calls an empty function.
  if (handler)
    handlers_[std::move(name)] = std::move(handler);
  else
    handlers_.erase(name);
}

}  // namespace fc
