// The float-to-16-bit conversion: to nearest, halves to even, out of range fatal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forms/numeric.h"

namespace {

struct RoundingCase {
  const char* name;
  float value;
  int expected;
};

class Rounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(Rounding, ToNearestHalvesToEven) { EXPECT_EQ(forms::toInt16(GetParam().value), GetParam().expected); }

// The limits apply to the rounded value: -32768.5 is below the smallest 16-bit integer, but its
// even neighbour -32768 fits, so it is accepted.
INSTANTIATE_TEST_SUITE_P(Values, Rounding,
                         testing::Values(RoundingCase{"below_half", 2.49f, 2}, RoundingCase{"above_half", 2.51f, 3},
                                         RoundingCase{"half_to_even_down", 2.5f, 2},
                                         RoundingCase{"half_to_even_up", 3.5f, 4},
                                         RoundingCase{"negative_half", -2.5f, -2},
                                         RoundingCase{"lowest", -32768.5f, -32768},
                                         RoundingCase{"highest", 32767.49f, 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

// 32767.5 ties between 32767 and 32768, and the even one does not fit. NaN compares false with
// both limits, so a plain range test would miss it. Each call runs in a child process, which lets
// the suite outlive the exit.
TEST(RoundingDeathTest, OutOfRangeIsFatalOverflow) {
  EXPECT_EXIT(forms::toInt16(32767.5f), testing::ExitedWithCode(1), "Overflow");
  EXPECT_EXIT(forms::toInt16(-32769.0f), testing::ExitedWithCode(1), "Overflow");
  EXPECT_EXIT(forms::toInt16(std::nanf("")), testing::ExitedWithCode(1), "Overflow");
}

}  // namespace
