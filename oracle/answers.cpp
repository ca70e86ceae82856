// The answer table, filled once when the main window loads.
#include <array>

#include "oracle/oracle.h"

void fillAnswers(AnswerTable& Answers, std::string_view homepage) {
  // The texts as the ball has always said them, their spelling included.
  static constexpr std::array<std::string_view, 25> texts = {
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
  };
  for (int i = AnswerTable::lower; i <= AnswerTable::upper; ++i) {
    Answers(i) = std::string(texts[static_cast<std::size_t>(i - AnswerTable::lower)]);
  }
  Answers(22) += homepage;
}
