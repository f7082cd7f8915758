#pragma once
// Loader of the animation controllers, keyed by controller name:
//
//   {"controllers": {"Player": {
//      "parameters": [{"name": "isrunning", "type": "bool", "default": false},
//                     {"name": "death", "type": "trigger"},
//                     {"name": "VelocityZ", "type": "float", "default": 0}],
//      "states": [{"name": "Idle", "speed": 1,
//                  "clip": {"name": "idle", "length": 1.0, "loop": true, "pose": "idle",
//                           "events": [{"time": 0.9, "function": "OnCompleteIdleHose"}]}}],
//      "defaultState": "Idle",
//      "transitions": [{"from": "Any", "to": "Death", "exitTime": 0.5,
//                       "conditions": [{"parameter": "death", "mode": "trigger"}]}]}}}
//
// Optional: "parameters", "default" (bool and float parameters only), "speed" (1, at
// least 0), the clip's "name" (the state's), "loop" (true), "pose" ("idle";
// also walk, throw, idleshoot, fall, custom) and "events", "transitions",
// a transition's "from" ("Any"; "" means the same) and "conditions", a
// condition's "threshold" (0; greater and less only). A transition with an
// "exitTime" (normalised, at least 0) waits for it.
//
// Rules: at least one controller and one state per controller; names are
// non-empty and unique within their list; a clip's length is above 0 and its
// event times within 0..length; the default state and every transition's
// states are states of the controller; every condition names a parameter of
// the controller with a mode that fits its type (trigger: "trigger"; bool:
// "if" / "ifnot"; float: "greater" / "less"); a transition needs a condition
// or an exit time. Unknown keys are errors. Every violation is a DataError.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/animator_controller.h"

namespace fc {

std::map<std::string, std::shared_ptr<const AnimatorController>> LoadAnimatorControllers(
    const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
