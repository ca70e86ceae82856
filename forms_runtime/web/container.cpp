// What every container (form, picture box, frame) shares: making its windowed children's elements in
// stacking order, and painting its window-less controls on its canvas.
#include <emscripten.h>

#include "native.h"

namespace {

EM_JS(void, pageBeginPaint, (int id, unsigned back, unsigned backStandard),
      { QuorbPage.beginPaint(id, back, backStandard); });
EM_JS(void, pageEndPaint, (int id, int first), { QuorbPage.endPaint(id, first); });

}  // namespace

namespace forms::web {

void createChildren(Container& container) {
  const int parent = container.native()->id;
  int order = 0;
  // Siblings declared later lie on top, as in the layout table.
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    registerControl(*child);
    ++order;
    visitWindowedChild(*child, [parent, order](auto& control) { create(control, parent, order); });
    if (Container* inner = child->asContainer()) createChildren(*inner);
    describe(*child);
  }
}

void paintAll(Container& container) {
  const int id = container.native()->id;
  pageBeginPaint(id, container.backColor().value, standardScheme(container.backColor()).value);
  CanvasPainter painter;
  paintWindowless(container, painter);
  const bool first = container.kind() == ControlKind::Form && !state().firstPainted;
  if (first) state().firstPainted = true;
  for (Control* child : container.children()) {
    if (Container* inner = child->asContainer(); inner != nullptr && child->windowed()) paintAll(*inner);
  }
  pageEndPaint(id, first ? 1 : 0);
}

}  // namespace forms::web
