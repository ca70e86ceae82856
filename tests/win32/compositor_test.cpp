// The frame hold with composition on, which Wine never has: the program is told that the compositor runs
// (its lookups of dwmapi's functions lead to stand-ins), and each hold must wait for the compositor's frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "import_slot.h"
#include "native.h"
#include "support/program.h"

namespace ft = forms::testing;

namespace {

// What happened during a shake, in order: 'h' a hold begins, 'f' the compositor's frame is waited for.
std::string events;
bool flushFails = false;  // the compositor's wait fails, as it does when composition stops meanwhile
int counterWaits = 0;     // waits on the clock: a waitable timer set, or the rest of a frame spun out

HRESULT WINAPI compositionEnabled(BOOL* enabled) {
  *enabled = TRUE;
  return S_OK;
}
HRESULT WINAPI flush() {
  events += 'f';
  return flushFails ? E_FAIL : S_OK;
}

using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn systemGetProcAddress = nullptr;
using SetWaitableTimerFn = BOOL(WINAPI*)(HANDLE, const LARGE_INTEGER*, LONG, PTIMERAPCROUTINE, LPVOID, BOOL);
SetWaitableTimerFn systemSetWaitableTimer = nullptr;
using SwitchToThreadFn = BOOL(WINAPI*)();
SwitchToThreadFn systemSwitchToThread = nullptr;

FARPROC WINAPI getProcAddress(HMODULE module, LPCSTR name) {
  const bool byName = HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0;  // not an ordinal
  if (byName && lstrcmpA(name, "DwmIsCompositionEnabled") == 0) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&compositionEnabled));
  }
  if (byName && lstrcmpA(name, "DwmFlush") == 0) return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&flush));
  return systemGetProcAddress(module, name);
}
BOOL WINAPI setWaitableTimer(HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE routine,
                             LPVOID argument, BOOL resume) {
  ++counterWaits;
  return systemSetWaitableTimer(timer, due, period, routine, argument, resume);
}
BOOL WINAPI switchToThread() {
  ++counterWaits;
  return systemSwitchToThread();
}

class CompositorOn : public StartedProgram {
 protected:
  void shake() {
    events.clear();
    counterWaits = 0;
    ft::onEachFrame([&](forms::Form& form) {
      if (&form == main) events += 'h';
    });
    ft::press(*main, 224, 320, forms::vbLeftButton);
    ft::settle();
  }
  void TearDown() override {
    flushFails = false;
    StartedProgram::TearDown();
  }

  std::string holds(const char* each) {
    std::string all;
    for (int i = 0; i < Main::kShake.moves(); ++i) all += each;
    return all;
  }
};

// Each position is on screen from the compositor's next frame, which the hold waits for once; waiting
// also on the clock would add up to a period to every frame.
TEST_F(CompositorOn, EachHoldWaitsForTheCompositorsFrameAndNoMore) {
  shake();
  EXPECT_EQ(events, holds("hf"));
  EXPECT_EQ(counterWaits, 0) << "the hold waited on the clock as well";
}

// A compositor that cannot be waited for leaves the hold to the clock: the frame still lasts.
TEST_F(CompositorOn, WhereTheCompositorsWaitFailsTheClockHoldsTheFrame) {
  flushFails = true;
  shake();
  EXPECT_EQ(events, holds("hf"));
  EXPECT_GE(counterWaits, Main::kShake.moves());
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Before the first hold: the frame hold looks dwmapi's functions up once.
  systemGetProcAddress = replaceImport("kernel32.dll", "GetProcAddress", &getProcAddress);
  systemSetWaitableTimer = replaceImport("kernel32.dll", "SetWaitableTimer", &setWaitableTimer);
  systemSwitchToThread = replaceImport("kernel32.dll", "SwitchToThread", &switchToThread);
  if (systemGetProcAddress == nullptr || systemSetWaitableTimer == nullptr || systemSwitchToThread == nullptr) {
    fprintf(stderr, "the program imports none of the functions to stand in for\n");
    return 1;
  }
  forms::initialize();
  return RUN_ALL_TESTS();
}
