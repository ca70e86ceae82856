// A whole session driven through real windows, for the memory checker: start, 50 consultations,
// 20 Help cycles, a dismissed pop-up menu, then Exit.
#include <gtest/gtest.h>

#include "support/program.h"

namespace ft = forms::testing;

namespace {

TEST(Session, StartConsultHelpDismissExit) {
  forms::setFrameHold(false);  // the shake's pauses only cost time under the checker
  Main& main = forms::start<Main>();
  ft::settle();
  for (int i = 0; i < 50; ++i) ft::press(main, 224, 320, forms::vbLeftButton);
  ft::settle();
  EXPECT_FALSE(main.txtAnswear.text().empty());

  for (int i = 0; i < 20; ++i) {
    Help* opened = openHelpThroughMenu(main);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(forms::loadedForms().size(), 2u);
    Help& help = *opened;
    if (i % 2 == 0) {
      ft::press(help, 204, 56, forms::vbLeftButton);
    } else {
      ft::closeByFrame(help);
    }
    ft::settle();
    ASSERT_EQ(forms::loadedForms().size(), 1u);
  }

  ft::answerMenu(-1);
  ft::press(main, 224, 320, forms::vbRightButton);
  ft::settle();
  EXPECT_EQ(forms::loadedForms().size(), 1u);

  ft::answerMenu(1);
  ft::answerMessageBox();
  ft::press(main, 224, 320, forms::vbRightButton);
  ft::settle();
  EXPECT_TRUE(forms::ended());
  EXPECT_TRUE(forms::loadedForms().empty());
}

}  // namespace
