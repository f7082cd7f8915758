// Dispatch over a number of work items: the group counts cover the items
// (ceil of items over the group size, per axis), the device runs exactly
// those groups, and a program the device does not know queues nothing.

#include <gtest/gtest.h>

#include "compute_probe.h"
#include "gpu/compute_helper.h"
#include "platform/core/log.h"
#include "platform/render/cpu/cpu_compute_device.h"

namespace fc::testing {
namespace {

struct GroupCase {
  int items;
  int groupSize;
  int groups;
};

class GroupCounts : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupCounts, CoverTheItemsWithWholeGroups) {
  const auto [items, groupSize, groups] = GetParam();
  EXPECT_EQ(ComputeHelper::GroupCounts({groupSize, 1, 1}, items)[0], groups);
  EXPECT_EQ(ComputeHelper::GroupCounts({1, groupSize, 1}, 1, items)[1], groups);
  EXPECT_EQ(ComputeHelper::GroupCounts({1, 1, groupSize}, 1, 1, items)[2], groups);
}

INSTANTIATE_TEST_SUITE_P(Items, GroupCounts,
                         ::testing::Values(GroupCase{100, 64, 2}, GroupCase{64, 64, 1}, GroupCase{65, 64, 2},
                                           GroupCase{1, 64, 1}, GroupCase{0, 64, 0}, GroupCase{7, 1, 7},
                                           // Past 2^24 a float quotient would lose the last item.
                                           GroupCase{16777217, 1, 16777217}));

TEST(ComputeDispatch, RunsTheKernelOverTheGroupCountsOfItsSize) {
  CpuComputeDevice device;
  const ComputeProgramId program = device.CreateProgram(ProbeProgram(64));
  ASSERT_NE(program, 0u);
  EXPECT_EQ(ComputeHelper::GetThreadGroupSizes(device, program), (ThreadGroupSize{64, 1, 1}));

  const std::vector<std::pair<int, int>> itemsToGroups{{100, 2}, {64, 1}, {65, 2}};
  for (const auto& [items, groups] : itemsToGroups) {
    LastProbe().reset();
    ASSERT_TRUE(ComputeHelper::Dispatch(device, program, items, 3, 2)) << items;
    ASSERT_TRUE(LastProbe()) << items;
    EXPECT_EQ(LastProbe()->groups, (std::array<int, 3>{groups, 3, 2})) << items;
  }
}

TEST(ComputeDispatch, AnUnknownProgramOrKernelQueuesNothing) {
  CpuComputeDevice device;
  const ComputeProgramId program = device.CreateProgram(ProbeProgram());
  LogCapture log;
  LastProbe().reset();
  EXPECT_FALSE(ComputeHelper::Dispatch(device, program + 100, 10));
  EXPECT_FALSE(ComputeHelper::Dispatch(device, program, 10, 1, 1, 3));
  EXPECT_FALSE(ComputeHelper::GetThreadGroupSizes(device, program, 3));
  EXPECT_FALSE(LastProbe());
  EXPECT_GE(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace fc::testing
