// The generator: values in [0, 1), and reseeds with the same timer reading that still move on.
#include <gtest/gtest.h>

#include <set>

#include "forms/random.h"

namespace {

// With the timer fixed at 42, a reseed that used the reading alone would restart the same sequence
// and leave one value in the set.
TEST(RandomGenerator, ReseedWithTheSameReadingDoesNotRepeatTheDraw) {
  forms::RandomGenerator generator([] { return std::uint64_t{42}; });
  std::set<float> seen;
  for (int i = 0; i < 3; ++i) {
    generator.reseedFromTimer();
    seen.insert(generator.next());
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(RandomGenerator, DifferentReadingsGiveDifferentSequences) {
  forms::RandomGenerator a([] { return std::uint64_t{1}; });
  forms::RandomGenerator b([] { return std::uint64_t{2}; });
  a.reseedFromTimer();
  b.reseedFromTimer();
  EXPECT_NE(a.next(), b.next());
}

TEST(RandomGenerator, ValuesLieInUnitIntervalAndSpreadOverIt) {
  forms::RandomGenerator generator;
  int low = 0;
  for (int i = 0; i < 100000; ++i) {
    const float r = generator.next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    low += r < 0.5f ? 1 : 0;
  }
  // An even spread gives 50000 with a standard deviation of about 158, so the margin is over six
  // deviations.
  EXPECT_NEAR(low, 50000, 1000);
}

}  // namespace
