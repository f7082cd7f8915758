// The prototypes and vacuum scenes take the commands alike: play with no
// display says so in one line and runs the scene headless for the seconds
// asked, a shot that cannot be written fails with one line and status 1,
// and a screenshot folder that cannot be made stops the sim the same way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/asset_copy.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::ProgramRun;

class SceneCommandsProgramTest : public ::testing::TestWithParam<const char*> {
 protected:
  ProgramRun Run(std::vector<std::string> args, const std::string& environment = "") {
    args.insert(args.end(), {"--scene", GetParam(), "--assets", assets.directory().string(), "--prefs",
                             (assets.scratch() / "prefs.json").string(), "--events",
                             (assets.scratch() / "events.jsonl").string(), "--log-level", "error"});
    return testing::RunFirecrewProgram(args, assets.scratch().path(), environment);
  }
  // A plain file where a folder is expected makes every path below it
  // unwritable.
  std::filesystem::path UnderAFile() const {
    const std::filesystem::path file = assets.scratch() / "not-a-folder";
    std::ofstream(file) << "x";
    return file / "inside";
  }

  testing::AssetCopy assets;
};

TEST_P(SceneCommandsProgramTest, PlayWithNoDisplaySaysSoAndRunsTheSceneHeadless) {
  const ProgramRun run = Run({"play", "--seconds", "0.5", "--json"}, testing::kNoDisplay);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("no display to open the game window on; running the scene headless instead"),
            std::string::npos)
      << run.err;
  const json summary = json::parse(run.LastLine());
  EXPECT_EQ(summary["scene"], GetParam());
  EXPECT_EQ(summary["frames"], 30);
  EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 0.5);
  EXPECT_EQ(summary["stateHash"].get<std::string>().size(), 16u);
}

TEST_P(SceneCommandsProgramTest, AShotThatCannotBeWrittenIsOneLineAndStatusOne) {
  const ProgramRun run = Run({"shot", "--at", "0.1", "--out", (UnderAFile() / "shot.png").string()});
  if (run.status == 3) GTEST_SKIP() << run.err;
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_P(SceneCommandsProgramTest, AScreenshotFolderThatCannotBeMadeStopsTheSimWithOneLine) {
  const ProgramRun run = Run({"sim", "--seconds", "0.5", "--shots", UnderAFile().string()});
  if (run.status == 3) GTEST_SKIP() << run.err;
  EXPECT_EQ(run.status, 1) << run.err;
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("cannot make the screenshot folder"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(BothScenes, SceneCommandsProgramTest, ::testing::Values("prototypes", "vacuum"));

}  // namespace
}  // namespace fc
