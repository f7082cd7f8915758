#pragma once
// Components and a scene system that write every entry point they receive
// into a shared journal as "label.Call", so a test can compare the exact
// order of calls across objects and systems.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_system.h"

namespace fc::testing {

class Journal {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  // Returns what was written since the last call and starts afresh.
  std::vector<std::string> Take() { return std::exchange(entries_, {}); }
  std::size_t Count(std::string_view entry) const {
    return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
  }

 private:
  std::vector<std::string> entries_;
};

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  const std::string& label() const { return label_; }

 protected:
  void Note(std::string_view call) { journal_->Add(label_ + "." + std::string(call)); }

 private:
  Journal* journal_;
  std::string label_;
};

class RecordingSystem : public SceneSystem {
 public:
  explicit RecordingSystem(Journal& journal) : journal_(&journal) {}
  void BeginFrame(Scene&) override { journal_->Add("system.BeginFrame"); }
  void FixedStep(Scene&, float) override { journal_->Add("system.FixedStep"); }
  void Frame(Scene&, float) override { journal_->Add("system.Frame"); }
  void EndFrame(Scene&) override { journal_->Add("system.EndFrame"); }

 private:
  Journal* journal_;
};

}  // namespace fc::testing
