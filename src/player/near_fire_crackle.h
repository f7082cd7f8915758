#pragma once
// The crackle of the fires near the fire-fighter: one looping sound at the
// fire-fighter whose gain follows how many fires burn inside its near-fire
// volume, eased so that a fire going out fades the crackle instead of
// cutting it. The loop starts when the first fire comes near and stops
// once it has faded out.

#include <cstddef>

#include "platform/audio/voice_table.h"
#include "platform/core/component.h"

namespace fc {

class Player;

class NearFireCrackle : public Component {
 public:
  static constexpr const char* kTypeName = "NearFireCrackle";

  // This many near fires or more crackle at full gain.
  static constexpr std::size_t kFiresAtFullGain = 6;
  // Seconds the gain takes to move most of the way to a new count's.
  static constexpr float kEaseSeconds = 0.25f;

  // The gain for so many near fires: 0 for none, rising evenly to 1.
  static float GainFor(std::size_t nearFires);

  Player* player = nullptr;

  void Update() override;
  void OnDisable() override;

  float gain() const { return gain_; }
  VoiceId voice() const { return voice_; }

 private:
  float gain_ = 0.0f;
  VoiceId voice_ = kNoVoice;
};

}  // namespace fc
