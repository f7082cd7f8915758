// The vacuum scene playing itself as a user runs it: with --autoplay it
// eats ghosts and sucks up dust, and it plays the same with the frames drawn
// on the GL device as with none drawn (the ghosts and the dust then run on
// the CPU twin of their kernels).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "asset_program_test.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::ProgramRun;

class VacuumAutoplayProgramTest : public testing::AssetProgramTest {};

TEST_F(VacuumAutoplayProgramTest, ItEatsGhostsAndDustAndPlaysTheSameDrawnOrNot) {
  // A small screen keeps the drawn run short; the autoplayer keeps its
  // finger on it and off the buttons.
  const std::vector<std::string> args = {"sim",     "--scene", "vacuum",   "--autoplay", "--seconds", "16",
                                         "--width", "320",     "--height", "180",        "--json"};
  const ProgramRun plain = Run(args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const json summary = json::parse(plain.LastLine());
  EXPECT_GE(summary["ghostsEaten"].get<int>(), 1);
  EXPECT_GT(summary["dustConsumed"].get<long long>(), 0);
  EXPECT_EQ(summary["livesRemaining"].get<int>(), 3) << "no ghost got through in the first seconds";

  // Without --autoplay the same run stands still and eats nothing.
  std::vector<std::string> idleArgs = args;
  idleArgs.erase(idleArgs.begin() + 3);
  const json idle = json::parse(Run(idleArgs).LastLine());
  EXPECT_EQ(idle["ghostsEaten"].get<int>(), 0);
  EXPECT_NE(idle["stateHash"], summary["stateHash"]);

  std::vector<std::string> drawnArgs = args;
  drawnArgs.push_back("--render");
  const ProgramRun drawn = Run(drawnArgs);
  if (drawn.status == 3) GTEST_SKIP() << drawn.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const json drawnSummary = json::parse(drawn.LastLine());
  EXPECT_EQ(drawnSummary["stateHash"], summary["stateHash"]);
  EXPECT_EQ(drawnSummary["ghostsEaten"], summary["ghostsEaten"]);
  EXPECT_GT(drawnSummary["dustConsumed"].get<long long>(), 0);
}

TEST_F(VacuumAutoplayProgramTest, AShotTakenWhileItPlaysShowsTheCharacterElsewhere) {
  const auto shot = [&](const std::string& name, bool autoplay) {
    const std::string out = (assets.scratch() / name).string();
    std::vector<std::string> args = {"shot", "--scene",  "vacuum", "--at",  "3", "--width",
                                     "320",  "--height", "180",    "--out", out};
    if (autoplay) args.push_back("--autoplay");
    const ProgramRun run = Run(args);
    if (run.status == 3) return std::string();
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string playing = shot("playing.png", true);
  if (playing.empty()) GTEST_SKIP() << "no GL device to draw the shot";
  const std::string standing = shot("standing.png", false);
  ASSERT_FALSE(standing.empty());
  EXPECT_NE(playing, standing);
}

}  // namespace
}  // namespace fc
