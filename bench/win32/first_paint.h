// Windows benchmark programs print the system clock at their first paint, then leave the message loop.
#pragma once

#include <windows.h>

#include <cstdio>

// The time is printed in nanoseconds since 1970, as the benchmark's own clock counts it.
inline void reportFirstPaint() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG since1601 = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr ULONGLONG k1970 = 116444736000000000ULL;  // 1970-01-01 in 100 ns units since 1601
  std::printf("painted %llu\n", (since1601 - k1970) * 100ULL);
  std::fflush(stdout);
  PostQuitMessage(0);
}
