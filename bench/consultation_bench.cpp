// The cost of one consultation in process, without the one-frame hold, on whichever backend this links.
#include <benchmark/benchmark.h>

#include "forms/events.h"
#include "forms/runtime.h"
#include "forms/testing.h"
#include "main_window/main_form.h"

namespace {

void ShakeBall(benchmark::State& state) {
  forms::setFrameHold(false);
  Main& main = forms::start<Main>();
  forms::testing::settle();
  for (auto _ : state) {
    // A left press on the bottom slice, as the backend reports it: the consultation it starts.
    forms::events::mouseDown(main.Picture1, 224, 320, forms::vbLeftButton, 0);
  }
  forms::testing::reset();
}

}  // namespace

BENCHMARK(ShakeBall)->Name(QUORB_BENCH_NAME)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  forms::initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
