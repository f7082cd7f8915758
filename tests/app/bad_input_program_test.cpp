// The program under bad input, as the campaign of mutated files ran it: bad
// data exits with status 2 and one line naming the file, the field and the
// rule, before it writes anything; files that are not regular files are
// refused at once; stored progress that play could not have produced is
// repaired with one line per key and played as repaired.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/asset_copy.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::AssetCopy;
using testing::ProgramRun;

// A hang of the program fails the run instead of the whole suite.
constexpr const char* kHangGuard = "timeout 60";

// GoogleTest builds a new fixture object for each test, so the edits a test makes to assets, and
// the prefs and events paths derived from its scratch folder, belong to that test alone. Neither
// file is created here: a test that needs stored progress writes Prefs() before calling Run.
class BadInputProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path Prefs() const { return assets.scratch() / "prefs.json"; }
  std::filesystem::path Events() const { return assets.scratch() / "events.jsonl"; }

  // Takes args by value, so the shared options are added to a private copy. They go after the
  // caller's words, which is why the command, such as "sim", has to come first in args. Should the
  // hang guard fire, timeout itself exits with 124, a status that no test here expects.
  ProgramRun Run(std::vector<std::string> args) {
    args.insert(args.end(),
                {"--assets", assets.directory().string(), "--prefs", Prefs().string(), "--events", Events().string()});
    return testing::RunFirecrewProgram(args, assets.scratch().path(), kHangGuard);
  }

  // Prefs(), Events() and Run all read their paths from this member, so edits made through it
  // before Run are what the program loads.
  AssetCopy assets;
};

// Starts from an explicit array, so zero times gives an empty list; a default json value would
// stay null until the first push_back.
json Repeated(const json& entry, int times) {
  json list = json::array();
  for (int i = 0; i < times; ++i) list.push_back(entry);
  return list;
}

// Edits the raw text and changes the first match only, so the search text should be long enough to
// single out its place. In levels.json the first "FlameLife": 1, is expected to be the one in row
// 0, as the numberOverflow case names m_levelDataList[0].
void ReplaceText(const AssetCopy& copy, const std::string& file, const std::string& from, const std::string& to) {
  std::string text = testing::ReadWholeFileForTest(copy.file(file));
  const size_t at = text.find(from);
  // Without this check a missing text would reach replace with npos, which throws
  // std::out_of_range. A fatal assertion leaves only the function it stands in, so the helper
  // returns void and the calling test runs on, already marked as failed.
  ASSERT_NE(at, std::string::npos) << from;
  copy.WriteText(file, text.replace(at, from.size(), to));
}

// Swaps a data file for something else under the same name. The kinds "directory" and "fifo" are
// made on the spot; any other kind is taken as the target of a symbolic link, so "/dev/zero" needs
// no rights to create a device.
void ReplaceWithSpecialFile(const AssetCopy& copy, const std::string& file, const std::string& kind) {
  const std::filesystem::path path = copy.file(file);
  // The regular file has to go first: mkfifo and create_symlink both fail when the name is already
  // taken, and a directory cannot take the place of a file.
  std::filesystem::remove(path);
  if (kind == "directory") {
    std::filesystem::create_directory(path);
  } else if (kind == "fifo") {
    // Nothing opens the writing end, so a plain blocking open for reading would wait here until
    // the hang guard ends the run.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else {
    // Reading through a link to /dev/zero never reaches an end of file, so a program that loads
    // the whole file before looking at its type would not finish.
    std::filesystem::create_symlink(kind, path);
  }
}

// One way to spoil the data and the three pieces of text the error line must then contain. The
// name becomes the last part of the test's name, so it has to be unique within its suite and made
// of letters and digits.
struct BadDataRepro {
  const char* name;
  // Set, Remove, Text and Special each return a different lambda type; std::function lets them
  // share one table. The edit is only stored here and runs later, on the copy that belongs to the
  // running test.
  std::function<void(const AssetCopy&)> edit;
  const char* file;
  const char* field;
  const char* rule;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class BadDataRepros : public BadInputProgramTest, public ::testing::WithParamInterface<BadDataRepro> {};

// Stored progress is put in place before the data is spoilt and the program started, so the test
// can show both that an existing file is left alone and that a new one is not made.
TEST_P(BadDataRepros, ExitWithStatusTwoAndOneLineBeforeWritingAnything) {
  const BadDataRepro& c = GetParam();
  // The comparison at the end is byte for byte, so even a rewrite holding the same values fails if
  // its spacing differs.
  const std::string savedBytes = R"({"int": {"CurrentLevel": 4}, "float": {"CurrentPlayerSpeed": 9.5}})";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the program can read it.
  std::ofstream(Prefs()) << savedBytes;
  c.edit(assets);

  const ProgramRun run = Run({"sim", "--autoplay", "--seconds", "3", "--json"});
  EXPECT_EQ(run.status, 2) << run.err;
  // Fatal, because the next statement takes element 0 and would run past the end of an empty list.
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  const std::string line = run.ErrLines()[0];
  EXPECT_NE(line.find(c.file), std::string::npos) << line;
  // The colons on both sides pin the whole field path. For the field "hud", a line about
  // "hud.labels.home" does not match, since ": hud: " is not in it.
  EXPECT_NE(line.find(std::string(": ") + c.field + ": "), std::string::npos) << line;
  EXPECT_NE(line.find(c.rule), std::string::npos) << line;
  EXPECT_EQ(line.find("internal error"), std::string::npos) << line;
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(testing::ReadWholeFile(Prefs()), savedBytes);
  // The fixture never creates the events file, so if it exists the program opened it before it had
  // finished checking the data.
  EXPECT_FALSE(std::filesystem::exists(Events()));
}

// Captures by copy because the returned function runs long after this call has returned; the char
// pointers stay valid as they point to string literals. The pointer is a JSON pointer with indexes
// from 0, so "/m_levelDataList/2/FireGroupCount" is the place the program reports as
// m_levelDataList[2].FireGroupCount.
auto Set(const char* file, const char* pointer, json value) {
  return [=](const AssetCopy& copy) { copy.Edit(file, pointer, value); };
}
// Passes the discarded marker in place of a value. No JSON text can produce it, so it cannot be
// confused with setting the field to null. The cases built with it expect the rule "is required".
auto Remove(const char* file, const char* pointer) {
  return [=](const AssetCopy& copy) { copy.Edit(file, pointer, json::value_t::discarded); };
}
// Serves the cases a parsed document could not carry: 1e400 is beyond the range of a double, and a
// json object holds each key once, so a duplicate would vanish before it was written.
auto Text(const char* file, const char* from, const char* to) {
  return [=](const AssetCopy& copy) { ReplaceText(copy, file, from, to); };
}
// Only records what to do; the file is replaced when the test calls edit, inside that test's own
// copy.
auto Special(const char* file, const char* kind) {
  return [=](const AssetCopy& copy) { ReplaceWithSpecialFile(copy, file, kind); };
}

// Used twice in a case: as the path of the file to edit and as the text the error line must
// contain.
const char* kScene = "scenes/firefighting.json";
// A braced list whose entries are all pairs starting with a string becomes a JSON object; {0, 0,
// 8} starts with a number and so becomes an array. The streams2000 case repeats this entry 2000
// times against a limit of 16.
const json kStream = {{"shootPoint", {0, 0, 0}}, {"shootEndPoint", {0, 0, 8}}};
// Repeated 500 times by the rings500 case, against the same limit of 16 entries.
const json kRing = {{"radius", 2.5}, {"fires", 6}};

// A case that spoils one part of a vector expects that part's index: 4.5e6 in x is reported as
// floor.position[0], 4.29e9 in z as floor.position[2]. A rule on the vector as a whole, such as
// the floor's size, expects the field without an index. The rule text may be just a part of the
// message, so "must be in 0..500" also matches a line that goes on to give the value found.
INSTANTIATE_TEST_SUITE_P(
    Campaign, BadDataRepros,
    ::testing::Values(
        // Memory safety.
        BadDataRepro{"floorFarOut", Set(kScene, "/floor/position", {4.5e6, 0, 0}), kScene, "floor.position[0]",
                     "must be in -10000..10000 (is 4500000)"},
        BadDataRepro{"floorFarOutOnZ", Set(kScene, "/floor/position", {0, 0, 4.29e9}), kScene, "floor.position[2]",
                     "-10000..10000"},
        BadDataRepro{"streams2000", Set(kScene, "/powerShoots/0/AllPowerShooter", Repeated(kStream, 2000)), kScene,
                     "powerShoots[0].AllPowerShooter", "must hold at most 16 entries (holds 2000)"},
        BadDataRepro{"poolOfIntMax", Set(kScene, "/pools/FiresObjectPool/m_size", 2147483647), kScene,
                     "pools.FiresObjectPool.m_size", "must be in 0..500"},
        BadDataRepro{"poolOfAMillion", Set(kScene, "/pools/FireGroupObjectPool/m_size", 1000000), kScene,
                     "pools.FireGroupObjectPool.m_size", "must be in 0..100"},
        BadDataRepro{"growthOfIntMax", Set(kScene, "/pools/BlackSkidMarkObjectPool/increaseAmountPool", 2147483647),
                     kScene, "pools.BlackSkidMarkObjectPool.increaseAmountPool", "must be in 1..100"},
        BadDataRepro{"groupCountOfIntMax", Set("levels.json", "/m_levelDataList/2/FireGroupCount", 2147483647),
                     "levels.json", "m_levelDataList[2].FireGroupCount", "must be in 1..30"},
        // Numbers the parser cannot hold, names that are not there, keys twice.
        BadDataRepro{"numberOverflow", Text("levels.json", "\"FlameLife\": 1,", "\"FlameLife\": 1e400,"), "levels.json",
                     "m_levelDataList[0].FlameLife", "number overflow"},
        BadDataRepro{"controllerMissing", Remove("animators.json", "/controllers/Civilian"), "animators.json",
                     "controllers.Civilian", "is required"},
        BadDataRepro{"duplicateKey",
                     Text("upgrades.json", "\"moveSpeedDefault\": 8.0,",
                          "\"moveSpeedDefault\": 8.0, \"moveSpeedDefault\": 80.0,"),
                     "upgrades.json", "moveSpeedDefault", "is given twice"},
        // Accepted values that broke play.
        BadDataRepro{"tinyMass", Set(kScene, "/Player/rigidbody/mass", 1e-45), kScene, "Player.rigidbody.mass",
                     "must be in 0.01..100000"},
        BadDataRepro{"tinyWaterSpeed", Set("upgrades.json", "/DefaultWaterSpeed", 1e-45), "upgrades.json",
                     "DefaultWaterSpeed", "must be in 0.05..100"},
        BadDataRepro{"burnMarkFrequencyMissing", Remove("upgrades.json", "/FireBlackSkidMarkFrequency"),
                     "upgrades.json", "FireBlackSkidMarkFrequency", "is required (a number in 1..60)"},
        BadDataRepro{"burnMarkFrequencyZero", Set("upgrades.json", "/FireBlackSkidMarkFrequency", 0), "upgrades.json",
                     "FireBlackSkidMarkFrequency", "must be in 1..60 (is 0)"},
        BadDataRepro{"emitterRateOfABillion", Set(kScene, "/fire/flame/rate", 1e9), kScene, "fire.flame.rate",
                     "must be in 0..200"},
        BadDataRepro{"floorTooSmallToStayOn", Set(kScene, "/floor/size", {40, 1600}), kScene, "floor.size",
                     "must be in 400..2048 on both axes (is 40 x 1600)"},
        BadDataRepro{"playerOffTheFloor", Set(kScene, "/Player/position", {900, 0, 0}), kScene, "Player.position",
                     "must lie on the floor"},
        BadDataRepro{"walkingAMillion", Set("upgrades.json", "/moveSpeedDefault", 1e6), "upgrades.json",
                     "moveSpeedDefault", "must be in 0.1..50"},
        BadDataRepro{"rings500", Set(kScene, "/civilian/rings", Repeated(kRing, 500)), kScene, "civilian.rings",
                     "must hold at most 16 entries"},
        // Files that are not regular files.
        BadDataRepro{"dataFileIsADirectory", Special("levels.json", "directory"), "levels.json", "(file)",
                     "is not a regular file"},
        BadDataRepro{"dataFileIsDevZero", Special("upgrades.json", "/dev/zero"), "upgrades.json", "(file)",
                     "is not a regular file"},
        BadDataRepro{"dataFileIsAFifo", Special("animators.json", "fifo"), "animators.json", "(file)",
                     "is not a regular file"}),
    [](const ::testing::TestParamInfo<BadDataRepro>& param) { return std::string(param.param.name); });

// The HUD's look is scene data too: a bad label, bar or colour stops the
// program the same way.
INSTANTIATE_TEST_SUITE_P(
    Hud, BadDataRepros,
    ::testing::Values(BadDataRepro{"hudMissing", Remove(kScene, "/hud"), kScene, "hud", "is required"},
                      BadDataRepro{"labelMissing", Remove(kScene, "/hud/labels/gameOver/ContinueText"), kScene,
                                   "hud.labels.gameOver.ContinueText", "is required"},
                      BadDataRepro{"labelMisspelt",
                                   Set(kScene, "/hud/labels/home/Titel", {{"size", {10, 10}}, {"fontSize", 20}}),
                                   kScene, "hud.labels.home.Titel", "is not a known field"},
                      BadDataRepro{"fontOfAMillion", Set(kScene, "/hud/labels/play/StageText/fontSize", 1e6), kScene,
                                   "hud.labels.play.StageText.fontSize", "must be in 4..400 (is 1000000)"},
                      BadDataRepro{"wordsAsNumber", Set(kScene, "/hud/labels/paused/PausedText/text", 5), kScene,
                                   "hud.labels.paused.PausedText.text", "must be a string, not a whole number"},
                      BadDataRepro{"unknownAlignment", Set(kScene, "/hud/labels/play/LevelText/alignment", "justified"),
                                   kScene, "hud.labels.play.LevelText.alignment", "must be left, center or right"},
                      BadDataRepro{"anchorOffScreen", Set(kScene, "/hud/labels/home/StartText/anchor", {0.5, 2}),
                                   kScene, "hud.labels.home.StartText.anchor[1]", "must be in 0..1 (is 2)"},
                      BadDataRepro{"barFillTooBright", Set(kScene, "/hud/stageBar/fill", {1, 2, 0}), kScene,
                                   "hud.stageBar.fill[1]", "must be in 0..1"},
                      BadDataRepro{"barsCrossed", Set(kScene, "/hud/barRight", 0.1), kScene, "hud.barRight",
                                   "must be at least barLeft"},
                      BadDataRepro{"panelButtonsOfNoSize", Set(kScene, "/hud/panel/buttonSize", {0, 210}), kScene,
                                   "hud.panel.buttonSize[0]", "must be in 1..10000 (is 0)"}),
    [](const ::testing::TestParamInfo<BadDataRepro>& param) { return std::string(param.param.name); });

// The same refusal for the path given to --input, which lies outside the data folder. No progress
// is stored beforehand, so here the prefs file must not come into being at all.
TEST_F(BadInputProgramTest, InputScriptsThatAreNotRegularFilesAreRefusedAtOnce) {
  const std::filesystem::path directory = assets.scratch() / "script-directory";
  std::filesystem::create_directory(directory);
  const std::filesystem::path fifo = assets.scratch() / "script-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The braced list needs entries of one type, hence the explicit path around "/dev/zero".
  for (const std::filesystem::path& script : {directory, std::filesystem::path("/dev/zero"), fifo}) {
    SCOPED_TRACE(script.string());
    const ProgramRun run = Run({"sim", "--seconds", "1", "--input", script.string()});
    EXPECT_EQ(run.status, 2);
    // Fatal, so the first script that prints more or less than one line ends the test, and the
    // scripts after it are not tried.
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    // Matches path, field and rule as one piece, since the path is known in full here; the
    // "(file)" field is the one the data files use as well.
    EXPECT_NE(run.err.find(script.string() + ": (file): is not a regular file"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Prefs()));
  }
}

// Every number of the summary is a number: NaN would print as null.
void ExpectNoNull(const json& value, const std::string& path) {
  if (value.is_null()) ADD_FAILURE() << path << " is null";
  // Arrays and objects are walked; a plain value ends the recursion.
  if (value.is_structured()) {
    // Uses iterators, as a range-based loop over json yields the values without their keys.
    for (auto it = value.begin(); it != value.end(); ++it) {
      // it.key() throws on an array, so array elements appear as "#". A null inside an array under
      // "a" is reported as "/a/# is null".
      ExpectNoNull(*it, path + "/" + (value.is_object() ? it.key() : std::string("#")));
    }
  }
}

// The stored value goes into one section of the prefs file under one key; the played value is then
// expected in two places, the run's summary and the file saved afterwards.
struct StoredValueCase {
  const char* name;
  const char* kind;  // "int" or "float"
  const char* key;
  // Keeps the JSON type it is given: the 0, -1 and 5 in the "float" rows are written as whole
  // numbers, so those rows also show that such a key accepts them.
  json stored;
  const char* summaryField;
  json played;  // what the run plays with and saves
};

// Combines the program fixture with one StoredValueCase per test, in the same way as
// BadDataRepros.
class StoredValues : public BadInputProgramTest, public ::testing::WithParamInterface<StoredValueCase> {};

// The shipped data reaches speeds 8..14, damage 0.5..60 (the strongest
// fire of the level rows), throw times
// 0.2..0.5 and levels 1..1000000.
TEST_P(StoredValues, AreRepairedWithOneLineAndPlayedAsRepaired) {
  const StoredValueCase& c = GetParam();
  // Both sections exist but hold nothing except the key under test. As exactly one repair line is
  // expected, the keys left out must be filled in without an error line.
  json prefs = {{"int", json::object()}, {"float", json::object()}};
  prefs[c.kind][c.key] = c.stored;
  std::ofstream(Prefs()) << prefs.dump();

  const ProgramRun run = Run({"sim", "--seconds", "1", "--json"});
  // Fatal, because after a failed run there may be no summary to parse and json::parse would
  // throw.
  ASSERT_EQ(run.status, 0) << run.err;
  size_t repairLines = 0;
  for (const std::string& line : run.ErrLines()) {
    // Other log lines may appear on the error stream, so only lines marked [error] are counted and
    // checked.
    if (line.find("[error]") == std::string::npos) continue;
    ++repairLines;
    // Every error line has to name the key in quotes, so a complaint about some other key fails
    // here even if the count is right.
    EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
  }
  EXPECT_EQ(repairLines, 1u) << run.err;
  const json summary = json::parse(run.LastLine());
  // json compares numbers by value, so 14 equals 14.0, but the match is exact: 0.2 must come back
  // as the double 0.2. A float widened to double, about 0.200000003, would fail.
  EXPECT_EQ(summary[c.summaryField], c.played) << run.LastLine();
  ExpectNoNull(summary, "");
  const json saved = json::parse(testing::ReadWholeFile(Prefs()));
  // The repair has to reach the file too. With 5 stored as CurrentWaterThrowSpeed, both the
  // summary and the saved key must read 0.5.
  EXPECT_EQ(saved[c.kind][c.key], c.played) << saved.dump();
}

// In each row the expected value is the end of the range nearest to the stored one: level
// 2147483647 becomes 1000000 and -5 becomes 1, speed 1e30 becomes 14 and 0.5 becomes 8. A change
// to the shipped upgrade, level or stream data can move these ends, and the rows must then follow.
INSTANTIATE_TEST_SUITE_P(
    Campaign, StoredValues,
    ::testing::Values(
        StoredValueCase{"levelOfIntMax", "int", "CurrentLevel", 2147483647, "level", 1000000},
        StoredValueCase{"negativeLevel", "int", "CurrentLevel", -5, "level", 1},
        StoredValueCase{"upgradeLevelOfIntMax", "int", "CurrentUpgradeLevel", 2147483647, "upgradeLevel", 1000000},
        StoredValueCase{"upgradeLevelZero", "int", "CurrentUpgradeLevel", 0, "upgradeLevel", 1},
        StoredValueCase{"streamTierBeyondTheTiers", "int", "CurrentPowerShootIndex", 99, "powerShootIndex", 4},
        StoredValueCase{"speedOf1e30", "float", "CurrentPlayerSpeed", 1e30, "moveSpeed", 14.0},
        StoredValueCase{"speedBelowTheDefault", "float", "CurrentPlayerSpeed", 0.5, "moveSpeed", 8.0},
        StoredValueCase{"throwTimeZero", "float", "CurrentWaterThrowSpeed", 0, "speedWaterThrow", 0.2},
        StoredValueCase{"throwTimeNegative", "float", "CurrentWaterThrowSpeed", -1, "speedWaterThrow", 0.2},
        StoredValueCase{"throwTimeFive", "float", "CurrentWaterThrowSpeed", 5, "speedWaterThrow", 0.5},
        StoredValueCase{"throwTimeOf1e30", "float", "CurrentWaterThrowSpeed", 1e30, "speedWaterThrow", 0.5},
        StoredValueCase{"damageZero", "float", "CurrentFlameDeductionAmount", 0, "flameDeductionAmount", 0.5},
        StoredValueCase{"damageNegative", "float", "CurrentFlameDeductionAmount", -1, "flameDeductionAmount", 0.5},
        StoredValueCase{"damageAboveTheStrongestFire", "float", "CurrentFlameDeductionAmount", 1e9,
                        "flameDeductionAmount", 60.0}),
    [](const ::testing::TestParamInfo<StoredValueCase>& param) { return std::string(param.param.name); });

// The counterpart of the repair cases: six values inside their ranges, stored together, must come
// through one run unchanged. It fails if a repair is too eager, for instance one that resets each
// key to its default.
TEST_F(BadInputProgramTest, StoredValuesThatPlayCanReachAreTakenAsTheyAre) {
  std::ofstream(Prefs()) << R"({"int": {"CurrentLevel": 12, "CurrentUpgradeLevel": 7, "CurrentPowerShootIndex": 2},
                                "float": {"CurrentPlayerSpeed": 9.5, "CurrentWaterThrowSpeed": 0.3,
                                          "CurrentFlameDeductionAmount": 10}})";
  const ProgramRun run = Run({"sim", "--seconds", "1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The absence of any [error] line matters as much as the values, since a repair that happened to
  // give the same number would still be reported.
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  const json summary = json::parse(run.LastLine());
  EXPECT_EQ(summary["level"], 12);
  EXPECT_EQ(summary["upgradeLevel"], 7);
  EXPECT_EQ(summary["powerShootIndex"], 2);
  EXPECT_EQ(summary["moveSpeed"], 9.5);
  EXPECT_EQ(summary["speedWaterThrow"], 0.3);
  EXPECT_EQ(summary["flameDeductionAmount"], 10.0);
}

}  // namespace
}  // namespace fc
