// How long a move with its one-frame hold lasts, and a whole consultation, on whichever backend this
// links: printed in milliseconds beside the display's frame period, for the benchmark table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "forms/events.h"
#include "forms/runtime.h"
#include "frame_hold.h"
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

// With QUORB_BENCH_START_AT (nanoseconds since 1970 on the system clock) the measuring starts then, so that
// instances started together shake at the same time.
void waitForStart() {
  const char* at = std::getenv("QUORB_BENCH_START_AT");
  if (at == nullptr) return;
  using std::chrono::system_clock;
  const system_clock::time_point start{
      std::chrono::duration_cast<system_clock::duration>(std::chrono::nanoseconds(std::atoll(at)))};
  while (system_clock::now() < start) bench::settle(5);
}

}  // namespace

int main() {
  forms::initialize();
  Main& main = forms::start<Main>();
  bench::settle();
  waitForStart();

  // Each move with its hold, up and down as a consultation moves the window: the time one position is seen.
  std::vector<double> holds;
  for (int move = 0; move < 64; ++move) {
    const Clock::time_point start = Clock::now();
    main.Top(main.Top() + (move % 2 == 0 ? -100.0f : 100.0f));
    forms::holdFrame(main);
    holds.push_back(millisecondsSince(start));
  }
  bench::settle();

  // Whole consultations, each the shake's moves and holds (Main::kShake), with the event loop's work done
  // between them.
  std::vector<double> consultations;
  for (int round = 0; round < 8; ++round) {
    const Clock::time_point start = Clock::now();
    // A left press on the bottom slice, as the backend reports it, starts one.
    forms::events::mouseDown(main.Picture1, 224, 320, forms::vbLeftButton, 0);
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
