/*
 * Turns a JSON document of animation controllers into immutable shared AnimatorController objects,
 * refusing the whole document at the first broken rule. LoadAnimatorControllers walks the
 * "controllers" object and hands each entry to ReadController, which calls one reader per nested
 * section. The controller under construction is the shared state: it is passed read-only to the
 * readers of parameters, states and transitions, so each can check its entry against what has been
 * accepted so far. Parameters and states must therefore be complete before transitions are read.
 * Each section ends with RejectUnknownKeys, after all of its keys have been asked for.
 */
#include "app/data/animator_data.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/data/json_reader.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace fc {

namespace {

template <typename Value>
struct Choice {
  const char* text;
  Value value;
};

constexpr Choice<AnimatorParameterType> kParameterTypes[] = {
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger},
    {"float", AnimatorParameterType::Float},
};

constexpr Choice<PoseKind> kPoses[] = {
    {"idle", PoseKind::Idle},           {"walk", PoseKind::Walk}, {"throw", PoseKind::Throw},
    {"idleshoot", PoseKind::IdleShoot}, {"fall", PoseKind::Fall}, {"custom", PoseKind::Custom},
};

constexpr Choice<AnimatorCondition::Mode> kModes[] = {
    {"trigger", AnimatorCondition::Mode::Trigger}, {"if", AnimatorCondition::Mode::If},
    {"ifnot", AnimatorCondition::Mode::IfNot},     {"greater", AnimatorCondition::Mode::Greater},
    {"less", AnimatorCondition::Mode::Less},
};

// Compares the text with each choice exactly, case included, and builds the list of accepted words
// on the way, so a failed search already has its message. For "run" against kParameterTypes the
// message reads: must be one of "bool", "trigger", "float" (is "run"). No return follows the Fail
// call, so this function depends on Fail throwing.
template <typename Value, size_t N>
Value ReadChoice(JsonObject& object, std::string_view key, const Choice<Value> (&choices)[N]) {
  const std::string text = object.String(key);
  std::string known;
  for (const Choice<Value>& choice : choices) {
    if (text == choice.text) return choice.value;
    known += (known.empty() ? "\"" : ", \"") + std::string(choice.text) + "\"";
  }
  object.Fail(key, "must be one of " + known + " (is \"" + text + "\")");
}

std::string ReadName(JsonObject& object, std::string_view key) {
  std::string name = object.String(key);
  if (name.empty()) object.Fail(key, "must not be empty");
  return name;
}

// Pairs each parameter type with the modes that can test it. The return after the switch is
// reached only by a value outside the enumerators and refuses it.
bool ModeFits(AnimatorCondition::Mode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return mode == AnimatorCondition::Mode::Trigger;
    case AnimatorParameterType::Bool:
      return mode == AnimatorCondition::Mode::If || mode == AnimatorCondition::Mode::IfNot;
    case AnimatorParameterType::Float:
      return mode == AnimatorCondition::Mode::Greater || mode == AnimatorCondition::Mode::Less;
  }
  return false;
}

// Words for the error message when ModeFits refuses a mode. The two switches describe the same
// pairs and have to change together.
const char* ModesFor(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return "\"trigger\"";
    case AnimatorParameterType::Bool:
      return "\"if\" or \"ifnot\"";
    case AnimatorParameterType::Float:
      return "\"greater\" or \"less\"";
  }
  return "";
}

// The controller holds only the parameters accepted before this one, because ReadController
// appends the result after this function returns. The new name is thus compared with earlier
// entries and never with itself.
AnimatorParameter ReadParameter(JsonObject& object, const AnimatorController& controller) {
  AnimatorParameter parameter;
  parameter.name = ReadName(object, "name");
  for (const AnimatorParameter& earlier : controller.parameters) {
    // Equal names also have equal hashes, so this test comes first to give a plain repeat its own
    // message; the hash test below then catches only different names that collide.
    if (earlier.name == parameter.name) object.Fail("name", "repeats the parameter \"" + parameter.name + "\"");
    // Parameters are found by hash; two names with one hash could not be told apart.
    if (Animator::StringToHash(earlier.name) == Animator::StringToHash(parameter.name)) {
      object.Fail("name", "has the same hash as the parameter \"" + earlier.name + "\"");
    }
  }
  parameter.type = ReadChoice(object, "type", kParameterTypes);
  // The same key "default" is read as a bool or as a number depending on the type, so the type has
  // to be known first. A trigger has no default, and giving one is an error even if its value is
  // false.
  switch (parameter.type) {
    case AnimatorParameterType::Bool:
      object.Read("default", parameter.defaultBool);
      break;
    case AnimatorParameterType::Float:
      object.Read("default", parameter.defaultFloat, Range(-1e6, 1e6));
      break;
    case AnimatorParameterType::Trigger:
      if (object.Optional("default")) object.Fail("default", "does not apply to a trigger");
      break;
  }
  object.RejectUnknownKeys();
  return parameter;
}

// The clip's name starts as the state's name and is replaced only if the clip gives its own.
AnimationClip ReadClip(JsonObject& object, const std::string& stateName) {
  AnimationClip clip;
  clip.name = stateName;
  object.Read("name", clip.name);
  clip.length = object.Float("length", Range(0.001, 3600));
  object.Read("loop", clip.loop);
  if (object.Optional("pose")) clip.pose = ReadChoice(object, "pose", kPoses);
  if (object.Optional("events")) {
    for (JsonObject& entry : object.Objects("events", 0, 64)) {
      AnimationEvent event;
      event.time = entry.Float("time");
      // The length was read above, because it is the upper limit here. Both ends are allowed: with
      // a length of 1.0, an event at 0 or 1.0 passes and one at 1.2 fails.
      if (event.time < 0.0f || event.time > clip.length) {
        entry.Fail("time", "must be in 0.." + FormatFloat(clip.length) + ", the clip's length (is " +
                               FormatFloat(event.time) + ")");
      }
      event.function = ReadName(entry, "function");
      entry.RejectUnknownKeys();
      clip.events.push_back(std::move(event));
    }
  }
  object.RejectUnknownKeys();
  return clip;
}

AnimatorState ReadState(JsonObject& object, const AnimatorController& controller) {
  AnimatorState state;
  state.name = ReadName(object, "name");
  // Keeping this name away from real states lets a transition's "from" be read without ambiguity.
  // It also means that "to" and "defaultState" can't be "Any", since no state by that name can be
  // found.
  if (IsAnyState(state.name)) object.Fail("name", "\"Any\" is reserved for transitions from any state");
  if (controller.FindState(state.name) >= 0) object.Fail("name", "repeats the state \"" + state.name + "\"");
  object.Read("speed", state.speed, Range(0, 100));
  JsonObject clip = object.Object("clip");
  state.clip = ReadClip(clip, state.name);
  object.RejectUnknownKeys();
  return state;
}

// Returns the name itself, not an index, once the controller is known to have such a state. The
// states must all be in the controller by now; a state added later would be reported as missing.
std::string ReadStateReference(JsonObject& object, std::string_view key, const AnimatorController& controller) {
  std::string name = object.String(key);
  if (controller.FindState(name) < 0) {
    object.Fail(key, "is \"" + name + "\", which is not a state of controller \"" + controller.name + "\"");
  }
  return name;
}

AnimatorCondition ReadCondition(JsonObject& object, const AnimatorController& controller) {
  AnimatorCondition condition;
  condition.parameter = object.String("parameter");
  const int index = controller.FindParameter(condition.parameter);
  // A negative index means not found. It has to be refused before the cast to size_t below, which
  // would turn -1 into a huge subscript.
  if (index < 0) {
    object.Fail("parameter", "is \"" + condition.parameter + "\", which is not a parameter of controller \"" +
                                 controller.name + "\"");
  }
  condition.mode = ReadChoice(object, "mode", kModes);
  const AnimatorParameterType type = controller.parameters[static_cast<size_t>(index)].type;
  // The mode is a valid word by now, but may still not suit the parameter: "greater" on a bool
  // parameter fails here with the message: must be "if" or "ifnot".
  if (!ModeFits(condition.mode, type)) {
    object.Fail("mode",
                std::string("must be ") + ModesFor(type) + " for the parameter \"" + condition.parameter + "\"");
  }
  const bool compares =
      condition.mode == AnimatorCondition::Mode::Greater || condition.mode == AnimatorCondition::Mode::Less;
  // Optional stands first so that it is called whatever the mode is. A threshold on "trigger",
  // "if" or "ifnot" is an error rather than being ignored.
  if (object.Optional("threshold") && !compares) {
    object.Fail("threshold", "applies only to the modes \"greater\" and \"less\"");
  }
  object.Read("threshold", condition.threshold, Range(-1e6, 1e6));
  object.RejectUnknownKeys();
  return condition;
}

// Reads one transition against a controller whose parameters and states are complete. Without
// "from" it starts from any state; "to" has no such default and must name a real state.
AnimatorTransition ReadTransition(JsonObject& object, const AnimatorController& controller) {
  AnimatorTransition transition;
  transition.from = kAnyState;
  if (object.Has("from")) {
    transition.from = object.String("from");
    // The spelling that means any state is kept as given; any other text must name a state.
    if (!IsAnyState(transition.from)) transition.from = ReadStateReference(object, "from", controller);
  } else {
    object.Optional("from");
  }
  transition.to = ReadStateReference(object, "to", controller);
  if (object.Optional("conditions")) {
    for (JsonObject& entry : object.Objects("conditions", 0, 16))
      transition.conditions.push_back(ReadCondition(entry, controller));
  }
  if (object.Has("exitTime")) {
    // The flag records that the key was present, so an exitTime of 0 still counts as an exit time
    // and is enough to satisfy the check below without a condition.
    transition.hasExitTime = true;
    transition.exitTime = object.Float("exitTime", Range(0, 1000));
  } else {
    object.Optional("exitTime");
  }
  // Such a transition would be taken on every frame.
  if (transition.conditions.empty() && !transition.hasExitTime) {
    // The error is thrown against the path of the whole transition because no single key is at
    // fault: either of two would satisfy the rule.
    throw DataError(object.file(), object.path(), "needs a condition or an exitTime");
  }
  object.RejectUnknownKeys();
  return transition;
}

// The order of the sections is fixed by their references: conditions look up parameters, while the
// default state and the transitions look up states. The order of the keys in the JSON text doesn't
// matter.
AnimatorController ReadController(JsonObject& object, const std::string& name) {
  AnimatorController controller;
  controller.name = name;
  if (object.Optional("parameters")) {
    for (JsonObject& entry : object.Objects("parameters", 0, 256)) {
      // The argument is evaluated before push_back changes the list, so ReadParameter sees the
      // list without the new entry. The states and transitions below are added in the same way.
      controller.parameters.push_back(ReadParameter(entry, controller));
    }
  }
  for (JsonObject& entry : object.Objects("states", 1, 256)) controller.states.push_back(ReadState(entry, controller));
  controller.defaultState = ReadStateReference(object, "defaultState", controller);
  if (object.Optional("transitions")) {
    for (JsonObject& entry : object.Objects("transitions", 0, 1024)) {
      controller.transitions.push_back(ReadTransition(entry, controller));
    }
  }
  object.RejectUnknownKeys();
  return controller;
}

}  // namespace

// Builds the map in a local variable, so an error in any controller leaves the caller with no
// partial result. Each controller is moved into a shared pointer to const, which lets several
// users hold one copy that they can't change through it.
std::map<std::string, std::shared_ptr<const AnimatorController>> LoadAnimatorControllers(
    const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  JsonObject controllers = root.Object("controllers");
  std::map<std::string, std::shared_ptr<const AnimatorController>> out;
  for (const std::string& name : controllers.Keys()) {
    if (name.empty()) throw DataError(displayName, controllers.path(), "holds a controller with an empty name");
    JsonObject entry = controllers.Object(name);
    out[name] = std::make_shared<const AnimatorController>(ReadController(entry, name));
  }
  // Catches a "controllers" object that is present but has no entries.
  if (out.empty()) root.Fail("controllers", "must hold at least one controller");
  root.RejectUnknownKeys();
  return out;
}

}  // namespace fc
