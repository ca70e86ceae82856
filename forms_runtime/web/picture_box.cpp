// Picture boxes as containers of their own: an element with a canvas for what they hold.
#include <emscripten.h>

#include "native.h"

namespace {

EM_JS(void, pagePictureBox, (int parent, int id, const char* name, int left, int top, int width, int height, int order),
      { QuorbPage.pictureBox(parent, id, UTF8ToString(name), left, top, width, height, order); });

}  // namespace

namespace forms::web {

void create(PictureBox& box, int parent, int order) {
  const PixelRect at = box.pixelRect();
  pagePictureBox(parent, box.native()->id, box.name().c_str(), at.left, at.top, at.width, at.height, order);
}

}  // namespace forms::web
