// The page's address: scene, autoplay and seed are read whatever their
// order and encoding, other parameters are ignored, and a bad value is one
// clear line while the rest of the address still counts.

#include "app/page_query.h"

#include <gtest/gtest.h>

namespace fc {
namespace {

// Gives address strings to ParsePageQuery and compares the scene, autoplay, seed and problems it
// returns. A bad value is not a failure of the call: it adds a line to problems, its field is left
// as it was, and parsing goes on with the next parameter. The first table therefore expects no
// problems, and the others expect an exact number of them.
TEST(PageQueryTest, TheAddressChoosesTheSceneTheAutoplayAndTheSeed) {
  // An absent scene or seed is nullopt, which differs from a given zero: "?seed=0" must yield 0,
  // not an empty seed.
  const struct {
    const char* search;
    std::optional<std::string> scene;
    bool autoplay;
    std::optional<std::uint32_t> seed;
  } cases[] = {
      {"", std::nullopt, false, std::nullopt},
      {"?", std::nullopt, false, std::nullopt},
      {"?scene=vacuum", "vacuum", false, std::nullopt},
      {"scene=firefighting", "firefighting", false, std::nullopt},
      {"?autoplay=1&seed=7&scene=firefighting", "firefighting", true, 7u},
      {"?seed=4294967295", std::nullopt, false, 4294967295u},
      {"?seed=0&autoplay=0", std::nullopt, false, 0u},
      {"?autoplay", std::nullopt, true, std::nullopt},
      {"?sc%65ne=vac%75um", "vacuum", false, std::nullopt},
      {"?utm_source=x&&scene=vacuum&", "vacuum", false, std::nullopt},
      {"?scene=vacuum&scene=firefighting", "firefighting", false, std::nullopt},  // the last one counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    const PageQuery query = ParsePageQuery(c.search);
    EXPECT_EQ(query.scene, c.scene);
    EXPECT_EQ(query.autoplay, c.autoplay);
    EXPECT_EQ(query.seed, c.seed);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(query.problems.empty()) << query.problems.front();
  }
}

TEST(PageQueryTest, ABadValueIsOneLineAndTheRestStillCounts) {
  // Each address puts a good seed of 3 after the bad value, to show that parsing did not stop. The
  // problem texts are only the beginnings of the expected lines.
  const struct {
    const char* search;
    const char* problem;
  } cases[] = {
      {"?scene=prototypes&seed=3", "page address: scene 'prototypes' is not firefighting or vacuum; it is left out"},
      {"?seed=abc&seed=3", "page address: seed 'abc' is not a whole number from 0 to 4294967295; it is left out"},
      {"?seed=4294967296&seed=3", "page address: seed '4294967296' is not a whole number"},
      {"?seed=-1&seed=3", "page address: seed '-1' is not"},
      {"?seed=7x&seed=3", "page address: seed '7x' is not"},
      {"?seed=&seed=3", "page address: seed '' is not"},
      {"?autoplay=yes&seed=3", "page address: autoplay 'yes' is not 1 or 0"},
      {"?scene=%0Aevil&seed=3", "page address: scene ' evil' is not"},  // stays on one line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    const PageQuery query = ParsePageQuery(c.search);
    ASSERT_EQ(query.problems.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(query.problems[0].rfind(c.problem, 0), 0u) << query.problems[0];
    EXPECT_EQ(query.problems[0].find('\n'), std::string::npos);
    EXPECT_EQ(query.seed, 3u) << "the good seed after the bad value still counts";
    EXPECT_FALSE(query.scene.has_value());
  }
}

TEST(PageQueryTest, PercentSignsThatEncodeNothingStayAsTheyAre) {
  // "%2" lacks its second hex digit and "%" has none, so neither can be decoded. Both values are
  // invalid as well, which is what makes the undecoded text visible in the problem lines, in the
  // order of the address.
  const PageQuery query = ParsePageQuery("?scene=vac%2&seed=%");
  ASSERT_EQ(query.problems.size(), 2u);
  EXPECT_NE(query.problems[0].find("'vac%2'"), std::string::npos) << query.problems[0];
  EXPECT_NE(query.problems[1].find("'%'"), std::string::npos) << query.problems[1];
}

}  // namespace
}  // namespace fc
