// The display's lines: the whole per cent of the dust gone in, never past
// all of it and 0 for a field with no grains, and the lives left, never
// below none.

#include "vacuum/vacuum_hud.h"

#include <gtest/gtest.h>

namespace fc {
namespace {

struct DustCase {
  std::uint32_t consumed;
  int grains;
  const char* text;
};

TEST(VacuumHud, TheDustLineIsTheWholePerCentGoneIn) {
  const DustCase cases[] = {
      {0, 16384, "Dust 0%"},     {163, 16384, "Dust 0%"},     {164, 16384, "Dust 1%"},
      {8192, 16384, "Dust 50%"}, {16384, 16384, "Dust 100%"}, {20000, 16384, "Dust 100%"},
      {5, 0, "Dust 0%"},         {5, -3, "Dust 0%"},          {4294967295u, 4194240, "Dust 100%"},
  };
  for (const DustCase& c : cases) {
    EXPECT_EQ(VacuumHud::DustText(c.consumed, c.grains), c.text) << c.consumed << " of " << c.grains;
  }
}

TEST(VacuumHud, TheLivesLineNeverGoesBelowNone) {
  EXPECT_EQ(VacuumHud::LivesText(3), "Lives 3");
  EXPECT_EQ(VacuumHud::LivesText(1), "Lives 1");
  EXPECT_EQ(VacuumHud::LivesText(0), "Lives 0");
  EXPECT_EQ(VacuumHud::LivesText(-2), "Lives 0");
}

}  // namespace
}  // namespace fc
