// Benchmark programs print the monotonic clock, their peak memory and their Qt platform at their first
// paint, then leave the event loop.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include "peak_memory.h"

// Called from the first paint event: the time is taken once that paint has been done, and the memory
// just after it, so that neither counts what the program does on its way out.
inline void reportFirstPaint() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  QTimer::singleShot(0, [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long peak = peakResidentKib();
    std::printf("painted %lld %ld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peak,
                qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    QCoreApplication::quit();
  });
}
