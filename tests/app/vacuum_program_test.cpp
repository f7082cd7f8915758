// The vacuum scene as a user runs it: the raw axes walk the character at
// moveSpeed (no faster on a diagonal), the held space bar keeps it still,
// Left Shift dashes, the same seed and input give the same state with and
// without rendering, a shot draws the room, and bad scene data stops the
// run with one line and status 2 before anything is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Runs the built program with its sim, shot, play and balance commands and judges it by what a
// user can see: exit status, error lines, the JSON summary on the last output line and the files
// written. Sim turns a short input script into such a summary, and most walking checks compare two
// summaries that differ in one input. Tests of bad data edit the fixture's asset files before the
// run and expect status 2. Where drawing or a window is needed, status 3 skips the test instead of
// failing it.
class VacuumProgramTest : public testing::AssetProgramTest {
 protected:
  // A failed status is reported with EXPECT because ASSERT cannot be used in a function that
  // returns a value. If the last line is not JSON, parse throws and the test fails there.
  json Sim(const std::string& script, const char* seconds = "3") {
    const ProgramRun run =
        Run({"sim", "--scene", "vacuum", "--seconds", seconds, "--input", Script("input.txt", script), "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.LastLine());
  }
  // Measures from the origin, not from the start. It equals the distance walked because the
  // shipped character starts there, as the held-space test shows with a result near 0.
  static double Planar(const json& player) { return std::hypot(player["x"].get<double>(), player["z"].get<double>()); }
};

TEST_F(VacuumProgramTest, AHeldAxisWalksAtMoveSpeedAndADiagonalIsNoFaster) {
  // Read from the scene data, so tuning the speed there does not break the expected distance.
  const double moveSpeed = assets.Read("scenes/vacuum.json")["player"]["moveSpeed"].get<double>();
  const json straight = Sim("0.5 axis 1 0\n");
  EXPECT_EQ(straight["scene"], "vacuum");
  // 3 seconds at 60 frames a second.
  EXPECT_EQ(straight["frames"], 180);
  EXPECT_EQ(straight["livesRemaining"], 3);
  EXPECT_EQ(straight["dashes"], 0);
  EXPECT_GT(straight["planks"].get<int>(), 100);
  // 2.5 s of walking less the smoothing's lag of about smoothMoveTime.
  const double x = straight["player"]["x"].get<double>();
  EXPECT_NEAR(x, moveSpeed * 2.4, 0.25);
  EXPECT_NEAR(straight["player"]["z"].get<double>(), 0.0, 0.05);
  EXPECT_NEAR(straight["player"]["yaw"].get<double>(), 90.0, 2.0) << "it turned to face +x";

  const json diagonal = Sim("0.5 axis 1 1\n");
  // Adding two full axes without normalising would cover about 1.41 times the distance, far
  // outside this margin.
  EXPECT_NEAR(Planar(diagonal["player"]), x, 0.2);
  // The upper side is held tighter than the lower: a diagonal may fall 0.2 short but gain no more
  // than 0.05.
  EXPECT_LE(Planar(diagonal["player"]), x + 0.05);
  EXPECT_NEAR(diagonal["player"]["x"].get<double>(), diagonal["player"]["z"].get<double>(), 0.1);

  const json keys = Sim("0.5 key d down\n");
  EXPECT_NEAR(keys["player"]["x"].get<double>(), x, 0.05) << "D gives the same raw axis";
}

TEST_F(VacuumProgramTest, TheHeldSpaceBarKeepsItStillAndLeftShiftDashes) {
  // Space goes down 0.3 s before the axis, so there is no moment in which the character could
  // start walking.
  const json held = Sim("0.2 key space down\n0.5 axis 1 0\n");
  EXPECT_NEAR(Planar(held["player"]), 0.0, 0.01);

  const json dash = Sim("0.5 axis 1 0\n1.5 key lshift down\n1.6 key lshift up\n");
  EXPECT_EQ(dash["dashes"], 1);
  // The same script without the shift key, so the extra distance can come from the dash alone.
  const json walk = Sim("0.5 axis 1 0\n");
  EXPECT_GT(dash["player"]["x"].get<double>(), walk["player"]["x"].get<double>() + 1.0) << "the dash went further";
}

TEST_F(VacuumProgramTest, TheSpaceBarRaisesTheNozzleIntoGhostModeWithStreaksAndItsReleaseDropsItToDust) {
  const json rest = Sim("0.5 axis 1 0\n", "6");
  EXPECT_EQ(rest["mode"], "dust");
  EXPECT_EQ(rest["streaksActive"], 0);
  EXPECT_GT(rest["hosePasses"].get<int>(), 0);
  // Bounds both sides: the wire may not stretch past 1.03, and a value below 0.9 would mean it had
  // bunched up.
  EXPECT_GE(rest["wireStretch"].get<double>(), 0.9);
  EXPECT_LE(rest["wireStretch"].get<double>(), 1.03);

  // The walk ends at 3 s and space goes down at 4 s, leaving two seconds for the nozzle to rise
  // and streaks to start.
  const json held = Sim("0.5 axis 1 0\n3 axis 0 0\n4 key space down\n", "6");
  EXPECT_EQ(held["mode"], "ghost");
  EXPECT_GT(held["streaksActive"].get<int>(), 0);
  EXPECT_GT(held["hosePasses"].get<int>(), 0);
  EXPECT_NE(held["stateHash"], rest["stateHash"]);

  // Space comes up at 6 s and the run ends at 6.2 s, so the 12 frames left are just enough for the
  // whole swing down.
  const json released = Sim("0.5 axis 1 0\n3 axis 0 0\n4 key space down\n6 key space up\n", "6.2");
  EXPECT_EQ(released["mode"], "dust") << "a full swing back takes 0.2 s";
  // The same script cut at 6.1 s leaves 6 frames, half the swing, where the mode is neither ghost
  // nor dust.
  const json halfway = Sim("0.5 axis 1 0\n3 axis 0 0\n4 key space down\n6 key space up\n", "6.1");
  EXPECT_EQ(halfway["mode"], "between");
}

TEST_F(VacuumProgramTest, TheSameSeedAndInputGiveTheSameStateWithAndWithoutRendering) {
  // Long enough for two ghosts, with the nozzle up for a while and the
  // dust swept.
  const std::string input =
      Script("walk.txt", "0.5 axis 1 1\n1 key lshift down\n2 axis -1 0\n5 key space down\n7 key space up\n");
  // Seed and drawing options are appended to one fixed argument list, so the runs compared below
  // differ in nothing else.
  const auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"sim", "--scene", "vacuum",  "--seconds", "9",        "--input",
                                     input, "--json",  "--width", "320",       "--height", "180"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  };
  const ProgramRun plain = run({"--seed", "4"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const json summary = json::parse(plain.LastLine());
  // A second undrawn run must give the same hash first; otherwise a mismatch in the drawn run
  // would say nothing about drawing.
  EXPECT_EQ(json::parse(run({"--seed", "4"}).LastLine())["stateHash"], summary["stateHash"]);
  for (const char* field :
       {"red", "greyScale", "bodiesShoved", "livesRemaining", "mode", "streaksActive", "hosePasses", "wireStretch",
        "ghosts", "ghostsSpawned", "ghostsEaten", "hits", "dustParticles", "dustConsumed", "readbacks"}) {
    EXPECT_TRUE(summary.contains(field)) << field;
  }
  EXPECT_EQ(summary["ghostsSpawned"], 2);
  EXPECT_GT(summary["dustConsumed"].get<int>(), 0);
  const ProgramRun drawn = run({"--seed", "4", "--render", "--stats"});
  if (drawn.status == 3) GTEST_SKIP() << drawn.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const json drawnSummary = json::parse(drawn.LastLine());
  // The hash must match exactly, while the dust count below need only be above zero.
  EXPECT_EQ(drawnSummary["stateHash"], summary["stateHash"]);
  EXPECT_GT(drawnSummary["dustConsumed"].get<int>(), 0) << "read back from the GPU";
  EXPECT_GT(drawnSummary["dispatches"]["median"].get<int>(), 0);
  EXPECT_GT(drawnSummary["drawCalls"]["median"].get<int>(), 0);
  EXPECT_TRUE(drawnSummary.contains("frameMs"));
}

TEST_F(VacuumProgramTest, WalkingIntoTheRoomsBodiesShovesThem) {
  // A crate stands 18 units out along +x.
  const json summary = Sim("0.2 axis 1 0\n", "10");
  // Ten seconds instead of the default three: 18 units in the 9.8 s of walking needs a little over
  // 1.8 units a second.
  EXPECT_GT(summary["bodiesShoved"].get<int>(), 0);
}

TEST_F(VacuumProgramTest, AShotDrawsTheRoom) {
  const std::filesystem::path out = assets.scratch() / "vacuum.png";
  const ProgramRun run = Run({"shot", "--scene", "vacuum", "--at", "1", "--out", out.string()});
  if (run.status == 3) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  // Rules out an empty or nearly empty file; the picture itself is not examined.
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

TEST_F(VacuumProgramTest, BadSceneDataIsOneLineAndStatusTwo) {
  // Each row gives the place to edit, the bad value and the start of the expected message. The
  // field blamed can differ from the one edited: a crate moved to 3, 3 lies about 4.2 from the
  // character at the origin, under the 15 required, and is reported as player.position. The
  // particle count 3000000000 is larger than a signed 32-bit integer can hold.
  const struct {
    const char* pointer;
    json value;
    const char* says;
  } cases[] = {
      {"/player/moveSpeed", -1, "player.moveSpeed"},
      {"/player/dashDuration", "long", "player.dashDuration"},
      {"/floor/plankWidth", 0, "floor.plankWidth"},
      {"/floor/plankLengthMinMax", json::array({4, 2}), "floor.plankLengthMinMax"},
      {"/floor/cols", json::array(), "floor.cols"},
      {"/floor/size", json::array({1e6, 10}), "floor.size"},
      {"/camera/smoothTime", -1, "camera.smoothTime"},
      {"/props/0/shape", "cone", "props[0].shape"},
      {"/props/0/position", json::array({3, 0.5, 3}), "player.position: must be at least 15 from every loose body"},
      {"/walls/0/position", json::array({0, 1.5, 14}), "player.position: must be at least 15 from every wall"},
      {"/player/position", json::array({25, 0, 0}), "player.position: must lie at least 15 inside every edge"},
      {"/player/height", 0.5, "player.height: must be at least twice radius"},
      {"/props/1/size", json::array({1, 30, 1}), "props[1].size"},
      {"/player/speed", 3, "player.speed"},
      {"/camera/effects", json::array({"fxaa", "sepia"}), "camera.effects"},
      {"/camera/effects", "fxaa", "camera.effects: must be an array of strings"},
      {"/camera/effects", json::array({"fxaa", 3}), "camera.effects[1]"},
      {"/wire/socket", json::array({0, 0.3, 0}), "wire.socket: must lie on a wall"},
      {"/nozzle/ghostEatAngle", 0, "nozzle.ghostEatAngle"},
      {"/hose/anchors", "round", "hose.anchors"},
      {"/ghostSpawner/timeToMaxDifficulty", 0, "ghostSpawner.timeToMaxDifficulty"},
      {"/ghostSpawner/ghost/numParticles", 3000000000.0, "ghostSpawner.ghost.numParticles"},
      {"/dust/numParticles", 1e9, "dust.numParticles"},
      {"/dust/spawnMap/resolution", 100000, "dust.spawnMap.resolution"},
  };
  const std::string original = testing::ReadWholeFileForTest(assets.file("scenes/vacuum.json"));
  for (const auto& c : cases) {
    // The original text is put back before every edit, so a run meets one fault at a time and its
    // message cannot come from an earlier row.
    assets.WriteText("scenes/vacuum.json", original);
    assets.Edit("scenes/vacuum.json", c.pointer, c.value);
    const ProgramRun run = Run({"sim", "--scene", "vacuum", "--json"});
    EXPECT_EQ(run.status, 2) << c.pointer;
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    // Searches for the file name followed by the field, so a row may stop after the field's name
    // or go on into the wording.
    EXPECT_NE(run.err.find("vacuum.json: " + std::string(c.says)), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << c.pointer;
    // No preferences file may appear, which shows the run stopped before it saved anything.
    EXPECT_FALSE(std::filesystem::exists(Prefs())) << c.pointer;
  }
}

TEST_F(VacuumProgramTest, ARunsSoundIsCountedAndMixedIntoAFileAndTheScenesSoundsAreRequired) {
  const std::filesystem::path wav = assets.scratch() / "vacuum.wav";
  const ProgramRun run = Run({"sim", "--scene", "vacuum", "--seconds", "2", "--audio-out", wav.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = json::parse(run.LastLine());
  ASSERT_TRUE(summary.contains("sounds"));
  ASSERT_TRUE(summary.contains("audioOut"));
  EXPECT_NEAR(summary["audioOut"]["seconds"].get<double>(), 2.0, 0.05);
  // 2 * 22050 is 44100 bytes, a lower limit that a file holding little more than a header would
  // miss.
  EXPECT_GT(std::filesystem::file_size(wav), 2u * 22050u) << "two seconds of samples";

  const ProgramRun muted = Run({"sim", "--scene", "vacuum", "--seconds", "1", "--mute", "--json"});
  ASSERT_EQ(muted.status, 0) << muted.err;
  EXPECT_TRUE(json::parse(muted.LastLine())["sounds"].empty());

  json sounds = assets.Read("sounds.json");
  // A reference into the document, so erasing from the list changes what is written back below.
  auto& list = sounds["sounds"];
  list.erase(std::remove_if(list.begin(), list.end(), [](const json& s) { return s["name"] == "vacuumHum"; }),
             list.end());
  assets.WriteText("sounds.json", sounds.dump());
  // The scene plays no part in the edit: one sound missing from sounds.json is enough to refuse
  // the run.
  const ProgramRun refused = Run({"sim", "--scene", "vacuum", "--json"});
  EXPECT_EQ(refused.status, 2);
  ASSERT_EQ(refused.ErrLines().size(), 1u) << refused.err;
  EXPECT_NE(refused.err.find("must define the sound \"vacuumHum\""), std::string::npos) << refused.err;
}

TEST_F(VacuumProgramTest, BalanceRefusesTheScenesWithoutStages) {
  for (const char* scene : {"vacuum", "prototypes"}) {
    // The arguments are otherwise well formed, so the refusal comes from the scene named.
    const ProgramRun run = Run({"balance", "--scene", scene, "--seeds", "1..2", "--seconds", "1"});
    EXPECT_EQ(run.status, 2) << scene;
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("balance plays the fire-fighting scene only"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << scene;
  }
}

TEST_F(VacuumProgramTest, UnderAVirtualDisplayTheKeysWalkTheCharacterThroughTheWindow) {
  // The shell's command -v returns non-zero when the tool is not found; its output is discarded.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string keys = Script("keys.txt", "0.5 key d down\n2 key lshift down\n2.1 key lshift up\n");
  std::vector<std::string> args = {"play", "--scene", "vacuum", "--seconds", "3", "--input", keys, "--json"};
  // The program is started directly here because it needs a launcher in front, so the asset
  // folder, preferences file and log level are passed by hand.
  args.insert(args.end(),
              {"--assets", assets.directory().string(), "--prefs", Prefs().string(), "--log-level", "error"});
  // Unsetting the two variables keeps SDL from choosing Wayland or a forced driver over the
  // virtual X display. The -a option picks a free display number, so runs side by side do not
  // collide.
  const ProgramRun run =
      testing::RunFirecrewProgram(args, assets.scratch().path(),
                                  "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24'");
  if (run.status == 3) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  // Guards against a run that passes without a window: the later checks read the simulation and
  // could hold without one.
  EXPECT_EQ(run.err.find("headless"), std::string::npos) << "a window was opened: " << run.err;
  const json summary = json::parse(run.LastLine());
  EXPECT_EQ(summary["frames"], 180);
  EXPECT_EQ(summary["dashes"], 1);
  EXPECT_GT(summary["player"]["x"].get<double>(), 6.0) << "D held walked it along +x, the dash further";
  EXPECT_NEAR(summary["player"]["z"].get<double>(), 0.0, 0.1);
}

TEST_F(VacuumProgramTest, AnInputScriptNamingAnUnknownKeyIsOneLine) {
  const ProgramRun run =
      Run({"sim", "--scene", "vacuum", "--input", Script("bad.txt", "0.5 key hyper down\n"), "--json"});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  // The message must point to the script line and quote the key as written, so the user can find
  // the mistake.
  EXPECT_NE(run.err.find("line 1"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("'hyper'"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fc
