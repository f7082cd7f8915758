// Setting a program's parameters from the fields a settings type lists:
// each under prefix + name + suffix, vectors as 4-vectors with the missing
// components 0, ints, floats and booleans as such, static fields too; a
// field of another type is logged by its type's name and skipped.

#include <gtest/gtest.h>

#include <string>

#include "compute_probe.h"
#include "gpu/compute_helper.h"
#include "platform/core/log.h"
#include "platform/render/cpu/cpu_compute_device.h"

namespace fc::testing {
namespace {

struct Motion {
  float speed = 2.5f;
  int count = 7;
  double precise = 0.5;  // no parameter kind takes a double
  bool enabled = true;
  Vec2 flat{1, 2};
  Vec3 spot{3, 4, 5};
  Vec4 tint{6, 7, 8, 9};
  static inline int shared = 11;

  static constexpr auto fields = std::tuple{Field{"speed", &Motion::speed},     Field{"count", &Motion::count},
                                            Field{"precise", &Motion::precise}, Field{"enabled", &Motion::enabled},
                                            Field{"flat", &Motion::flat},       Field{"spot", &Motion::spot},
                                            Field{"tint", &Motion::tint},       StaticField{"shared", &Motion::shared}};
};

class SetParams : public ::testing::Test {
 protected:
  void SetUp() override {
    program = device.CreateProgram(ProbeProgram());
    ASSERT_NE(program, 0u);
  }
  const ProbeRecord& Dispatched() {
    LastProbe().reset();
    EXPECT_TRUE(ComputeHelper::Dispatch(device, program, 1));
    EXPECT_TRUE(LastProbe());
    if (!LastProbe()) LastProbe() = ProbeRecord{};
    return *LastProbe();
  }

  CpuComputeDevice device;
  ComputeProgramId program = 0;
};

TEST_F(SetParams, SetsEachFieldUnderPrefixNameSuffixAsItsKind) {
  LogCapture log;
  ComputeHelper::SetParams(Motion{}, device, program, "a", "b");
  const ProbeRecord& seen = Dispatched();
  EXPECT_FLOAT_EQ(seen.floats.at("aspeedb"), 2.5f);
  EXPECT_FLOAT_EQ(seen.floats.at("speed"), 0.0f) << "the bare name is not set";
  EXPECT_EQ(seen.ints.at("acountb"), 7);
  EXPECT_TRUE(seen.bools.at("aenabledb"));
  EXPECT_EQ(seen.vectors.at("aflatb"), (Vec4{1, 2, 0, 0}));
  EXPECT_EQ(seen.vectors.at("aspotb"), (Vec4{3, 4, 5, 0}));
  EXPECT_EQ(seen.vectors.at("atintb"), (Vec4{6, 7, 8, 9}));
  EXPECT_EQ(seen.ints.at("asharedb"), 11);
  // Every field but the double found its parameter of the right kind.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SetParams, WithoutPrefixOrSuffixUsesTheFieldNames) {
  Motion motion;
  motion.speed = 9.0f;
  ComputeHelper::SetParams(motion, device, program);
  EXPECT_FLOAT_EQ(Dispatched().floats.at("speed"), 9.0f);
}

TEST_F(SetParams, AnUnsupportedTypeIsLoggedAndTheFieldsAfterItStillSet) {
  LogCapture log;
  ComputeHelper::SetParams(Motion{}, device, program, "a", "b");
  EXPECT_EQ(log.Count("Type double not implemented"), 1u);
  EXPECT_TRUE(Dispatched().bools.at("aenabledb")) << "a field after the unsupported one";
}

TEST(FieldTypeName, IsTheTypeAsTheCompilerSpellsIt) {
  EXPECT_EQ(TypeName<double>(), "double");
  EXPECT_EQ(TypeName<unsigned int>(), "unsigned int");
  EXPECT_NE(TypeName<Vec3>().find("Vec3"), std::string_view::npos);
  EXPECT_EQ(TypeName<Vec3>().find(">"), std::string_view::npos);
  EXPECT_EQ(TypeName<std::string>().find(";"), std::string_view::npos);
}

}  // namespace
}  // namespace fc::testing
