// Long runs on the headless backend: thousands of consultations and Help cycles leave the window where
// it was, show only the table's answers, keep Main locked exactly while Help exists, and do not grow.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "forms/runtime.h"
#include "forms/testing.h"
#include "headless.h"
#include "help_window/help_form.h"
#include "main_window/main_form.h"

namespace ft = forms::testing;

namespace {

// Resident memory in KiB, from the kernel's view of this process.
long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

bool memoryIsMeasurable() {
#if defined(__SANITIZE_ADDRESS__)
  return false;  // the sanitizer's quarantine holds freed blocks on purpose
#else
  return residentKiB() > 0;
#endif
}

class Soak : public testing::Test {
 protected:
  void SetUp() override {
    ft::reset();
    main = &forms::start<Main>();
    for (int i = 1; i <= 25; ++i) answers.insert(main->oracle.Answers(i));
  }
  void TearDown() override { ft::reset(); }

  void consult() {
    ft::press(*main, 224, 320, forms::vbLeftButton);
    ASSERT_EQ(answers.count(main->txtAnswear.text()), 1u) << main->txtAnswear.text();
  }
  void helpCycle(bool byFrame) {
    ft::answerMenu(0);
    ft::press(*main, 220, 20, forms::vbRightButton);
    ASSERT_EQ(forms::loadedForms().size(), 2u);
    ASSERT_FALSE(main->Enabled());
    Help& help = *static_cast<Help*>(forms::loadedForms().back());
    if (byFrame) {
      ft::closeByFrame(help);
    } else {
      ft::press(help, 204, 56, forms::vbLeftButton);
    }
    ASSERT_EQ(forms::loadedForms().size(), 1u);
    ASSERT_TRUE(main->Enabled());
  }

  Main* main = nullptr;
  std::set<std::string> answers;
};

TEST_F(Soak, TenThousandConsultationsAndAThousandHelpCycles) {
  const float top = main->Top();
  const float left = main->Left();
  std::set<int> seen;
  long afterWarmUp = 0;
  for (int cycle = 1; cycle <= 10000; ++cycle) {
    consult();
    seen.insert(main->oracle.LastAnswerIndex);
    if (cycle % 10 == 0) helpCycle(cycle % 20 == 0);
    forms::headless::clearSteps();  // the backend's record of moves is the test's, not the program's
    if (cycle == 1000) afterWarmUp = residentKiB();
    if (HasFatalFailure()) return;
  }
  const long atEnd = residentKiB();
  std::printf("resident memory: %ld KiB after 100 Help cycles, %ld KiB after 1000\n", afterWarmUp, atEnd);
  EXPECT_EQ(main->Top(), top);
  EXPECT_EQ(main->Left(), left);
  EXPECT_EQ(seen.size(), 25u) << "every answer comes up in ten thousand draws";
  if (memoryIsMeasurable()) {
    EXPECT_LE(atEnd - afterWarmUp, 64) << "memory grows with use";
  }
}

}  // namespace
