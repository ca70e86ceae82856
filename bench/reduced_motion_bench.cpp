// What reading the setting for less motion costs a consultation on Qt, as the desktop at hand answers
// it: the first read (which may load GIO or wake the portal) and the median, lowest and highest of the
// next 50, in milliseconds. Run it under tests/qt/with_desktop_settings.sh for a portal or none.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "forms/backend.h"
#include "forms/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

double timedRead(bool& reduced) {
  const Clock::time_point start = Clock::now();
  reduced = forms::backend::reducedMotion();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  forms::initialize();
  bool reduced = false;
  const double first = timedRead(reduced);
  std::vector<double> reads;
  for (int i = 0; i < 50; ++i) reads.push_back(timedRead(reduced));
  std::sort(reads.begin(), reads.end());
  std::printf("reduced motion %s: first read %.3f ms, then %.3f (%.3f-%.3f) ms\n", reduced ? "on" : "off", first,
              reads[reads.size() / 2], reads.front(), reads.back());
}
