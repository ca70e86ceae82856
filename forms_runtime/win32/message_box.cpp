// Message boxes and the fatal report as MessageBoxW, owned by the program's active form.
#include "forms/internal.h"
#include "forms/runtime.h"
#include "modal_shown.h"
#include "native.h"

namespace forms::win32 {

namespace {

// Falls back to the first loaded form when the thread's active window is no form; null, meaning an
// unowned box, if none is loaded or its window is not made yet.
HWND activeForm() {
  HWND active = GetActiveWindow();
  if (formOf(active) != nullptr) return active;
  const auto forms = loadedForms();
  return forms.empty() || forms.front()->native() == nullptr ? nullptr : forms.front()->native()->hwnd;
}

}  // namespace

}  // namespace forms::win32

namespace forms::backend {

void messageBox(std::string_view text, std::string_view title) {
  using namespace win32;
  HWND owner = activeForm();
  BoxShown shown{owner};
  // Called first because MessageBoxW returns only once the box is dismissed.
  internal::callHook(internal::HookPoint::MessageBoxShown, &shown);
  if (MessageBoxW(owner, wide(text).c_str(), wide(title).c_str(), MB_OK) == 0) {
    fail("MessageBoxW");
  }
}

void reportFatal(std::string_view message) {
  using namespace win32;
  BoxShown shown{nullptr};
  internal::callHook(internal::HookPoint::FatalReportShown, &shown);
  // With no owner to disable, MB_TASKMODAL blocks the thread's top-level windows instead. The
  // result is not passed to fail(), which itself ends in fatal().
  MessageBoxW(nullptr, wide(message).c_str(), L"Quorb", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace forms::backend
