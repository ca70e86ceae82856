// On the headless backend the record of window moves grows with every consultation: drop it.
#include "headless.h"

void afterCycle() { forms::headless::clearSteps(); }
