// Checked arrays and the fatal report: a bad read ends the program with a message and status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "forms/checked_array.h"
#include "forms/fatal.h"
#include "forms/runtime.h"
#include "forms/testing.h"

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

// A failure while the report is shown (its box cannot be made, say) must not report again, nor recurse.
TEST(FatalDeathTest, AFailureDuringTheReportEndsWithTheFirstReportAlone) {
  EXPECT_EXIT(
      {
        forms::testing::reset();
        forms::testing::duringNextModal([] { forms::fatal("second"); });
        forms::fatal("first");
      },
      testing::ExitedWithCode(1), "^Quorb: Run-time error: first\n$");
}

// With nothing left to wait for and no end asked for, the process would idle on with no window.
TEST(FatalDeathTest, AnEventLoopWithNoWorkAndNoEndAskedForIsAnError) {
  EXPECT_EXIT(
      {
        forms::testing::reset();
        forms::runEventLoop();
      },
      testing::ExitedWithCode(1), "Run-time error: The event loop ran out of work");
}

// A library may end the process with exit() from inside an event, as the toolkit does when its display
// is gone: the forms still loaded are left as they are, not destroyed under their handlers, and none
// of them is reported as a leak.
TEST(ExitDeathTest, ExitWithFormsLoadedEndsWithItsStatus) {
  EXPECT_EXIT(
      {
        forms::testing::reset();
        forms::show(forms::load<forms::Form>(
            "Left", forms::FormProps{.caption = "Left", .clientWidth = 1500, .clientHeight = 1000}));
        std::exit(1);
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
