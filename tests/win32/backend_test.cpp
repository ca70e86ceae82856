// What only the Win32 backend shows: window classes and styles, the edit controls' styles, the font's
// fit, the painted pixels, real double-clicks, the dialog keys, the frame hold and the fatal report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "import_slot.h"
#include "native.h"
#include "support/program.h"
#include "support/scripted_draws.h"
#include "support/tab_sample.h"

namespace ft = forms::testing;

namespace {

HWND hwndOf(const forms::Control& control) { return control.native()->hwnd; }

class Win32Backend : public StartedProgram {
 protected:
  Help* openHelp() { return openHelpThroughMenu(*main); }

  COLORREF pixel(const forms::Control& control, int x, int y) {
    HWND hwnd = hwndOf(control);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
  }

  ScriptedDraws draws{{drawFor(3), drawFor(9)}};
};

std::string windowText(HWND hwnd) {
  wchar_t text[64] = {};
  GetWindowTextW(hwnd, text, 64);
  return forms::win32::utf8(text);
}

TEST_F(Win32Backend, FormsAreUnownedOverlappedWindowsOfADoubleClickClassWithTheProgramIcon) {
  Help* help = openHelp();
  ASSERT_NE(help, nullptr);
  const std::pair<forms::Form*, const char*> captions[] = {{main, "The Quorb by ZORVIX!"}, {help, "Help on the Quorb"}};
  for (const auto& [form, caption] : captions) {
    SCOPED_TRACE(form->name());
    HWND hwnd = hwndOf(*form);
    EXPECT_EQ(windowText(hwnd), caption);
    EXPECT_EQ(GetMenu(hwnd), nullptr) << "no menu bar";
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr) << "no owner: a task bar button of its own";
    EXPECT_NE(GetClassLongPtrW(hwnd, GCL_STYLE) & CS_DBLCLKS, 0u);
    // The program's icon, in both sizes, comes with the form's class.
    EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICON), 0u);
    EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICONSM), 0u);
    // The client area is exactly the design's: the frame is whatever the system adds around it.
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, form->clientPixels().width);
    EXPECT_EQ(client.bottom, form->clientPixels().height);
  }
  EXPECT_NE(GetClassLongPtrW(hwndOf(main->Picture1), GCL_STYLE) & CS_DBLCLKS, 0u);
  EXPECT_EQ(windowText(hwndOf(help->Frame1)), "Please Read:");
  EXPECT_EQ(windowText(hwndOf(help->cmdBack)), "Back");
}

TEST_F(Win32Backend, AnswerBoxWrapsWithoutScrollingAndTheSinkIsASingleLine) {
  HWND answer = hwndOf(main->txtAnswear);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(answer, GWL_STYLE));
  EXPECT_NE(style & ES_MULTILINE, 0u);
  EXPECT_NE(style & ES_NOHIDESEL, 0u) << "the selection stays visible without the focus";
  EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL), 0u);
  EXPECT_EQ(GetWindowLongPtrW(answer, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << "no border";

  // The farewell is longer than the box holds: it wraps past the box's five lines, and the box stays at its top.
  const std::string longest = farewellText();
  main->txtAnswear.setText(longest);
  EXPECT_EQ(main->txtAnswear.text(), longest);
  EXPECT_GT(SendMessageW(answer, EM_GETLINECOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessageW(answer, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

  HWND sink = hwndOf(main->txtGetFocas);
  EXPECT_EQ(GetWindowLongPtrW(sink, GWL_STYLE) & ES_MULTILINE, 0);
  EXPECT_NE(GetWindowLongPtrW(sink, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
}

// The layout's boxes were measured in MS Sans Serif 8 pt: at 96 dpi and at the scaled sizes the bitmap face has,
// the help text takes 5 lines of its label and the credit line one. A face GDI put in its place fails by name.
TEST_F(Win32Backend, TheDefaultFontFitsTheDesignsTexts) {
  Help* help = openHelp();
  ASSERT_NE(help, nullptr);
  const struct {
    const forms::Label* label;
    int lines;
  } texts[] = {{&main->Label1, 1}, {&help->Label1, 5}};
  HDC dc = GetDC(nullptr);
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    HGDIOBJ old = SelectObject(dc, forms::win32::defaultFont(dpi));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_EQ(forms::win32::utf8(face), "MS Sans Serif");
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const forms::win32::Scale scale{dpi};
    for (const auto& [label, lines] : texts) {
      SCOPED_TRACE(label->name());
      const RECT box = scale.toDevice(label->pixelRect());
      const std::wstring text = forms::win32::wide(label->props().caption);
      RECT needed{0, 0, box.right - box.left, 0};
      DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      EXPECT_LE(needed.right, box.right - box.left);
      EXPECT_LE(needed.bottom, box.bottom - box.top);
      EXPECT_EQ(needed.bottom, lines * metrics.tmHeight);
    }
    SelectObject(dc, old);
  }
  ReleaseDC(nullptr, dc);
}

// At 96 dpi the font is the one the layout was measured in. Above 144 dpi the bitmap face has no size for
// 8 points; its TrueType twin is asked for at the largest size up to 8 points whose letters are no wider than
// the layout font's scaled to the dpi.
TEST_F(Win32Backend, WhereTheBitmapFaceLacksTheSizeTheFontIsItsTrueTypeTwinNoWiderThanTheLayouts) {
  const forms::win32::FontMeasure at96 = forms::win32::measure(forms::win32::defaultFont(96));
  EXPECT_EQ(at96.lineHeight, forms::win32::kLayoutFont.lineHeight);
  EXPECT_EQ(at96.letters, forms::win32::kLayoutFont.letters);
  const struct {
    int dpi;
    const char* face;
  } cases[] = {{96, "MS Sans Serif"},
               {144, "MS Sans Serif"},
               {168, "Microsoft Sans Serif"},
               {192, "Microsoft Sans Serif"},
               {240, "Microsoft Sans Serif"}};
  for (const auto& [dpi, face] : cases) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    LOGFONTW asked{};
    ASSERT_NE(GetObjectW(forms::win32::defaultFont(dpi), sizeof asked, &asked), 0);
    EXPECT_EQ(forms::win32::utf8(asked.lfFaceName), face);
    const int em = -asked.lfHeight;
    if (dpi <= 144) {
      EXPECT_EQ(em, MulDiv(8, dpi, 72));
      continue;
    }
    EXPECT_LE(em, MulDiv(8, dpi, 72));
    const int widest = MulDiv(forms::win32::kLayoutFont.letters, dpi, 96);
    EXPECT_LE(forms::win32::measure(forms::win32::defaultFont(dpi)).letters, widest);
    if (em < MulDiv(8, dpi, 72)) {
      asked.lfHeight = -(em + 1);
      HFONT larger = CreateFontIndirectW(&asked);
      EXPECT_GT(forms::win32::measure(larger).letters, widest) << "one size larger is too wide";
      DeleteObject(larger);
    }
  }
}

TEST_F(Win32Backend, PaintsTheDiscWithItsOutlineOnWhiteAndTheCreditLineOnButtonFace) {
  const COLORREF navy = RGB(0, 0, 64);
  // Shape1's circle: 105 pixels across from (172, 136); its one-pixel outline is black.
  EXPECT_EQ(pixel(main->Picture1, 224, 136), RGB(0, 0, 0));
  EXPECT_EQ(pixel(main->Picture1, 224, 138), navy);
  EXPECT_EQ(pixel(main->Picture1, 224, 150), navy);
  EXPECT_EQ(pixel(main->Picture1, 5, 300), RGB(255, 255, 255));
  EXPECT_EQ(pixel(main->Picture1, 430, 365), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(*main, 441, 100), RGB(255, 255, 255)) << "the strip of Main's own surface";
}

// Two quick presses through the system's input: the class's CS_DBLCLKS makes the second a double-click.
TEST_F(Win32Backend, ARealDoubleClickOnTheBallConsultsOnce) {
  POINT at{224, 320};
  ClientToScreen(hwndOf(main->Picture1), &at);
  SetCursorPos(at.x, at.y);
  ft::settle();
  INPUT clicks[4] = {};
  for (int i = 0; i < 4; ++i) {
    clicks[i].type = INPUT_MOUSE;
    clicks[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
  ASSERT_EQ(SendInput(4, clicks, sizeof(INPUT)), 4u);
  for (int round = 0; round < 20 && draws.reseeds == 0; ++round) {
    Sleep(20);
    ft::settle();
  }
  Sleep(100);
  ft::settle();
  EXPECT_EQ(draws.reseeds, 1u);
}

struct DialogKey {
  const char* name;
  WORD key;
  friend void PrintTo(const DialogKey& key, std::ostream* out) { *out << key.name; }
};

class KeysOnBack : public Win32Backend, public testing::WithParamInterface<DialogKey> {};

// The event loop handles keys as a dialog does: Enter and Space press the focused Back button.
TEST_P(KeysOnBack, PressTheFocusedButton) {
  Help* help = openHelp();
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(forms::focusedControl(), &help->cmdBack);
  HWND back = hwndOf(help->cmdBack);
  PostMessageW(back, WM_KEYDOWN, GetParam().key, 0);
  PostMessageW(back, WM_KEYUP, GetParam().key, 0xC0000000);
  PostQuitMessage(0);  // the loop returns once it has handled the keys
  EXPECT_EQ(forms::runEventLoop(), 0);
  EXPECT_EQ(forms::loadedForms().size(), 1u) << "Help is closed";
  EXPECT_TRUE(main->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysOnBack, testing::Values(DialogKey{"enter", VK_RETURN}, DialogKey{"space", VK_SPACE}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab keys go through the program's own message loop, as a user's would.
TEST_F(Win32Backend, TabFollowsTheTabIndexesNotTheWindowOrder) {
  auto& form = forms::load<TabSample>();
  forms::show(form);
  ft::settle();
  ASSERT_EQ(forms::focusedControl(), &form.first);
  const auto tab = [](bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000000);
    PostQuitMessage(0);  // the loop returns once it has handled the keys
    forms::runEventLoop();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    const forms::Control* focused = forms::focusedControl();
    return focused != nullptr ? focused->name() : std::string("nothing");
  };
  std::vector<std::string> forward;
  for (std::size_t i = 0; i < kTabsForward.size(); ++i) forward.push_back(tab(false));
  EXPECT_EQ(forward, kTabsForward);
  std::vector<std::string> backward;
  for (std::size_t i = 0; i < kTabsBackward.size(); ++i) backward.push_back(tab(true));
  EXPECT_EQ(backward, kTabsBackward);
}

TEST_F(Win32Backend, HoldingAFrameHandlesNoQueuedInput) {
  PostMessageW(hwndOf(main->Picture1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(224, 320));
  forms::holdFrame(*main);
  EXPECT_EQ(draws.reseeds, 0u) << "the press waits in the queue";
  ft::settle();
  EXPECT_EQ(draws.reseeds, 1u);
}

// The refresh period of the monitor a window is on, in counter ticks, as the display settings give it.
LONGLONG refreshTicks(HWND hwnd) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  DWORD hertz = 60;  // what the hardware's default (0 or 1) stands for
  if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info) &&
      EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1) {
    hertz = mode.dmDisplayFrequency;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart / hertz;
}

LONGLONG ticksNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Each position of the shake is on screen for at least one display frame, counted from the start of its
// move: the next move (or the end of the consultation) comes no sooner. A busy machine only makes the
// frames longer, so this lower bound holds under any load; how much longer they get is for the bench.
TEST_F(Win32Backend, NoPositionOfTheShakeIsHeldLessThanOneDisplayFrame) {
  std::vector<LONGLONG> moveStarts;
  std::vector<LONGLONG> holdStarts;
  ft::onEachFrame([&](forms::Form& form) {
    if (&form != main) return;
    holdStarts.push_back(ticksNow());
    moveStarts.push_back(form.native()->moveStart);
  });
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  const LONGLONG after = ticksNow();
  const LONGLONG period = refreshTicks(hwndOf(*main));
  ASSERT_EQ(holdStarts.size(), static_cast<std::size_t>(Main::kShake.moves()));
  for (std::size_t i = 0; i < holdStarts.size(); ++i) {
    ASSERT_NE(moveStarts[i], 0) << "move " << i << " was not timed from its start";
    const LONGLONG next = i + 1 < holdStarts.size() ? holdStarts[i + 1] : after;
    EXPECT_GE(next - moveStarts[i], period)
        << "move " << i << " held " << (next - moveStarts[i]) * 1000 / period << " thousandths of a frame";
  }
}

// The frame counts from the start of its move: the time the window system took to carry the move out is
// not waited again. The wait is read from the timer the hold sets, through a stand-in for the system's
// SetWaitableTimer that calls on to it: what it is asked to wait can only be less than the frame left after
// the move's start when this test took the time, however long the hold took to get there.
std::vector<LONGLONG> timerWaits;  // relative due times, in units of 100 ns
BOOL(WINAPI* systemSetWaitableTimer)(HANDLE, const LARGE_INTEGER*, LONG, PTIMERAPCROUTINE, LPVOID, BOOL) = nullptr;
BOOL WINAPI setWaitableTimerStandIn(HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE routine,
                                    LPVOID argument, BOOL resume) {
  timerWaits.push_back(-due->QuadPart);
  return systemSetWaitableTimer(timer, due, period, routine, argument, resume);
}

TEST_F(Win32Backend, AFrameIsHeldFromTheStartOfItsMove) {
  const LONGLONG period = refreshTicks(hwndOf(*main));
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  timerWaits.clear();
  systemSetWaitableTimer = replaceImport("kernel32.dll", "SetWaitableTimer", &setWaitableTimerStandIn);
  ASSERT_NE(systemSetWaitableTimer, nullptr);
  // A move that took half a frame to carry out: half a frame is left.
  const LONGLONG now = ticksNow();
  main->native()->moveStart = now - period / 2;
  forms::holdFrame(*main);
  replaceImport("kernel32.dll", "SetWaitableTimer", systemSetWaitableTimer);
  ASSERT_EQ(timerWaits.size(), 1u) << "the hold waits on a timer";
  EXPECT_LE(timerWaits[0] * frequency.QuadPart / 10000000, period / 2)
      << "waited " << timerWaits[0] * frequency.QuadPart / 10000000 * 1000 / period << " thousandths of a frame";
}

// "Show animations in Windows" turned off for as long as it lives, and put back as it was: the tests
// that use it are about that setting. fWinIni 0: the session's value only, nothing written to the profile.
class AnimationsOff {
 public:
  AnimationsOff() {
    SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &before_, 0);
    taken = set(FALSE);
  }
  ~AnimationsOff() { set(before_); }
  AnimationsOff(const AnimationsOff&) = delete;
  AnimationsOff& operator=(const AnimationsOff&) = delete;
  bool taken = false;

 private:
  static bool set(BOOL on) {
    return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(on)), 0) !=
           0;
  }
  BOOL before_ = TRUE;
};

// Where the window is at each frame of a consultation, and where the program reads the form there.
struct Frames {
  std::vector<POINT> window;
  std::vector<std::pair<float, float>> readBack;
};
Frames consultAndWatch(Main& main) {
  Frames frames;
  ft::onEachFrame([&](forms::Form& form) {
    RECT outer;
    GetWindowRect(hwndOf(form), &outer);
    frames.window.push_back({outer.left, outer.top});
    frames.readBack.emplace_back(form.Top(), form.Left());
  });
  ft::press(main, 224, 320, forms::vbLeftButton);
  ft::settle();
  ft::onEachFrame(nullptr);
  return frames;
}
bool movedFrom(const Frames& frames, POINT start) {
  return std::any_of(frames.window.begin(), frames.window.end(),
                     [&](POINT at) { return at.x != start.x || at.y != start.y; });
}

// The window shakes by default, before the setting is turned off and after it is back.
TEST_F(Win32Backend, WithAnimationsOffAConsultationMovesNothingYetReadsTheShakeBack) {
  RECT outer;
  GetWindowRect(hwndOf(*main), &outer);
  const POINT start{outer.left, outer.top};
  const Frames shaking = consultAndWatch(*main);
  ASSERT_TRUE(movedFrom(shaking, start));
  ASSERT_EQ(shaking.readBack.size(), static_cast<std::size_t>(Main::kShake.moves()));
  {
    AnimationsOff off;
    ASSERT_TRUE(off.taken) << "the system keeps the setting";
    const Frames still = consultAndWatch(*main);
    EXPECT_FALSE(movedFrom(still, start));
    EXPECT_EQ(still.window.size(), shaking.window.size()) << "each frame is held all the same";
    EXPECT_EQ(still.readBack, shaking.readBack);
    EXPECT_EQ(main->txtAnswear.text(), main->Answers(9));
    EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  }
  EXPECT_TRUE(movedFrom(consultAndWatch(*main), start)) << "read again at the next consultation";
}

// A move the system refuses in the middle of the shake is let go: the consultation goes on to its answer,
// and the form is where its window really is.
BOOL(WINAPI* systemSetWindowPos)(HWND, HWND, int, int, int, int, UINT) = nullptr;
int refusedMoves = 0;
BOOL WINAPI refuseMoves(HWND hwnd, HWND after, int x, int y, int width, int height, UINT flags) {
  const bool move = (flags & SWP_NOSIZE) != 0 && (flags & SWP_NOMOVE) == 0;
  if (!move) return systemSetWindowPos(hwnd, after, x, y, width, height, flags);
  ++refusedMoves;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST_F(Win32Backend, AMoveTheSystemRefusesIsLetGo) {
  RECT start;
  GetWindowRect(hwndOf(*main), &start);
  systemSetWindowPos = replaceImport("user32.dll", "SetWindowPos", &refuseMoves);
  ASSERT_NE(systemSetWindowPos, nullptr);
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  replaceImport("user32.dll", "SetWindowPos", systemSetWindowPos);
  EXPECT_EQ(refusedMoves, Main::kShake.moves());
  EXPECT_FALSE(forms::ended());
  EXPECT_EQ(main->txtAnswear.text(), "Huh?");
  RECT outer;
  GetWindowRect(hwndOf(*main), &outer);
  EXPECT_EQ(outer.left, start.left);
  EXPECT_EQ(main->Left(), forms::pixelsToTwips(start.left));
}

TEST_F(Win32Backend, MovesAreReadBackInPixels) {
  RECT start;
  GetWindowRect(hwndOf(*main), &start);
  main->Left(main->Left() + 100.0f);
  main->Top(main->Top() + 100.0f);
  RECT outer;
  GetWindowRect(hwndOf(*main), &outer);
  EXPECT_EQ(outer.left, start.left + 7) << "100 twips round to 7 pixels";
  EXPECT_EQ(outer.top, start.top + 7);
}

// Coming back to Main gives the focus to the control that had it, not to the window itself.
TEST_F(Win32Backend, ReactivatingAFormGivesTheFocusBackToTheControlThatHadIt) {
  ft::type(main->txtAnswear, "?");
  ASSERT_EQ(GetFocus(), hwndOf(main->txtAnswear));
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  ft::settle();
  ASSERT_EQ(GetActiveWindow(), other);
  SetActiveWindow(hwndOf(*main));
  ft::settle();
  EXPECT_EQ(GetFocus(), hwndOf(main->txtAnswear));
  DestroyWindow(other);
}

// What the system sends when the window is moved to a monitor of another dpi.
void changeDpi(forms::Form& form, int to) {
  RECT outer;
  GetWindowRect(hwndOf(form), &outer);
  SendMessageW(hwndOf(form), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&outer));
  ft::settle();
}

// Moved to a monitor of another dpi, Main keeps its layout in logical pixels at the new scale.
TEST_F(Win32Backend, AChangeOfDpiRescalesTheFormAndItsControls) {
  const int dpi = main->native()->dpi;
  const auto changeTo = [&](int to) { changeDpi(*main, to); };
  const int other = dpi == 144 ? 96 : 144;
  changeTo(other);
  RECT client, answer;
  GetClientRect(hwndOf(*main), &client);
  GetWindowRect(hwndOf(main->txtAnswear), &answer);
  EXPECT_EQ(client.right, MulDiv(442, other, 96));
  EXPECT_EQ(client.bottom, MulDiv(384, other, 96));
  EXPECT_EQ(answer.right - answer.left, MulDiv(81, other, 96));
  EXPECT_EQ(ft::clientArea(*main).width, 442) << "in logical pixels, as the program sees it";
  ft::press(*main, 224, 320, forms::vbLeftButton);
  EXPECT_EQ(draws.reseeds, 1u) << "a press lands on the ball at the new scale";
  changeTo(dpi);
  GetClientRect(hwndOf(*main), &client);
  EXPECT_EQ(client.right, MulDiv(442, dpi, 96));
}

// Moved to a monitor of 192 dpi, the sign is the one drawn for 192, copied pixel for pixel; moved back, the
// one for the screen's dpi again. Sampled on a grid over the sign's upper half, above the navy disc.
TEST_F(Win32Backend, AChangeOfDpiShowsThePicturesDrawnForTheNewDpi) {
  const int dpi = main->native()->dpi;
  for (const int to : {192, dpi}) {
    SCOPED_TRACE(to);
    changeDpi(*main, to);
    HWND box = hwndOf(main->Picture1);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Selected into a DC of the test's own only once painted: a bitmap is in one DC at a time.
    const forms::win32::Picture sign = forms::win32::picture("sign", to);
    ASSERT_EQ(sign.dpi, to);
    HDC drawn = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(drawn, sign.bitmap);
    HDC shown = GetDC(box);
    int compared = 0, differing = 0;
    for (int y = 0; y < MulDiv(130, to, 96); y += 3) {
      for (int x = 0; x < MulDiv(440, to, 96); x += 5) {
        ++compared;
        if (GetPixel(shown, x, y) != GetPixel(drawn, x, y)) ++differing;
      }
    }
    ReleaseDC(box, shown);
    SelectObject(drawn, old);
    DeleteDC(drawn);
    EXPECT_EQ(differing, 0) << "of " << compared;
  }
}

// The run at 144 dots per inch is one only if the screen says so; QUORB_WINE_DPI names it.
TEST_F(Win32Backend, FormsAreAtTheScreensDpi) {
  wchar_t asked[8] = {};
  const int expected = GetEnvironmentVariableW(L"QUORB_WINE_DPI", asked, 8) > 0 ? _wtoi(asked) : 96;
  EXPECT_EQ(main->native()->dpi, expected);
  RECT client;
  GetClientRect(hwndOf(*main), &client);
  EXPECT_EQ(client.right, MulDiv(442, expected, 96));
}

using Win32BackendDeathTest = Win32Backend;

TEST_F(Win32BackendDeathTest, AFailedCallIsReportedWithItsStepAndTheSystemsReason) {
  EXPECT_EXIT(
      {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        forms::win32::fail("SetWindowPos (move Main)");
      },
      testing::ExitedWithCode(1), "Run-time error: SetWindowPos \\(move Main\\): Invalid window handle");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
