// What every backend implements: the native side of forms, controls and the run time's services.
// Only the neutral layer calls these; the program uses forms/runtime.h and the controls.
//
// The whole of what a backend provides, in one list (each backend is one folder, forms_runtime/NAME/):
//  1. The functions declared below, in namespace forms::backend.
//  2. One file per windowed kind (picture_box.cpp, frame.cpp, text_box.cpp, command_button.cpp), the
//     same base name on every backend, that makes the kind's native window and handles its events;
//     it is reached through visitWindowedChild (forms/controls.h), by overloads, with no switch on the
//     kind (headless, which makes no windows, has text_box.cpp alone). What each kind is (windowed,
//     container, focusable, ...) the backend reads from kindFacts.
//  3. struct forms::Native (forms/controls.h declares it): its state for one windowed control or form,
//     given with internal::setNative when the native window is made. The control owns it; the
//     backend frees it only in destroyNative, which the neutral layer calls.
//  4. A forms::Painter (forms/paint.h) for the window-less controls, which it runs through
//     paintWindowless when a container paints.
//  5. The pictures: it draws a picture by the name the program gives (Image::picture()) at its natural
//     size, from the sets compiled into the program, one per scale it runs at.
//  6. The accessibility model of forms/accessibility.h translated to its platform's: names, roles,
//     the window-less elements of a container, and their press action through accessibility::press.
//     (4 to 6, 10 and 11 are for backends that show something: the headless one paints and reads out
//     nothing, and its test drivers call the input side.)
//  7. The hooks of forms/internal.h: it calls callHook at MenuShown, MessageBoxShown and
//     FatalReportShown with its own struct forms::backend::MenuShown or BoxShown (what its test
//     drivers need of the menu or box), declared in its modal_shown.h, and at MoveApplied with the
//     form; the neutral layer calls FrameHeld itself.
//  8. Test drivers in a library of their own, with forms_runtime/testing/drivers.cpp compiled in: the
//     functions of forms/testing.h that file leaves out (type, pressKey, closeByFrame, clientArea,
//     visible, nativeEnabled, settle, reset), and those of forms_runtime/testing/drivers.h that it
//     names as the backend's (drivers::deliverPress, under press and doubleClick, and drivers::onHook,
//     what its hook does at a menu, a box or a move).
//  9. The input side: it calls the entry points of forms/events.h as the user acts:
//     - mouseDown for a button going down on a container's own client area, at that pixel, with the
//       button and shift state (the second press of a double-click is not one);
//     - click for a command button pressed;
//     - keyDown for a key going down on the control with the focus, swallowing the key when the
//       program takes it; the keys are mapped to forms::Key: Return (the keypad's Enter too) with no
//       modifier is Return, the context-menu key and Shift+F10 are ContextMenu; a key held down
//       counts once, and no other key reaches the program;
//     - closeRequested for the frame's close, leaving the form open when it refuses;
//     and internal::focusMoved with the control the user moved the focus to (a click, Tab), where the
//     window system moves it itself (the program's own setFocus is the neutral layer's).
// 10. The system colours: a Color that is a system colour (forms/colors.h) is shown as the platform's
//     own colour of that number, its desktop's palette or system colours, and as standardScheme has it
//     where the platform has none; a direct colour as it is.
// 11. The one control font: every form and all its windowed controls in one font, sized in logical
//     pixels, so that the layouts' texts fit their controls.
// 12. The build, in three places: forms_runtime/CMakeLists.txt adds its folder, whose CMakeLists.txt
//     makes quorb_forms_NAME (with quorb_forms_core) and quorb_forms_NAME_testing (with
//     quorb_forms_testing_core); the top CMakeLists.txt links the program with it
//     (cmake/NAME_program.cmake); tests/CMakeLists.txt adds tests/NAME/, which runs the conformance
//     suite and the backend's own tests against quorb_forms_NAME_testing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/form.h"

namespace forms::backend {

void initialize();
// Runs until quit(); returns the program's exit status.
int runEventLoop();
void quit();

// Makes the native windows of a form and of all its windowed controls, hidden.
void createForm(Form& form);
// Destroys them; the objects stay until the neutral layer deletes them, and the neutral layer frees
// their Native afterwards (internal::releaseNatives).
void destroyForm(Form& form);
// Frees one Native that createForm made, with whatever the backend keeps for it.
void destroyNative(Native* native);
// Shows at the window system's default placement; the neutral layer then focuses the first control.
void showForm(Form& form);
void setEnabled(Form& form, bool enabled);

// The outer top-left corner of a form on the screen in logical pixels, frame included.
struct Point {
  int x = 0;
  int y = 0;
};
Point outerPosition(const Form& form);
void moveTo(Form& form, Point outer);
// The move has been applied by the window system; now keep it on screen for one frame.
void holdFrame(Form& form);
// Whether the user has asked the system for less motion (animations off), as it stands now: asked at the
// first move of a form that was still, so never while the program is idle. While it holds, the form's
// moves reach neither the backend's moveTo nor the contents, and holdFrame still holds each frame.
bool reducedMotion();

void setText(TextBox& box, const std::string& text);
std::string text(const TextBox& box);
void setFocus(Control& control);
// The control the window system has given the focus to, or null where it cannot tell.
Control* focusedControl();

// Reads text out once to a screen reader, by itself, while the focus stays where it is: called after
// the text of a live box has been set.
void announce(TextBox& box, const std::string& text);

// Shows the items of a menu, left button only; returns the chosen item's position or -1 when it was
// dismissed. With no place it opens at the pointer (a press); otherwise with its top-left corner at
// that pixel of the form's client area and its first item current (a key), so that a screen reader
// reads that item out.
int popupMenu(Form& form, Menu& menu, std::optional<Point> at);
// A modal box with the text, one OK button and no icon.
void messageBox(std::string_view text, std::string_view title);

// Shows the fatal report where the window system allows; the neutral layer has written it to standard
// error before and ends the program afterwards.
void reportFatal(std::string_view message);

}  // namespace forms::backend
