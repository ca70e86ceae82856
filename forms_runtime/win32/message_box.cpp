// Message boxes and the fatal report as MessageBoxW, owned by the program's active form.
#include <cstdio>

#include "forms/runtime.h"
#include "win32.h"

namespace forms::win32 {

namespace {

HWND activeForm() {
  HWND active = GetActiveWindow();
  const Control* control = controlOf(active);
  if (control != nullptr && control->kind() == ControlKind::Form) return active;
  const auto forms = loadedForms();
  return forms.empty() || forms.front()->native == nullptr ? nullptr : forms.front()->native->hwnd;
}

}  // namespace

}  // namespace forms::win32

namespace forms::backend {

void messageBox(std::string_view text, int style, std::string_view title) {
  using namespace win32;
  auto& seen = state().messageBoxSeen;
  seen = {std::string(text), std::string(title), style, seen.count + 1, static_cast<int>(loadedForms().size())};
  HWND owner = activeForm();
  if (state().modalHook != nullptr) state().modalHook(Modal::MessageBox, owner);
  // Style 0: a single OK button and no icon.
  if (MessageBoxW(owner, wide(text).c_str(), wide(title).c_str(), static_cast<UINT>(style)) == 0) {
    fail("MessageBoxW");
  }
}

void reportFatal(std::string_view message) {
  using namespace win32;
  std::fprintf(stderr, "Quorb: %.*s\n", static_cast<int>(message.size()), message.data());
  if (state().modalHook != nullptr) state().modalHook(Modal::FatalReport, nullptr);
  MessageBoxW(nullptr, wide(message).c_str(), L"Quorb", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace forms::backend
