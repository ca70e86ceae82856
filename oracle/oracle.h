// The answer table and the draw of a consultation: the logic, apart from any window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/checked_array.h"
#include "forms/random.h"

// The answers as the ball has always said them, their spelling included, in index order from 1.
// The table's size is the number of answers everywhere else: the draw scales to it.
inline constexpr auto kAnswerTexts = std::to_array<std::string_view>({
    "What?",
    "Shut Up!",
    "Huh?",
    "How the hell am i supposed to know?!",
    "BURP!",
    "If you want.",
    "HELL NO!",
    "If I realy knew I wouldn't be telling you for free.",
    "I'm on my break!",
    "If I had a nickle for every time someone asked me that...",
    "Ya Bastard!",
    "I guess.",
    "I don't know!",
    "What do you think i am, a Quorb?!",
    "You will die a horable horable death!",
    "He/She will say yes",
    "Feel free to send me money in a box.",
    "Feel free to send me money in a can.",
    "I am sleeping with your spause or signifigant other.",
    "If you ask that question one mor time...",
    "By shakeing this ball, you have waved all legal rights to sue me.",
    "Visit the ZORVIX homepage at ",
    "No",
    "Bullshit!",
    "Yes",
});

using AnswerTable = forms::CheckedArray<std::string, 1, static_cast<int>(kAnswerTexts.size())>;
inline constexpr int kAnswerCount = AnswerTable::upper - AnswerTable::lower + 1;
// The entry that ends with the home-page address.
inline constexpr int kHomepageEntry = 22;

// Writes the answers into their entries; the home-page entry ends with the address.
void fillAnswers(AnswerTable& Answers, std::string_view homepage);

// The answer a draw r in [0, 1) stands for: r * (count - 1) + 1 rounded to the nearest index, halves
// to even, so the first and last entries each get half the share of an inner one.
std::int16_t answerIndexFor(float r);

// The index a consultation shows: drawn from the generator, reseeded before each draw, and drawn
// again at most twice while it equals the index on display (0 before the first consultation).
std::int16_t drawAnswer(std::int16_t onDisplay, forms::RandomSource& generator);
