// Long runs: thousands of consultations and hundreds of Help cycles leave the window where
// it was, show only the table's answers, keep Main locked exactly while Help exists, and do not grow.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <set>
#include <string>
#if defined(__linux__)
#include <unistd.h>
#endif

#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

// Drops what the backend records for tests, which is not the program's memory; one per backend.
void afterCycle();

namespace {

// Memory is measured on Linux with glibc, and not under the sanitizer, whose quarantine holds freed
// blocks on purpose.
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = true;

// Resident memory in KiB, from the kernel's view of this process.
long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// KiB the program holds on the heap now; unlike resident memory, not moved by fragmentation.
long heapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }
#else
constexpr bool kMemoryIsMeasurable = false;
long residentKiB() { return 0; }
long heapInUseKiB() { return 0; }
#endif

// Main is shown and placed by the window system before its position is taken.
class Soak : public StartedProgram {
 protected:
  void SetUp() override {
    forms::setFrameHold(false);  // half a second of pauses per consultation would only add time
    StartedProgram::SetUp();
    for (int i = AnswerTable::lower; i <= AnswerTable::upper; ++i) answers.insert(main->Answers(i));
  }
  void TearDown() override {
    StartedProgram::TearDown();
    forms::setFrameHold(true);
  }

  void consult() {
    ft::press(*main, 224, 320, forms::vbLeftButton);
    ASSERT_EQ(answers.count(main->txtAnswear.text()), 1u) << main->txtAnswear.text();
  }
  void helpCycle(bool byFrame) {
    Help* opened = openHelpThroughMenu(*main);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(forms::loadedForms().size(), 2u);
    ASSERT_FALSE(main->Enabled());
    Help& help = *opened;
    if (byFrame) {
      ft::closeByFrame(help);
    } else {
      ft::press(help, 204, 56, forms::vbLeftButton);
    }
    ASSERT_EQ(forms::loadedForms().size(), 1u);
    ASSERT_TRUE(main->Enabled());
  }

  std::set<std::string> answers;
  // Each consultation draws the next index of the table in turn, so that every answer comes up.
  ScriptedDraws draws{everyIndex()};

 private:
  static std::vector<float> everyIndex() {
    std::vector<float> values;
    for (int k = AnswerTable::lower; k <= AnswerTable::upper; ++k) values.push_back(drawFor(k));
    return values;
  }
};

// Consultations in all, with a Help cycle after every few; the first figure is taken after 100.
constexpr int kConsultations = QUORB_SOAK_CONSULTATIONS;
constexpr int kHelpEvery = QUORB_SOAK_HELP_EVERY;
constexpr int kWarmUp = 100;

TEST_F(Soak, ConsultationsAndHelpCyclesLeaveNoTrace) {
  const float top = main->Top();
  const float left = main->Left();
  std::set<int> seen;
  long afterWarmUp = 0, heapAfterWarmUp = 0;
  for (int cycle = 1; cycle <= kConsultations; ++cycle) {
    consult();
    seen.insert(main->LastAnswerIndex);
    if (cycle % kHelpEvery == 0) helpCycle(cycle % (2 * kHelpEvery) == 0);
    ft::settle();  // what the event loop does between two presses of a real user
    afterCycle();
    if (cycle == kWarmUp) {
      afterWarmUp = residentKiB();
      heapAfterWarmUp = heapInUseKiB();
    }
    if (HasFatalFailure()) return;
  }
  const long atEnd = residentKiB();
  const long heapAtEnd = heapInUseKiB();
  std::printf("after %d consultations and %d Help cycles: resident %ld KiB, heap in use %ld KiB\n", kWarmUp,
              kWarmUp / kHelpEvery, afterWarmUp, heapAfterWarmUp);
  std::printf("after %d consultations and %d Help cycles: resident %ld KiB, heap in use %ld KiB\n", kConsultations,
              kConsultations / kHelpEvery, atEnd, heapAtEnd);
  EXPECT_EQ(main->Top(), top);
  EXPECT_EQ(main->Left(), left);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kAnswerCount)) << "every answer came up";
  if (kMemoryIsMeasurable) {
    EXPECT_LE(atEnd - afterWarmUp, 64) << "resident memory grows with use";
    // Qt's caches and Xlib's list of requests it has not heard back about still fill a little over the
    // first few hundred Help cycles, and then stay; a leaked Help is kilobytes.
    EXPECT_LE(heapAtEnd - heapAfterWarmUp, 64) << "the heap grows with use";
  }
}

}  // namespace
