// Reading compute program files: kernels with their group sizes and
// code, the parameters the declarations make, and the one-line refusals.

#include "platform/render/compute_program.h"

#include <gtest/gtest.h>

#include <string>

namespace fc {
namespace {

constexpr const char* kDustLike = R"(// shared part
uniform int numParticles;
uniform uint seed;
uniform float deltaTime;
uniform bool active;
uniform vec4 attractPos;
uniform int dimensions[3];
uniform mat4 notSettable;
layout(std430, binding = 0) buffer particles { float particleData[]; };
layout(std430, binding = 1) readonly buffer positions { vec4 positionData[]; };
layout(rgba8, binding = 0) uniform highp readonly image2D SpawnMap;
layout(r32f, binding = 1) uniform highp image3D Volume;
uniform highp sampler2D Picture;
/* uniform float commentedOut; */
float Helper(float x) { return x * 2.0; }
#pragma kernel Init 64 1 1
void main() { }
#pragma kernel Update 8 8 2
uniform float onlyInUpdate;
void main() { float local = onlyInUpdate; }
)";

// Line numbers count from 1 at "// shared part", because the raw string opens directly before it
// with no newline.
TEST(ComputeProgramFile, KernelsKeepTheirOrderSizesAndLines) {
  std::string error;
  const auto source = ParseComputeProgram("Dust", kDustLike, &error);
  ASSERT_TRUE(source.has_value()) << error;
  EXPECT_EQ(source->name, "Dust");
  ASSERT_EQ(source->kernels.size(), 2u);
  EXPECT_EQ(source->kernels[0].name, "Init");
  EXPECT_EQ(source->kernels[0].groupSize, (ThreadGroupSize{64, 1, 1}));
  EXPECT_EQ(source->kernels[0].firstLine, 17);
  EXPECT_EQ(source->kernels[1].name, "Update");
  // 8 * 8 * 2 is 128 threads, exactly the limit named in the "too many threads" refusal below, so
  // this also shows that the limit itself is allowed.
  EXPECT_EQ(source->kernels[1].groupSize, (ThreadGroupSize{8, 8, 2}));
  EXPECT_EQ(source->FindKernel("Update"), 1);
  EXPECT_EQ(source->FindKernel("Missing"), -1);
  EXPECT_NE(source->common.find("float Helper"), std::string::npos);
  EXPECT_EQ(source->kernels[0].code.find("onlyInUpdate"), std::string::npos);
}

// Looks parameters up by name across the whole file, so the uniform declared inside Update is
// found in the same way as the shared ones.
TEST(ComputeProgramFile, DeclarationsBecomeParametersOfTheirKind) {
  std::string error;
  const auto source = ParseComputeProgram("Dust", kDustLike, &error);
  ASSERT_TRUE(source.has_value()) << error;
  struct Case {
    const char* name;
    ComputeParameterKind kind;
  };
  // Several GLSL types fold into one kind: int and uint both become Int, and image2D and image3D
  // both become Image. A mat4 is still listed, as Other, rather than refused or dropped.
  const Case cases[] = {
      {"numParticles", ComputeParameterKind::Int},   {"seed", ComputeParameterKind::Int},
      {"deltaTime", ComputeParameterKind::Float},    {"active", ComputeParameterKind::Bool},
      {"attractPos", ComputeParameterKind::Vector},  {"dimensions", ComputeParameterKind::IntArray},
      {"notSettable", ComputeParameterKind::Other},  {"particles", ComputeParameterKind::Buffer},
      {"positions", ComputeParameterKind::Buffer},   {"SpawnMap", ComputeParameterKind::Image},
      {"Volume", ComputeParameterKind::Image},       {"Picture", ComputeParameterKind::Sampler},
      {"onlyInUpdate", ComputeParameterKind::Float},
  };
  for (const Case& c : cases) {
    const ComputeParameter* parameter = source->FindParameter(c.name);
    ASSERT_NE(parameter, nullptr) << c.name;
    EXPECT_EQ(parameter->kind, c.kind) << c.name;
  }
  // Neither name may be picked up: one declaration sits inside a block comment, and the other is a
  // plain local variable in main without the uniform keyword.
  EXPECT_EQ(source->FindParameter("commentedOut"), nullptr);
  EXPECT_EQ(source->FindParameter("local"), nullptr);
  EXPECT_EQ(source->FindParameter("dimensions")->arraySize, 3);
  EXPECT_EQ(source->FindParameter("positions")->binding, 1);
  EXPECT_EQ(source->FindParameter("SpawnMap")->format, ImageFormat::RGBA8);
  // The two images share a kind, so is3D is what tells a image2D from an image3D.
  EXPECT_FALSE(source->FindParameter("SpawnMap")->is3D);
  EXPECT_EQ(source->FindParameter("Volume")->format, ImageFormat::R32F);
  EXPECT_TRUE(source->FindParameter("Volume")->is3D);
  EXPECT_EQ(source->FindParameter("Volume")->binding, 1);
}

// A buffer is used through its members, not its block name: "particleData" in the code stands for
// the buffer "particles", and "consumed" for "counter".
TEST(ComputeProgramFile, EachKernelUsesTheBuffersAndImagesItsCodeOrTheSharedPartNames) {
  const char* text = R"(
layout(std430, binding = 0) buffer particles { float particleData[]; };
layout(std430, binding = 1) buffer counter { uint consumed; };
layout(std430, binding = 2) buffer unused { float nobodyReads[]; };
layout(rgba8, binding = 0) uniform highp readonly image2D SpawnMap;
uniform highp sampler2D Picture;
float Shared(uint i) { return particleData[i]; }
#pragma kernel Init 64 1 1
void main() { vec4 c = imageLoad(SpawnMap, ivec2(0)); }
#pragma kernel Update 64 1 1
void main() { atomicAdd(consumed, 1u); vec4 p = texture(Picture, vec2(0.0)); }
)";
  std::string error;
  const auto source = ParseComputeProgram("Uses", text, &error);
  ASSERT_TRUE(source.has_value()) << error;
  // Neither main calls Shared, yet both kernels list "particles", since a mention in the shared
  // part counts for every kernel. Comparing whole vectors fixes the order too, which here is that
  // of the declarations, and shows that "unused" is in neither list.
  EXPECT_EQ(source->kernels[0].uses, (std::vector<std::string>{"particles", "SpawnMap"}));
  EXPECT_EQ(source->kernels[1].uses, (std::vector<std::string>{"particles", "counter", "Picture"}));
}

TEST(ComputeProgramFile, TheDeviceWritesVersionPrecisionAndGroupSize) {
  std::string error;
  const auto source = ParseComputeProgram("Dust", kDustLike, &error);
  ASSERT_TRUE(source.has_value()) << error;
  // Kernel 1 is Update, the one with three different-looking demands: a group size above 1 on
  // every axis, a uniform of its own, and a start far down the file.
  const std::string text = KernelShaderText(*source, 1);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. GLSL wants #version before anything else.
  EXPECT_EQ(text.rfind("#version 310 es\n", 0), 0u);
  EXPECT_NE(text.find("precision highp float;"), std::string::npos);
  EXPECT_NE(text.find("layout(local_size_x = 8, local_size_y = 8, local_size_z = 2) in;"), std::string::npos);
  EXPECT_NE(text.find("#line 19\n"), std::string::npos);
  EXPECT_NE(text.find("uniform float onlyInUpdate;"), std::string::npos);
  EXPECT_EQ(text.find("#pragma kernel"), std::string::npos);
}

// Each text has one fault, and the parser must return no value for it. The expected string is only
// a part of the message, so the wording around it may change freely.
TEST(ComputeProgramFile, FaultsAreOneLineNamingTheirLine) {
  struct Case {
    const char* what;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"no kernel", "uniform int n;\n", "line 1: the program has no kernel"},
      {"empty file", "", "line 1: the program has no kernel"},
      {"kernel without sizes", "#pragma kernel Main\n", "line 1: a kernel needs a name"},
      {"kernel name not an identifier", "#pragma kernel 1st 1 1 1\n", "line 1: a kernel needs a name"},
      {"size zero", "\n#pragma kernel Main 0 1 1\n", "line 2: kernel \"Main\": group sizes"},
      {"size not a number", "#pragma kernel Main 8x 1 1\n", "group sizes must be whole numbers"},
      {"z too large", "#pragma kernel Main 1 1 65\n", "group sizes must be whole numbers"},
      {"too many threads", "#pragma kernel Main 16 16 1\n", "at most 128 threads"},
      {"kernel twice", "#pragma kernel Main 1 1 1\n#pragma kernel Main 1 1 1\n",
       "line 2: kernel \"Main\" is given twice"},
      {"own version line", "#version 310 es\n#pragma kernel Main 1 1 1\n", "line 1: the device writes the #version"},
      {"own local size", "#pragma kernel Main 1 1 1\nlayout(local_size_x = 4) in;\n",
       "line 2: the device writes the local_size"},
      {"kinds disagree", "uniform int n;\n#pragma kernel Main 1 1 1\nuniform float n;\n",
       "line 3: \"n\" is declared twice as different kinds"},
      {"buffer without binding", "layout(std430) buffer data { float d[]; };\n#pragma kernel Main 1 1 1\n",
       "line 1: buffer \"data\" needs layout(binding = N)"},
      {"image without format", "layout(binding = 0) uniform highp image2D img;\n#pragma kernel Main 1 1 1\n",
       "line 1: image \"img\" needs a format"},
      {"image without binding", "layout(rgba32f) uniform highp image2D img;\n#pragma kernel Main 1 1 1\n",
       "image \"img\" needs layout(binding = N)"},
      {"binding shared",
       "layout(std430, binding = 2) buffer a { float x[]; };\nlayout(std430, binding = 2) buffer b { float y[]; };\n"
       "#pragma kernel Main 1 1 1\n",
       "line 2: buffer \"b\" takes binding 2 of \"a\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseComputeProgram("bad", c.text, &error).has_value()) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

// The counterpart of the "binding shared" case above: two buffers on binding 2 clash, while a
// buffer and an image both on binding 0 are accepted.
TEST(ComputeProgramFile, ABufferAndAnImageMayShareANumber) {
  // Buffers and image units are counted apart on GL.
  const char* text =
      "layout(std430, binding = 0) buffer data { float d[]; };\n"
      "layout(rgba32f, binding = 0) uniform highp image2D picture;\n"
      "#pragma kernel Main 1 1 1\nvoid main() {}\n";
  std::string error;
  EXPECT_TRUE(ParseComputeProgram("ok", text, &error).has_value()) << error;
}

}  // namespace
}  // namespace fc
