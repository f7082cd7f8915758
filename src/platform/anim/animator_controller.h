#pragma once
// The definition of an animation controller: its parameters, its states
// (each playing one clip) and the transitions between them. Plain data,
// built by a loader or by code, and shared read-only by every animator that
// plays it.

#include <string>
#include <string_view>
#include <vector>

namespace fc {

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  bool defaultBool = false;  // for Bool only; a trigger always starts unset
};

// The procedural poses that stand in for skinned clips (see pose.h).
enum class PoseKind { Idle, Walk, Throw, IdleShoot, Fall, Custom };

// Calls the handler bound to `function` when playback passes `time`
// (seconds into the clip).
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds; above 0 (the animator plays anything shorter as 0.0001 s)
  bool loop = true;     // a clip that does not loop holds its last frame
  PoseKind pose = PoseKind::Idle;
  std::vector<AnimationEvent> events;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;  // multiplies the animator's playback speed; 0 holds the clip
};

struct AnimatorCondition {
  enum class Mode {
    Trigger,  // the trigger is set (and is consumed when the transition is taken)
    If,       // the bool is true (or the trigger is set)
    IfNot,    // the bool is false
    Greater,  // the float is above threshold
    Less,     // the float is below threshold
  };
  std::string parameter;
  Mode mode = Mode::Trigger;
  float threshold = 0.0f;
};

// The state name meaning "from whichever state is playing".
inline constexpr const char* kAnyState = "Any";

struct AnimatorTransition {
  std::string from;  // a state name, or "" / "Any" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of `from` after which the transition may be taken
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;
  std::vector<AnimatorTransition> transitions;  // checked in this order

  // Index of the state with that name, or -1.
  int FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
  }
  // Index of the parameter with that name, or -1.
  int FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
  }
};

inline bool IsAnyState(const std::string& stateName) { return stateName.empty() || stateName == kAnyState; }

}  // namespace fc
