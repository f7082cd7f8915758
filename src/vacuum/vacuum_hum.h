#pragma once
// The vacuum as it is heard: a hum that runs from the scene's start at its
// object (the vacuum unit on the character's back), its pitch rising with
// the nozzle's swing into ghost-eating mode, and a whoosh at the mouth for
// every suction streak the nozzle starts. The hum stops with the component.

#include "platform/audio/voice_table.h"
#include "platform/core/component.h"

namespace fc {

class VacuumHead;

struct VacuumHumSettings {
  // The hum's playback rate in dust mode and in ghost-eating mode; in
  // between it follows the nozzle's mode value.
  float dustModePitch = 1.0f;
  float ghostModePitch = 1.5f;
};

class VacuumHum : public Component, public VacuumHumSettings {
 public:
  static constexpr const char* kTypeName = "VacuumHum";

  VacuumHum() = default;
  explicit VacuumHum(const VacuumHumSettings& settings) : VacuumHumSettings(settings) {}

  VacuumHead* head = nullptr;  // whose mode and streaks are heard; none: a steady hum

  VoiceId humVoice() const { return hum_; }
  // The rate the hum plays at for the head's mode now.
  float HumPitch() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  VoiceId hum_ = kNoVoice;
  int streaksHeard_ = 0;
};

}  // namespace fc
