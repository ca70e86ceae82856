// The answer table and the consultation: shake the window, draw an answer, show it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/checked_array.h"
#include "forms/controls.h"
#include "forms/form.h"

using AnswerTable = forms::CheckedArray<std::string, 1, 25>;

// Writes the 25 answers into entries 1 to 25; entry 22 ends with the home-page address.
void fillAnswers(AnswerTable& Answers, std::string_view homepage);

// The answer a draw r in [0, 1) stands for: r * 24 + 1 rounded to the nearest index, halves to even.
std::int16_t answerIndexFor(float r);

class Oracle {
 public:
  // The window that shakes, the answer box and the focus sink that takes the focus afterwards.
  Oracle(forms::Form& window, forms::TextBox& txtAnswear, forms::TextBox& txtGetFocas);

  void FillAnswers();
  void ShakeBall();
  void DrawAnswer();

  AnswerTable Answers;
  std::int16_t AnswerIndex = 0;      // the index drawn last
  std::int16_t LastAnswerIndex = 0;  // the index on display; 0 before the first consultation

 private:
  forms::Form& window_;
  forms::TextBox& txtAnswear_;
  forms::TextBox& txtGetFocas_;
};
