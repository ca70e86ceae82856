// The hold of one display frame after a window moves: the compositor's next frame, or one refresh period
// from the start of the move; and the system's setting that asks for no moves at all.
#include "forms/desktop.h"
#include "native.h"

namespace forms::win32 {

namespace {

// Windows 10 1803 and later; older systems refuse the flag and get the timer resolution raised instead.
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// A waitable timer can wake a millisecond or so late; the last stretch is waited out on the clock.
constexpr LONGLONG kTimerMarginMicroseconds = 2000;

// dwmapi and winmm are loaded the first time a frame is held, not at the program's start.
struct Compositor {
  HRESULT(WINAPI* isCompositionEnabled)(BOOL*) = nullptr;
  HRESULT(WINAPI* flush)() = nullptr;
};

const Compositor& compositor() {
  static const Compositor loaded{systemProcedure<HRESULT WINAPI(BOOL*)>(L"dwmapi.dll", "DwmIsCompositionEnabled"),
                                 systemProcedure<HRESULT WINAPI()>(L"dwmapi.dll", "DwmFlush")};
  return loaded;
}

// Composition can be switched off and on while the program runs (Windows 7), so it is asked every time.
bool composing() {
  const Compositor& dwm = compositor();
  BOOL enabled = FALSE;
  return dwm.isCompositionEnabled != nullptr && dwm.flush != nullptr && SUCCEEDED(dwm.isCompositionEnabled(&enabled)) &&
         enabled;
}

LONGLONG ticksPerSecond() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  return frequency;
}

LONGLONG ticksNow() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

// The refresh period of the monitor a window is on, in counter ticks, asked again when the window has
// changed monitors or the display settings have changed.
struct RefreshPeriod {
  HMONITOR monitor = nullptr;
  LONGLONG ticks = 0;
};
RefreshPeriod cachedPeriod;

LONGLONG refreshPeriodOf(HWND hwnd) {
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  if (cachedPeriod.ticks != 0 && cachedPeriod.monitor == monitor) return cachedPeriod.ticks;
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  DWORD hertz = 0;
  if (GetMonitorInfoW(monitor, &info) && EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
    hertz = mode.dmDisplayFrequency;
  }
  if (hertz <= 1) hertz = desktop::kFallbackRefreshHz;  // 0 and 1 stand for the hardware's default rate
  cachedPeriod = {monitor, ticksPerSecond() / static_cast<LONGLONG>(hertz)};
  return cachedPeriod.ticks;
}

// A waitable timer of high resolution where the system has one; otherwise the system's timer resolution
// is raised to 1 ms for as long as the wait lasts. Where the timer cannot be had, set or waited on, the
// whole frame is waited out on the counter: the hold still lasts its frame, at the cost of the processor.
class Waiter {
 public:
  Waiter() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (timer_ != nullptr) return;
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    beginPeriod_ = systemProcedure<UINT WINAPI(UINT)>(L"winmm.dll", "timeBeginPeriod");
    endPeriod_ = systemProcedure<UINT WINAPI(UINT)>(L"winmm.dll", "timeEndPeriod");
  }

  void waitUntil(LONGLONG deadline) {
    const LONGLONG margin = ticksPerSecond() * kTimerMarginMicroseconds / 1000000;
    const LONGLONG early = deadline - margin - ticksNow();
    if (early > 0 && timer_ != nullptr) {
      const bool raised = beginPeriod_ != nullptr && endPeriod_ != nullptr && beginPeriod_(1) == 0;
      LARGE_INTEGER due;
      due.QuadPart = -(early * 10000000 / ticksPerSecond());  // relative, in units of 100 ns
      if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer_, INFINITE);
      if (raised) endPeriod_(1);
    }
    while (ticksNow() < deadline) SwitchToThread();
  }

 private:
  HANDLE timer_ = nullptr;
  UINT(WINAPI* beginPeriod_)(UINT) = nullptr;
  UINT(WINAPI* endPeriod_)(UINT) = nullptr;
};

}  // namespace

void displayChanged() { cachedPeriod = {}; }

void moveStarting(Form& form) { form.native()->moveStart = ticksNow(); }

}  // namespace forms::win32

namespace forms::backend {

// Paints what the move uncovered and holds it for one frame; no messages are pumped, so no handler runs.
void holdFrame(Form& form) {
  using namespace win32;
  // The frame counts from before the move: the time the window system takes to carry it out is part of the
  // frame, not added to it, which under load would make each move longer than a frame.
  Native& native = *form.native();
  const LONGLONG start = native.moveStart != 0 ? native.moveStart : ticksNow();
  native.moveStart = 0;
  HWND hwnd = native.hwnd;
  UpdateWindow(hwnd);
  // With composition on, the move is seen at the compositor's next frame, which DwmFlush waits for.
  if (composing() && SUCCEEDED(compositor().flush())) return;
  GdiFlush();
  static Waiter waiter;
  waiter.waitUntil(start + refreshPeriodOf(hwnd));
}

// "Show animations in Windows" (Ease of Access), off for less motion. Systems before Vista have no such
// setting and refuse the question: animations are on there.
bool reducedMotion() {
  BOOL animations = TRUE;
  return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations;
}

}  // namespace forms::backend
