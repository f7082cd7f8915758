/*
 * Keeps the playing voices in start order against a clock that only Advance moves. Start checks
 * both limits, erases one earlier one-shot voice if it needs the place, and appends the new one;
 * Advance removes the one-shots whose time is up.
 */
#include "platform/audio/voice_table.h"

#include <algorithm>

namespace fc {

VoiceTable::VoiceTable(int maxVoices) : maxVoices_(std::max(1, maxVoices)) {
  // Never more voices than the limit, so starting and ending them never
  // grows the lists.
  voices_.reserve(static_cast<std::size_t>(maxVoices_));
  ended_.reserve(static_cast<std::size_t>(maxVoices_));
}

std::vector<VoiceTable::Voice>::iterator VoiceTable::Oldest(std::size_t sound, bool anySound) {
  // voices_ is in start order, so the first match is the oldest.
  return std::find_if(voices_.begin(), voices_.end(),
                      [&](const Voice& v) { return !v.loop && (anySound || v.sound == sound); });
}

VoiceStart VoiceTable::Start(std::size_t sound, int soundLimit, double seconds, bool loop) {
  VoiceStart result;
  const bool soundFull = static_cast<int>(playing(sound)) >= std::max(1, soundLimit);
  const bool allFull = static_cast<int>(voices_.size()) >= maxVoices_;
  if (soundFull || allFull) {
    // A sound at its own limit gives up one of its own voices; another sound's may go only when
    // the table alone is full.
    auto victim = Oldest(sound, !soundFull);
    // There is no victim when only loops are in the way. If the oldest one-shot began at the
    // present clock, so did those after it, and the request is dropped with both ids kNoVoice.
    if (victim == voices_.end() || victim->startedAt >= now_) return result;
    result.stolen = victim->id;
    voices_.erase(victim);
  }
  Voice voice;
  voice.id = nextId_++;
  // After 4294967295 the counter wraps to 0, which names no voice, so it moves on to 1.
  if (nextId_ == kNoVoice) nextId_ = 1;
  voice.sound = sound;
  voice.startedAt = now_;
  voice.endsAt = now_ + seconds;
  voice.loop = loop;
  voices_.push_back(voice);
  result.voice = voice.id;
  return result;
}

void VoiceTable::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceTable::StopAll() { voices_.clear(); }

bool VoiceTable::Playing(VoiceId voice) const {
  return voice != kNoVoice &&
         std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

std::size_t VoiceTable::playing(std::size_t sound) const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [sound](const Voice& v) { return v.sound == sound; }));
}

const std::vector<VoiceId>& VoiceTable::Advance(double seconds) {
  now_ += seconds;
  ended_.clear();
  std::erase_if(voices_, [&](const Voice& v) {
    // A voice whose end equals now_ has ended.
    if (v.loop || v.endsAt > now_) return false;
    ended_.push_back(v.id);
    return true;
  });
  return ended_;
}

}  // namespace fc
