// The answer table and the draw of a consultation: the logic, apart from any window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/checked_array.h"
#include "forms/random.h"

using AnswerTable = forms::CheckedArray<std::string, 1, 25>;

// Writes the 25 answers into entries 1 to 25; entry 22 ends with the home-page address.
void fillAnswers(AnswerTable& Answers, std::string_view homepage);

// The answer a draw r in [0, 1) stands for: r * 24 + 1 rounded to the nearest index, halves to even.
std::int16_t answerIndexFor(float r);

// The index a consultation shows: drawn from the generator, reseeded before each draw, and drawn
// again at most twice while it equals the index on display (0 before the first consultation).
std::int16_t drawAnswer(std::int16_t onDisplay, forms::RandomSource& generator);
