/*
 * Turns one named entry of a JSON asset into an AnimatorController that an Animator can play.
 * ShippedController opens and parses the file on each call, then copies parameters, states with
 * their clips and events, and transitions with their conditions into a new object the caller
 * shares. Fields read with `at` are required and throw when absent, while those read with `value`
 * fall back to a default. The two small functions above it translate the asset's words into enum
 * values and never fail.
 */
#pragma once
// The game's own animation controller of the upgrade panel, read from
// assets/animators.json, so the panel tests play the slide-in, slide-out and
// end-of-slide event the game ships rather than a stand-in.

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/anim/animator_controller.h"

namespace fc::testing {

// Any word other than "trigger" or "float" gives Bool, so a misspelt type is not reported.
inline AnimatorParameterType ParameterTypeNamed(const std::string& type) {
  if (type == "trigger") return AnimatorParameterType::Trigger;
  if (type == "float") return AnimatorParameterType::Float;
  return AnimatorParameterType::Bool;
}

// An unknown mode falls through to Trigger without an error, so a new mode must be added here
// before an asset uses it.
inline AnimatorCondition::Mode ConditionModeNamed(const std::string& mode) {
  if (mode == "if") return AnimatorCondition::Mode::If;
  if (mode == "ifnot") return AnimatorCondition::Mode::IfNot;
  if (mode == "greater") return AnimatorCondition::Mode::Greater;
  if (mode == "less") return AnimatorCondition::Mode::Less;
  return AnimatorCondition::Mode::Trigger;
}

// The controller named `name` in the shipped animator asset. Throws when the
// asset or the controller is missing, which fails the test that asked.
inline std::shared_ptr<AnimatorController> ShippedController(const std::string& name) {
  const std::string path = std::string(FIRECREW_TEST_ASSETS) + "/animators.json";
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);
  const nlohmann::json all = nlohmann::json::parse(file);
  // A reference into `all`, which therefore has to live until the copying is done.
  const nlohmann::json& data = all.at("controllers").at(name);

  auto controller = std::make_shared<AnimatorController>();
  controller->name = name;
  for (const auto& p : data.value("parameters", nlohmann::json::array())) {
    AnimatorParameter parameter;
    parameter.name = p.at("name").get<std::string>();
    parameter.type = ParameterTypeNamed(p.at("type").get<std::string>());
    // The default is read according to the type settled just above; a trigger takes none.
    if (parameter.type == AnimatorParameterType::Float) parameter.defaultFloat = p.value("default", 0.0f);
    if (parameter.type == AnimatorParameterType::Bool) parameter.defaultBool = p.value("default", false);
    controller->parameters.push_back(parameter);
  }
  for (const auto& s : data.at("states")) {
    AnimatorState state;
    state.name = s.at("name").get<std::string>();
    state.speed = s.value("speed", 1.0f);
    const nlohmann::json& clip = s.at("clip");
    state.clip.name = clip.value("name", state.name);
    state.clip.length = clip.at("length").get<float>();
    // Clips loop unless the asset says otherwise, so a clip meant to play once has to set this to
    // false.
    state.clip.loop = clip.value("loop", true);
    state.clip.pose = PoseKind::Custom;
    for (const auto& e : clip.value("events", nlohmann::json::array())) {
      // The function is kept as a name; it has an effect once a test binds that name on the
      // animator, as the HUD fixture does for "ResumePauseComplete".
      state.clip.events.push_back({e.at("time").get<float>(), e.at("function").get<std::string>()});
    }
    controller->states.push_back(state);
  }
  controller->defaultState = data.at("defaultState").get<std::string>();
  for (const auto& t : data.value("transitions", nlohmann::json::array())) {
    AnimatorTransition transition;
    // A transition without a source state may start from any state.
    transition.from = t.value("from", std::string(kAnyState));
    transition.to = t.at("to").get<std::string>();
    // The presence of the key is what switches the exit time on, so an exit time of 0 still counts
    // as one.
    if (t.contains("exitTime")) {
      transition.hasExitTime = true;
      transition.exitTime = t.at("exitTime").get<float>();
    }
    for (const auto& c : t.value("conditions", nlohmann::json::array())) {
      transition.conditions.push_back({c.at("parameter").get<std::string>(),
                                       ConditionModeNamed(c.at("mode").get<std::string>()),
                                       c.value("threshold", 0.0f)});
    }
    controller->transitions.push_back(transition);
  }
  return controller;
}

}  // namespace fc::testing
