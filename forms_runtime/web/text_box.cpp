// Text boxes as text areas (multi-line) and text inputs: their text, the focus, and what is read out.
#include <emscripten.h>

#include "native.h"

namespace {

EM_JS(void, pageTextBox,
      (int parent, int id, const char* name, int left, int top, int width, int height, int order, int multiLine,
       int border, unsigned fore, unsigned foreStd, unsigned back, unsigned backStd, int tabIndex, int keys,
       const int* mark),
      {
        QuorbPage.textBox(parent, id, UTF8ToString(name), left, top, width, height, order, multiLine, border, fore,
                          foreStd, back, backStd, tabIndex, keys,
                          HEAP32[(mark >> 2) + 2] > 0 ? Array.from(HEAP32.subarray(mark >> 2, (mark >> 2) + 4)) : null);
      });
EM_JS(void, pageSetText, (int id, const char* text), { QuorbPage.setText(id, UTF8ToString(text)); });
EM_JS(int, pageTextLength, (int id), { return lengthBytesUTF8(QuorbPage.text(id)); });
EM_JS(void, pageCopyText, (int id, char* out, int size), { stringToUTF8(QuorbPage.text(id), out, size); });
EM_JS(void, pageFocus, (int id), { QuorbPage.focus(id); });
EM_JS(int, pageFocused, (), { return QuorbPage.focused(); });
EM_JS(void, pageAnnounce, (const char* text), { QuorbPage.announce(UTF8ToString(text)); });

}  // namespace

namespace forms::web {

void create(TextBox& box, int parent, int order) {
  const PixelRect at = box.pixelRect();
  const TextBoxProps& props = box.props();
  const PixelRect ring = box.focusShownAround().pixels();
  const int mark[4] = {ring.left, ring.top, ring.width, ring.height};
  // A box with a key handler keeps the program's keys from the box's own behaviour.
  pageTextBox(parent, box.native()->id, box.name().c_str(), at.left, at.top, at.width, at.height, order,
              props.multiLine ? 1 : 0, props.border ? 1 : 0, props.foreColor.value,
              standardScheme(props.foreColor).value, props.backColor.value, standardScheme(props.backColor).value,
              box.tabIndex(), box.KeyDown ? 1 : 0, mark);
}

}  // namespace forms::web

namespace forms::backend {

void setText(TextBox& box, const std::string& text) { pageSetText(box.native()->id, text.c_str()); }

std::string text(const TextBox& box) {
  const int id = box.native()->id;
  std::string result(static_cast<std::size_t>(pageTextLength(id)) + 1, '\0');
  pageCopyText(id, result.data(), static_cast<int>(result.size()));
  result.pop_back();
  return result;
}

// The page's live region reads the text out, wherever the focus is.
void announce(TextBox&, const std::string& text) { pageAnnounce(text.c_str()); }

void setFocus(Control& control) {
  if (control.native() != nullptr) pageFocus(control.native()->id);
}

Control* focusedControl() { return web::controlOf(pageFocused()); }

}  // namespace forms::backend
