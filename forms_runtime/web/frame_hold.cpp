// The hold of one display frame after a move: the program waits for the browser to draw the frame
// that shows the move, through Asyncify, while the page goes on running. And the browser's word on
// whether the user wants less motion.
#include <emscripten.h>

#include "native.h"

namespace {

EM_ASYNC_JS(void, pageHoldFrame, (), { await QuorbPage.holdFrame(); });
EM_JS(int, pageReducedMotion, (), { return QuorbPage.reducedMotion() ? 1 : 0; });

}  // namespace

namespace forms::backend {

void holdFrame(Form&) { pageHoldFrame(); }

bool reducedMotion() { return pageReducedMotion() != 0; }

}  // namespace forms::backend
