// The program's rendering faces as a user runs them: one frame into a PNG,
// numbered screenshots during a run, the render figures of a run (which
// leave the game's state as it is without rendering), and the game in a
// window under a virtual display, played by a script of window events.
// GPU runs are skipped where the program says no renderer can be made.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "data/asset_copy.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::ProgramRun;

constexpr int kExitNoRenderer = 3;

// Width and height from a PNG file's header chunk, or {0, 0}.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& file) {
  const std::string bytes = testing::ReadWholeFile(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto word = [&](size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class RenderProgramTest : public ::testing::Test {
 protected:
  ProgramRun Run(std::vector<std::string> args, const std::string& environment = "") {
    args.insert(args.end(),
                {"--assets", assets.directory().string(), "--prefs", (assets.scratch() / "prefs.json").string(),
                 "--events", (assets.scratch() / "events.jsonl").string()});
    return testing::RunFirecrewProgram(args, assets.scratch().path(), environment);
  }
  // Skips the test when the program found no GPU device to render with.
  static bool NoRenderer(const ProgramRun& run) { return run.status == kExitNoRenderer; }

  testing::AssetCopy assets;
};

TEST_F(RenderProgramTest, ShotWritesTheFrameAtTheTimeAskedAtTheSizeAsked) {
  struct Case {
    std::vector<std::string> size;
    std::uint32_t width;
    std::uint32_t height;
  } cases[] = {{{}, 1280, 720}, {{"--width", "360", "--height", "640"}, 360, 640}};
  for (const Case& c : cases) {
    const std::filesystem::path out = assets.scratch() / "frame.png";
    std::filesystem::remove(out);
    std::vector<std::string> args = {"shot", "--at", "2", "--out", out.string(), "--autoplay", "--seed", "5"};
    args.insert(args.end(), c.size.begin(), c.size.end());
    const ProgramRun run = Run(args);
    if (NoRenderer(run)) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(out), std::make_pair(c.width, c.height));
    EXPECT_NE(run.out.find("frame 120"), std::string::npos) << run.out;
  }
}

TEST_F(RenderProgramTest, ShotIntoAFolderThatDoesNotExistFailsInOneLine) {
  const ProgramRun run = Run(
      {"shot", "--at", "0", "--log-level", "error", "--out", (assets.scratch() / "no" / "such" / "f.png").string()});
  if (NoRenderer(run)) GTEST_SKIP() << run.err;
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("f.png"), std::string::npos) << run.err;
}

TEST_F(RenderProgramTest, SimWritesANumberedScreenshotEverySoManySeconds) {
  const std::filesystem::path folder = assets.scratch() / "shots";
  const ProgramRun run = Run({"sim", "--seconds", "3", "--shots", folder.string(), "--every", "1", "--width", "320",
                              "--height", "180", "--json"});
  if (NoRenderer(run)) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = json::parse(run.LastLine());
  EXPECT_EQ(summary["shots"], 3);
  for (const char* name : {"shot-0000.png", "shot-0001.png", "shot-0002.png"}) {
    EXPECT_EQ(PngSize(folder / name), std::make_pair(320u, 180u)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "shot-0003.png"));
}

TEST_F(RenderProgramTest, RenderingEveryFrameLeavesTheGameAsItIsAndKeepsTheDrawCountSmall) {
  const std::vector<std::string> run = {"sim", "--autoplay", "--seconds", "12", "--seed", "5", "--json"};
  const ProgramRun plain = Run(run);
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::vector<std::string> rendered = run;
  rendered.insert(rendered.end(), {"--render", "--stats"});
  const ProgramRun drawn = Run(rendered);
  if (NoRenderer(drawn)) GTEST_SKIP() << drawn.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const json a = json::parse(plain.LastLine());
  const json b = json::parse(drawn.LastLine());
  EXPECT_EQ(a["stateHash"], b["stateHash"]);
  EXPECT_FALSE(a.contains("drawCalls"));
  ASSERT_TRUE(b.contains("drawCalls")) << drawn.out;
  EXPECT_GT(b["drawCalls"]["median"].get<int>(), 3);
  EXPECT_LE(b["drawCalls"]["max"].get<int>(), 60);
  EXPECT_GT(b["frameMs"].get<double>(), 0.0);
  // Twelve seconds in, fires burn on screen: their flames overlap the
  // picture somewhere, and the frame costs more than one full-screen quad.
  EXPECT_GT(b["overdraw"].get<double>(), 0.0);
  EXPECT_LT(b["overdraw"].get<double>(), 20.0);
  EXPECT_GT(b["fillEquivalents"].get<double>(), 1.0);
  EXPECT_GT(b["fullScreenQuadMs"].get<double>(), 0.0);
  const std::string timing = b["fillTiming"].get<std::string>();
  EXPECT_TRUE(timing == "timer query" || timing == "finish") << timing;
}

TEST_F(RenderProgramTest, RenderOptionsOutsideTheirCommandOrWithoutTheirPartnerAreRefusedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"shot", "--out", "x.png"}, "--at is required"},
      {{"shot", "--at", "1"}, "--out is required"},
      {{"sim", "--stats"}, "--stats requires --render"},
      {{"sim", "--every", "2"}, "--every requires --shots"},
      {{"play", "--render"}, "--render belongs to the sim command"},
      {{"sim", "--at", "1"}, "--at belongs to the shot command"},
      {{"sim", "--width", "5"}, "--width: needs a whole number of pixels from 16 to 8192"},
      {{"shot", "--at", "-1", "--out", "x.png"}, "--at: needs a number of seconds"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST_F(RenderProgramTest, AFontThatCannotBeReadIsSaidInOneLineAndTheFrameIsStillWritten) {
  const std::filesystem::path out = assets.scratch() / "no-text.png";
  const std::filesystem::path font = assets.scratch() / "not-a-font.ttf";
  std::ofstream(font) << "plain words";
  const ProgramRun run =
      Run({"shot", "--at", "0", "--out", out.string(), "--font", font.string(), "--log-level", "error"});
  if (NoRenderer(run)) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("not-a-font.ttf"), std::string::npos) << run.err;
  EXPECT_EQ(PngSize(out), std::make_pair(1280u, 720u));
}

// Under a virtual X display the program opens its window; a script of
// touches, sent as window events, starts play and steers the fire-fighter
// to the right for ten seconds of play.
TEST_F(RenderProgramTest, UnderAVirtualDisplayPlayOpensTheWindowAndAScriptOfWindowEventsPlaysIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::filesystem::path script = assets.scratch() / "touches.txt";
  std::ofstream(script) << "0.5 touch down 640 360\n"  // the title: touch to start
                           "0.7 touch up\n"
                           "2 touch down 640 400\n"  // a finger down, then dragged right: walk right
                           "2.2 touch down 760 400\n"
                           "7 touch up\n";
  const ProgramRun run = Run({"play", "--seconds", "10", "--input", script.string(), "--json"},
                             "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24'");
  if (NoRenderer(run)) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("headless"), std::string::npos) << "a window was opened: " << run.err;
  const json summary = json::parse(run.LastLine());
  EXPECT_EQ(summary["frames"], 600) << "a scripted run steps 1/60 s a frame";
  EXPECT_NE(summary["playerState"], "waiting") << "the touch on the title started play";
  EXPECT_GT(summary["player"]["x"].get<double>(), 5.0) << "the drag walked the fire-fighter to the right";
}

}  // namespace
}  // namespace fc
