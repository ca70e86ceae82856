// The program's keys on Win32 beyond the conformance suite's, posted to the focused sink and handled by the
// program's own message loop: Return consults once however long it is held; the context-menu key and a
// keyboard WM_CONTEXTMENU open the program's menu, its window on the ball with its first item
// highlighted, and leave no edit box's menu open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "native.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

HWND hwndOf(const forms::Control& control) { return control.native()->hwnd; }

// Ends any menu still up after a while, so that a menu nobody answers (the edit box's) fails the test
// instead of hanging it.
bool menuLeftOpen = false;
void CALLBACK endStrayMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  menuLeftOpen = true;
  EndMenu();
}

class Win32Keys : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    menuLeftOpen = false;
    ASSERT_EQ(forms::focusedControl(), &main->txtGetFocas);
  }

  // Runs the program's own loop over what has been posted, as the running program does, until nothing is
  // left and no menu is up. (A quit posted at once would end the menu's own loop too.)
  void runLoop() {
    const UINT_PTR guard = SetTimer(nullptr, 0, 3000, endStrayMenu);
    const UINT_PTR idle = SetTimer(nullptr, 0, 50, quitWhenIdle);
    EXPECT_EQ(forms::runEventLoop(), 0);
    KillTimer(nullptr, idle);
    KillTimer(nullptr, guard);
  }
  // A timer's message comes only when no posted message is waiting.
  static void CALLBACK quitWhenIdle(HWND, UINT, UINT_PTR, DWORD) {
    if (FindWindowW(L"#32768", nullptr) == nullptr || !IsWindowVisible(FindWindowW(L"#32768", nullptr))) {
      PostQuitMessage(0);
    }
  }

  ScriptedDraws draws{{drawFor(3), drawFor(9)}};
};

// What the open menu shows, read from its own window while it is up.
struct OpenMenu {
  bool firstCurrent = false;
  bool secondCurrent = true;
  RECT place{};
};

OpenMenu readOpenMenu() {
  OpenMenu seen;
  HWND window = FindWindowW(L"#32768", nullptr);
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  seen.firstCurrent = (GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0;
  seen.secondCurrent = (GetMenuState(menu, 1, MF_BYPOSITION) & MF_HILITE) != 0;
  GetWindowRect(window, &seen.place);
  return seen;
}

struct MenuKey {
  const char* name;
  std::function<void(HWND sink)> send;
  friend void PrintTo(const MenuKey& key, std::ostream* out) { *out << key.name; }
};

class MenuKeys : public Win32Keys, public testing::WithParamInterface<MenuKey> {};

TEST_P(MenuKeys, OpenTheProgramsMenuAtTheBallWithHelpCurrent) {
  OpenMenu seen;
  ft::duringNextModal([&] { seen = readOpenMenu(); });
  ft::answerMenu(0);
  GetParam().send(hwndOf(main->txtGetFocas));
  runLoop();
  EXPECT_FALSE(menuLeftOpen) << "no other menu was left open";
  EXPECT_EQ(ft::lastMenu().count, 1);
  EXPECT_EQ(ft::lastMenu().items, (std::vector<std::string>{"Help", "Exit"}));
  EXPECT_TRUE(seen.firstCurrent);
  EXPECT_FALSE(seen.secondCurrent);
  RECT ball{};
  GetWindowRect(hwndOf(main->Picture1), &ball);
  EXPECT_TRUE(PtInRect(&ball, POINT{seen.place.left, seen.place.top})) << "the menu's corner lies on the ball";
  EXPECT_NE(helpWindow(), nullptr) << "Help, the current item, was chosen";
  EXPECT_EQ(draws.reseeds, 0u) << "no consultation";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    testing::Values(MenuKey{"context_menu_key",
                            [](HWND sink) {
                              PostMessageW(sink, WM_KEYDOWN, VK_APPS, 0x015D0001);
                              PostMessageW(sink, WM_KEYUP, VK_APPS, 0xC15D0001);
                            }},
                    // What the system sends for the context-menu key to a window that does not take it first.
                    MenuKey{"keyboard_context_menu_message",
                            [](HWND sink) { PostMessageW(sink, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(sink), -1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32Keys, ReturnOnTheSinkConsultsOnceHoweverLongItIsHeld) {
  HWND sink = hwndOf(main->txtGetFocas);
  PostMessageW(sink, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  for (int repeat = 0; repeat < 3; ++repeat) PostMessageW(sink, WM_KEYDOWN, VK_RETURN, 0x401C0001);
  PostMessageW(sink, WM_KEYUP, VK_RETURN, 0xC01C0001);
  runLoop();
  EXPECT_EQ(draws.reseeds, 1u);
  EXPECT_FALSE(main->txtAnswear.text().empty());
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  EXPECT_EQ(ft::lastMenu().count, 0);

  // Pressed again, it consults again.
  PostMessageW(sink, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(sink, WM_KEYUP, VK_RETURN, 0xC01C0001);
  runLoop();
  EXPECT_EQ(draws.reseeds, 2u);
}

// With Ctrl or Alt held, Return and the menu key are the window's: no consultation, no program menu. The
// modifier is held in the thread's key state, which the window system's key state reads; a key with Alt
// held comes as a system key, as the system sends it. (Shift+F10 with either is left out: the window's
// default handling opens the program's menu for it as for Shift+F10 alone.)
TEST_F(Win32Keys, WithCtrlOrAltHeldReturnAndTheMenuKeyAreNotTaken) {
  const struct {
    const char* name;
    BYTE modifier;
    WPARAM key;
  } cases[] = {
      {"Ctrl+Return", VK_CONTROL, VK_RETURN},
      {"Ctrl+menu key", VK_CONTROL, VK_APPS},
      {"Alt+Return", VK_MENU, VK_RETURN},
      {"Alt+menu key", VK_MENU, VK_APPS},
  };
  HWND sink = hwndOf(main->txtGetFocas);
  for (const auto& stroke : cases) {
    SCOPED_TRACE(stroke.name);
    BYTE state[256] = {};
    state[stroke.modifier] = 0x80;
    ASSERT_TRUE(SetKeyboardState(state));
    const bool alt = stroke.modifier == VK_MENU;
    const LPARAM context = alt ? 0x20000001 : 0x00000001;
    PostMessageW(sink, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, stroke.key, context);
    PostMessageW(sink, alt ? WM_SYSKEYUP : WM_KEYUP, stroke.key, context | static_cast<LPARAM>(0xC0000000));
    runLoop();
    BYTE released[256] = {};
    SetKeyboardState(released);
    EXPECT_EQ(draws.reseeds, 0u);
    EXPECT_EQ(ft::lastMenu().count, 0);
    EXPECT_TRUE(main->txtAnswear.text().empty());
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
