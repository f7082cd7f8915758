// The generic field reader: each field is read into its target with its
// rule, absent optional fields keep their defaults, and every failure is one
// DataError naming the file, the full path of the field and the rule.

#include "app/data/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/data_error.h"

namespace fc {

// Exercises JsonObject with made-up settings structs that cover the kinds of field it can read.
// The two ReadFields overloads state the keys and rules of a struct; the tests do not call them
// but reach them by passing a struct to Require or Read, also for nested objects and list entries.
// ReadProbe is the usual way in: it wraps a document, requires its "probe" section and then
// refuses leftover keys. Faulty input is held in tables whose rows give the exact field path and
// rule.
enum class ProbeShape { Box, Ball, Plate };

// A settings struct as components have them: fields with their defaults.
struct ProbeGrid {
  // This default is seen only when the whole grid is absent; once a grid object is given, width is
  // required and the 3 does not stand in for it.
  int width = 3;
  float spread = 1.5f;
  bool hollow = false;
};

struct ProbeSettings {
  int count = 2;
  float mass = 1.0f;
  bool enabled = true;
  std::string name = "probe";
  Vec2 size{1.0f, 2.0f};
  Vec3 offset{0.0f, 1.0f, 0.0f};
  Rgba tint = Rgba::White();
  float unset = 0.0f;  // a default outside its rule makes the key required
  ProbeShape shape = ProbeShape::Box;
  ProbeGrid grid;
  std::vector<ProbeGrid> grids;
};

void ReadFields(JsonObject& object, ProbeGrid& grid) {
  // Required even though the struct has a valid default: {"spread": 2} alone is refused with "is
  // required".
  object.Require("width", grid.width, AtLeast(1));
  object.Read("spread", grid.spread, Above(0));
  object.Read("hollow", grid.hollow);
}

void ReadFields(JsonObject& object, ProbeSettings& settings) {
  object.Read("count", settings.count, Range(0, 10));
  object.Read("mass", settings.mass, Range(0.01, 100));
  object.Read("enabled", settings.enabled);
  object.Read("name", settings.name);
  // A rule given for a vector holds for its components one by one, so [1, 0] is refused at size[1]
  // and not at size.
  object.Read("size", settings.size, Above(0));
  object.Read("offset", settings.offset, Range(-5, 5));
  // No rule is passed, yet colour channels are still limited to 0..1. Three numbers are enough,
  // and alpha is then 1.
  object.Read("tint", settings.tint);
  // The default of 0 lies outside 1..60, so leaving the key out is an error here, unlike for the
  // other optional fields.
  object.Read("unset", settings.unset, Range(1, 60));
  object.ReadChoice("shape", settings.shape,
                    {{"box", ProbeShape::Box}, {"ball", ProbeShape::Ball}, {"plate", ProbeShape::Plate}});
  object.Read("grid", settings.grid);
  // The limits apply to a list that is given: [] is refused, but an absent key leaves the vector
  // empty without an error.
  object.Read("grids", settings.grids, Entries(1, 2));
}

namespace {

using nlohmann::json;

ProbeSettings ReadProbe(const json& document) {
  // The starting path is empty, so field paths begin directly with "probe" and have no leading
  // dot.
  JsonObject root(document, "probe.json", "");
  ProbeSettings settings;
  root.Require("probe", settings);
  // Has to come after the reads, which are what make a key known. Only the outermost object needs
  // this call here: misspelt keys inside probe and grid are refused although ReadFields does not
  // ask for it.
  root.RejectUnknownKeys();
  return settings;
}

TEST(JsonReader, ReadsEveryKindOfFieldIntoItsTarget) {
  const ProbeSettings read = ReadProbe(json::parse(R"({"probe": {
      "count": 7, "mass": 2.5, "enabled": false, "name": "crate", "size": [3, 4],
      "offset": [1, -2, 3], "tint": [0.5, 0.25, 0], "unset": 30, "shape": "plate",
      "grid": {"width": 4, "hollow": true},
      "grids": [{"width": 2}, {"width": 5, "spread": 3}]}})"));
  EXPECT_EQ(read.count, 7);
  EXPECT_EQ(read.mass, 2.5f);
  EXPECT_FALSE(read.enabled);
  EXPECT_EQ(read.name, "crate");
  EXPECT_EQ(read.size, (Vec2{3.0f, 4.0f}));
  EXPECT_EQ(read.offset, (Vec3{1.0f, -2.0f, 3.0f}));
  EXPECT_EQ(read.tint, (Rgba{0.5f, 0.25f, 0.0f, 1.0f}));
  EXPECT_EQ(read.unset, 30.0f);
  EXPECT_EQ(read.shape, ProbeShape::Plate);
  EXPECT_EQ(read.grid.width, 4);
  EXPECT_TRUE(read.grid.hollow);
  EXPECT_EQ(read.grid.spread, 1.5f) << "an absent nested field keeps its default";
  ASSERT_EQ(read.grids.size(), 2u);
  EXPECT_EQ(read.grids[0].width, 2);
  EXPECT_EQ(read.grids[0].spread, 1.5f) << "each entry starts from the defaults";
  EXPECT_EQ(read.grids[1].spread, 3.0f);
}

TEST(JsonReader, AbsentOptionalFieldsKeepTheirDefaults) {
  // "unset" is the one member that cannot be left out, so this is the smallest probe that loads.
  const ProbeSettings read = ReadProbe(json::parse(R"({"probe": {"unset": 2}})"));
  const ProbeSettings defaults;
  EXPECT_EQ(read.count, defaults.count);
  EXPECT_EQ(read.mass, defaults.mass);
  EXPECT_EQ(read.enabled, defaults.enabled);
  EXPECT_EQ(read.name, defaults.name);
  EXPECT_EQ(read.size, defaults.size);
  EXPECT_EQ(read.offset, defaults.offset);
  EXPECT_EQ(read.tint, defaults.tint);
  EXPECT_EQ(read.shape, defaults.shape);
  EXPECT_EQ(read.grid.width, defaults.grid.width);
  EXPECT_TRUE(read.grids.empty());
}

struct BadField {
  const char* name;
  // Written without the surrounding braces, which the test adds before parsing.
  const char* probe;  // the probe object's members
  const char* field;
  const char* rule;
  bool givesRequired = true;  // adds "unset": 2, which has no usable default
};

class JsonReaderBadField : public ::testing::TestWithParam<BadField> {};

TEST_P(JsonReaderBadField, IsOneErrorNamingFileFieldAndRule) {
  const BadField& c = GetParam();
  json probe = json::parse(std::string("{") + c.probe + "}");
  // "unset" is read before shape, grid and grids, so without this value the rows for those fields
  // would report probe.unset and not their own fault.
  if (c.givesRequired) probe["unset"] = 2;
  try {
    // The doubled braces make an object with the single key "probe"; the library reads a list of
    // pairs that start with a string as an object.
    ReadProbe(json{{"probe", probe}});
    FAIL() << "accepted " << c.probe;
  } catch (const DataError& e) {
    EXPECT_EQ(e.file(), "probe.json");
    EXPECT_EQ(e.field(), c.field);
    // The whole rule is compared, so a change in the wording of a message has to be carried into
    // this table.
    EXPECT_EQ(e.rule(), c.rule);
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

// 3000000000 does not fit a 32-bit int, whose largest value is 2147483647, and is reported as too
// large and not as outside 0..10. The defaultBreaksRule row passes false to leave "unset" out: its
// count of 1 is valid, so the missing field is the only fault.
INSTANTIATE_TEST_SUITE_P(
    Rules, JsonReaderBadField,
    ::testing::Values(
        BadField{"wholeNumberAsFraction", R"("count": 1.5)", "probe.count",
                 "must be a whole number, not a fractional number"},
        BadField{"wholeNumberAboveRange", R"("count": 11)", "probe.count", "must be in 0..10 (is 11)"},
        BadField{"wholeNumberTooLarge", R"("count": 3000000000)", "probe.count", "is too large"},
        BadField{"numberAsString", R"("mass": "heavy")", "probe.mass", "must be a number, not a string"},
        BadField{"numberBelowRange", R"("mass": 0)", "probe.mass", "must be in 0.01..100 (is 0)"},
        BadField{"booleanAsNumber", R"("enabled": 1)", "probe.enabled", "must be true or false, not a whole number"},
        BadField{"stringAsArray", R"("name": [])", "probe.name", "must be a string, not an array"},
        BadField{"vec2WrongLength", R"("size": [1])", "probe.size", "must be an array of 2 numbers [x, y]"},
        BadField{"vec2ComponentBreaksRule", R"("size": [1, 0])", "probe.size[1]", "must be greater than 0 (is 0)"},
        BadField{"vec3ComponentBreaksRule", R"("offset": [0, 0, 6])", "probe.offset[2]", "must be in -5..5 (is 6)"},
        BadField{"vec3ComponentNotNumber", R"("offset": [0, null, 1])", "probe.offset[1]",
                 "must be a number, not null"},
        BadField{"colourChannelOutOfRange", R"("tint": [0, 1.5, 0])", "probe.tint[1]", "must be in 0..1"},
        BadField{"choiceNotAllowed", R"("shape": "cone")", "probe.shape", R"(must be box, ball or plate (is "cone"))"},
        BadField{"choiceCaseMatters", R"("shape": "Ball")", "probe.shape", R"(must be box, ball or plate (is "Ball"))"},
        BadField{"choiceNotAWord", R"("shape": 2)", "probe.shape", "must be a string, not a whole number"},
        BadField{"defaultBreaksRule", R"("count": 1)", "probe.unset", "is required (a number in 1..60)", false},
        BadField{"nestedNotAnObject", R"("grid": 3)", "probe.grid", "must be an object, not a whole number"},
        BadField{"nestedRequiredMissing", R"("grid": {"spread": 2})", "probe.grid.width", "is required"},
        BadField{"nestedBreaksRule", R"("grid": {"width": 0})", "probe.grid.width", "must be at least 1 (is 0)"},
        BadField{"nestedUnknownKey", R"("grid": {"width": 1, "widht": 2})", "probe.grid.widht", "is not a known field"},
        BadField{"listTooShort", R"("grids": [])", "probe.grids", "must hold at least 1 entry"},
        BadField{"listTooLong", R"("grids": [{"width": 1}, {"width": 1}, {"width": 1}])", "probe.grids",
                 "must hold at most 2 entries (holds 3)"},
        BadField{"listEntryBreaksRule", R"("grids": [{"width": 1}, {"width": 1, "spread": -1}])",
                 "probe.grids[1].spread", "must be greater than 0 (is -1)"},
        BadField{"unknownKey", R"("cuont": 1)", "probe.cuont", "is not a known field"}),
    [](const ::testing::TestParamInfo<BadField>& param) { return std::string(param.param.name); });

TEST(JsonReader, RequiredFieldMustBeGiven) {
  // "other" is not a known key either, but unknown keys are not checked in this test, so the
  // missing section is what gets reported.
  const json document = json::parse(R"({"other": 1})");
  JsonObject root(document, "probe.json", "");
  ProbeSettings settings;
  try {
    root.Require("probe", settings);
    FAIL() << "a missing section was accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.field(), "probe");
    EXPECT_EQ(e.rule(), "is required");
  }
}

TEST(JsonReader, ARequiredChoiceMustBeGivenAndIsReadWhenItIs) {
  const auto read = [](const char* text) {
    const json document = json::parse(text);
    JsonObject root(document, "probe.json", "");
    // Starts as Box while the good text says "ball", so the result shows that the word was read
    // and the initial value replaced.
    ProbeShape shape = ProbeShape::Box;
    root.RequireChoice("shape", shape, {{"box", ProbeShape::Box}, {"ball", ProbeShape::Ball}});
    root.RejectUnknownKeys();
    return shape;
  };
  EXPECT_EQ(read(R"({"shape": "ball"})"), ProbeShape::Ball);
  try {
    // The text has two faults, a missing "shape" and an unknown "size". RequireChoice runs before
    // RejectUnknownKeys, so the missing word is the one reported.
    read(R"({"size": 1})");
    FAIL() << "a missing word was accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.field(), "shape");
    EXPECT_EQ(e.rule(), "is required");
  }
}

// A list of points, as a path's anchors are given: each point is three
// numbers within the range, and the list has a smallest and largest size.
std::vector<Vec3> ReadPoints(const char* text) {
  const json document = json::parse(text);
  JsonObject root(document, "probe.json", "");
  // The range applies to single coordinates, while the last two arguments limit the number of
  // points, here 1 to 3.
  std::vector<Vec3> points = root.Vector3List("points", Range(-5, 5), 1, 3);
  root.RejectUnknownKeys();
  return points;
}

TEST(JsonReader, AListOfPointsIsReadInOrderAndEachPointKeepsTheRule) {
  // The second point uses -5 and 5 to show that both ends of the range are allowed.
  EXPECT_EQ(ReadPoints(R"({"points": [[1, 2, 3], [-5, 0, 5]]})"),
            (std::vector<Vec3>{{1.0f, 2.0f, 3.0f}, {-5.0f, 0.0f, 5.0f}}));
  const struct {
    const char* text;
    // Shows how deep the fault lies: "points" for the list as a whole, points[1] for a point of
    // the wrong length, points[1][1] for the y of the second point.
    const char* field;
    const char* rule;
  } cases[] = {
      {R"({"points": 3})", "points", "must be an array of [x, y, z] points"},
      {R"({"points": []})", "points", "must have 1..3 points (has 0)"},
      {R"({"points": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]})", "points", "must have 1..3 points (has 4)"},
      {R"({"points": [[0, 0, 0], [0, 0]]})", "points[1]", "must be an array of 3 numbers [x, y, z]"},
      {R"({"points": [[0, 0, 0], [0, 6, 0]]})", "points[1][1]", "must be in -5..5 (is 6)"},
      {R"({"points": [[0, "up", 0]]})", "points[0][1]", "must be a number, not a string"},
      {R"({})", "points", "is required"},
  };
  for (const auto& c : cases) {
    try {
      ReadPoints(c.text);
      // Does not leave the loop, so one accepted text does not hide the results of the rows after
      // it.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const DataError& e) {
      EXPECT_EQ(e.field(), c.field) << c.text;
      EXPECT_EQ(e.rule(), c.rule) << c.text;
    }
  }
}

}  // namespace
}  // namespace fc
