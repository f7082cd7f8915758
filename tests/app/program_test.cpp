// The program as a user runs it: headless runs and their summary, saved
// progress picked up, bad data and bad arguments refused without touching
// the settings, a broken settings file kept aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/asset_copy.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::ProgramRun;

// Starts the program as a separate process and judges it by its exit status, its output and the
// files it leaves. Run adds the paths of the test's own asset copy, settings and events, so a test
// prepares those files first, then runs, then reads. With --json the summary is the last line of
// output, and Summary parses it. Runs within one test share the settings file, so a second run
// picks up what the first saved unless the file is removed in between.
class ProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path Prefs() const { return assets.scratch() / "prefs.json"; }
  std::filesystem::path Events() const { return assets.scratch() / "events.jsonl"; }

  ProgramRun Run(std::vector<std::string> args, const std::string& environment = "") {
    args.insert(args.end(),
                {"--assets", assets.directory().string(), "--prefs", Prefs().string(), "--events", Events().string()});
    return testing::RunFirecrewProgram(args, assets.scratch().path(), environment);
  }

  static json Summary(const ProgramRun& run) { return json::parse(run.LastLine()); }

  // GoogleTest makes a new fixture for each test, so an edit to the copied data does not carry
  // over into another test.
  testing::AssetCopy assets;
};

TEST_F(ProgramTest, SimPrintsTheRadiusAndASummaryOfAFreshStart) {
  const ProgramRun run = Run({"sim", "--seconds", "2", "--seed", "1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("[info] radius0"), std::string::npos) << run.err;

  const json summary = Summary(run);
  // The expected rows come from the same data files the run was given, so retuning levels or
  // upgrades does not break the test.
  const json levels = assets.Read("levels.json");
  const json upgrades = assets.Read("upgrades.json");
  EXPECT_EQ(summary["scene"], "firefighting");
  // Two seconds at 60 frames a second.
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_NEAR(summary["seconds"].get<double>(), 2.0, 1e-4);
  EXPECT_EQ(summary["level"], 1);
  EXPECT_EQ(summary["upgradeLevel"], 1);
  EXPECT_EQ(summary["levelRow"], levels["m_levelDataList"][0]);
  EXPECT_EQ(summary["tier"], upgrades["FireKillDatas"][0]);
  // Whole-number division, which drops the remainder: a fireKillCount of 7 would give 100 / 7 =
  // 14.
  EXPECT_EQ(summary["rewardAmount"], 100 / upgrades["FireKillDatas"][0]["fireKillCount"].get<int>());
  EXPECT_EQ(summary["progress"], 0);
  EXPECT_EQ(summary["levelProgress"],
            "0/" + std::to_string(levels["m_levelDataList"][0]["TotalLevelProgress"].get<int>()));

  std::ifstream events(Events());
  std::string line;
  ASSERT_TRUE(std::getline(events, line));
  EXPECT_EQ(json::parse(line)["event"], "game_started");
  EXPECT_EQ(json::parse(line)["level"], "1");
}

TEST_F(ProgramTest, ASavedLevelElevenWithRowsThreeSixTenPicksTheThirdRow) {
  json levels = assets.Read("levels.json");
  // Only three rows are kept, with the last one ending at level 10. The saved level 11 lies beyond
  // them all, and the last row is expected to serve it.
  levels["m_levelDataList"] =
      json::array({levels["m_levelDataList"][0], levels["m_levelDataList"][1], levels["m_levelDataList"][2]});
  levels["m_levelDataList"][0]["MaxLevel"] = 3;
  levels["m_levelDataList"][1]["MaxLevel"] = 6;
  levels["m_levelDataList"][2]["MaxLevel"] = 10;
  assets.Write("levels.json", levels);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program is started.
  std::ofstream(Prefs()) << R"({"int": {"CurrentLevel": 11}, "float": {}})";

  const ProgramRun run = Run({"sim", "--seconds", "0.5", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = Summary(run);
  EXPECT_EQ(summary["level"], 11);
  EXPECT_EQ(summary["levelRow"], levels["m_levelDataList"][2]);
}

TEST_F(ProgramTest, BadDataExitsWithStatusTwoAndLeavesTheSettingsUntouched) {
  const std::string savedBytes = R"({"int": {"CurrentLevel": 4}, "float": {"CurrentPlayerSpeed": 9.5}})";
  std::ofstream(Prefs()) << savedBytes;
  // The reward is 100 divided by this count, so zero leaves it without a value. The run has to
  // stop at loading, before it writes settings or events.
  assets.Edit("upgrades.json", "/FireKillDatas/0/fireKillCount", 0);

  const ProgramRun run = Run({"sim", "--seconds", "1", "--json"});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("upgrades.json"), std::string::npos);
  EXPECT_NE(run.err.find("fireKillCount"), std::string::npos);
  EXPECT_TRUE(run.out.empty());
  // Compared byte for byte, so even saving the same values in another layout would fail.
  EXPECT_EQ(testing::ReadWholeFile(Prefs()), savedBytes);
  EXPECT_FALSE(std::filesystem::exists(Events()));
}

TEST_F(ProgramTest, ASettingsFileCutInHalfIsKeptAsideAndPlayStartsFromDefaults) {
  const std::string whole = R"({"int": {"CurrentLevel": 7, "CurrentUpgradeLevel": 3}, "float": {}})";
  // The first half has lost its closing braces, so it cannot parse as JSON.
  const std::string half = whole.substr(0, whole.size() / 2);
  std::ofstream(Prefs()) << half;

  const ProgramRun run = Run({"sim", "--seconds", "0.5", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = Summary(run);
  EXPECT_EQ(summary["level"], 1);
  EXPECT_EQ(summary["upgradeLevel"], 1);

  size_t brokenFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets.scratch().path())) {
    const std::string name = entry.path().filename().string();
    // The dot at the end of the prefix matches names that extend the settings file's name, and
    // leaves out the settings file itself.
    if (name.starts_with("prefs.json.") && name != "prefs.json") {
      ++brokenFiles;
      EXPECT_EQ(testing::ReadWholeFile(entry.path()), half);
    }
  }
  EXPECT_EQ(brokenFiles, 1u);
  size_t lines = 0;
  // Counts the lines marked as errors and lets other log lines be, since a run may print
  // information as well.
  for (const std::string& line : run.ErrLines()) lines += line.find("[error]") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u) << run.err;
}

TEST_F(ProgramTest, NoCommandWithNoDisplaySaysSoInOneLineAndPlaysItselfHeadless) {
  // There is no command word here, only options, so the program itself has to choose what to run.
  const ProgramRun run = Run({"--seconds", "5", "--json"}, testing::kNoDisplay);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("no display to open the game window on; running the headless autoplay instead"),
            std::string::npos)
      << run.err;
  const json summary = Summary(run);
  EXPECT_EQ(summary["scene"], "firefighting");
  EXPECT_EQ(summary["frames"], 300);
  EXPECT_NE(summary["playerState"], "waiting") << "the autoplay touched the title and play started";
}

TEST_F(ProgramTest, AutoplayIsRepeatableForASeed) {
  const ProgramRun first = Run({"sim", "--autoplay", "--seconds", "20", "--seed", "4", "--json"});
  // Saved progress from the first run would give the second a different start. remove() only
  // returns false when there is no such file, so this holds even if nothing was saved.
  std::filesystem::remove(Prefs());
  const ProgramRun second = Run({"sim", "--autoplay", "--seconds", "20", "--seed", "4", "--json"});
  ASSERT_EQ(first.status, 0) << first.err;
  const json a = Summary(first);
  EXPECT_EQ(a["stateHash"], Summary(second)["stateHash"]);
  EXPECT_GE(a["groupsSpawned"].get<int>(), 6) << "fires arrive";
  EXPECT_GE(a["civiliansPlaced"].get<int>(), 1) << "civilians appear";
  EXPECT_EQ(a["groupLoops"], 1);
}

TEST_F(ProgramTest, AnInputScriptIsReadAndItsErrorsStopTheRun) {
  const std::filesystem::path good = assets.scratch() / "good.txt";
  // A script line is a time in seconds, an action and its values.
  std::ofstream(good) << "0 touch down 100 200\n0.2 touch up\n0.3 stick 0.5 0.5\n";
  EXPECT_EQ(Run({"sim", "--seconds", "0.5", "--input", good.string()}).status, 0);

  const std::filesystem::path bad = assets.scratch() / "bad.txt";
  std::ofstream(bad) << "0 touch down\n0.2 wave hello\n";
  const ProgramRun run = Run({"sim", "--seconds", "0.5", "--input", bad.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("bad.txt: line 2: unknown action 'wave'"), std::string::npos) << run.err;
}

TEST_F(ProgramTest, BadArgumentsAndHelp) {
  const ProgramRun bad = Run({"sim", "--seconds", "soon"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.ErrLines().size(), 1u) << bad.err;

  // Called without the fixture's Run, so help has to work with no asset or settings paths given.
  const ProgramRun help = testing::RunFirecrewProgram({"--help"}, assets.scratch().path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("firecrew sim"), std::string::npos);
}

TEST_F(ProgramTest, TheStickWalksTheFireFighterOnlyOncePlayHasStarted) {
  // The stick is held from 0.5 s to 1.5 s, so full tilt at 8 units per second covers 8 units. One
  // frame is about 0.13 units, so the margin of 0.35 allows for two frames more or less.
  const struct {
    const char* stick;
    bool start;
    float expectedX;
    const char* why;
  } cases[] = {
      {"1 0", true, 8.0f, "one second at the default 8 units per second"},
      {"0.19 0", true, 0.0f, "inside the dead zone"},
      {"1 0", false, 0.0f, "play has not started"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path script = assets.scratch() / "walk.txt";
    std::ofstream(script) << "0.5 stick " << c.stick << "\n1.5 stick 0 0\n";
    std::vector<std::string> args = {"sim", "--seconds", "3", "--input", script.string(), "--json"};
    // Without --start nothing in the script touches the title, so the stick's movement must have
    // no effect.
    if (c.start) args.push_back("--start");
    const ProgramRun run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = Summary(run);
    EXPECT_NEAR(summary["player"]["x"].get<float>(), c.expectedX, 0.35f) << c.why;
    EXPECT_NEAR(summary["player"]["z"].get<float>(), 0.0f, 1e-3f) << c.why;
    // The stick is back at zero for the last 1.5 s, so a fire-fighter that walked has come to rest
    // by the time the summary is made.
    EXPECT_EQ(summary["playerState"], c.start ? "idle" : "waiting") << c.why;
  }
}

TEST_F(ProgramTest, TheSameSeedGivesTheSameSummary) {
  const ProgramRun first = Run({"sim", "--seconds", "1", "--seed", "5", "--json"});
  std::filesystem::remove(Prefs());
  const ProgramRun second = Run({"sim", "--seconds", "1", "--seed", "5", "--json"});
  ASSERT_EQ(first.status, 0);
  // The whole line is compared as text, so every value in the summary has to repeat, not just the
  // state hash.
  EXPECT_EQ(first.LastLine(), second.LastLine());
}

}  // namespace
}  // namespace fc
