// Writes the numbers the program and the page exchange as a script the page loads ahead of its own
// (QuorbCodes): the event kinds, keys and box endings of page_codes.h, the Button and Shift values of the
// forms layer, the default placement's cascade and the system colours the page gives forced colours for.
// usage: write_page_codes FILE
#include <string>
#include <utility>
#include <vector>

#include "forms/colors.h"
#include "forms/controls.h"
#include "forms/desktop.h"
#include "packaging/web/json_file.h"
#include "page_codes.h"

namespace {

using quorb_build::quoted;
using Entries = std::vector<std::pair<const char*, long long>>;

std::string object(const Entries& entries) {
  std::string out = "{";
  for (const auto& [name, value] : entries) {
    out += (out.size() > 1 ? ", " : "") + quoted(name) + ": " + std::to_string(value);
  }
  return out + "}";
}

template <typename Enum>
std::pair<const char*, long long> code(const char* name, Enum value) {
  return {name, static_cast<long long>(value)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using forms::web::EventKind;
  using forms::web::PageBoxClosed;
  using forms::web::PageKey;
  namespace colors = forms::colors;
  const Entries events{code("MouseDown", EventKind::MouseDown),      code("Click", EventKind::Click),
                       code("KeyDown", EventKind::KeyDown),          code("Close", EventKind::Close),
                       code("FocusIn", EventKind::FocusIn),          code("MenuChosen", EventKind::MenuChosen),
                       code("BoxClosed", EventKind::BoxClosed),      code("Repaint", EventKind::Repaint),
                       code("ElementPress", EventKind::ElementPress)};
  const Entries keys{code("Return", PageKey::Return), code("ContextMenu", PageKey::ContextMenu)};
  const Entries buttons{code("left", forms::vbLeftButton), code("right", forms::vbRightButton),
                        code("middle", forms::vbMiddleButton)};
  const Entries shift{code("shift", forms::vbShiftMask), code("ctrl", forms::vbCtrlMask),
                      code("alt", forms::vbAltMask)};
  const Entries boxClosed{code("ByOk", PageBoxClosed::ByOk), code("ByEscape", PageBoxClosed::ByEscape),
                          code("ByFrame", PageBoxClosed::ByFrame)};
  const Entries cascade{{"step", forms::desktop::kCascadeStep}, {"length", forms::desktop::kCascadeLength}};
  const Entries systemIndices{{"windowBackground", colors::windowBackground.systemIndex()},
                              {"windowText", colors::windowText.systemIndex()},
                              {"titleBarText", colors::titleBarText.systemIndex()},
                              {"highlightText", colors::highlightText.systemIndex()},
                              {"buttonFace", colors::buttonFace.systemIndex()},
                              {"buttonText", colors::buttonText.systemIndex()}};
  std::string script =
      "// The numbers the program and the page exchange, written by the build from the program's own\n"
      "// (forms_runtime/web/page_codes.h, forms/controls.h, forms/desktop.h, forms/colors.h).\n"
      "var QuorbCodes = {\n";
  script += "  \"event\": " + object(events) + ",\n";
  script += "  \"key\": " + object(keys) + ",\n";
  script += "  \"button\": " + object(buttons) + ",\n";
  script += "  \"shift\": " + object(shift) + ",\n";
  script += "  \"boxClosed\": " + object(boxClosed) + ",\n";
  script += "  \"menuDismissed\": " + std::to_string(forms::web::kMenuDismissed) + ",\n";
  script += "  \"cascade\": " + object(cascade) + ",\n";
  // A system colour's reference: the flag, and the index in the bits Color::systemIndex() reads.
  script += "  \"systemColour\": {\"flag\": " + std::to_string(forms::systemColor(0).value) +
            ", \"indexMask\": " + std::to_string(forms::Color{~0u}.systemIndex()) +
            ", \"index\": " + object(systemIndices) + "}\n};\n";
  return quorb_build::writeFile(argv[1], script);
}
