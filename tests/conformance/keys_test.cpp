// The keyboard's way to the ball on every backend: Return on the focus sink consults it, the menu key
// and Shift+F10 open the program's own pop-up menu at the ball, and a locked Main takes neither.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/events.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

class Keys : public StartedProgram {
 protected:
  ScriptedDraws draws{{drawFor(3), drawFor(9)}};
};

TEST_F(Keys, ReturnOnTheSinkConsultsAsALeftPressOnTheBallDoes) {
  const float top = main->Top();
  const float left = main->Left();
  ASSERT_EQ(forms::focusedControl(), &main->txtGetFocas);
  ft::pressKey(*main, ft::Keystroke::Return);
  ft::settle();
  EXPECT_EQ(draws.reseeds, 1u);
  EXPECT_EQ(main->txtAnswear.text(), "Huh?");
  EXPECT_EQ(main->Top(), top);
  EXPECT_EQ(main->Left(), left);
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  EXPECT_EQ(main->txtGetFocas.text(), "") << "Return types nothing into the sink";
  EXPECT_EQ(ft::lastMenu().count, 0);
}

class MenuKeys : public Keys, public testing::WithParamInterface<ft::Keystroke> {};

// The menu opens at the centre of the ball's window with "Help" current; choosing it opens Help.
TEST_P(MenuKeys, OpenTheProgramsMenuAtTheBallWithItsFirstItemCurrent) {
  ft::answerMenu(0);
  ft::pressKey(*main, GetParam());
  ft::settle();
  const ft::MenuSeen seen = ft::lastMenu();
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.items, (std::vector<std::string>{"Help", "Exit"}));
  ASSERT_TRUE(seen.at.has_value());
  EXPECT_EQ(seen.at->x, 224);
  EXPECT_EQ(seen.at->y, 191);
  EXPECT_EQ(seen.current, 0);
  EXPECT_NE(helpWindow(), nullptr);
  EXPECT_EQ(draws.reseeds, 0u);
}

INSTANTIATE_TEST_SUITE_P(Keystrokes, MenuKeys, testing::Values(ft::Keystroke::MenuKey, ft::Keystroke::ShiftF10),
                         [](const auto& info) {
                           return std::string(info.param == ft::Keystroke::MenuKey ? "MenuKey" : "ShiftF10");
                         });

TEST_F(Keys, APressOpensTheMenuAtThePointerWithNoItemCurrent) {
  ft::press(*main, 224, 320, forms::vbRightButton);
  ft::settle();
  EXPECT_EQ(ft::lastMenu().count, 1);
  EXPECT_FALSE(ft::lastMenu().at.has_value());
  EXPECT_EQ(ft::lastMenu().current, -1);
}

// Help closed by Back or through its frame gives the focus back to the sink, where Return consults
// at once: a key typed there reaches neither the answer box nor the gone Help.
enum class HelpClosed { ByBack, ByFrame };
class KeysAfterHelp : public Keys, public testing::WithParamInterface<HelpClosed> {};

TEST_P(KeysAfterHelp, ReturnRightAfterHelpClosesConsults) {
  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  if (GetParam() == HelpClosed::ByBack) {
    ft::press(*help, 204, 56, forms::vbLeftButton);
  } else {
    ft::closeByFrame(*help);
  }
  ft::settle();
  ASSERT_EQ(helpWindow(), nullptr);
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  ft::pressKey(*main, ft::Keystroke::Return);
  ft::settle();
  EXPECT_EQ(draws.reseeds, 1u);
  EXPECT_EQ(main->txtAnswear.text(), "Huh?") << "Return wrote into the answer box instead of consulting";
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
}

INSTANTIATE_TEST_SUITE_P(HelpClosed, KeysAfterHelp, testing::Values(HelpClosed::ByBack, HelpClosed::ByFrame),
                         [](const auto& info) {
                           return std::string(info.param == HelpClosed::ByBack ? "Back" : "Frame");
                         });

// Sent straight to the sink, as a screen reader's synthesised key could be: the lock holds.
TEST_F(Keys, ALockedMainTakesNoKey) {
  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  const int menus = ft::lastMenu().count;
  EXPECT_FALSE(forms::events::keyDown(main->txtGetFocas, forms::Key::Return));
  EXPECT_FALSE(forms::events::keyDown(main->txtGetFocas, forms::Key::ContextMenu));
  ft::pressKey(*main, ft::Keystroke::Return);
  ft::settle();
  EXPECT_EQ(draws.reseeds, 0u);
  EXPECT_EQ(ft::lastMenu().count, menus);
  EXPECT_EQ(main->txtAnswear.text(), "");
}

// The program may end while its menu is up; a key that reaches the sink afterwards, before the forms are
// gone, runs no handler: no consultation, no menu.
TEST_F(Keys, AKeyAfterTheProgramEndedIsNotTaken) {
  std::vector<bool> taken;
  ft::duringNextModal([&] {
    forms::End();
    for (const forms::Key key : {forms::Key::Return, forms::Key::ContextMenu}) {
      taken.push_back(forms::events::keyDown(main->txtGetFocas, key));
    }
  });
  ft::answerMenu(-1);
  ft::press(*main, 224, 320, forms::vbRightButton);
  ft::settle();
  EXPECT_TRUE(forms::ended());
  EXPECT_EQ(taken, (std::vector<bool>{false, false}));
  EXPECT_EQ(draws.reseeds, 0u);
  EXPECT_EQ(ft::lastMenu().count, 1);
}

}  // namespace
