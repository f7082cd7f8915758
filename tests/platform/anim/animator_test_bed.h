#pragma once
// A scene with one animated object, small builders for controllers, and a
// journal of the animation events that fired, so a test reads as "make a
// controller, step frames, look at the state and the journal".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fc::testing {

inline AnimatorParameter Param(std::string name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  return p;
}

inline AnimatorState State(std::string name, float length, bool loop = true, std::vector<AnimationEvent> events = {}) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip.name = s.name;
  s.clip.length = length;
  s.clip.loop = loop;
  s.clip.events = std::move(events);
  return s;
}

inline AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return t;
}

inline AnimatorTransition ExitTransition(std::string from, std::string to, float exitTime) {
  AnimatorTransition t = Transition(std::move(from), std::move(to), {});
  t.hasExitTime = true;
  t.exitTime = exitTime;
  return t;
}

inline AnimatorCondition When(std::string parameter, AnimatorCondition::Mode mode, float threshold = 0.0f) {
  return {std::move(parameter), mode, threshold};
}

class AnimatorTestBed {
 public:
  Scene scene;
  GameObject& object = scene.CreateObject("hero");
  Animator& animator = object.AddComponent<Animator>();
  std::vector<std::string> journal;

  void Use(AnimatorController controller) {
    animator.controller = std::make_shared<const AnimatorController>(std::move(controller));
  }
  void Step(float dt) { scene.Step(dt); }
  void Steps(int count, float dt) {
    for (int i = 0; i < count; ++i) Step(dt);
  }
  // Each call of the event's handler writes "<function>@<state time>".
  void Record(const std::string& function) {
    animator.BindEvent(function,
                       [this, function] { journal.push_back(function + "@" + FormatFloat(animator.stateTime())); });
  }
  // Returns the journal so far and starts afresh.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

}  // namespace fc::testing
