/*
 * Writes a run's opening fields to JSON and reads them back as words. The reading side needs all
 * three present with matching types, because lookup in a const object adds no missing keys.
 */
#include "app/sim/run_facts.h"

#include "platform/core/log.h"

namespace fc {

nlohmann::json SummaryOpening(const RunFacts& facts) {
  nlohmann::json summary;
  summary["scene"] = facts.scene;
  summary["frames"] = facts.frames;
  summary["seconds"] = facts.seconds;
  return summary;
}

std::string SummaryOpeningInWords(const nlohmann::json& summary) {
  std::string text = "scene ";
  text += summary["scene"].get<std::string>();
  text += ": ";
  text += std::to_string(summary["frames"].get<std::uint64_t>());
  text += " frames, ";
  text += FormatFloat(summary["seconds"].get<double>());
  text += " s\n";
  return text;
}

}  // namespace fc
