// Main at the screen's dpi, whatever it is: the window back at its very device pixel after each shake, and
// every answer whole in the answer box. Run once per dpi, each in a Wine session of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "native.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

HWND hwndOf(const forms::Control& control) { return control.native()->hwnd; }

POINT outerCorner(const forms::Form& form) {
  RECT outer;
  GetWindowRect(hwndOf(form), &outer);
  return {outer.left, outer.top};
}

// A run is at the dpi it was started for only if the screen says so; QUORB_WINE_DPI names it.
class AtTheScreensDpi : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    wchar_t asked[8] = {};
    const int expected = GetEnvironmentVariableW(L"QUORB_WINE_DPI", asked, 8) > 0 ? _wtoi(asked) : 96;
    ASSERT_EQ(main->native()->dpi, expected);
    scale = {expected};
  }

  forms::win32::Scale scale;
};

using ShakeAtTheScreensDpi = AtTheScreensDpi;

// Put where a user drags it, at device pixels that logical ones do not all hold, the window shakes from
// there and ends there, consultation after consultation; each position of the shake reads back as the
// program's own arithmetic gives it, and the axis not shaking keeps its device pixel.
TEST_F(ShakeAtTheScreensDpi, EndsEachConsultationAtTheDevicePixelItStartedFrom) {
  constexpr int kConsultations = 20;
  ScriptedDraws draws{{drawFor(3), drawFor(9)}};
  std::vector<std::pair<POINT, forms::backend::Point>> frames;  // device corner and logical read back
  ft::onEachFrame([&](forms::Form& form) {
    if (&form != main) return;
    frames.push_back({outerCorner(form), {forms::twipsToPixels(form.Left()), forms::twipsToPixels(form.Top())}});
  });
  for (const POINT start : {POINT{301, 301}, POINT{640, 480}, POINT{333, 157}}) {
    SCOPED_TRACE("from (" + std::to_string(start.x) + ", " + std::to_string(start.y) + ")");
    SetWindowPos(hwndOf(*main), nullptr, start.x, start.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ft::settle();
    ASSERT_EQ(outerCorner(*main).x, start.x);
    const forms::Twips left = main->Left();
    const forms::Twips top = main->Top();
    const forms::backend::Point rest{forms::twipsToPixels(left), forms::twipsToPixels(top)};
    const forms::backend::Point shaken{forms::twipsToPixels(left - Main::kShake.step),
                                       forms::twipsToPixels(top - Main::kShake.step)};
    std::vector<std::pair<POINT, forms::backend::Point>> expected;
    for (int i = 0; i < Main::kShake.movesPerDirection; ++i) {
      const bool away = i % 2 == 0;
      expected.push_back({{start.x, away ? scale.toDevice(shaken.y) : start.y}, {rest.x, away ? shaken.y : rest.y}});
    }
    for (int i = 0; i < Main::kShake.movesPerDirection; ++i) {
      const bool away = i % 2 == 0;
      expected.push_back({{away ? scale.toDevice(shaken.x) : start.x, start.y}, {away ? shaken.x : rest.x, rest.y}});
    }
    for (int consultation = 1; consultation <= kConsultations; ++consultation) {
      SCOPED_TRACE("consultation " + std::to_string(consultation));
      frames.clear();
      ft::press(*main, 224, 320, forms::vbLeftButton);
      ft::settle();
      const POINT end = outerCorner(*main);
      ASSERT_EQ(std::make_pair(end.x, end.y), std::make_pair(start.x, start.y));
      ASSERT_EQ(main->Left(), left);
      ASSERT_EQ(main->Top(), top);
      ASSERT_EQ(frames.size(), expected.size());
      for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        ASSERT_EQ(frames[i].first.x, expected[i].first.x);
        ASSERT_EQ(frames[i].first.y, expected[i].first.y);
        ASSERT_EQ(frames[i].second.x, expected[i].second.x);
        ASSERT_EQ(frames[i].second.y, expected[i].second.y);
      }
    }
  }
  ft::onEachFrame({});
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
