// The neutral layer's own state, shared between its files, the backends and their test drivers.
#pragma once

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace forms::backend {
// Each backend defines them in its modal_shown.h, as it defines Native: what its test drivers are told
// of a menu or a box being shown (see forms/backend.h).
struct MenuShown;
struct BoxShown;
}  // namespace forms::backend

namespace forms::internal {

// Destroys every form without running its handlers and forgets that the program ended.
void discardAllForms();

// Marks one event being handled; forms unloaded meanwhile are deleted when the outermost ends.
class EventScope {
 public:
  EventScope();
  ~EventScope();
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;
};

// The user moved the focus to a control (by clicking or with Tab): the run time remembers it as the
// control given the focus last, as it does for SetFocus.
void focusMoved(Control& control);

// Where a backend lets test drivers look in: a modal loop about to block, or a window move the window
// system has processed; and where the neutral layer does: a frame of the program's about to be held
// (whether or not holds are switched off). The program sets no hook, so each call is one test of a
// null pointer there.
enum class HookPoint { MenuShown, MessageBoxShown, FatalReportShown, MoveApplied, FrameHeld };
// What a hook is given: the Form that was moved or whose frame is held, or the backend's own record of
// the menu (MenuShown) or box (MessageBoxShown, FatalReportShown) being shown.
struct HookSubject {
  // Implicit, so that a backend passes &form or &shown as it stands.
  HookSubject(Form* form) : form(form) {}                // NOLINT(google-explicit-constructor)
  HookSubject(backend::MenuShown* menu) : menu(menu) {}  // NOLINT(google-explicit-constructor)
  HookSubject(backend::BoxShown* box) : box(box) {}      // NOLINT(google-explicit-constructor)
  Form* form = nullptr;
  backend::MenuShown* menu = nullptr;
  backend::BoxShown* box = nullptr;
};
using Hook = void (*)(HookPoint point, HookSubject subject);
void setHook(Hook hook);
void callHook(HookPoint point, HookSubject subject);

}  // namespace forms::internal
