// What every backend must do with the program's windows: where presses land, what they do,
// the shake, the focus, the help window's lock, the pop-up menu and the farewell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle/settings.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

// The first scripted draw, 3, differs from the starting LastAnswerIndex of 0, and each later one
// differs from the one before it, so drawAnswer never has to draw again. Two equal neighbours in
// the script would break the counting in every test below.
class Conformance : public StartedProgram {
 protected:
  // drawAnswer reseeds once before each draw, so reseeds equal consultations only as long as no
  // draw is repeated.
  std::size_t consultations() const { return draws.reseeds; }
  static Help* help() { return helpWindow(); }
  void openHelp() { openHelpThroughMenu(*main); }

  // Distinct neighbours, so that every consultation draws exactly once.
  ScriptedDraws draws{{drawFor(3), drawFor(9), drawFor(17), drawFor(24)}};
};

TEST_F(Conformance, StartsWithItsLayoutAnEmptyAnswerAndTheFocusOnTheSink) {
  ASSERT_TRUE(ft::visible(*main));
  const forms::PixelRect client = ft::clientArea(*main);
  // Bounds are in twips, 15 to a pixel at 96 dpi: 6630 / 15 = 442 and 5760 / 15 = 384.
  EXPECT_EQ(client.width, 442);
  EXPECT_EQ(client.height, 384);
  EXPECT_EQ(main->txtAnswear.text(), "");
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  // Entry 25 is the table's last, so this also shows that the filling loop reaches its upper
  // bound.
  EXPECT_EQ(main->Answers(25), "Yes") << "Form_Load fills the answers";
  EXPECT_EQ(forms::loadedForms().size(), 1u) << "Help is not created before it is asked for";
  ASSERT_EQ(main->menus().size(), 1u);
  EXPECT_EQ(main->menus().front(), &main->mnuPopUp);
  EXPECT_EQ(main->mnuPopUp.caption(), "file");
  EXPECT_FALSE(main->mnuPopUp.visible()) << "no menu bar: the menu only pops up";
}

enum class Effect { Nothing, Consultation, Menu };

// A point in pixels of Main's client area, with the effect expected there from each button. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct PressCase {
  const char* name;
  int x, y;
  Effect left, right;
};

class WherePressesLand : public Conformance, public testing::WithParamInterface<PressCase> {};

// Both counters are checked after each press, so a press that consults and also opens the menu
// fails. The counts are compared as differences because the presses of one case share the same
// program.
TEST_P(WherePressesLand, LeftAndRightPressesAtAPixelOfMain) {
  const PressCase& c = GetParam();
  for (const auto& [button, effect] :
       {std::pair{forms::vbLeftButton, c.left}, std::pair{forms::vbRightButton, c.right}}) {
    const std::size_t consultationsBefore = consultations();
    const int menusBefore = ft::lastMenu().count;
    ft::press(*main, c.x, c.y, button);
    ft::settle();
    SCOPED_TRACE(button == forms::vbLeftButton ? "left" : "right");
    EXPECT_EQ(consultations() - consultationsBefore, effect == Effect::Consultation ? 1u : 0u);
    EXPECT_EQ(ft::lastMenu().count - menusBefore, effect == Effect::Menu ? 1 : 0);
  }
  const std::size_t before = consultations();
  const int menusBefore = ft::lastMenu().count;
  // ballPressed compares the button with left and right only, so a middle press falls through both
  // branches.
  ft::press(*main, c.x, c.y, forms::vbMiddleButton);
  ft::settle();
  EXPECT_EQ(consultations(), before) << "the middle button does nothing";
  EXPECT_EQ(ft::lastMenu().count, menusBefore);
}

// Multiply by 15 to find a point in the layout. The disc over the title, (224, 145), is (3360,
// 2175): inside Shape1 but above the answer box, which starts at 2400, so the press has to pass
// through the shape to Sign. Pixel 441 starts at twip 6615, just where Picture1 ends, so Main's
// own surface takes it. The credit line is tried at 5700, right of the bottom slice's edge at
// 5640, and at 5250, over the slice. Moving a control in main_form.h means working these points
// out again.
INSTANTIATE_TEST_SUITE_P(
    Pixels, WherePressesLand,
    testing::Values(PressCase{"title", 220, 20, Effect::Consultation, Effect::Menu},
                    PressCase{"title_over_the_hidden_top_slice", 100, 100, Effect::Consultation, Effect::Menu},
                    PressCase{"navy_disc_over_title", 224, 145, Effect::Consultation, Effect::Menu},
                    PressCase{"navy_disc_over_middle_slice", 224, 236, Effect::Consultation, Effect::Menu},
                    PressCase{"middle_slice", 100, 240, Effect::Consultation, Effect::Menu},
                    PressCase{"bottom_slice", 224, 320, Effect::Consultation, Effect::Menu},
                    PressCase{"answer_box", 224, 190, Effect::Nothing, Effect::Nothing},
                    PressCase{"credit_line", 380, 368, Effect::Nothing, Effect::Nothing},
                    PressCase{"credit_line_over_the_bottom_slice", 350, 368, Effect::Nothing, Effect::Nothing},
                    PressCase{"strip_at_the_right_edge", 441, 100, Effect::Nothing, Effect::Menu},
                    PressCase{"bare_background", 20, 300, Effect::Nothing, Effect::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// A form of its own that records the Shift value of each press on its surface.
struct ShiftProbe : forms::Form {
  // 1500 twips make a surface of 100 by 100 pixels, which holds the press at (40, 40).
  ShiftProbe() : forms::Form("ShiftProbe", {.caption = "Shift", .clientWidth = 1500, .clientHeight = 1500}) {
    MouseDown = [this](std::int16_t, std::int16_t shift, float, float) { shifts.push_back(shift); };
  }
  std::vector<std::int16_t> shifts;
};

TEST_F(Conformance, APressCarriesTheKeysHeldAsItsShiftValue) {
  auto& probe = forms::load<ShiftProbe>();
  forms::show(probe);
  ft::settle();
  // No key, each key alone, then all three together; comparing whole vectors checks the number and
  // order of the presses as well.
  const std::vector<std::int16_t> held = {0, forms::vbShiftMask, forms::vbCtrlMask, forms::vbAltMask,
                                          forms::vbShiftMask | forms::vbCtrlMask | forms::vbAltMask};
  for (const std::int16_t shift : held) ft::press(probe, 40, 40, forms::vbLeftButton, shift);
  ft::settle();
  EXPECT_EQ(probe.shifts, held);
}

TEST_F(Conformance, DoubleClickOnTheBallConsultsOnce) {
  ft::doubleClick(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  EXPECT_EQ(consultations(), 1u);
}

TEST_F(Conformance, ConsultationEndsWhereItStartedWithTheAnswerShownAndTheFocusOnTheSink) {
  // Each direction has 16 moves of 100 twips with alternating sign, so they cancel in pairs. As
  // 100 twips is not a whole number of pixels at 15 twips each, any rounding in the position read
  // back has to cancel too.
  const float top = main->Top();
  const float left = main->Left();
  // Text typed into the answer box must be replaced by the answer, not added to it, and the focus
  // must return to the sink.
  ft::type(main->txtAnswear, "will it rain?");
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  EXPECT_EQ(main->Top(), top);
  EXPECT_EQ(main->Left(), left);
  EXPECT_EQ(main->txtAnswear.text(), "Huh?");
  EXPECT_EQ(main->LastAnswerIndex, 3);
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  // The second scripted draw is 9. Nothing settles before the next check, so the answer must be in
  // place when the press returns.
  ft::press(*main, 220, 20, forms::vbLeftButton);
  EXPECT_EQ(main->txtAnswear.text(), "I'm on my break!");
}

// The answer appears once the window is still: at every frame of the shake the box shows the one
// from before.
TEST_F(Conformance, DuringTheShakeTheBoxStillShowsThePreviousAnswer) {
  // This consultation puts draw 3, "Huh?", on display, so that the shake recorded next has a
  // previous answer to show.
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  std::vector<std::string> shown;
  ft::onEachFrame([&](forms::Form& form) {
    if (&form == main) shown.push_back(main->txtAnswear.text());
  });
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  // ShakeBall holds one frame after each move, so exactly 2 * 16 = 32 entries are expected.
  // Setting the text before the shake would put the new answer among them.
  EXPECT_EQ(shown, std::vector<std::string>(Main::kShake.moves(), "Huh?"));
  EXPECT_EQ(main->txtAnswear.text(), "I'm on my break!");
}

TEST_F(Conformance, DismissedMenuChangesNothing) {
  ft::press(*main, 224, 320, forms::vbLeftButton);
  const std::string shown = main->txtAnswear.text();
  // -1 stands for closing the menu without a choice; 0 and 1 pick Help and Exit, in the order the
  // items are declared.
  ft::answerMenu(-1);
  ft::press(*main, 224, 320, forms::vbRightButton);
  ft::settle();
  EXPECT_EQ(ft::lastMenu().items, (std::vector<std::string>{"Help", "Exit"}));
  EXPECT_EQ(main->txtAnswear.text(), shown);
  EXPECT_TRUE(main->Enabled());
  EXPECT_EQ(forms::loadedForms().size(), 1u);
  EXPECT_EQ(ft::lastMessageBox().count, 0);
  EXPECT_FALSE(forms::ended());
}

// The program may end while the menu is up; the item chosen afterwards then runs nothing.
TEST_F(Conformance, AChoiceMadeAfterTheProgramEndedRunsNoHandler) {
  // Both the action and the menu's answer are set before the press, because the menu opens while
  // the press is being handled.
  ft::duringNextModal([] { forms::End(); });
  ft::answerMenu(0);
  ft::press(*main, 220, 20, forms::vbRightButton);
  ft::settle();
  EXPECT_TRUE(forms::ended());
  EXPECT_TRUE(forms::loadedForms().empty()) << "Help was not opened";
}

TEST_F(Conformance, HelpLocksMainUntilBack) {
  openHelp();
  Help* opened = help();
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(ft::visible(*opened));
  // 3405 / 15 = 227 and 1635 / 15 = 109.
  EXPECT_EQ(ft::clientArea(*opened).width, 227);
  EXPECT_EQ(ft::clientArea(*opened).height, 109);
  EXPECT_EQ(forms::focusedControl(), &opened->cmdBack);
  EXPECT_FALSE(main->Enabled());
  // The form's property and the native window's state are checked separately, since both must
  // follow the lock.
  EXPECT_FALSE(ft::nativeEnabled(*main));

  // Help was itself opened through the menu, so the count is compared with this value and not with
  // zero.
  const int menus = ft::lastMenu().count;
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::press(*main, 224, 320, forms::vbRightButton);
  ft::settle();
  EXPECT_EQ(consultations(), 0u) << "a locked Main takes no press";
  EXPECT_EQ(ft::lastMenu().count, menus);

  // The point is (3060, 840) in twips, inside cmdBack's 2760 to 3375 by 120 to 1575. Once the
  // press unloads Help, the pointer in opened must not be used again.
  ft::press(*opened, 204, 56, forms::vbLeftButton);  // the Back button
  ft::settle();
  EXPECT_EQ(help(), nullptr);
  EXPECT_TRUE(main->Enabled());
  EXPECT_TRUE(ft::nativeEnabled(*main));
  ft::press(*main, 224, 320, forms::vbLeftButton);
  EXPECT_EQ(consultations(), 1u) << "Main takes presses again";
}

TEST_F(Conformance, ClosingHelpThroughItsFrameUnlocksMainAndAFreshHelpLooksTheSame) {
  openHelp();
  ASSERT_NE(help(), nullptr);
  // Closing by the frame does not go through cmdBack_Click, so Main is unlocked here only because
  // Form_Unload does it.
  ft::closeByFrame(*help());
  ft::settle();
  EXPECT_EQ(help(), nullptr);
  EXPECT_TRUE(main->Enabled());
  EXPECT_TRUE(ft::nativeEnabled(*main));

  openHelp();
  Help* second = help();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->props().caption, "Help on the Quorb");
  EXPECT_EQ(ft::clientArea(*second).width, 227);
  EXPECT_EQ(forms::focusedControl(), &second->cmdBack);
  EXPECT_FALSE(main->Enabled());
}

TEST_F(Conformance, LockedMainRefusesToCloseThroughItsFrame) {
  openHelp();
  ft::closeByFrame(*main);
  ft::settle();
  // Main and Help both remain loaded.
  EXPECT_EQ(forms::loadedForms().size(), 2u);
  EXPECT_TRUE(ft::visible(*main));
}

TEST_F(Conformance, ClosingMainThroughItsFrameEndsTheProgramSilently) {
  ft::closeByFrame(*main);
  ft::settle();
  EXPECT_TRUE(forms::loadedForms().empty());
  // The farewell belongs to mnuExit_Click, so closing by the frame shows no box.
  EXPECT_EQ(ft::lastMessageBox().count, 0);
}

// Closing the last window ends the program: the event loop returns instead of waiting on with no window.
TEST_F(Conformance, EventLoopReturnsAfterMainIsClosedByItsFrame) {
  ft::closeByFrame(*main);
  EXPECT_EQ(forms::runEventLoop(), 0);
  EXPECT_TRUE(forms::loadedForms().empty());
}

struct Farewell {
  const char* name;
  ft::BoxClosed closed;
};

class ExitSaysGoodbye : public Conformance, public testing::WithParamInterface<Farewell> {};

// However the farewell is closed, by OK, Escape or its frame, the program ends then.
TEST_P(ExitSaysGoodbye, ThenEndsWhenTheBoxIsClosed) {
  // Item 1 is Exit. Its answer and the way the box closes are both set before the press that sets
  // them off.
  ft::answerMenu(1);
  ft::answerMessageBox(GetParam().closed);
  ft::press(*main, 220, 20, forms::vbRightButton);
  ft::settle();
  const ft::MessageBoxSeen box = ft::lastMessageBox();
  EXPECT_EQ(box.count, 1);
  // The text is spelled out here instead of calling farewellText, so a change to its wording fails
  // the test.
  EXPECT_EQ(box.text, "Please visit the ZORVIX homepage at " + std::string(kHomepageUrl) + " or drop us a line at " +
                          std::string(kAuthorEmail));
  EXPECT_EQ(box.title, "ZORVIX Quorb");
  EXPECT_EQ(box.style, 0);
  // mnuExit_Click calls End only after MsgBox returns, so Main is still loaded while the box is
  // shown.
  EXPECT_EQ(box.formsWhenShown, 1) << "the program is still there while the box is up";
  EXPECT_TRUE(forms::ended());
  EXPECT_TRUE(forms::loadedForms().empty());
}

INSTANTIATE_TEST_SUITE_P(Closed, ExitSaysGoodbye,
                         testing::Values(Farewell{"by_ok", ft::BoxClosed::ByOk},
                                         Farewell{"by_escape", ft::BoxClosed::ByEscape},
                                         Farewell{"by_frame", ft::BoxClosed::ByFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
