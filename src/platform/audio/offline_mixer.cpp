/*
 * Mixes the playing voices into stereo frames, paced by the time passed to Advance. Start, Update
 * and Stop only edit the voice map; Advance works out how many frames are due and MixFrames
 * renders them, moving each voice along and feeding the WAV writer and the running totals that
 * figures() reads. Load has to come first, since without a bank Start and Advance do nothing.
 */
#include "platform/audio/offline_mixer.h"

#include <cmath>
#include <vector>

#include "platform/audio/spatial.h"

namespace fc {

float SoftLimit(float sample) {
  const float magnitude = std::fabs(sample);
  if (magnitude <= kLimiterKnee) return sample;
  const float headroom = 1.0f - kLimiterKnee;
  // The curve leaves the knee with slope 1, so the join is smooth. An input of 1.0 gives 0.8 + 0.2
  // * tanh(1), about 0.952.
  const float bent = kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
  // tanh reaches 1 in float for large inputs; stay a step below full scale.
  return std::copysign(std::fmin(bent, 0.999f), sample);
}

bool OfflineMixer::OpenFile(const std::filesystem::path& file, int sampleRate, std::string* error) {
  // After a failed open writing_ is false, and mixing goes on for the figures alone.
  writing_ = wav_.Open(file, sampleRate, error);
  return writing_;
}

// Only the address is kept, so the bank must outlive the mixing.
void OfflineMixer::Load(const SoundBank& bank) { bank_ = &bank; }

void OfflineMixer::Start(VoiceId voice, const VoiceParams& params) {
  if (bank_ == nullptr || params.sound >= bank_->size()) return;
  voices_[voice] = Voice{params};
}

void OfflineMixer::Update(VoiceId voice, const VoiceParams& params) {
  // Replacing only the parameters keeps the voice's position and heard flag, so a change never
  // restarts the sound.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void OfflineMixer::Stop(VoiceId voice) { voices_.erase(voice); }

void OfflineMixer::Advance(double seconds) {
  if (bank_ == nullptr || seconds <= 0.0) return;
  clock_ += seconds;
  // Frame times summed in binary fall a hair short of their decimal total;
  // the allowance keeps 30 frames of 1/60 s at exactly half a second.
  const auto due = static_cast<std::uint64_t>(std::floor(clock_ * bank_->sampleRate() + 1e-6));
  // Counting from the running total carries fractions over: at 22050 Hz a step of 1/60 s is 367.5
  // frames, so the first call mixes 367 and the second 368.
  if (due > framesDone_) MixFrames(due - framesDone_);
}

void OfflineMixer::MixFrames(std::uint64_t frames) {
  // Positions change at most once a frame, so the gains are worked out once
  // per voice for the whole stretch.
  for (auto& [id, voice] : voices_) {
    const VoiceParams& p = voice.params;
    StereoGains pan{0.70710678f, 0.70710678f};
    float distance = 1.0f;
    if (p.positional) {
      pan = PanGains(listener_, p.position);
      distance = DistanceGain(kDistanceModel, Vec3::Distance(listener_.position, p.position));
    }
    const float g = p.gain * distance * master_;
    voice.left = g * pan.left;
    voice.right = g * pan.right;
  }

  for (std::uint64_t f = 0; f < frames; ++f) {
    float left = 0.0f;
    float right = 0.0f;
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& voice = it->second;
      const std::vector<float>& samples = bank_->at(voice.params.sound).samples;
      const double size = static_cast<double>(samples.size());
      // Ended voices leave before any sample is read. An empty sound goes too, even a loop,
      // because fmod by a size of zero gives NaN.
      if (voice.position >= size) {
        if (!voice.params.loop || samples.empty()) {
          it = voices_.erase(it);
          continue;
        }
        // Keeps the overshoot, so pitch stays even across the repeat: 100.5 in a loop of 100
        // samples resumes at 0.5.
        voice.position = std::fmod(voice.position, size);
      }
      const auto i0 = static_cast<std::size_t>(voice.position);
      // Past the last sample a loop blends towards its first, while a one-shot holds its last
      // value.
      const std::size_t i1 = i0 + 1 < samples.size() ? i0 + 1 : (voice.params.loop ? 0 : i0);
      const auto frac = static_cast<float>(voice.position - static_cast<double>(i0));
      const float s = samples[i0] + (samples[i1] - samples[i0]) * frac;
      left += s * voice.left;
      right += s * voice.right;
      if (!voice.heard) {
        voice.heard = true;
        ++heard_[bank_->at(voice.params.sound).recipe.name];
      }
      voice.position += static_cast<double>(voice.params.pitch);
      ++it;
    }
    left = SoftLimit(left);
    right = SoftLimit(right);
    // The figures are those of the 16-bit samples the file holds.
    const float ql = std::round(left * 32767.0f) / 32767.0f;
    const float qr = std::round(right * 32767.0f) / 32767.0f;
    peak_ = std::fmax(peak_, std::fmax(std::fabs(ql), std::fabs(qr)));
    sumSquaresLeft_ += static_cast<double>(ql * ql);
    sumSquaresRight_ += static_cast<double>(qr * qr);
    if (writing_) wav_.Write(left, right);
  }
  framesDone_ += frames;
}

bool OfflineMixer::Finish(std::string* error) {
  if (!writing_) return true;
  writing_ = false;
  return wav_.Finish(error);
}

MixFigures OfflineMixer::figures() const {
  MixFigures figures;
  const int rate = bank_ != nullptr ? bank_->sampleRate() : 0;
  figures.seconds = rate > 0 ? static_cast<double>(framesDone_) / rate : 0.0;
  figures.peak = peak_;
  // Each frame adds one square per channel, so the figure over both channels divides by twice the
  // frames.
  const auto rms = [this](double sumSquares, double channels) {
    return framesDone_ > 0 ? static_cast<float>(std::sqrt(sumSquares / (channels * static_cast<double>(framesDone_))))
                           : 0.0f;
  };
  figures.rms = rms(sumSquaresLeft_ + sumSquaresRight_, 2.0);
  figures.rmsLeft = rms(sumSquaresLeft_, 1.0);
  figures.rmsRight = rms(sumSquaresRight_, 1.0);
  figures.voicesHeard = heard_;
  return figures;
}

}  // namespace fc
