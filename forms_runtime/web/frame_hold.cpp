// The hold of one display frame after a move: the program waits for the browser to draw the frame
// that shows the move, through Asyncify, while the page goes on running.
#include <emscripten.h>

#include "native.h"

namespace {

EM_ASYNC_JS(void, pageHoldFrame, (), { await QuorbPage.holdFrame(); });

}  // namespace

namespace forms::backend {

void holdFrame(Form&) { pageHoldFrame(); }

}  // namespace forms::backend
