// Headless message boxes and the fatal report close at once; the test drivers look in through the hook.
#include <string>

#include "forms/backend.h"
#include "forms/internal.h"
#include "headless.h"
#include "modal_shown.h"

namespace forms::backend {

void messageBox(std::string_view text, std::string_view title) {
  BoxShown shown{text, title};
  internal::callHook(internal::HookPoint::MessageBoxShown, &shown);
}

void reportFatal(std::string_view message) {
  BoxShown shown{message, "Quorb"};
  internal::callHook(internal::HookPoint::FatalReportShown, &shown);
}

}  // namespace forms::backend
