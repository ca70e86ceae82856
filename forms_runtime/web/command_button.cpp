// Command buttons as button elements: a click, by the pointer or the keyboard, reaches Click.
#include <emscripten.h>

#include "native.h"

namespace {

EM_JS(void, pageCommandButton,
      (int parent, int id, const char* name, const char* caption, int left, int top, int width, int height, int order,
       int tabIndex),
      {
        QuorbPage.commandButton(parent, id, UTF8ToString(name), UTF8ToString(caption), left, top, width, height, order,
                                tabIndex);
      });

}  // namespace

namespace forms::web {

void create(CommandButton& button, int parent, int order) {
  const PixelRect at = button.pixelRect();
  pageCommandButton(parent, button.native()->id, button.name().c_str(), button.caption().c_str(), at.left, at.top,
                    at.width, at.height, order, button.tabIndex());
}

}  // namespace forms::web
