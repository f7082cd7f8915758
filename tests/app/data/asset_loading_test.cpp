// Loading and validating the data files: the shipped files load, and every
// stated rule is enforced with a message naming the file, the field and the
// rule.

#include <gtest/gtest.h>

#include <cstring>

#include "app/data/data_error.h"
#include "app/data/firefighting_assets.h"
#include "asset_copy.h"

namespace fc {
namespace {

using nlohmann::json;

// Runs the firefighting loader on the shipped folder and on scratch copies that a test has
// altered. The table of bad values goes through AssetCopy::Edit, which changes one JSON value and
// writes the document back. The tests on awkward keys and broken syntax write raw text instead,
// because there the spelling of the file is the point. An altered copy belongs to the test or case
// that made it, so no edit reaches another one. A refusal is expected as a DataError whose file,
// field and rule are compared separately.
TEST(ShippedAssets, LoadWithSeveralBandsTiersAndFloorLooks) {
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  const auto& rows = assets.levels.m_levelDataList;
  ASSERT_GE(rows.size(), 3u);
  // Starts at 1 because row i is compared with row i - 1. MaxLevel must strictly rise, while the
  // other three may stay equal between neighbouring rows: a FlameLife of 5 followed by 5 passes,
  // but a MaxLevel of 5 followed by 5 fails.
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GT(rows[i].MaxLevel, rows[i - 1].MaxLevel) << "rows ascend";
    EXPECT_GE(rows[i].FlameLife, rows[i - 1].FlameLife) << "fires do not get weaker";
    EXPECT_GE(rows[i].FireGroupSpeed, rows[i - 1].FireGroupSpeed);
    EXPECT_LE(rows[i].FireInterval, rows[i - 1].FireInterval);
  }
  EXPECT_GE(assets.upgrades.FireKillDatas.size(), 3u);
  EXPECT_GE(assets.scene.director.floorMats.size(), 1u);
  EXPECT_EQ(assets.scene.pools.size(), 6u);
  // at() throws when a key is absent, so this line fails both when a layer is missing and when the
  // two layers share a number.
  EXPECT_EQ(assets.scene.layers.at("enemy2") != assets.scene.layers.at("enemy"), true);
}

TEST(ShippedAssets, UpgradeDefaultsHoldWhereTheFileIsSilent) {
  testing::AssetCopy copy;
  // The burn-mark timings have no usable default, so the file must give them.
  copy.Write("upgrades.json", json{{"FireKillDatas", json::array({json{{"maxUpgradeLevel", 1}, {"fireKillCount", 4}}})},
                                   {"FireBlackSkidMarkDuration", 4.0},
                                   {"FireBlackSkidMarkFrequency", 3.0}});
  const FirefightingAssets assets = LoadFirefightingAssets(copy.directory());
  const UpgradeScriptable defaults;
  // The literals here and on the next line pin the default values themselves, so changing either
  // default breaks the test. DefaultWaterSpeed is compared with a default-constructed object
  // instead and follows such a change.
  EXPECT_EQ(assets.upgrades.FireHPReductionDefault, 0.5f);
  EXPECT_EQ(assets.upgrades.moveSpeedDefault, 8.0f);
  EXPECT_EQ(assets.upgrades.DefaultWaterSpeed, defaults.DefaultWaterSpeed);
  EXPECT_FLOAT_EQ(assets.upgrades.WaterThrowDefaultSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(assets.upgrades.UpgradeWaterSpeedRate(), 0.1f);
}

struct BadDataCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and hold
  // only letters and digits.
  const char* name;
  // Relative to the copied assets folder. It is both the file to edit and the text looked for in
  // the error's file.
  const char* file;
  // A JSON pointer with array indices from 0. Assigning to a key that does not exist adds it,
  // which is how the misspeltField case gets its extra member.
  const char* pointer;
  json value;  // discarded = remove the member
  // The full path as the error spells it, compared as a whole: dots between members and [0] for
  // the first entry, unlike the slashes of the pointer.
  const char* field;
  // Only a part of the rule text, so a case can name just the range, such as "1..100".
  const char* rule;
};

class BadData : public ::testing::TestWithParam<BadDataCase> {};

TEST_P(BadData, IsRejectedWithFileFieldAndRule) {
  const BadDataCase& c = GetParam();
  testing::AssetCopy copy;
  // The edit has to be on disk before the load below, which reads the folder afresh.
  copy.Edit(c.file, c.pointer, c.value);
  try {
    LoadFirefightingAssets(copy.directory());
    // Reached only when the load did not throw. FAIL records the failure and returns, so it cannot
    // be mistaken for the expected DataError; an exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "accepted " << c.name;
  } catch (const DataError& error) {
    const std::string message = error.what();
    EXPECT_EQ(error.field(), c.field) << message;
    EXPECT_NE(error.rule().find(c.rule), std::string::npos) << message;
    EXPECT_NE(error.file().find(c.file), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
  }
}

// A discarded value is different from null: Edit removes the member for the former, but would
// write a null into the file for the latter.
const json kRemove = json::value_t::discarded;

// Range cases sit just outside a limit where they can: 0 and 101 for 1..100, 32 for 0..31, -1 for
// 0..100. Some rows lean on the shipped files: layerTwice gives the player layer number 9 and
// needs another layer that already has 9, and the cases with index 1 need a second tier or row.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadData,
    ::testing::Values(
        BadDataCase{"fireKillCount0", "upgrades.json", "/FireKillDatas/0/fireKillCount", 0,
                    "FireKillDatas[0].fireKillCount", "1..100"},
        BadDataCase{"fireKillCount101", "upgrades.json", "/FireKillDatas/1/fireKillCount", 101,
                    "FireKillDatas[1].fireKillCount", "1..100"},
        BadDataCase{"noTiers", "upgrades.json", "/FireKillDatas", json::array(), "FireKillDatas", "at least 1"},
        BadDataCase{"tiersMissing", "upgrades.json", "/FireKillDatas", kRemove, "FireKillDatas", "required"},
        BadDataCase{"floatAsText", "upgrades.json", "/moveSpeedDefault", "fast", "moveSpeedDefault", "number"},
        BadDataCase{"zeroWaterRate", "upgrades.json", "/DefaultWaterSpeed", 0, "DefaultWaterSpeed",
                    "must be in 0.05..100 (is 0)"},
        BadDataCase{"misspeltField", "upgrades.json", "/moveSpeedDefualt", 3, "moveSpeedDefualt", "not a known field"},
        BadDataCase{"noRows", "levels.json", "/m_levelDataList", json::array(), "m_levelDataList", "at least 1"},
        BadDataCase{"rowFieldMissing", "levels.json", "/m_levelDataList/1/FlameLife", kRemove,
                    "m_levelDataList[1].FlameLife", "required"},
        BadDataCase{"intAsFraction", "levels.json", "/m_levelDataList/0/MaxLevel", 2.5, "m_levelDataList[0].MaxLevel",
                    "whole number"},
        BadDataCase{"intAsText", "levels.json", "/m_levelDataList/0/TotalLevelProgress", "30",
                    "m_levelDataList[0].TotalLevelProgress", "whole number"},
        BadDataCase{"rowNotObject", "levels.json", "/m_levelDataList/0", 3, "m_levelDataList[0]", "object"},
        BadDataCase{"noFloorLooks", "scenes/firefighting.json", "/AIManager/floorMats", json::array(),
                    "AIManager.floorMats", "at least 1"},
        BadDataCase{"colourOutOfRange", "scenes/firefighting.json", "/AIManager/floorMats/0/bgColor",
                    json::array({1.5, 0, 0}), "AIManager.floorMats[0].bgColor[0]", "0..1"},
        BadDataCase{"growthZero", "scenes/firefighting.json", "/pools/FiresObjectPool/increaseAmountPool", 0,
                    "pools.FiresObjectPool.increaseAmountPool", "must be in 1..100 (is 0)"},
        BadDataCase{"negativeSize", "scenes/firefighting.json", "/pools/FriendsObjectPool/m_size", -1,
                    "pools.FriendsObjectPool.m_size", "must be in 0..100 (is -1)"},
        BadDataCase{"poolMissing", "scenes/firefighting.json", "/pools/WhiteFriendsObjectPool", kRemove,
                    "pools.WhiteFriendsObjectPool", "required"},
        BadDataCase{"layerMissing", "scenes/firefighting.json", "/layers/bullet", kRemove, "layers.bullet", "required"},
        BadDataCase{"layerOutOfRange", "scenes/firefighting.json", "/layers/enemy", 32, "layers.enemy", "0..31"},
        BadDataCase{"layerTwice", "scenes/firefighting.json", "/layers/player", 9, "layers.player", "named twice"},
        BadDataCase{"crewWithoutWidth", "scenes/firefighting.json", "/Formation/_unitWidth", 0, "Formation._unitWidth",
                    "at least 1"},
        BadDataCase{"crewWithoutSpread", "scenes/firefighting.json", "/Formation/Spread", 0.0, "Formation.Spread",
                    "greater than 0"},
        BadDataCase{"vectorTooShort", "scenes/firefighting.json", "/Player/position", json::array({1, 2}),
                    "Player.position", "3 numbers"},
        BadDataCase{"tilingZero", "scenes/firefighting.json", "/AIManager/floorMats/0/bgMaterial/tiling", 0,
                    "AIManager.floorMats[0].bgMaterial.tiling", "must be in 0.001..10000 (is 0)"},
        BadDataCase{"unknownBlend", "scenes/firefighting.json", "/fire/flame/blend", "glow", "fire.flame.blend",
                    "alpha or additive"},
        BadDataCase{"unknownAlignment", "scenes/firefighting.json", "/burnMark/alignment", "wall", "burnMark.alignment",
                    "camera or floor"},
        BadDataCase{"drawnSizeZero", "scenes/firefighting.json", "/waterHead/sizeScale", 0, "waterHead.sizeScale",
                    "must be in 0.01..100 (is 0)"}),
    [](const ::testing::TestParamInfo<BadDataCase>& param) { return std::string(param.param.name); });

// Keys and names are quoted in the messages; one holding a line break kept
// the message from being one line. Found by the fuzz targets of the three
// files.
TEST(BadDataFiles, MessagesStayOneLineWhateverTheFileQuotes) {
  const struct {
    const char* file;
    // Must occur in the shipped file exactly as written, spaces included, so reformatting that
    // file means updating this text too.
    const char* from;
    // The doubled backslash puts the two characters \n into the file. The JSON parser turns them
    // into a real line break inside the key, which is what the message then has to quote.
    const char* to;
    const char* escaped;
  } cases[] = {
      {"levels.json", "\"FireGroupCount\": 2}", "\"FireGroupCount\": 2, \"FireGroupC\\n\\nount\": 9}",
       "m_levelDataList[0].FireGroupC\\n\\nount: is not a known field"},
      {"upgrades.json", "{\"maxUpgradeLevel\": 5,", "{\"maxUpgradeLevel\": 5, \"fireKi\\n#\\tLevel\": 1,",
       "FireKillDatas[1].fireKi\\n#\\tLevel: is not a known field"},
      {"animators.json", "\"defaultState\": \"", "\"defaultState\": \"\\u001b[31m", "is \"\\x1b[31m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    testing::AssetCopy copy;
    std::string text = testing::ReadWholeFileForTest(copy.file(c.file));
    const size_t at = text.find(c.from);
    // Stops before the replace below, which would throw out_of_range if given npos as its
    // position.
    ASSERT_NE(at, std::string::npos);
    copy.WriteText(c.file, text.replace(at, std::strlen(c.from), c.to));
    try {
      LoadFirefightingAssets(copy.directory());
      // ADD_FAILURE does not return, so the remaining files are still tried after one of them was
      // wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
      const std::string message = error.what();
      // Looks for the raw control characters; the escaped spelling passes because it consists of a
      // backslash and ordinary letters.
      EXPECT_EQ(message.find_first_of("\n\r\t\x1b"), std::string::npos) << message;
      EXPECT_NE(message.find(c.escaped), std::string::npos) << message;
    }
  }
}

TEST(BadDataFiles, SyntaxErrorsAndMissingFilesNameTheFile) {
  testing::AssetCopy copy;
  // Both the array and the object are left open, so the parser reaches the end of the text in the
  // middle of a value.
  copy.WriteText("levels.json", "{\"m_levelDataList\": [");
  try {
    LoadFirefightingAssets(copy.directory());
    FAIL() << "accepted a cut file";
  } catch (const DataError& error) {
    // A syntax error belongs to no single field, so this fixed word stands in the field's place.
    EXPECT_EQ(error.field(), "(document)");
    EXPECT_NE(error.rule().find("not valid JSON"), std::string::npos);
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
  }
  std::filesystem::remove(copy.file("upgrades.json"));
  // Puts the shipped levels.json back, so that the removed upgrades.json is the only fault left;
  // otherwise the cut file could be the one reported.
  copy.WriteText("levels.json", testing::ReadWholeFileForTest(FIRECREW_TEST_ASSETS "/levels.json"));
  try {
    LoadFirefightingAssets(copy.directory());
    FAIL() << "accepted a missing file";
  } catch (const DataError& error) {
    EXPECT_NE(error.file().find("upgrades.json"), std::string::npos);
    EXPECT_EQ(error.rule(), "cannot be opened");
  }
}

}  // namespace
}  // namespace fc
