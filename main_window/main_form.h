// Main: the ball under its arched title, the answer box in the ball's window, and the pop-up menu.
#pragma once

#include <cstdint>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "oracle/oracle.h"

// How a consultation shakes the window: movesPerDirection moves up and down, then as many left and
// right, each step twips away from the position read back before it.
struct ShakePlan {
  int movesPerDirection;
  forms::Twips step;
  constexpr int moves() const { return 2 * movesPerDirection; }
};

class Main : public forms::Form {
 public:
  Main();

  static constexpr ShakePlan kShake{.movesPerDirection = 16, .step = 100};

  void Form_Load() override;

  void Form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Sign_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void BallTop_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void BallMiddle_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void BallBottom_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  bool txtGetFocas_KeyDown(forms::Key KeyCode);
  void mnuHelp_Click();
  void mnuExit_Click();

  // Windowed controls; window-less ones are declared front-most first. The names are the layout's,
  // misspellings included (txtAnswear, txtGetFocas): they are the names the program has always had.
  // Picture1 is one pixel narrower than the client area: the strip at the right is Main's own
  // surface, where a press reaches Form_MouseDown.
  forms::PictureBox Picture1{
      *this, "Picture1", {0, 0, 6615, 5775}, {.backColor = forms::colors::titleBarText, .tabIndex = 1}};
  // The focus sink: it lies below the client area, so the focus it holds shows no caret anywhere.
  forms::TextBox txtGetFocas{*this, "txtGetFocas", {960, 6120, 375, 615}, {.tabIndex = 0}};
  forms::TextBox txtAnswear{Picture1,
                            "txtAnswear",
                            {2760, 2400, 1215, 975},
                            {.backColor = forms::rgb(0, 0, 64),
                             .foreColor = forms::colors::white,
                             .border = false,
                             .multiLine = true,
                             .hideSelection = false,
                             .tabIndex = 2}};
  forms::Label Label1{Picture1, "Label1", {4920, 5400, 1575, 255}, {.caption = "written by Tavrick", .tabIndex = 3}};
  forms::Shape Shape1{Picture1,
                      "Shape1",
                      {2520, 2040, 1695, 1575},
                      {.fillColor = forms::rgb(0, 0, 64), .borderColor = forms::colors::black}};
  forms::Image Sign{Picture1, "Sign", {0, 0, 6630, 3225}, "sign"};
  forms::Image BallBottom{Picture1, "BallBottom", {1080, 3810, 4560, 2040}, "ball_bottom"};
  forms::Image BallMiddle{Picture1, "BallMiddle", {1080, 1920, 4560, 1890}, "ball_middle"};
  forms::Image BallTop{Picture1, "BallTop", {1080, 930, 4560, 990}, "ball_top"};

  // The last argument is the menu's Visible: false, so it shows only as a pop-up menu.
  forms::Menu mnuPopUp{*this, "mnuPopUp", "file", false};
  forms::MenuItem mnuHelp{mnuPopUp, "mnuHelp", "Help"};
  forms::MenuItem mnuExit{mnuPopUp, "mnuExit", "Exit"};

  AnswerTable Answers;
  std::int16_t AnswerIndex = 0;      // the index drawn last
  std::int16_t LastAnswerIndex = 0;  // the index on display; 0 before the first consultation

 private:
  void ballPressed(std::int16_t Button);
  // Shakes the window, draws an answer, shows it and gives the focus to the sink.
  void ShakeBall();
};

// The farewell shown by Exit.
std::string farewellText();
