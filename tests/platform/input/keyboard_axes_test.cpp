// The raw axes from the keyboard: W A S D and the arrow keys give -1, 0 or
// 1 on "Horizontal" and "Vertical" with no smoothing, opposite keys cancel,
// and a value set directly (a game-pad stick, a script) counts when it is
// further from 0 than the keys.

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"

namespace fc {
namespace {

struct KeysCase {
  std::vector<int> held;
  float horizontal;
  float vertical;
};

class KeyboardAxes : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeyboardAxes, HeldDirectionKeysGiveWholeAxisValues) {
  const KeysCase c = GetParam();
  Input input;
  for (const int code : c.held) input.SetKey(code, true);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical);
  for (const int code : c.held) input.SetKey(code, false);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f) << "no smoothing: released is 0 at once";
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardAxes,
                         ::testing::Values(KeysCase{{}, 0, 0}, KeysCase{{key::kD}, 1, 0}, KeysCase{{key::kA}, -1, 0},
                                           KeysCase{{key::kW}, 0, 1}, KeysCase{{key::kS}, 0, -1},
                                           KeysCase{{key::kRight}, 1, 0}, KeysCase{{key::kLeft}, -1, 0},
                                           KeysCase{{key::kUp}, 0, 1}, KeysCase{{key::kDown}, 0, -1},
                                           KeysCase{{key::kW, key::kD}, 1, 1}, KeysCase{{key::kA, key::kD}, 0, 0},
                                           KeysCase{{key::kUp, key::kS}, 0, 0}, KeysCase{{key::kD, key::kRight}, 1, 0},
                                           // Other keys move nothing.
                                           KeysCase{{key::kSpace, key::kLeftShift, 'q'}, 0, 0}));

TEST(KeyboardAxesAndSetValues, TheOneFurtherFromZeroCounts) {
  Input input;
  input.SetAxis("Horizontal", 0.4f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.4f);
  input.SetKey(key::kA, true);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
  input.SetKey(key::kA, false);
  input.SetAxis("Vertical", -1.0f);
  input.SetKey(key::kW, true);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -1.0f) << "a tie keeps the set value";
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Jump"), 0.0f) << "keys drive only the two named axes";
}

}  // namespace
}  // namespace fc
