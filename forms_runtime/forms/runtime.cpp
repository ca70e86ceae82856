// The forms that exist, their loading and unloading, and the end of the program.
#include "forms/runtime.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/fatal.h"
#include "forms/internal.h"
#include "forms/moves.h"

namespace forms {

namespace {

struct State {
  std::vector<std::unique_ptr<Form>> live;
  std::vector<std::unique_ptr<Form>> unloaded;  // deleted once the event that unloaded them is handled
  int eventDepth = 0;
  bool ended = false;
  bool frameHold = true;
  internal::Hook hook = nullptr;
  // The control given the focus last in each form that has had it, the form focused last at the end:
  // when that form goes, the focus is back with the control that had it in the one focused before.
  std::vector<Control*> focus;
};

State& state() {
  // Never destroyed: a process ended by exit() inside an event, e.g. by the toolkit when the display
  // is gone, still has forms loaded and their handlers on the stack. They stay as they are, reachable,
  // until the process is gone; destroying them at exit would pull windows from under those handlers.
  static State& instance = *new State;
  return instance;
}

void forgetFocusIn(const Form& form) {
  std::erase_if(state().focus, [&](const Control* control) { return &control->form() == &form; });
}

// Destroys a form's windows, forgetting the focus of its controls first.
void destroy(Form& form) {
  forgetFocusIn(form);
  backend::destroyForm(form);
  internal::forgetMoves(form);
  internal::releaseNatives(form);
}

void deleteUnloaded() {
  if (state().eventDepth == 0) state().unloaded.clear();
}

std::unique_ptr<Form> takeLive(Form& form) {
  auto& live = state().live;
  auto found = std::find_if(live.begin(), live.end(), [&](const auto& owned) { return owned.get() == &form; });
  if (found == live.end()) return nullptr;
  std::unique_ptr<Form> owned = std::move(*found);
  live.erase(found);
  return owned;
}

}  // namespace

void initialize() { backend::initialize(); }
int runEventLoop() { return backend::runEventLoop(); }

Form& adopt(std::unique_ptr<Form> form) {
  state().live.push_back(std::move(form));
  Form& loaded = *state().live.back();
  backend::createForm(loaded);
  if (loaded.native() == nullptr) fatal("Can't create the window of " + loaded.name());
  internal::EventScope scope;
  loaded.Form_Load();
  return loaded;
}

void show(Form& form) {
  form.requireLoaded();
  if (form.shown_) return;
  form.shown_ = true;
  backend::showForm(form);
  const std::vector<Control*> order = form.tabOrder();
  if (!order.empty()) order.front()->SetFocus();
}

void unload(Form& form) {
  if (form.native() == nullptr || state().ended) return;
  {
    internal::EventScope scope;
    form.Form_Unload();
  }
  destroy(form);
  form.shown_ = false;
  if (std::unique_ptr<Form> owned = takeLive(form)) state().unloaded.push_back(std::move(owned));
  // The program ends when its last window is gone.
  if (state().live.empty()) backend::quit();
  deleteUnloaded();
}

void MsgBox(std::string_view text, int style, std::string_view title) {
  if (style != 0) fatal("Invalid procedure call (message box style " + std::to_string(style) + ")");
  backend::messageBox(text, title);
}

void End() {
  if (state().ended) return;
  state().ended = true;
  for (auto& form : state().live) {
    if (form->native() != nullptr) destroy(*form);
    state().unloaded.push_back(std::move(form));
  }
  state().live.clear();
  backend::quit();
  deleteUnloaded();
}

bool ended() { return state().ended; }

void holdFrame(Form& form) {
  if (form.native() == nullptr) return;
  internal::callHook(internal::HookPoint::FrameHeld, &form);
  if (state().frameHold) backend::holdFrame(form);
}

void setFrameHold(bool enabled) { state().frameHold = enabled; }

// Where the window system knows which control has the focus, it says; otherwise (a window not active,
// or no window system at all) the control given the focus last has it.
Control* focusedControl() {
  if (Control* focused = backend::focusedControl()) return focused;
  return state().focus.empty() ? nullptr : state().focus.back();
}

std::vector<Form*> loadedForms() {
  std::vector<Form*> forms;
  for (const auto& form : state().live) forms.push_back(form.get());
  return forms;
}

namespace internal {

void discardAllForms() {
  for (auto& form : state().live) {
    if (form->native() != nullptr) destroy(*form);
  }
  state().live.clear();
  state().focus.clear();
  state().unloaded.clear();
  state().eventDepth = 0;
  state().ended = false;
  formsStill();
}

void focusMoved(Control& control) {
  forgetFocusIn(control.form());
  state().focus.push_back(&control);
}

void setHook(Hook hook) { state().hook = hook; }
void callHook(HookPoint point, HookSubject subject) {
  if (state().hook != nullptr) state().hook(point, subject);
}

EventScope::EventScope() { ++state().eventDepth; }
EventScope::~EventScope() {
  // Once the program's handlers have returned, its forms are still until the next event moves them.
  if (--state().eventDepth == 0) formsStill();
  deleteUnloaded();
}

}  // namespace internal

}  // namespace forms
