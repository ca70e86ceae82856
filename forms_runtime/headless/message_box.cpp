// Headless message boxes are recorded and closed at once; the fatal report goes to standard error.
#include <cstdio>
#include <string>

#include "forms/backend.h"
#include "forms/runtime.h"
#include "state.h"

namespace forms::backend {

void messageBox(std::string_view text, int style, std::string_view title) {
  auto& state = headless::state();
  state.messageBoxSeen = {std::string(text), std::string(title), style, state.messageBoxSeen.count + 1,
                          static_cast<int>(loadedForms().size())};
  if (state.messageBoxAnswers > 0) --state.messageBoxAnswers;
}

void reportFatal(std::string_view message) {
  std::fprintf(stderr, "Quorb: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace forms::backend
