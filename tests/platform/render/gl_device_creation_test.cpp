// Making the GL device: it needs a current OpenGL ES 3.1 context, and a
// program that does not build is a one-line error carrying the GL log.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/window/headless_gl_context.h"

namespace fc {
namespace {

// Gives each test its own headless GL context, then either creates a device on it or calls
// gl::BuildProgram directly. When no context can be made, the skip in SetUp keeps the test body
// from running, so a machine without GL reports skips and not failures. The failure tests check
// both the returned null or 0 and the text of the error, which has to stay on one line.
class GlDeviceCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = HeadlessGlContext::Create(&error);
    if (!context_) GTEST_SKIP() << error;
  }
  // Drops the context in the middle of a test, so that device creation afterwards finds none
  // current.
  void EndContext() { context_.reset(); }

 private:
  std::unique_ptr<HeadlessGlContext> context_;
};

// The #version line must come first in a GLSL ES source, so the text starts right after the
// opening parenthesis, with no newline between.
constexpr const char* kVertex = R"(#version 310 es
layout(location = 0) in vec4 a_position;
out vec4 v_color;
void main() { v_color = a_position; gl_Position = a_position; }
)";
// v_color has the same name and type as the output of kVertex, which lets the two stages link. The
// precision line is required because fragment shaders have no default precision for float.
constexpr const char* kFragment = R"(#version 310 es
precision highp float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

TEST_F(GlDeviceCreationTest, ADeviceIsMadeOnTheCurrentContext) {
  std::string error;
  const auto device = GlRenderDevice::Create(&error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->name(), "gl");
}

TEST_F(GlDeviceCreationTest, WithNoCurrentContextThereIsNoDeviceAndOneLineSaysWhy) {
  EndContext();
  std::string error;
  EXPECT_EQ(GlRenderDevice::Create(&error), nullptr);
  EXPECT_NE(error.find("no GL context is current"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(GlRenderDevice::Create(nullptr), nullptr) << "no error string is needed";
}

TEST_F(GlDeviceCreationTest, AProgramBuildsFromGoodSources) {
  std::string error;
  const unsigned program = gl::BuildProgram("test", kVertex, kFragment, &error);
  EXPECT_NE(program, 0u) << error;
  EXPECT_TRUE(error.empty());
}

struct BrokenProgramCase {
  const char* name;
  const char* vertex;
  const char* fragment;
  // The text starts with the label given to BuildProgram, here "sprite", and ends where the GL log
  // should begin.
  const char* expected;  // in the error line
};

TEST_F(GlDeviceCreationTest, ABrokenProgramGivesZeroAndTheLogOnOneLine) {
  const char* const undeclared = R"(#version 310 es
void main() { gl_Position = undeclaredName; }
)";
  // This compiles on its own. It fails only at link time, because kVertex has no output named
  // v_neverWritten.
  const char* const unmatchedInput = R"(#version 310 es
precision highp float;
in vec4 v_neverWritten;
out vec4 o_color;
void main() { o_color = v_neverWritten; }
)";
  // Each case pairs one bad stage with a good one, or two stages that compile but do not match, so
  // the message shows which step failed.
  const BrokenProgramCase cases[] = {
      {"vertex stage", undeclared, kFragment, "the sprite vertex shader does not compile: "},
      {"fragment stage", kVertex, "#version 310 es\nvoid main() { o_missing = 1.0; }\n",
       "the sprite fragment shader does not compile: "},
      {"stages that do not match", kVertex, unmatchedInput, "the sprite program does not link: "},
  };
  for (const BrokenProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(gl::BuildProgram("sprite", c.vertex, c.fragment, &error), 0u);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message must run more than eight characters past the expected text, so a prefix with an
    // empty log fails.
    EXPECT_GT(error.size(), std::string(c.expected).size() + 8) << "the GL log follows: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fc
