// The same moves a consultation makes, on a bare Qt window: what the toolkit costs by itself.
// Linked into the Qt consultation benchmark, whose run time has made the application.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPoint>
#include <QWidget>

#include "main_window/main_form.h"

namespace {

void BareMovesQt(benchmark::State& state) {
  QWidget window;
  window.resize(442, 384);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    // A step of 100 twips is 7 pixels away and 7 back at 15 twips a pixel.
    for (int move = 0; move < Main::kShake.movesPerDirection; ++move) {
      window.move(window.pos() + QPoint(0, move % 2 == 0 ? -7 : 7));
    }
    for (int move = 0; move < Main::kShake.movesPerDirection; ++move) {
      window.move(window.pos() + QPoint(move % 2 == 0 ? -7 : 7, 0));
    }
  }
}

}  // namespace

BENCHMARK(BareMovesQt)->Unit(benchmark::kMicrosecond);
