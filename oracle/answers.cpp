// The answer table, filled once when the main window loads.
#include "oracle/oracle.h"

void fillAnswers(AnswerTable& Answers, std::string_view homepage) {
  for (int i = AnswerTable::lower; i <= AnswerTable::upper; ++i) {
    Answers(i) = std::string(kAnswerTexts[static_cast<std::size_t>(i - AnswerTable::lower)]);
  }
  Answers(kHomepageEntry) += homepage;
}
