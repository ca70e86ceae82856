// What a probe outside the program shares: starting the program, waiting until something it does has
// happened, reading a window's text, and reporting each check.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

// Asks every 20 ms until ready() holds or the time is up; returns whether it held.
template <class Ready>
bool waitFor(Ready ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    Sleep(20);
  }
  return ready();
}

// The checks that failed so far; a probe's status is whether there were any.
inline int failures = 0;

inline void expect(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  if (!ok) ++failures;
}

// A window's text as the program has it, asked with a deadline so that a hung program fails the check.
inline std::wstring windowText(HWND hwnd) {
  wchar_t text[512] = {};
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000, nullptr);
  return text;
}

// Starts the program at path as a process of its own; false when it cannot be started.
inline bool startProgram(const wchar_t* path, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring command = L"\"" + std::wstring(path) + L"\"";
  return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) != 0;
}
