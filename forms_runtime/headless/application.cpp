// The headless run time has no event loop of its own: tests drive it by calls.
#include "forms/backend.h"
#include "state.h"

namespace forms::backend {

void initialize() {}

int runEventLoop() {
  headless::state().running = false;
  return 0;
}

void quit() { headless::state().running = false; }

}  // namespace forms::backend
