// How long the one-frame hold after a move lasts, and a whole consultation, on whichever backend this
// links: printed in milliseconds beside the display's frame period, for the benchmark table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "frame_hold.h"
#include "forms/runtime.h"
#include "main_window/main_form.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const char* name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%s %.3f %.3f %.3f\n", name, values[values.size() / 2], values.front(), values.back());
}

}  // namespace

int main() {
  forms::initialize();
  Main& main = forms::start<Main>();
  bench::settle();

  // One hold after each move, up and down as a consultation moves the window.
  std::vector<double> holds;
  for (int move = 0; move < 64; ++move) {
    main.setTop(main.Top() + (move % 2 == 0 ? -100.0f : 100.0f));
    const Clock::time_point start = Clock::now();
    forms::holdFrame(main);
    holds.push_back(millisecondsSince(start));
  }
  bench::settle();

  // Whole consultations, 32 moves and holds each, with the event loop's work done between them.
  std::vector<double> consultations;
  for (int round = 0; round < 8; ++round) {
    const Clock::time_point start = Clock::now();
    main.ShakeBall();
    consultations.push_back(millisecondsSince(start));
    bench::settle();
  }

  std::printf("frame_period_ms %.3f\n", bench::displayFramePeriodMs());
  print("hold_ms", holds);
  print("consultation_ms", consultations);
  std::fflush(stdout);
  forms::End();
  return 0;
}
