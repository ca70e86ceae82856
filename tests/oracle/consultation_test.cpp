// A consultation on the headless backend: the shake's moves with their holds, the answer shown, and the
// draw's repeat avoidance on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "headless.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace {

// Presses the ball on a started form and checks what the consultation leaves behind: recorded
// steps, shown text, indexes, focus and announcements. ScriptedDraws decides which entries come
// up, with drawFor turning an index into a draw value. The form tests create it before the press
// and do not pass it on, while RepeatAvoidance hands it straight to drawAnswer and needs no form.
void pressTheBall(Main& main) { forms::testing::press(main, 224, 320, forms::vbLeftButton); }

class Consultation : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    // Comes after the base SetUp, so that anything recorded during startup is dropped and the list
    // begins with the press.
    forms::headless::clearSteps();
  }
};

TEST_F(Consultation, ShakesVerticallyThenHorizontallyHoldingEachPosition) {
  ScriptedDraws draws({drawFor(4)});
  const forms::PixelRect start = forms::testing::clientArea(*main);
  pressTheBall(*main);

  // 100 twips is 6 2/3 pixels: up to the nearest pixel, then back from the position read there.
  const int up = forms::twipsToPixels(forms::pixelsToTwips(start.top) - Main::kShake.step);
  // With 15 twips to a pixel, a start at pixel 40 is 600 twips; less 100 that is 500, or 33 1/3
  // pixels, which rounds to 33, 7 pixels away.
  const int left = forms::twipsToPixels(forms::pixelsToTwips(start.left) - Main::kShake.step);
  std::vector<forms::headless::Step> expected;
  // Even moves go away and odd ones return, so the count must be even for the horizontal half to
  // begin at start.top.
  for (int i = 0; i < Main::kShake.movesPerDirection; ++i) {
    const forms::headless::Point at{start.left, i % 2 == 0 ? up : start.top};
    expected.push_back({forms::headless::Step::Move, at});
    expected.push_back({forms::headless::Step::Hold, at});
  }
  for (int i = 0; i < Main::kShake.movesPerDirection; ++i) {
    const forms::headless::Point at{i % 2 == 0 ? left : start.left, start.top};
    expected.push_back({forms::headless::Step::Move, at});
    expected.push_back({forms::headless::Step::Hold, at});
  }
  EXPECT_EQ(forms::headless::steps(), expected);
  EXPECT_EQ(expected.size(), 2u * static_cast<std::size_t>(Main::kShake.moves()));
  // The expected positions use the program's own conversions, so this fixed number pins the
  // rounding separately.
  EXPECT_EQ(up, start.top - 7) << "100 twips up";
}

TEST_F(Consultation, ShowsTheDrawnEntryReplacingTypedTextAndMovesTheFocusToTheSink) {
  forms::testing::type(main->txtAnswear, "typed by the user");
  // Without the focus here first, the last check could pass with no focus change.
  ASSERT_EQ(forms::focusedControl(), &main->txtAnswear);
  ScriptedDraws draws({drawFor(14)});
  pressTheBall(*main);
  EXPECT_EQ(main->txtAnswear.text(), "What do you think i am, a Quorb?!");
  EXPECT_EQ(main->AnswerIndex, 14);
  EXPECT_EQ(main->LastAnswerIndex, 14);
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
}

// The answer box is live: each answer is read out once, whole, and nothing else is.
TEST_F(Consultation, EachAnswerIsReadOutOnceAsItAppears) {
  ScriptedDraws draws({drawFor(22), drawFor(25)});  // 22 is the long entry, cut off on screen
  main->txtGetFocas.setText("will it rain?");
  EXPECT_EQ(forms::headless::announced().count, 0) << "only the live box is read out";
  pressTheBall(*main);
  EXPECT_EQ(forms::headless::announced().count, 1);
  EXPECT_EQ(forms::headless::announced().last, main->Answers(22));
  pressTheBall(*main);
  EXPECT_EQ(forms::headless::announced().count, 2);
  EXPECT_EQ(forms::headless::announced().last, "Yes");
}

TEST_F(Consultation, TheAnswerOnDisplayIsAvoidedByTheNextConsultation) {
  // The first press takes 5; the second draws 5 again, rejects it and takes 7, which makes three
  // draws.
  ScriptedDraws draws({drawFor(5), drawFor(5), drawFor(7)});
  pressTheBall(*main);
  pressTheBall(*main);
  EXPECT_EQ(draws.draws, 3u);
  EXPECT_EQ(main->txtAnswear.text(), main->Answers(7));
}

TEST_F(Consultation, TheEndsOfTheTableAreReachable) {
  // The second value lies above 47/48, where the interval of entry 25 begins.
  ScriptedDraws draws({0.0f, 0x1.fffffep-1f});  // r = 0 and the largest float below 1
  pressTheBall(*main);
  EXPECT_EQ(main->txtAnswear.text(), "What?");
  pressTheBall(*main);
  EXPECT_EQ(main->txtAnswear.text(), "Yes");
}

// Where the program reads the form at each frame of a consultation: what ShakeBall's arithmetic sees.
std::vector<std::pair<float, float>> readBackAtEachFrame(Main& main) {
  std::vector<std::pair<float, float>> seen;
  forms::testing::onEachFrame([&](forms::Form& form) { seen.emplace_back(form.Top(), form.Left()); });
  pressTheBall(main);
  forms::testing::onEachFrame(nullptr);
  return seen;
}

std::size_t count(forms::headless::Step::Kind kind) {
  const auto& steps = forms::headless::steps();
  return static_cast<std::size_t>(
      std::count_if(steps.begin(), steps.end(), [&](const auto& s) { return s.kind == kind; }));
}

// These tests turn the system's setting for less motion on, each for itself: it is what they are about.
// The consultation without it is the one above, with the setting off as a system has it by default.
TEST_F(Consultation, WithLessMotionNothingMovesYetEachFrameIsHeldAndTheProgramReadsTheShakeBack) {
  ScriptedDraws draws({drawFor(4), drawFor(9)});
  const std::vector<std::pair<float, float>> moving = readBackAtEachFrame(*main);
  ASSERT_EQ(count(forms::headless::Step::Move), static_cast<std::size_t>(Main::kShake.moves()));
  const forms::PixelRect before = forms::testing::clientArea(*main);
  forms::headless::clearSteps();

  forms::headless::setReducedMotion(true);
  const std::vector<std::pair<float, float>> still = readBackAtEachFrame(*main);
  EXPECT_EQ(still, moving) << "the positions read back follow the same arithmetic";
  EXPECT_EQ(count(forms::headless::Step::Move), 0u) << "the window's move is never asked for";
  const forms::headless::Point at{before.left, before.top};
  EXPECT_EQ(forms::headless::steps(), std::vector<forms::headless::Step>(static_cast<std::size_t>(Main::kShake.moves()),
                                                                         {forms::headless::Step::Hold, at}))
      << "each move's frame is held where the window stays";
  EXPECT_EQ(main->txtAnswear.text(), main->Answers(9));
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  EXPECT_EQ(main->Top(), forms::pixelsToTwips(before.top)) << "the form reads back where its window is once still";
}

// The setting is read as a consultation's shake starts, so a change reaches the next consultation and
// never splits a shake in two.
TEST_F(Consultation, TheSettingForLessMotionIsReadAsEachShakeStarts) {
  int frame = 0;
  forms::testing::onEachFrame([&](forms::Form&) {
    if (++frame == 3) forms::headless::setReducedMotion(true);
  });
  pressTheBall(*main);
  EXPECT_EQ(count(forms::headless::Step::Move), static_cast<std::size_t>(Main::kShake.moves()))
      << "turned on during a shake: that shake runs to its end";
  forms::testing::onEachFrame(nullptr);

  forms::headless::clearSteps();
  pressTheBall(*main);
  EXPECT_EQ(count(forms::headless::Step::Move), 0u) << "the next consultation moves nothing";

  forms::headless::setReducedMotion(false);
  forms::headless::clearSteps();
  pressTheBall(*main);
  EXPECT_EQ(count(forms::headless::Step::Move), static_cast<std::size_t>(Main::kShake.moves())) << "turned off again";
}

struct RepeatCase {
  const char* name;
  // 0 stands for no answer yet: the table starts at 1, so no draw can equal it.
  std::int16_t onDisplay;
  // May hold more values than are used; a leftover shows that drawing stopped in time.
  std::vector<int> drawn;  // indexes the draws give, in order
  std::size_t expectedDraws;
  std::int16_t expectedIndex;
};

class RepeatAvoidance : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatAvoidance, DrawsAgainAtMostTwiceWhileEqualToTheAnswerOnDisplay) {
  const RepeatCase& c = GetParam();
  std::vector<float> values;
  for (int index : c.drawn) values.push_back(drawFor(index));
  ScriptedDraws draws(values);
  EXPECT_EQ(drawAnswer(c.onDisplay, draws), c.expectedIndex);
  EXPECT_EQ(draws.draws, c.expectedDraws);
  EXPECT_EQ(draws.reseeds, c.expectedDraws) << "every draw reseeds first";
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatAvoidance,
                         testing::Values(RepeatCase{"first_consultation_draws_once", 0, {1}, 1, 1},
                                         RepeatCase{"different_draw_stands", 5, {6, 7}, 1, 6},
                                         RepeatCase{"equal_draw_draws_again", 5, {5, 7}, 2, 7},
                                         RepeatCase{"two_equal_draws_lead_to_a_third", 5, {5, 5, 9}, 3, 9},
                                         RepeatCase{"third_draw_stands_even_when_equal", 25, {25, 25, 25, 3}, 3, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
