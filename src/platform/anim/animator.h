#pragma once
// Plays an animation controller on a scene object: holds the values of the
// controller's parameters, runs the current state's clip, fires the clip's
// events and follows the transitions.
//
// Each frame, in LateUpdate (so that everything set during the fixed steps,
// Update, routines and tweens of the frame is seen in the same frame):
//   1. the clip advances by the frame time × speed × the state's speed
//      (the unscaled frame time when updateUnscaled is set);
//   2. every event the clip passed fires, in clip order: a looping clip
//      fires its events once per pass, on every loop; a clip that does not
//      loop stops at its end and an event at the end fires when it gets
//      there; events at time 0 fire on the state's first frame;
//   3. the transitions are checked in definition order and the first whose
//      conditions all hold (and whose exit time has passed, when it has one)
//      switches state at once; its triggers are consumed. At most one
//      transition is taken per frame, and the new state starts at time 0.
// With a playback speed of 0 (or a frame time of 0) the animator stands
// still: no clip time, no events, no transitions. Parameters keep whatever
// is set meanwhile; a trigger stays set until a transition uses it. A state
// speed of 0 only holds that state's clip: its transitions are still checked.
// A transition from any state never re-enters the state that is playing (a
// transition from a named state to itself does restart it).
//
// Parameters are found by name or by StringToHash(name). A name (or hash)
// the controller lacks, or a parameter addressed as the wrong type, is
// ignored; the first such call per parameter logs an error naming it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/pose.h"
#include "platform/core/component.h"

namespace fc {

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";

  // FNV-1a of the name's bytes, as an int: the same name gives the same hash
  // in every run and on every machine. Usable in constant expressions.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    return static_cast<int>(hash);
  }

  // The controller to play. Assigning another one starts it afresh at the
  // next call or frame: parameters at their defaults, the default state at
  // time 0. Null plays nothing.
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;           // playback speed; 0 (or below) stands still
  bool updateUnscaled = false;  // advance with unscaled time (menus that run while the game is paused)

  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;

  // A trigger stays set until a transition that tests it is taken, or until
  // it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  bool IsTriggerSet(int hash) const;

  // Sets the value at once (and stops any damped motion of it).
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  // Moves the value towards `value` as a critically damped spring with the
  // smoothing time dampTime, over deltaTime seconds; the parameter keeps its
  // own velocity between calls. For a constant target the value never
  // overshoots and is within 1% of the way after about five smoothing
  // times. A dampTime of 0 (or below) sets the value at once; a deltaTime of
  // 0 (or below) changes nothing.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetFloat(int hash, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;

  // Switches to the state and plays it from its start (even when it is the
  // current state). An unknown state name is ignored and logged once.
  void Play(std::string_view stateName);

  // The playing state ("" when there is no controller).
  const std::string& currentStateName() const;
  // Clip time since the state was entered divided by the clip length: it
  // keeps counting past 1, so for a looping clip its whole part is the
  // number of finished loops.
  float normalizedTime() const;
  // Clip time in seconds since the state was entered (scaled by the
  // playback speeds, not wrapped).
  float stateTime() const;
  // Position within the clip: wrapped for a looping clip, held at the end
  // for one that does not loop.
  float clipTime() const;
  // The current state's procedural pose at the current clip position.
  Pose pose() const;

  // Binds the handler called when a clip passes an event whose function is
  // `name`. Binding a name again replaces its handler; an empty handler
  // unbinds it. Events with no bound handler are passed by silently. A
  // handler may set parameters or call Play; after a Play, the rest of the
  // old clip's events of that frame do not fire.
  void BindEvent(std::string name, std::function<void()> handler);

  void LateUpdate() override;

 private:
  struct Parameter {
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool boolValue = false;  // the bool, or whether the trigger is set
    float floatValue = 0.0f;
    float velocity = 0.0f;  // of the damped float
  };
  struct ResolvedCondition {
    int parameter = -1;  // index into parameters_, -1 when the controller lacks it
    AnimatorCondition::Mode mode = AnimatorCondition::Mode::Trigger;
    float threshold = 0.0f;
  };
  struct ResolvedTransition {
    int from = -1;  // -1: any state
    int to = -1;    // -1: the controller names no such state; never taken
    std::vector<ResolvedCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
  };

  // Starts the current controller afresh if it is not the one in play.
  void Bind();
  void Enter(int stateIndex);
  void Advance(float deltaTime);
  void FireEvents(const AnimatorState& state, double from, double to, bool includeFrom);
  void TakeFirstTransition(double previousTime);
  bool ExitTimeReached(const ResolvedTransition& transition, double previousTime) const;
  bool Holds(const ResolvedCondition& condition) const;

  // The parameter with that hash and type, or null; a miss logs once,
  // naming the parameter when the caller passed its name.
  Parameter* Writable(int hash, std::string_view name, AnimatorParameterType type);
  // A copy of the parameter with that hash and type, if there is one. Before
  // the controller is bound, the copy holds the controller's default.
  std::optional<Parameter> Readable(int hash, AnimatorParameterType type) const;
  void ReportOnce(int hash, std::string_view name, const std::string& problem);

  std::shared_ptr<const AnimatorController> bound_;  // the controller in play; kept alive while it is
  std::vector<Parameter> parameters_;
  std::vector<ResolvedTransition> transitions_;
  std::vector<std::vector<size_t>> eventOrder_;  // per state: its clip's events sorted by time
  int state_ = -1;
  double stateTime_ = 0.0;
  bool atStateStart_ = true;  // the state has not advanced yet: events at its start are still due
  unsigned stateSerial_ = 0;  // counts state entries, so event dispatch notices a Play from a handler
  std::unordered_map<std::string, std::function<void()>> handlers_;
  std::vector<int> reportedParameters_;      // hashes already logged as missing or mistyped
  std::vector<std::string> reportedStates_;  // state names already logged as missing
};

}  // namespace fc
