// The pop-up menu answers to the left button only and opens at the pointer; the message boxes
// are modal with one OK button, no icon for the farewell and an error box for the fatal report.
#include <QAbstractButton>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "forms/fatal.h"
#include "program_fixture.h"
#include "test_hooks.h"

namespace {

namespace ft = forms::testing;
namespace hooks = forms::qt::hooks;

class Popups : public ProgramTest {
 protected:
  void TearDown() override {
    hooks::menuShown = nullptr;
    hooks::messageBoxShown = nullptr;
    ProgramTest::TearDown();
  }
};

TEST_F(Popups, MenuItemsIgnoreTheRightButtonAndTakeTheLeft) {
  bool openAfterRightClick = false;
  QPoint menuAt, pointerAt;
  hooks::menuShown = [&](QMenu& menu) {
    QTimer::singleShot(0, &menu, [&] {
      menuAt = menu.geometry().topLeft();
      pointerAt = QCursor::pos();
      const QPoint exitItem = menu.actionGeometry(menu.actions().at(1)).center();
      QTest::mouseClick(&menu, Qt::RightButton, Qt::NoModifier, exitItem);
      openAfterRightClick = menu.isVisible();
      const QPoint helpItem = menu.actionGeometry(menu.actions().at(0)).center();
      QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, helpItem);
    });
  };
  ft::press(*main, 220, 20, forms::vbRightButton);
  ft::settle();
  EXPECT_TRUE(openAfterRightClick) << "a right click on Exit neither ends the program nor closes the menu";
  EXPECT_FALSE(forms::ended());
  EXPECT_EQ(forms::loadedForms().size(), 2u) << "the left click chose Help";
  if (underX()) {
    EXPECT_EQ(menuAt.x(), pointerAt.x()) << "the menu's left edge is at the pointer";
  }
}

// A press and a release of different buttons on Exit: each of the menu's two guards alone keeps Exit
// from being chosen, the press guard when the left button comes up, the release guard when it went down.
struct MixedClick {
  const char* name;
  Qt::MouseButton pressed, released;
};

class MenuGuards : public Popups, public testing::WithParamInterface<MixedClick> {};

TEST_P(MenuGuards, APressAndAReleaseOfDifferentButtonsOnAnItemChooseNothing) {
  bool openAfterwards = false;
  hooks::menuShown = [&](QMenu& menu) {
    QTimer::singleShot(0, &menu, [&] {
      const QPoint exitItem = menu.actionGeometry(menu.actions().at(1)).center();
      QTest::mousePress(&menu, GetParam().pressed, Qt::NoModifier, exitItem);
      QTest::mouseRelease(&menu, GetParam().released, Qt::NoModifier, exitItem);
      openAfterwards = menu.isVisible();
      menu.close();
    });
  };
  ft::press(*main, 220, 20, forms::vbRightButton);
  ft::settle();
  EXPECT_TRUE(openAfterwards);
  EXPECT_FALSE(forms::ended());
}

INSTANTIATE_TEST_SUITE_P(Clicks, MenuGuards,
                         testing::Values(MixedClick{"right_down_left_up", Qt::RightButton, Qt::LeftButton},
                                         MixedClick{"left_down_right_up", Qt::LeftButton, Qt::RightButton}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Popups, TheFarewellIsModalWithOneOkButtonAndNoIcon) {
  QMessageBox::Icon icon = QMessageBox::Critical;
  QList<QAbstractButton*> buttons;
  QIcon buttonIcon;
  Qt::WindowModality modality = Qt::NonModal;
  bool programAlive = false;
  hooks::messageBoxShown = [&](QMessageBox& box) {
    icon = box.icon();
    buttons = box.buttons();
    buttonIcon = buttons.isEmpty() ? QIcon() : buttons.front()->icon();
    QTimer::singleShot(0, &box, [&] {
      modality = box.windowModality();
      programAlive = !forms::ended() && widget(*main)->isVisible();
      box.button(QMessageBox::Ok)->click();
    });
  };
  ft::answerMenu(1);
  ft::press(*main, 220, 20, forms::vbRightButton);
  ft::settle();
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons.size(), 1);
  EXPECT_TRUE(buttonIcon.isNull()) << "a plain OK button";
  EXPECT_EQ(modality, Qt::ApplicationModal);
  EXPECT_TRUE(programAlive) << "Main is still shown while the farewell is up";
  EXPECT_TRUE(forms::ended());
}

using PopupsDeathTest = Popups;

// The report's line on standard error comes first, then the error box; the program ends with status 1.
TEST_F(PopupsDeathTest, TheFatalReportIsAnErrorBoxNamingTheFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        hooks::messageBoxShown = [](QMessageBox& box) {
          const bool error = box.icon() == QMessageBox::Critical;
          std::fprintf(stderr, "box: %s, %s\n", qPrintable(box.text()), error ? "error icon" : "no error icon");
          QTimer::singleShot(0, &box, &QMessageBox::close);
        };
        forms::fatal("Overflow");
      },
      testing::ExitedWithCode(1), "Quorb: Run-time error: Overflow\n.*box: Run-time error: Overflow, error icon\n");
}

}  // namespace
