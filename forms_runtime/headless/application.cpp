// The headless run time has no event loop of its own: tests drive it by calls.
#include "forms/backend.h"
#include "forms/fatal.h"
#include "native.h"

namespace forms::backend {

void initialize() {}

// Nothing outside the program can bring work here, so the loop has run out of it at once: that is
// the end of the program only if it was asked for, and otherwise a process left with no window.
int runEventLoop() {
  bool& quitRequested = headless::state().quitRequested;
  if (!quitRequested) fatal("The event loop ran out of work with no end of the program asked for");
  quitRequested = false;
  return 0;
}

void quit() { headless::state().quitRequested = true; }

}  // namespace forms::backend
