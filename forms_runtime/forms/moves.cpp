// A form's moves left undone when the user has asked for less motion: neither the window nor its contents
// move, each frame is still held, and the positions read back follow the program's arithmetic as if they
// had moved, so that the program never knows.
#include "forms/moves.h"

#include <algorithm>
#include <vector>

namespace forms::internal {

namespace {

// A form that has moved since it was last still, and how: carried out, or held still at a position of
// the program's own. Seldom more than one.
struct Moving {
  const Form* form;
  bool carriedOut;
  backend::Point at;
};

std::vector<Moving>& moving() {
  static std::vector<Moving>& instance = *new std::vector<Moving>;
  return instance;
}

Moving* movingOf(const Form& form) {
  auto found = std::find_if(moving().begin(), moving().end(), [&](const Moving& m) { return m.form == &form; });
  return found == moving().end() ? nullptr : &*found;
}

}  // namespace

backend::Point formPosition(const Form& form) {
  const Moving* m = movingOf(form);
  return m != nullptr && !m->carriedOut ? m->at : backend::outerPosition(form);
}

void moveForm(Form& form, backend::Point outer) {
  Moving* m = movingOf(form);
  // The setting is read here, at the start of a movement, and not while the program is idle: a user who
  // changes it while the program runs has it at the next consultation.
  if (m == nullptr) m = &moving().emplace_back(Moving{&form, !backend::reducedMotion(), {}});
  m->at = outer;
  if (m->carriedOut) backend::moveTo(form, outer);
}

void formsStill() { moving().clear(); }

void forgetMoves(const Form& form) {
  std::erase_if(moving(), [&](const Moving& m) { return m.form == &form; });
}

}  // namespace forms::internal
