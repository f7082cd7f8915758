// The prototypes scene as a user runs it: a drag spreads ink and both
// flocks are at their size, the same seed and input give the same state,
// and bad scene data stops the run with one line and writes nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "asset_program_test.h"
#include "data/asset_copy.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::ProgramRun;

// Drives the prototypes scene through the program with one scripted drag, pressed at 0.5 s and
// released at 2 s, and reads the summary of the run. Ink counts show whether the drag had an
// effect, and the state hash shows whether two runs went the same way. Script writes the drag to a
// file whose path is passed as --input. The tests that need a GPU or a window skip themselves when
// the program exits with status 3.
constexpr const char* kDrag =
    "0.5 touch down 300 300\n"
    "0.6 touch move 320 300\n"
    "0.8 touch move 360 330\n"
    "1.2 touch move 450 360\n"
    "1.6 touch move 520 380\n"
    "2.0 touch up\n";

class PrototypesProgramTest : public testing::AssetProgramTest {
 protected:
  static json Summary(const ProgramRun& run) { return json::parse(run.LastLine()); }
};

TEST_F(PrototypesProgramTest, ADragSpreadsInkAndBothFlocksAreAtTheirSize) {
  const std::string drag = Script("drag.txt", kDrag);
  const ProgramRun run = Run({"sim", "--scene", "prototypes", "--seconds", "20", "--input", drag, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = Summary(run);
  EXPECT_EQ(summary["scene"], "prototypes");
  // Twenty seconds at 60 frames a second.
  EXPECT_EQ(summary["frames"], 1200);
  EXPECT_GT(summary["inkTotal"].get<int>(), 0);
  EXPECT_EQ(summary["inkAlive"], 0) << "every blob lives at most 3 s and the drag ended at 2 s";
  EXPECT_EQ(summary["boids2d"], 20);
  EXPECT_EQ(summary["boids3d"], 20);
  EXPECT_EQ(summary["walkers"], 4);
  EXPECT_GT(summary["nearestSearchLength"]["flock2d"].get<double>(), 0.0);
  EXPECT_GT(summary["nearestSearchLength"]["flock3d"].get<double>(), 0.0);
  EXPECT_FALSE(std::filesystem::exists(Prefs())) << "the prototypes keep no progress";

  // The counterpart without input: ink must come from the drag and not appear by itself.
  const ProgramRun still = Run({"sim", "--scene", "prototypes", "--seconds", "3", "--json"});
  ASSERT_EQ(still.status, 0) << still.err;
  EXPECT_EQ(Summary(still)["inkTotal"], 0);
  // This run stops at 1.5 s, in the middle of the drag, when fresh ink must still be alive.
  // Together with the long run it shows that blobs appear and later expire.
  const ProgramRun mid = Run({"sim", "--scene", "prototypes", "--seconds", "1.5", "--input", drag, "--json"});
  EXPECT_GT(Summary(mid)["inkAlive"].get<int>(), 0);
}

TEST_F(PrototypesProgramTest, TheSameSeedAndInputGiveTheSameState) {
  const std::string drag = Script("drag.txt", kDrag);
  // The checks inside are EXPECTs because an ASSERT returns without a value, which does not
  // compile in a lambda that returns a string.
  const auto hash = [&](const char* seed) {
    const ProgramRun run =
        Run({"sim", "--scene", "prototypes", "--seconds", "5", "--seed", seed, "--input", drag, "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return Summary(run)["stateHash"].get<std::string>();
  };
  EXPECT_EQ(hash("3"), hash("3"));
  // A different seed has to change the hash. Otherwise a hash that ignored the state would pass
  // the line above.
  EXPECT_NE(hash("3"), hash("4"));
}

TEST_F(PrototypesProgramTest, BadSceneDataIsOneLineAndStatusTwo) {
  // Each case replaces one value, found by its JSON pointer, and gives the start of the message
  // expected after the file name.
  const struct {
    const char* pointer;
    json value;
    const char* says;
  } cases[] = {
      {"/flock2d/flockSize", 0, "flock2d.flockSize"},
      {"/flock3d/maxVelocity", 0.5, "flock3d.maxVelocity: must be at least minVelocity"},
      {"/ink/maxSize", 0.5, "ink.maxSize"},
      {"/nearest/updateRate", 0, "nearest.updateRate"},
      {"/flock2d/wanderer/bound", json::array({1, -1, 0}), "flock2d.wanderer.bound"},
      {"/walkers/colour", json::array({1, 1, 1, 1}), "walkers.colour"},
  };
  // The untouched text is put back before each edit, so a run sees one bad value at a time. Faults
  // left over from earlier cases could otherwise change which one is reported.
  const std::string original = testing::ReadWholeFileForTest(assets.file("scenes/prototypes.json"));
  for (const auto& c : cases) {
    assets.WriteText("scenes/prototypes.json", original);
    assets.Edit("scenes/prototypes.json", c.pointer, c.value);
    const ProgramRun run = Run({"sim", "--scene", "prototypes"});
    EXPECT_EQ(run.status, 2) << c.pointer;
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("prototypes.json: " + std::string(c.says)), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << c.pointer;
  }
}

TEST_F(PrototypesProgramTest, RenderingOnTheGpuLeavesTheStateAsTheNullDeviceDoes) {
  const std::string drag = Script("drag.txt", kDrag);
  const ProgramRun plain = Run({"sim", "--scene", "prototypes", "--seconds", "3", "--input", drag, "--json"});
  const ProgramRun drawn =
      Run({"sim", "--scene", "prototypes", "--seconds", "3", "--input", drag, "--json", "--render", "--stats"});
  // Status 3 is taken to mean that this machine cannot render, which is a reason to skip, not a
  // failure. It must be looked at before the check for 0 below.
  if (drawn.status == 3) GTEST_SKIP() << drawn.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  // Drawing may read the scene but not change it: the same input must end in the same state with
  // and without --render.
  EXPECT_EQ(Summary(drawn)["stateHash"], Summary(plain)["stateHash"]);
  EXPECT_GT(Summary(drawn)["inkTotal"].get<int>(), 0);
  EXPECT_GT(Summary(drawn)["drawCalls"]["median"].get<int>(), 0);
}

TEST_F(PrototypesProgramTest, UnderAVirtualDisplayADragThroughTheWindowSpreadsInk) {
  // The shell's "command -v" returns a status other than zero when the tool is not on the path.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string drag = Script("drag.txt", kDrag);
  std::vector<std::string> args = {"play", "--scene", "prototypes", "--seconds", "3", "--input", drag, "--json"};
  args.insert(args.end(),
              {"--assets", assets.directory().string(), "--prefs", Prefs().string(), "--log-level", "error"});
  // Removing the two variables keeps SDL from choosing a Wayland display or a preset video driver,
  // so the window opens on the virtual X display. The -a option lets xvfb-run pick a free display
  // number, so runs side by side do not collide.
  const ProgramRun run =
      testing::RunFirecrewProgram(args, assets.scratch().path(),
                                  "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24'");
  if (run.status == 3) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("headless"), std::string::npos) << "a window was opened: " << run.err;
  const json summary = Summary(run);
  // Three seconds at 60 frames a second, so the windowed run is held to the same frame count as a
  // headless one.
  EXPECT_EQ(summary["frames"], 180);
  EXPECT_GT(summary["inkTotal"].get<int>(), 1) << "the moves of the held pointer spawned ink more than once";
}

}  // namespace
}  // namespace fc
