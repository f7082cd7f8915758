#pragma once
// The names of the fire-fighting scene's sounds in assets/sounds.json.
// The scene's data must define every one of them (FirefightingSounds()).

#include <array>

namespace fc {

struct SoundNames {
  static constexpr const char* WaterThrow = "waterThrow";        // a stream leaves a nozzle
  static constexpr const char* WaterHit = "waterHit";            // water lands on a fire
  static constexpr const char* FireOut = "fireOut";              // a fire goes out
  static constexpr const char* FireCrackle = "fireCrackle";      // loop: the fires near the fire-fighter
  static constexpr const char* CivilianFreed = "civilianFreed";  // a civilian's ring is put out
  static constexpr const char* CrewJoined = "crewJoined";        // a freed civilian joins the crew
  static constexpr const char* CrewLost = "crewLost";            // a crew member walks into a fire
  static constexpr const char* PanelIn = "panelIn";              // the upgrade panel slides in
  static constexpr const char* PowerChosen = "powerChosen";      // a power card is picked
  static constexpr const char* ButtonClick = "buttonClick";      // the speaker button brings sound back
  static constexpr const char* LevelUp = "levelUp";
  static constexpr const char* GameOver = "gameOver";
};

inline constexpr std::array<const char*, 12> FirefightingSounds() {
  return {SoundNames::WaterThrow,    SoundNames::WaterHit,    SoundNames::FireOut,  SoundNames::FireCrackle,
          SoundNames::CivilianFreed, SoundNames::CrewJoined,  SoundNames::CrewLost, SoundNames::PanelIn,
          SoundNames::PowerChosen,   SoundNames::ButtonClick, SoundNames::LevelUp,  SoundNames::GameOver};
}

}  // namespace fc
