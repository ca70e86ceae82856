// Message boxes and the fatal report as modal dialogs of the page; the program waits until one closes.
#include <emscripten.h>

#include <string>

#include "forms/internal.h"
#include "modal_shown.h"
#include "native.h"

namespace {

EM_JS(void, pageShowBox, (const char* text, const char* title),
      { QuorbPage.showBox(UTF8ToString(text), UTF8ToString(title)); });

void showAndWait(std::string_view text, std::string_view title, forms::internal::HookPoint point) {
  const std::string shownText(text);
  const std::string shownTitle(title);
  pageShowBox(shownText.c_str(), shownTitle.c_str());
  forms::backend::BoxShown shown{text, title};
  forms::internal::callHook(point, &shown);
  forms::web::waitForModal(forms::web::EventKind::BoxClosed);
}

}  // namespace

namespace forms::backend {

void messageBox(std::string_view text, std::string_view title) {
  showAndWait(text, title, internal::HookPoint::MessageBoxShown);
}

void reportFatal(std::string_view message) { showAndWait(message, "Quorb", internal::HookPoint::FatalReportShown); }

}  // namespace forms::backend
