// Benchmark programs print the monotonic clock at their first paint, then leave the event loop.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

// Called from the first paint event: the time is taken once that paint has been done.
inline void reportFirstPaint() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  QTimer::singleShot(0, [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("painted %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    QCoreApplication::quit();
  });
}
