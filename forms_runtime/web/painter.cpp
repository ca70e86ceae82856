// The three painting primitives of window-less controls, drawn on a canvas by the page.
#include <emscripten.h>

#include "native.h"

namespace {

// Passes each drawing primitive straight to the page, with the box in pixels. No call names a
// container: paintAll announces the container's id with beginPaint first, and finishes that
// container's own drawing before it goes on to the inner ones. Drawing outside that sequence would
// have no stated target.
EM_JS(void, pageDrawPicture, (const char* name, int left, int top, int width, int height),
      { QuorbPage.drawPicture(UTF8ToString(name), left, top, width, height); });
EM_JS(void, pageFillEllipse,
      (int left, int top, int width, int height, unsigned fill, unsigned fillStd, unsigned line, unsigned lineStd),
      { QuorbPage.fillEllipse(left, top, width, height, fill, fillStd, line, lineStd); });
EM_JS(void, pageDrawText,
      (int left, int top, int width, int height, const char* text, unsigned fore, unsigned foreStd, unsigned back,
       unsigned backStd),
      { QuorbPage.drawText(left, top, width, height, UTF8ToString(text), fore, foreStd, back, backStd); });

}  // namespace

namespace forms::web {

void CanvasPainter::drawPicture(const std::string& picture, PixelRect box) {
  pageDrawPicture(picture.c_str(), box.left, box.top, box.width, box.height);
}

void CanvasPainter::fillEllipse(PixelRect box, Color fill, Color outline) {
  // Each colour travels as a pair, its own value and the one standardScheme gives for it, in the
  // order the page function takes them.
  pageFillEllipse(box.left, box.top, box.width, box.height, fill.value, standardScheme(fill).value, outline.value,
                  standardScheme(outline).value);
}

void CanvasPainter::drawText(PixelRect box, const std::string& text, Color fore, Color back) {
  pageDrawText(box.left, box.top, box.width, box.height, text.c_str(), fore.value, standardScheme(fore).value,
               back.value, standardScheme(back).value);
}

}  // namespace forms::web
