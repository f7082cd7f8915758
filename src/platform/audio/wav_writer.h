#pragma once
// Writes 16-bit PCM stereo WAV files as the samples come, so a long run
// needs no memory for its whole mix; the header's sizes are filled in at
// Finish. Failures are reported as one line and never thrown.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fc {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False (with *error set) when the file cannot be created.
  bool Open(const std::filesystem::path& file, int sampleRate, std::string* error);
  // One stereo frame, each side in -1..1 (clamped).
  void Write(float left, float right);
  // Completes the header and closes the file; false with *error when
  // anything failed since Open.
  bool Finish(std::string* error);

  std::uint64_t framesWritten() const { return frames_; }

 private:
  std::ofstream file_;
  std::filesystem::path path_;
  std::uint64_t frames_ = 0;
  int sampleRate_ = 0;
};

}  // namespace fc
