#pragma once
// The summary of a headless run: what the HUD and the saved progress say
// after the last frame. Field names are stable; tools read them.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/sim/run_facts.h"
#include "platform/audio/offline_mixer.h"

namespace fc {

class GameSession;

nlohmann::json BuildSimSummary(const GameSession& session, const RunFacts& facts);

// The offline mix's figures: file, seconds, peak and rms (0..1) and the
// voices heard by sound name.
nlohmann::json MixSummary(const MixFigures& figures, const std::filesystem::path& file);

// A hash of the whole game state: every object's activity and pose, the
// director's counters and lists, the fire-fighter's values and the random
// numbers' state. The same data, seed and input give the same hash.
std::string StateHash(const GameSession& session);

// A few lines for a person reading the terminal.
std::string SummaryInWords(const nlohmann::json& summary);

}  // namespace fc
