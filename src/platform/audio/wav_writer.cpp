/*
 * Streams stereo samples to disk behind a header that is written twice. Open puts down a header
 * with a data size of zero, Write appends frames and counts them, and Finish goes back to the
 * start to write the header again with the size worked out from that count. Errors on the way stay
 * in the stream's state until Finish reads it.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace fc {

namespace {

constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kHeaderBytes = 44;

// Bytes go out lowest first, as RIFF requires, whatever the byte order of the machine.
void PutU32(std::ofstream& out, std::uint32_t v) {
  const std::array<char, 4> bytes{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                                  static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.write(bytes.data(), bytes.size());
}

void PutU16(std::ofstream& out, std::uint16_t v) {
  const std::array<char, 2> bytes{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(bytes.data(), bytes.size());
}

void PutHeader(std::ofstream& out, int sampleRate, std::uint32_t dataBytes) {
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk head: 176400 bytes of data give 176436.
  PutU32(out, kHeaderBytes - 8 + dataBytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, rate);
  // Bytes per second, then bytes per frame below: at 48000 Hz these are 192000 and 4.
  PutU32(out, rate * kChannels * kBitsPerSample / 8);
  PutU16(out, kChannels * kBitsPerSample / 8);
  PutU16(out, kBitsPerSample);
  out.write("data", 4);
  PutU32(out, dataBytes);
}

std::string About(std::string_view what, const std::filesystem::path& file) {
  std::string line(what);
  line += ' ';
  line += file.string();
  return line;
}

std::uint16_t ToPcm(float sample) {
  const float clamped = std::clamp(sample, -1.0f, 1.0f);
  // Full scale is 32767 on both sides, so -1 becomes -32767 and 0.5 rounds to 16384. The unsigned
  // cast keeps the two's complement bits for PutU16.
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& file, int sampleRate, std::string* error) {
  path_ = file;
  frames_ = 0;
  file_.open(file, std::ios::binary | std::ios::trunc);
  if (!file_) {
    if (error) *error = About("cannot write the sound file", file);
    return false;
  }
  // Reserves the 44 bytes, so the samples start where the final header will end.
  PutHeader(file_, sampleRate, 0);
  sampleRate_ = sampleRate;
  return static_cast<bool>(file_);
}

void WavWriter::Write(float left, float right) {
  if (!file_.is_open()) return;
  PutU16(file_, ToPcm(left));
  PutU16(file_, ToPcm(right));
  ++frames_;
}

bool WavWriter::Finish(std::string* error) {
  if (!file_.is_open()) {
    if (error) *error = About("never opened the sound file", path_);
    return false;
  }
  // A WAV file counts its data in 32 bits: about 6 hours of this format.
  const std::uint64_t bytes = frames_ * kChannels * kBitsPerSample / 8;
  // The header's sizes must fit in 32 bits too, so the data may take at most 4294967251 bytes; a
  // longer run gets that capped size and is reported as a failure.
  const bool fits = bytes <= 0xffffffffull - kHeaderBytes;
  file_.seekp(0);
  PutHeader(file_, sampleRate_,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xffffffffull - kHeaderBytes)));
  file_.flush();
  // Read after the flush, so that errors from buffered bytes count, and before the file is closed.
  const bool ok = static_cast<bool>(file_) && fits;
  file_.close();
  if (!ok && error) {
    *error = About(fits ? "could not finish writing the sound file" : "the run is too long for one sound file", path_);
  }
  return ok;
}

}  // namespace fc
