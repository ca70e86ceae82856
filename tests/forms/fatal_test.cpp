// Checked arrays and the fatal report: a bad read ends the program with a message and status 1.
#include <gtest/gtest.h>

#include <string>

#include "forms/checked_array.h"

namespace {

TEST(CheckedArray, ReadsAndWritesWithinBounds) {
  forms::CheckedArray<std::string, 1, 3> array;
  array(1) = "first";
  array(3) = "last";
  EXPECT_EQ(array(1), "first");
  EXPECT_EQ(array(3), "last");
  EXPECT_EQ(array(2), "");
}

TEST(CheckedArrayDeathTest, ReadOutsideBoundsIsFatal) {
  forms::CheckedArray<std::string, 1, 25> array;
  EXPECT_EXIT((void)array(0), testing::ExitedWithCode(1), "Run-time error: Subscript out of range \\(index 0");
  EXPECT_EXIT((void)array(26), testing::ExitedWithCode(1), "Subscript out of range \\(index 26, bounds 1 to 25\\)");
}

}  // namespace
