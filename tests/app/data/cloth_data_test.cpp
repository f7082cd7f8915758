// Reading a cloth's settings from scene data: every key optional with the
// documented defaults, the ranges the cloth can run with, the pinning kinds,
// and one line naming the file, the field and the rule for each mistake.

#include "app/data/cloth_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/data/data_error.h"

namespace fc {
namespace {

using nlohmann::json;

// Passes small JSON texts through JsonObject into a settings struct and checks either the values
// or the error. Read supplies the file name vacuum.json and the starting path cape, which is why
// the full messages expected below begin with "vacuum.json: cape.". It starts from a
// default-constructed struct, so keys left out keep the struct's own values. ClothSettings is the
// type unless a test names another, as the cape test does. The faulty texts are a table that
// ClothDataErrorTest runs row by row.
template <typename Settings = ClothSettings>
Settings Read(const json& value) {
  Settings settings;
  JsonObject(value, "vacuum.json", "cape").ReadAll(settings);
  return settings;
}

TEST(ClothDataTest, AnEmptyObjectGivesTheDefaultsAndEveryKeyIsRead) {
  const ClothSettings defaults = Read(json::object());
  EXPECT_EQ(defaults.columns, ClothSettings{}.columns);
  EXPECT_EQ(defaults.pinning, ClothPinning::TopEdge);
  // An empty text means no complaint, so the defaults have to satisfy the cloth's own check.
  EXPECT_EQ(defaults.Problems(), "");

  // The node list is accepted only together with "listed", and its entries must lie inside the
  // grid: 8 columns by 12 rows give 96 nodes, 0 to 95.
  const ClothSettings s = Read(json::parse(R"({"columns": 8, "rows": 12, "size": [0.8, 1.1], "mass": 0.2,
      "stiffness": 0.7, "bending": 0.1, "damping": 0.2, "iterations": 6, "thickness": 0.05,
      "pinning": "listed", "pinnedNodes": [0, 7, 3]})"));
  EXPECT_EQ(s.columns, 8);
  EXPECT_EQ(s.rows, 12);
  // The f suffix matters: 0.8 as a double is not equal to the float nearest to it, so an exact
  // comparison without it would fail.
  EXPECT_EQ(s.size.x, 0.8f);
  EXPECT_EQ(s.size.y, 1.1f);
  EXPECT_EQ(s.mass, 0.2f);
  EXPECT_EQ(s.stiffness, 0.7f);
  EXPECT_EQ(s.bending, 0.1f);
  EXPECT_EQ(s.damping, 0.2f);
  EXPECT_EQ(s.iterations, 6);
  EXPECT_EQ(s.thickness, 0.05f);
  EXPECT_EQ(s.pinning, ClothPinning::Listed);
  EXPECT_EQ(s.pinnedNodes, (std::vector<int>{0, 7, 3}));
  EXPECT_EQ(Read(json::parse(R"({"pinning": "topCorners"})")).pinning, ClothPinning::TopCorners);
}

TEST(ClothDataTest, ACapeReadsItsPlaceColourAndCloth) {
  const CapeSettings defaults = Read<CapeSettings>(json::object());
  EXPECT_EQ(defaults.shoulders, CapeSettings{}.shoulders);
  const CapeSettings cape = Read<CapeSettings>(json::parse(
      R"({"shoulders": [0, 1.5, -0.3], "randomAcceleration": [1, 2, 3], "color": [0.5, 0.1, 0.2, 1], "lit": false,
          "cloth": {"rows": 14}})"));
  EXPECT_EQ(cape.shoulders, (Vec3{0, 1.5f, -0.3f}));
  EXPECT_EQ(cape.randomAcceleration, (Vec3{1, 2, 3}));
  EXPECT_EQ(cape.material.color, (Rgba{0.5f, 0.1f, 0.2f, 1}));
  EXPECT_FALSE(cape.material.lit);
  EXPECT_EQ(cape.cloth.rows, 14);

  try {
    // The fault is one level down, so the expected path shows that the nested object extends its
    // parent's path: cape, then cloth, then rows.
    Read<CapeSettings>(json::parse(R"({"cloth": {"rows": 99}})"));
    FAIL() << "accepted 99 rows";
  } catch (const DataError& error) {
    EXPECT_NE(std::string(error.what()).find("vacuum.json: cape.cloth.rows: must be in 2..64 (is 99)"),
              std::string::npos)
        << error.what();
  }
}

struct BadCloth {
  const char* name;
  const char* text;
  // Searched for within the error text. Most rows give the whole line, while MisspeltKey only asks
  // that the wrong key is named.
  const char* message;
};

// NodeOutsideTheGrid uses the first index that is too high: 3 by 3 gives nodes 0 to 8, so 9 is
// refused, and the error points at entry [1] because the 0 before it is valid.
const BadCloth kBadCloths[] = {
    {"OneColumn", R"({"columns": 1})", "vacuum.json: cape.columns: must be in 2..64 (is 1)"},
    {"FractionalRows", R"({"rows": 2.5})", "vacuum.json: cape.rows: must be a whole number"},
    {"NoMass", R"({"mass": 0})", "vacuum.json: cape.mass: must be in 0.001..1000 (is 0)"},
    {"StiffnessTooHigh", R"({"stiffness": 1.5})", "vacuum.json: cape.stiffness: must be in 0.01..1 (is 1.5)"},
    {"NegativeDamping", R"({"damping": -0.1})", "vacuum.json: cape.damping: must be in 0..1 (is -0.1)"},
    {"ZeroIterations", R"({"iterations": 0})", "vacuum.json: cape.iterations: must be in 1..100 (is 0)"},
    {"TinySize", R"({"size": [0.001, 1]})", "vacuum.json: cape.size[0]: must be in 0.01..100 (is 0.001)"},
    {"UnknownPinning", R"({"pinning": "left"})",
     "vacuum.json: cape.pinning: must be topEdge, topCorners or listed (is \"left\")"},
    {"ListedWithoutNodes", R"({"pinning": "listed"})",
     "vacuum.json: cape.pinnedNodes: must list at least one node with \"pinning\": \"listed\""},
    {"NodesWithoutListed", R"({"pinnedNodes": [1]})",
     "vacuum.json: cape.pinnedNodes: is only for \"pinning\": \"listed\""},
    {"NodeOutsideTheGrid", R"({"columns": 3, "rows": 3, "pinning": "listed", "pinnedNodes": [0, 9]})",
     "vacuum.json: cape.pinnedNodes[1]: must be in 0..8 (is 9)"},
    {"NodeNotANumber", R"({"pinning": "listed", "pinnedNodes": ["a"]})",
     "vacuum.json: cape.pinnedNodes[0]: must be a whole number"},
    {"MisspeltKey", R"({"colums": 4})", "colums"},
};

class ClothDataErrorTest : public ::testing::TestWithParam<BadCloth> {};

TEST_P(ClothDataErrorTest, IsOneLineNamingTheFileTheFieldAndTheRule) {
  try {
    // The table's texts must be well-formed JSON, since a parse error raised here is not a
    // DataError and would escape the handler.
    Read(json::parse(GetParam().text));
    FAIL() << "accepted " << GetParam().text;
  } catch (const DataError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

// The row's name ends the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ClothDataErrorTest, ::testing::ValuesIn(kBadCloths),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace fc
