// Main's start, its mouse commands, the pop-up menu and the farewell.
#include "main_window/main_form.h"

#include "forms/random.h"
#include "forms/runtime.h"
#include "help_window/help_form.h"
#include "oracle/settings.h"

Main::Main()
    : forms::Form("Main", {.caption = "The Quorb by ZORVIX!",
                           .clientWidth = 6630,
                           .clientHeight = 5760,
                           .backColor = forms::colors::highlightText,
                           .icon = "quorb"}) {
  MouseDown = forms::handler(this, &Main::Form_MouseDown);
  Sign.MouseDown = forms::handler(this, &Main::Sign_MouseDown);
  BallTop.MouseDown = forms::handler(this, &Main::BallTop_MouseDown);
  BallMiddle.MouseDown = forms::handler(this, &Main::BallMiddle_MouseDown);
  BallBottom.MouseDown = forms::handler(this, &Main::BallBottom_MouseDown);
  txtGetFocas.KeyDown = [this](forms::Key KeyCode) { return txtGetFocas_KeyDown(KeyCode); };
  mnuHelp.Click = forms::handler(this, &Main::mnuHelp_Click);
  mnuExit.Click = forms::handler(this, &Main::mnuExit_Click);
  // What a screen reader reads out for the controls that show no caption.
  txtAnswear.setAccessibleName("Answer");
  txtGetFocas.setAccessibleName("Ask your question out loud");
  txtGetFocas.setAccessibleDescription("then press Enter to consult the Quorb; the menu key opens Help and Exit");
  // Each answer is read out as it appears, while the focus stays on the sink.
  txtAnswear.setLive(true);
  Sign.setAccessibleName("Quorb");
  BallTop.setAccessibleName("Quorb, top");
  BallMiddle.setAccessibleName("Quorb, middle");
  BallBottom.setAccessibleName("Quorb, bottom");
  // The sink's focus is shown around the ball, which is round: as tall as its slices are wide.
  const forms::Bounds picture = Picture1.bounds();
  const forms::Bounds top = BallTop.bounds();
  txtGetFocas.showFocusAround({picture.left + top.left, picture.top + top.top, top.width, top.width});
}

void Main::Form_Load() { fillAnswers(Answers, kHomepageUrl); }

// The window's own surface opens the menu but never consults the ball.
void Main::Form_MouseDown(std::int16_t Button, std::int16_t, float, float) {
  if (Button == forms::vbRightButton) PopupMenu(mnuPopUp);
}

// The keyboard's way to the ball, for the focus sink that always holds the focus: Return is a left
// press at the centre of the ball's window, the menu key opens the pop-up menu there.
bool Main::txtGetFocas_KeyDown(forms::Key KeyCode) {
  const forms::Bounds ball = BallMiddle.bounds();
  const float X = static_cast<float>(ball.width) / 2;
  const float Y = static_cast<float>(ball.height) / 2;
  if (KeyCode == forms::Key::Return) {
    BallMiddle_MouseDown(forms::vbLeftButton, 0, X, Y);
  } else {
    PopupMenu(mnuPopUp, static_cast<float>(ball.left) + X, static_cast<float>(ball.top) + Y);
  }
  return true;
}

void Main::Sign_MouseDown(std::int16_t Button, std::int16_t, float, float) { ballPressed(Button); }
void Main::BallTop_MouseDown(std::int16_t Button, std::int16_t, float, float) { ballPressed(Button); }
void Main::BallMiddle_MouseDown(std::int16_t Button, std::int16_t, float, float) { ballPressed(Button); }
void Main::BallBottom_MouseDown(std::int16_t Button, std::int16_t, float, float) { ballPressed(Button); }

void Main::ballPressed(std::int16_t Button) {
  if (Button == forms::vbLeftButton) {
    ShakeBall();
  } else if (Button == forms::vbRightButton) {
    PopupMenu(mnuPopUp);
  }
}

void Main::ShakeBall() {
  // Each move starts from the position read back from the window, up then down, and so on.
  for (int move = 0; move < kShake.movesPerDirection; ++move) {
    Top(Top() + (move % 2 == 0 ? -kShake.step : kShake.step));
    forms::holdFrame(*this);
  }
  for (int move = 0; move < kShake.movesPerDirection; ++move) {
    Left(Left() + (move % 2 == 0 ? -kShake.step : kShake.step));
    forms::holdFrame(*this);
  }
  AnswerIndex = drawAnswer(LastAnswerIndex, forms::randomSource());
  txtAnswear.setText(Answers(AnswerIndex));
  LastAnswerIndex = AnswerIndex;
  txtGetFocas.SetFocus();
}

void Main::mnuHelp_Click() {
  forms::show(forms::load<Help>(*this));
  Enabled(false);
}

void Main::mnuExit_Click() {
  forms::MsgBox(farewellText(), 0, "ZORVIX Quorb");
  forms::End();
}

std::string farewellText() {
  return "Please visit the ZORVIX homepage at " + std::string(kHomepageUrl) + " or drop us a line at " +
         std::string(kAuthorEmail);
}
