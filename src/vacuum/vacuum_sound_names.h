#pragma once
// The names of the vacuum scene's sounds in assets/sounds.json. The
// scene's data must define every one of them (VacuumSounds()).

#include <array>

namespace fc {

struct VacuumSoundNames {
  static constexpr const char* Hum = "vacuumHum";      // loop: the running vacuum, higher while it eats ghosts
  static constexpr const char* Streak = "suckStreak";  // a suction streak starts towards the mouth
  static constexpr const char* GhostApproach = "ghostApproach";  // a ghost starts drifting at the character
  static constexpr const char* GhostLunge = "ghostLunge";        // a ghost lunges through the character
  static constexpr const char* CharacterHit = "characterHit";    // the character takes a hit
  static constexpr const char* GhostEaten = "ghostEaten";        // a ghost's shield breaks and it is sucked in
  static constexpr const char* DustSucked = "dustSucked";        // dust goes into the mouth
};

inline constexpr std::array<const char*, 7> VacuumSounds() {
  return {VacuumSoundNames::Hum,        VacuumSoundNames::Streak,       VacuumSoundNames::GhostApproach,
          VacuumSoundNames::GhostLunge, VacuumSoundNames::CharacterHit, VacuumSoundNames::GhostEaten,
          VacuumSoundNames::DustSucked};
}

}  // namespace fc
