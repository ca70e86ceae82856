// The accessibility model translated to ARIA: roles and names of the elements, and the window-less
// controls of each container as elements of their own over its canvas.
#include <emscripten.h>

#include "forms/accessibility.h"
#include "native.h"

namespace {

EM_JS(void, pageDescribe, (int id, const char* role, const char* name, const char* description),
      { QuorbPage.describe(id, UTF8ToString(role), UTF8ToString(name), UTF8ToString(description)); });
EM_JS(void, pageElementsBegin, (), { QuorbPage.pendingElements = []; });
// The script is the browser's, laid out as JavaScript.
// clang-format off
EM_JS(void, pageElement,
      (const char* name, const char* role, const char* label, int left, int top, int width, int height, int pressable), {
  QuorbPage.pendingElements.push({name: UTF8ToString(name), role: UTF8ToString(role), label: UTF8ToString(label),
                                  left: left, top: top, width: width, height: height, pressable: !!pressable});
});
// clang-format on
EM_JS(void, pageElementsEnd, (int id), { QuorbPage.elements(id, QuorbPage.pendingElements); });

using forms::accessibility::Role;

// ARIA's role for each of the model's; none where the element's own (a text area, a button, a
// fieldset) already says it, or where a pane without a name would only be noise.
const char* ariaRole(Role role, bool named) {
  switch (role) {
    case Role::Window: return "region";
    // Read in full by the page itself as it opens (QuorbPage.readInFull).
    case Role::Alert: return "dialog";
    case Role::Pane: return named ? "group" : "";
    case Role::Grouping: return "group";
    case Role::Picture: return "img";
    case Role::Label: return "";
    case Role::EditableText:
    case Role::Button: return "";
  }
  return "";
}

}  // namespace

namespace forms::web {

void describe(Control& control) {
  const std::optional<Role> role = accessibility::role(control);
  const std::string name = accessibility::name(control);
  pageDescribe(control.native()->id, role ? ariaRole(*role, !name.empty()) : "", name.c_str(),
               control.accessibleDescription().c_str());
  const Container* container = control.asContainer();
  if (container == nullptr) return;
  pageElementsBegin();
  for (const accessibility::Element& element : accessibility::elements(*container)) {
    const PixelRect at = element.rect;
    pageElement(element.control->name().c_str(), element.role == Role::Picture ? "img" : "text", element.name.c_str(),
                at.left, at.top, at.width, at.height, element.pressable ? 1 : 0);
  }
  pageElementsEnd(control.native()->id);
}

}  // namespace forms::web
