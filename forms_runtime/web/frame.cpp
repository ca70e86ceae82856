// Frames: a container drawn with an etched border and its caption, as a fieldset and its legend.
#include <emscripten.h>

#include "native.h"

namespace {

EM_JS(void, pageFrame,
      (int parent, int id, const char* name, const char* caption, int left, int top, int width, int height, int order),
      { QuorbPage.frame(parent, id, UTF8ToString(name), UTF8ToString(caption), left, top, width, height, order); });

}  // namespace

namespace forms::web {

void create(Frame& frame, int parent, int order) {
  const PixelRect at = frame.pixelRect();
  pageFrame(parent, frame.native()->id, frame.name().c_str(), frame.caption().c_str(), at.left, at.top, at.width,
            at.height, order);
}

}  // namespace forms::web
