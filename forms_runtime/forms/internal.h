// The neutral layer's own state, shared between its files, the backends and their test drivers.
#pragma once

namespace forms {
class Control;
}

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
// What the backend passes: its menu or box object (Qt), the box's owner window (Win32), or the Form
// that was moved or whose frame is held; null where it has none.
using Hook = void (*)(HookPoint point, void* subject);
void setHook(Hook hook);
void callHook(HookPoint point, void* subject);

}  // namespace forms::internal
