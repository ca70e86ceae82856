// A form's moves: carried out by the backend, or by no one while the user has asked for less motion.
#pragma once

#include "forms/backend.h"

namespace forms::internal {

// Where the program has the form's outer corner: where its window is, or, while its moves are not
// carried out, where the program has put it since.
backend::Point formPosition(const Form& form);
// The form's first move after it has been still asks the backend whether the user wants less motion;
// its other moves until then go the same way as that one.
void moveForm(Form& form, backend::Point outer);
// The event that moved forms is over: each form is still again, where its window is.
void formsStill();
// The form's windows are gone.
void forgetMoves(const Form& form);

}  // namespace forms::internal
