#pragma once
// The sound of dust going into the mouth, paced: the consumed count reaches
// the CPU in lumps (each read-back brings every grain since the last), and
// one sound per grain would pile up into a roar that clips. Instead, while
// grains keep going in, one patter plays at most every `interval` seconds,
// louder the more grains it stands for; when they stop, it stops.
//
//   DustPatter patter(settings);
//   if (float gain = patter.Heard(consumedSoFar, clock); gain > 0) PlaySound(..., gain);

#include <cstdint>

namespace fc {

struct DustPatterSettings {
  float interval = 0.08f;      // shortest time between two patters, seconds
  int grainsForFullGain = 20;  // grains one patter stands for at full loudness
  float quietestGain = 0.3f;   // the loudness of a patter for one grain
};

class DustPatter {
 public:
  explicit DustPatter(const DustPatterSettings& settings = {}) : settings_(settings) {}

  // Takes the consumed count as now known (it only grows) at clock time
  // `now`. Returns the gain of a patter to play now (quietestGain..1), or 0
  // when none is due: no grain unheard, or the last patter too recent. The
  // grains a patter stands for are all those unheard so far.
  float Heard(std::uint32_t consumedSoFar, double now);

  std::uint32_t unheard() const { return consumedSoFar_ - heard_; }

 private:
  DustPatterSettings settings_;
  std::uint32_t consumedSoFar_ = 0;
  std::uint32_t heard_ = 0;
  double lastPatter_ = 0.0;
  bool pattered_ = false;
};

}  // namespace fc
