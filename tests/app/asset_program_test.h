#pragma once
// A fixture for tests that run the real program on a scratch copy of the
// assets: every run reads that copy, keeps its settings and events in the
// scratch folder and logs errors only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/asset_copy.h"
#include "run_program.h"

namespace fc::testing {

class AssetProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path Prefs() const { return assets.scratch() / "prefs.json"; }

  ProgramRun Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--assets", assets.directory().string(), "--prefs", Prefs().string(), "--events",
                             (assets.scratch() / "events.jsonl").string(), "--log-level", "error"});
    return RunFirecrewProgram(args, assets.scratch().path());
  }
  // Writes text to a file of that name in the scratch folder; its path.
  std::string Script(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = assets.scratch() / name;
    std::ofstream(file) << text;
    return file.string();
  }

  AssetCopy assets;
};

}  // namespace fc::testing
