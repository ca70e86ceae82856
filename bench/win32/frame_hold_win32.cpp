// The frame-hold benchmark's view of the display through Win32: the compositor's refresh rate when
// composition is on, otherwise the current display mode's.
#include <windows.h>

#include <dwmapi.h>

#include <algorithm>

#include "frame_hold.h"

namespace bench {

double displayFramePeriodMs() {
  BOOL composing = FALSE;
  DWM_TIMING_INFO timing{};
  timing.cbSize = sizeof timing;
  if (SUCCEEDED(DwmIsCompositionEnabled(&composing)) && composing &&
      SUCCEEDED(DwmGetCompositionTimingInfo(nullptr, &timing)) && timing.rateRefresh.uiNumerator != 0) {
    return 1000.0 * timing.rateRefresh.uiDenominator / timing.rateRefresh.uiNumerator;
  }
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  const DWORD hertz = EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? mode.dmDisplayFrequency : 0;
  return 1000.0 / (hertz > 1 ? hertz : 60);
}

void settle(int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  MSG message;
  while (GetTickCount64() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(20, end - GetTickCount64())),
                              QS_ALLINPUT);
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace bench
