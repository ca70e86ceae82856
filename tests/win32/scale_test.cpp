// Main at the screen's dpi, whatever it is: the window back at its very device pixel after each shake, and
// every answer whole in the answer box. Run once per dpi, each in a Wine session of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "native.h"
#include "oracle/settings.h"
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

// Every answer, the home page's with the address the build shows, is whole in the answer box: on the lines
// the box shows from its top, as many as at 96 dpi, and inside both the box's window and its text area.
using AnswersAtTheScreensDpi = AtTheScreensDpi;
TEST_F(AnswersAtTheScreensDpi, EveryAnswerIsWholeInTheBoxsVisibleLines) {
  ASSERT_TRUE(main->Answers(kHomepageEntry).ends_with(kHomepageUrl));
  HWND box = hwndOf(main->txtAnswear);
  RECT client;
  RECT area;
  GetClientRect(box, &client);
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const forms::win32::FontMeasure font =
      forms::win32::measure(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  const LONG right = std::min(client.right, area.right);
  const LONG bottom = std::min(client.bottom, area.bottom);
  const int visibleLines = (bottom - area.top) / font.lineHeight;
  EXPECT_EQ(visibleLines, main->txtAnswear.pixelRect().height / forms::win32::kLayoutFont.lineHeight)
      << "as many lines as the box shows at 96 dpi";
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  for (int i = AnswerTable::lower; i <= AnswerTable::upper; ++i) {
    const std::string& answer = main->Answers(i);
    SCOPED_TRACE(answer);
    main->txtAnswear.setText(answer);
    const auto lines = static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    EXPECT_LE(lines, visibleLines);
    EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // Each line's text ends inside the box: the edit wraps at its text area, which must lie in the window.
    const std::wstring text = forms::win32::wide(answer);
    for (int line = 0; line < lines; ++line) {
      const auto start = static_cast<int>(SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
      const auto length = static_cast<int>(SendMessageW(box, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
      const LRESULT at = SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(start), 0);
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str() + start, length, &extent);
      EXPECT_LE(static_cast<short>(LOWORD(at)) + extent.cx, right) << "line " << line;
      EXPECT_LE(static_cast<short>(HIWORD(at)) + font.lineHeight, bottom) << "line " << line;
    }
  }
  SelectObject(dc, old);
  ReleaseDC(box, dc);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
