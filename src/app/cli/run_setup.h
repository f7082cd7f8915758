#pragma once
// What every face of the program takes from the options in the same way:
// the frame rate, where the saved progress and the events go, the font.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/cli/options.h"
#include "app/game_session.h"

namespace fc {

inline constexpr int kExitBadInput = 2;
// Rendering was asked for and no GPU device could be made.
inline constexpr int kExitNoRenderer = 3;
inline constexpr int kFramesPerSecond = 60;
inline constexpr float kFrameTime = 1.0f / kFramesPerSecond;
inline constexpr std::uint32_t kDefaultSeed = 1;

SessionPaths SessionPathsOf(const Options& options);
std::filesystem::path FontOf(const Options& options);
// Seconds a headless run plays: --seconds, else 60 for play and 10 for sim.
double SecondsToRun(const Options& options);
// Frames in so many seconds at the fixed frame rate, at least one.
std::uint64_t FramesIn(double seconds);
// The run's summary on `out`: one JSON line with --json, else in words
// (by default the fire-fighting scene's words).
using SummaryWords = std::string (*)(const nlohmann::json& summary);
void PrintSummary(const Options& options, const nlohmann::json& summary, std::ostream& out,
                  SummaryWords inWords = nullptr);

}  // namespace fc
