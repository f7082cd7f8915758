// The toolkit's plain values: channel masks (one-hot for a colour channel,
// zeros for Zero and anything outside the enumeration), packed floats, and
// the edit-mode switch and event.

#include <gtest/gtest.h>

#include "gpu/compute_helper.h"

namespace fc::testing {
namespace {

// Checks the parts of ComputeHelper that need no device: two pure conversions, run over tables of
// inputs and expected results, and the edit-mode event. The event is static and so shared by the
// whole process, which is why its test removes its own subscribers.
TEST(ChannelToMask, IsOneHotForEachChannelAndZeroOtherwise) {
  const std::vector<std::pair<Channel, Vec4>> cases{
      {Channel::Red, {1, 0, 0, 0}},   {Channel::Green, {0, 1, 0, 0}},
      {Channel::Blue, {0, 0, 1, 0}},  {Channel::Alpha, {0, 0, 0, 1}},
      {Channel::Zero, {0, 0, 0, 0}},  {static_cast<Channel>(5), {0, 0, 0, 0}},
      {static_cast<Channel>(-1), {}}, {static_cast<Channel>(1000), {0, 0, 0, 0}},
  };
  for (const auto& [channel, mask] : cases) {
    EXPECT_EQ(ComputeHelper::ChannelToMask(channel), mask) << static_cast<int>(channel);
  }
}

TEST(PackFloats, PutsEachValueAtTheStartOfItsOwnSlot) {
  // Each value takes a slot of four floats, so n values give 4n: the third value lands at index 8,
  // and no values give an empty result.
  const std::vector<std::pair<std::vector<float>, std::vector<float>>> cases{
      {{1, 2}, {1, 0, 0, 0, 2, 0, 0, 0}},
      {{-1.5f}, {-1.5f, 0, 0, 0}},
      {{0, 0, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}},
      {{}, {}},
  };
  for (const auto& [values, packed] : cases) EXPECT_EQ(ComputeHelper::PackFloats(values), packed);
}

TEST(EditModeCompute, CanAlwaysRunAndItsEventCallsWhoeverIsSubscribed) {
  EXPECT_TRUE(ComputeHelper::CanRunEditModeCompute());
  int first = 0;
  int second = 0;
  const CallbackList::Id a = ComputeHelper::shouldReleaseEditModeBuffers.Subscribe([&] { ++first; });
  const CallbackList::Id b = ComputeHelper::shouldReleaseEditModeBuffers.Subscribe([&] { ++second; });
  ComputeHelper::shouldReleaseEditModeBuffers.Raise();
  EXPECT_TRUE(ComputeHelper::shouldReleaseEditModeBuffers.Unsubscribe(a));
  // An id works once; removing it again reports false and leaves the other subscriber in place.
  EXPECT_FALSE(ComputeHelper::shouldReleaseEditModeBuffers.Unsubscribe(a));
  ComputeHelper::shouldReleaseEditModeBuffers.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // The callbacks hold references to locals of this test, so none may stay subscribed after it
  // returns.
  EXPECT_TRUE(ComputeHelper::shouldReleaseEditModeBuffers.Unsubscribe(b));
}

}  // namespace
}  // namespace fc::testing
