#pragma once
// What every scene's summary opens with: the scene played, its frames and
// the seconds they cover.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace fc {

struct RunFacts {
  std::string scene;
  std::uint64_t frames = 0;
  double seconds = 0.0;
};

// The summary's "scene", "frames" and "seconds".
nlohmann::json SummaryOpening(const RunFacts& facts);
// Those fields in words, one line: "scene NAME: N frames, S s".
std::string SummaryOpeningInWords(const nlohmann::json& summary);

}  // namespace fc
