#pragma once
// The mixer's rules for how many sounds play at once, the same for the live
// device and the offline mix. A sound plays at most its own limit of
// voices at once, and all sounds together at most the table's limit. A new
// voice over a limit takes the place of the oldest one-shot voice in the
// way (voice stealing), so the newest events are heard; when that voice
// only started in this same frame, the new one is dropped instead: nothing
// would be gained by swapping two voices that start together, and forty
// fires going out in one frame then start no more than the limit. Loops
// are never stolen.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fc {

using VoiceId = std::uint32_t;  // 0 names no voice
inline constexpr VoiceId kNoVoice = 0;

struct VoiceStart {
  VoiceId voice = kNoVoice;   // the new voice, or kNoVoice when dropped
  VoiceId stolen = kNoVoice;  // the voice it replaced, if any
};

class VoiceTable {
 public:
  explicit VoiceTable(int maxVoices);

  // A voice of the sound, which allows soundLimit voices at once and lasts
  // `seconds` (ignored for loops, which last until stopped).
  VoiceStart Start(std::size_t sound, int soundLimit, double seconds, bool loop);
  void Stop(VoiceId voice);
  void StopAll();
  bool Playing(VoiceId voice) const;
  // Moves the clock on; returns the one-shot voices that came to their end.
  // The list is the table's own, kept between calls so that a frame in
  // which voices end allocates nothing; it holds until the next call.
  const std::vector<VoiceId>& Advance(double seconds);

  int maxVoices() const { return maxVoices_; }
  std::size_t playing() const { return voices_.size(); }
  std::size_t playing(std::size_t sound) const;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    std::size_t sound = 0;
    double startedAt = 0.0;
    double endsAt = 0.0;
    bool loop = false;
  };
  // The oldest one-shot voice, of the sound or (with anySound) of any.
  std::vector<Voice>::iterator Oldest(std::size_t sound, bool anySound);

  int maxVoices_;
  double now_ = 0.0;
  VoiceId nextId_ = 1;
  std::vector<Voice> voices_;   // in start order
  std::vector<VoiceId> ended_;  // what the latest Advance ended
};

}  // namespace fc
