// Start-up and the event loop: the page's queue of input, pulled one event at a time, and the end.
#include <emscripten.h>

#include "forms/accessibility.h"
#include "forms/events.h"
#include "forms/fatal.h"
#include "forms/internal.h"
#include "native.h"

namespace {

// The page fetches the pictures for its scale while the program starts; the first paint needs them. Where
// they are in already, the program goes on at once, without unwinding through Asyncify to wait.
EM_JS(int, pageStartNow, (), { return QuorbPage.startNow() ? 1 : 0; });

EM_ASYNC_JS(int, pageStart, (), {
  try {
    await QuorbPage.start();
    return 1;
  } catch (e) {
    console.error(e);
    return 0;
  }
});

// The kind and the fields after it.
constexpr int kFields = 1 + static_cast<int>(forms::web::Event{}.field.size());

void store(const int* fields, forms::web::Event& event) {
  event.kind = static_cast<forms::web::EventKind>(fields[0]);
  for (int i = 1; i < kFields; ++i) event.field[static_cast<std::size_t>(i - 1)] = fields[i];
}

EM_ASYNC_JS(void, pageNextEvent, (int* out, int count), {
  const e = await QuorbPage.nextEvent();
  for (let i = 0; i < count; ++i) HEAP32[(out >> 2) + i] = (e[i] | 0);
});

EM_JS(int, pagePollEvent, (int* out, int count), {
  const e = QuorbPage.pollEvent();
  if (!e) return 0;
  for (let i = 0; i < count; ++i) HEAP32[(out >> 2) + i] = (e[i] | 0);
  return 1;
});

}  // namespace

namespace forms::web {

State& state() {
  static State instance;
  return instance;
}

int registerControl(Control& control) {
  const int id = ++state().lastId;
  auto* native = new Native;
  native->id = id;
  internal::setNative(control, native);
  state().controls[id] = &control;
  return id;
}

Control* controlOf(int id) {
  const auto found = state().controls.find(id);
  return found == state().controls.end() ? nullptr : found->second;
}

int idOf(const Control& control) { return control.native() != nullptr ? control.native()->id : 0; }

Event waitForEvent() {
  int fields[kFields] = {};
  pageNextEvent(fields, kFields);
  Event event;
  store(fields, event);
  return event;
}

std::optional<Event> pollEvent() {
  int fields[kFields] = {};
  if (pagePollEvent(fields, kFields) == 0) return std::nullopt;
  Event event;
  store(fields, event);
  return event;
}

namespace {

void clicked(CommandButton& button) { events::click(button); }
void clicked(Control&) {}

}  // namespace

void dispatch(const Event& event) {
  const auto& f = event.field;
  // An event for an element that has gone since it was queued finds no control, and is dropped.
  Control* control = controlOf(f[0]);
  switch (event.kind) {
    case EventKind::MouseDown:
      if (control != nullptr && control->asContainer() != nullptr) {
        events::mouseDown(*control->asContainer(), f[1], f[2], static_cast<std::int16_t>(f[3]),
                          static_cast<std::int16_t>(f[4]));
      }
      break;
    case EventKind::Click:
      if (control != nullptr) visitWindowedChild(*control, [](auto& kind) { clicked(kind); });
      break;
    case EventKind::KeyDown:
      if (control != nullptr) {
        events::keyDown(*control, static_cast<PageKey>(f[1]) == PageKey::Return ? Key::Return : Key::ContextMenu);
      }
      break;
    case EventKind::Close:
      if (control != nullptr && control->kind() == ControlKind::Form) {
        events::closeRequested(static_cast<Form&>(*control));
      }
      break;
    case EventKind::FocusIn:
      if (control != nullptr) internal::focusMoved(*control);
      break;
    case EventKind::Repaint:
      if (control != nullptr) {
        paintAll(control->form());
      } else if (f[0] == 0) {
        for (auto& [id, each] : state().controls) {
          if (each->kind() == ControlKind::Form) paintAll(*each->asContainer());
        }
      }
      break;
    case EventKind::ElementPress:
      if (control != nullptr && control->asContainer() != nullptr) {
        const auto elements = accessibility::elements(*control->asContainer());
        if (f[1] >= 0 && static_cast<std::size_t>(f[1]) < elements.size()) {
          accessibility::press(elements[static_cast<std::size_t>(f[1])]);
        }
      }
      break;
    default:
      // A menu's choice or a box's closing with no menu or box open: nothing waits for it.
      break;
  }
}

}  // namespace forms::web

namespace forms::backend {

void initialize() {
  if (pageStartNow() == 0 && pageStart() == 0) fatal("The page could not load the program's pictures");
}

int runEventLoop() {
  auto& quitRequested = web::state().quitRequested;
  while (!quitRequested) web::dispatch(web::waitForEvent());
  quitRequested = false;
  return 0;
}

void quit() { web::state().quitRequested = true; }

}  // namespace forms::backend
