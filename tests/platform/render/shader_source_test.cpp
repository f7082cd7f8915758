// Reading a full-screen drawing program's file: the shared code, the
// passes in order with the lines they start on, the declared keywords and
// the masks they give, and a one-line error with the line for each fault.

#include "platform/render/shader_source.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fc {
namespace {

constexpr const char* kTwoPasses = R"(#pragma keywords FAST  SOFT
uniform float amount;
#pragma keywords GREEN
#pragma pass first
void main() { o_color = vec4(amount); }
#pragma pass second
void main() { o_color = vec4(1.0); }
)";

TEST(ShaderSource, AFileGivesItsSharedCodePassesAndKeywords) {
  std::string error;
  const std::optional<ShaderSource> source = ParseShaderSource("blur", kTwoPasses, &error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->name, "blur");
  // Both keyword lines add to one list in file order, and the double space after FAST makes no
  // empty entry.
  EXPECT_EQ(source->keywords, (std::vector<std::string>{"FAST", "SOFT", "GREEN"}));
  EXPECT_NE(source->common.find("uniform float amount;"), std::string::npos);
  EXPECT_EQ(source->common.find("#pragma"), std::string::npos);
  ASSERT_EQ(source->passes.size(), 2u);
  EXPECT_EQ(source->passes[0].name, "first");
  EXPECT_EQ(source->passes[0].firstLine, 5);
  EXPECT_NE(source->passes[0].code.find("vec4(amount)"), std::string::npos);
  EXPECT_EQ(source->passes[0].code.find("vec4(1.0)"), std::string::npos) << "each pass has its own code";
  EXPECT_EQ(source->passes[1].name, "second");
  EXPECT_EQ(source->passes[1].firstLine, 7);
  // The shared code keeps its line count (directive lines become blank).
  EXPECT_EQ(std::count(source->common.begin(), source->common.end(), '\n'), 3);
}

TEST(ShaderSource, OnlyDeclaredKeywordsThatAreOnSetBitsOfTheMask) {
  const ShaderSource source = *ParseShaderSource("blur", kTwoPasses, nullptr);
  struct Case {
    std::vector<std::string> on;
    std::uint32_t mask;
  };
  // A keyword's bit is its place in the declared list: FAST 1, SOFT 2, GREEN 4. GREEN with FAST
  // gives 4 + 1 = 5 whatever order they are named in, and an undeclared name adds nothing.
  const Case cases[] = {
      {{}, 0u}, {{"FAST"}, 1u}, {{"GREEN", "FAST"}, 5u}, {{"SOFT", "UNDECLARED"}, 2u}, {{"UNDECLARED"}, 0u}};
  for (const Case& c : cases) EXPECT_EQ(source.KeywordMask(c.on), c.mask) << c.on.size() << " keywords on";
}

TEST(ShaderSource, FaultsAreOneLineWithTheLineNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"uniform float a;\n", "line 1: the program has no pass"},
      {"#pragma pass\nvoid main() {}\n", "line 1: a pass needs one name"},
      {"#pragma pass a b\n", "line 1: a pass needs one name"},
      {"#pragma pass one\n\n#pragma pass one\n", "line 3: pass \"one\" is given twice"},
      {"#pragma keywords 9LIVES\n#pragma pass a\n", "line 1: keyword \"9LIVES\" is not a name"},
      {"#pragma keywords A-B\n#pragma pass a\n", "line 1: keyword \"A-B\" is not a name"},
      {"#pragma keywords A\n#pragma keywords A\n#pragma pass a\n", "line 2: keyword \"A\" is declared twice"},
      {"#pragma keywords K0 K1 K2 K3 K4 K5 K6 K7 K8 K9 K10 K11 K12 K13 K14 K15 K16\n#pragma pass a\n",
       "line 1: a program may declare at most 16 keywords"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseShaderSource("x", c.text, &error)) << c.text;
    // rfind from position 0 can match just at the start, so the message must begin with the
    // expected text but may go on after it.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fc
