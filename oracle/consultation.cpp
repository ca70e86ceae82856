// ShakeBall: the window shakes, an answer is drawn avoiding the one on display, and shown.
#include "forms/numeric.h"
#include "forms/random.h"
#include "forms/runtime.h"
#include "oracle/oracle.h"

namespace {

constexpr forms::Twips kShakeStep = 100;
constexpr int kMovesPerDirection = 16;

}  // namespace

Oracle::Oracle(forms::Form& window, forms::TextBox& txtAnswear, forms::TextBox& txtGetFocas)
    : window_(window), txtAnswear_(txtAnswear), txtGetFocas_(txtGetFocas) {}

void Oracle::ShakeBall() {
  // Each move starts from the position read back from the window, up then down, and so on.
  for (int move = 0; move < kMovesPerDirection; ++move) {
    window_.setTop(window_.Top() + (move % 2 == 0 ? -kShakeStep : kShakeStep));
    forms::holdFrame(window_);
  }
  for (int move = 0; move < kMovesPerDirection; ++move) {
    window_.setLeft(window_.Left() + (move % 2 == 0 ? -kShakeStep : kShakeStep));
    forms::holdFrame(window_);
  }

  // Draw again, at most twice, while the draw equals the answer on display; the third stands.
  DrawAnswer();
  if (AnswerIndex == LastAnswerIndex) {
    DrawAnswer();
    if (AnswerIndex == LastAnswerIndex) DrawAnswer();
  }

  txtAnswear_.setText(Answers(AnswerIndex));
  LastAnswerIndex = AnswerIndex;
  txtGetFocas_.SetFocus();
}

void Oracle::DrawAnswer() {
  forms::Randomize();
  const float r = forms::Rnd();
  AnswerIndex = answerIndexFor(r);
}

std::int16_t answerIndexFor(float r) {
  // r * 24 + 1 is exact in double for every float r. In single precision 15 values of r lie so close to an
  // interval's edge, 7 just below it and 8 just above, that the sum rounds onto the half itself, which then
  // goes to the even neighbour: the answer on the other side of the edge.
  return forms::toInt16(static_cast<double>(r) * 24.0 + 1.0);
}
