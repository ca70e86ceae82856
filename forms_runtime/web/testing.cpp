// Test drivers for the web backend: DOM events at the elements the browser finds, queued by the page as
// the user's input is, then handed to the program; menus and boxes answered in the page.
#include "forms/testing.h"

#include <emscripten.h>

#include <string>

#include "../testing/drivers.h"
#include "forms/internal.h"
#include "modal_shown.h"
#include "native.h"

namespace {

// Simulates user input in the page and answers modal menus and boxes, so that tests run without a
// person. Each input driver makes the page queue its events, then pump dispatches them before the
// driver returns. If a handler opens a menu or box, onHook runs inside that call, before
// waitForModal starts, so the answer is given before the program waits for it.
EM_JS(void, drvPress, (int form, int x, int y, int button, int shift, int second),
      { QuorbDrivers.press(form, x, y, button, shift, second); });
EM_JS(void, drvType, (int id, const char* text), { QuorbDrivers.type(id, UTF8ToString(text)); });
EM_JS(void, drvKey, (int form, const char* key, int shift), { QuorbDrivers.key(form, UTF8ToString(key), shift); });
EM_JS(void, drvCloseByFrame, (int form), { QuorbDrivers.closeByFrame(form); });
EM_JS(void, drvClientArea, (int form, int* out), {
  const area = QuorbDrivers.clientArea(form);
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = area[i];
});
EM_JS(int, drvVisible, (int form), { return QuorbDrivers.visible(form) ? 1 : 0; });
EM_JS(int, drvEnabled, (int form), { return QuorbDrivers.enabled(form) ? 1 : 0; });
EM_JS(int, drvMenuCurrent, (), {
  const shown = QuorbPage.menuState();
  return shown ? shown.current : -1;
});
EM_JS(void, drvChooseFromMenu, (int index), { QuorbPage.chooseFromMenu(index); });
EM_JS(void, drvCloseBox, (int how), { QuorbDrivers.closeBox(how); });
EM_JS(void, drvClearPage, (), {
  while (QuorbPage.pollEvent()) {
  }
  if (QuorbPage.menuState()) QuorbPage.chooseFromMenu(QuorbCodes.menuDismissed);
  QuorbDrivers.closeBox(QuorbCodes.boxClosed.ByFrame);
  while (QuorbPage.pollEvent()) {
  }
  QuorbDrivers.freshDesktop();
});

// Hands what the page has queued to the program, as its event loop would, until nothing is left.
void pump() {
  while (auto event = forms::web::pollEvent()) forms::web::dispatch(*event);
}

}  // namespace

namespace forms::testing {

namespace drivers {

void onHook(internal::HookPoint point, internal::HookSubject subject) {
  using internal::HookPoint;
  if (point == HookPoint::MenuShown) {
    const auto& shown = *subject.menu;
    std::vector<std::string> items;
    for (const MenuItem* item : shown.menu.items()) items.push_back(item->caption());
    std::optional<MenuSeen::Pixel> at;
    if (shown.at) at = MenuSeen::Pixel{shown.at->x, shown.at->y};
    drivers::recordMenu(std::move(items), at, drvMenuCurrent());
    // Runs while the menu is still open and already recorded; the answer comes after it, so the
    // queued action can itself look at the menu.
    drivers::runDuringModal();
    // With no answer queued this passes -1, the same value as kMenuDismissed, and popupMenu
    // returns that.
    drvChooseFromMenu(drivers::takeMenuAnswer());
  } else if (point == HookPoint::MessageBoxShown || point == HookPoint::FatalReportShown) {
    const auto& shown = *subject.box;
    if (point == HookPoint::MessageBoxShown) {
      drivers::recordMessageBox(std::string(shown.text), std::string(shown.title), 0);
    }
    drivers::runDuringModal();
    // A fatal report takes nothing from the queue, so an answer meant for a message box stays
    // there for the next one.
    const auto how = point == HookPoint::MessageBoxShown ? drivers::takeMessageBoxAnswer() : std::nullopt;
    // With no answer queued a box is closed as its frame closes it.
    using web::PageBoxClosed;
    const PageBoxClosed by = !how                          ? PageBoxClosed::ByFrame
                             : *how == BoxClosed::ByOk     ? PageBoxClosed::ByOk
                             : *how == BoxClosed::ByEscape ? PageBoxClosed::ByEscape
                                                           : PageBoxClosed::ByFrame;
    drvCloseBox(static_cast<int>(by));
  }
}

void deliverPress(Form& form, int x, int y, std::int16_t button, std::int16_t shift, bool secondOfDoubleClick) {
  // A form without a Native has no element to press, so the call does nothing.
  if (form.native() == nullptr) return;
  drvPress(form.native()->id, x, y, button, shift, secondOfDoubleClick ? 1 : 0);
  pump();
}

}  // namespace drivers

void type(TextBox& box, std::string_view text) {
  // A disabled form takes no typing; the text is dropped without an error.
  if (box.native() == nullptr || !box.form().Enabled()) return;
  // Copied into a string because a string_view need not end in a null, which UTF8ToString relies
  // on.
  drvType(box.native()->id, std::string(text).c_str());
  pump();
}

void pressKey(Form& form, Keystroke key) {
  if (form.native() == nullptr) return;
  // As the browser names the keys.
  const char* name = key == Keystroke::Return ? "Enter" : key == Keystroke::MenuKey ? "ContextMenu" : "F10";
  // Shift+F10 is sent as the key F10 with shift 1; the other two keys go with 0.
  drvKey(form.native()->id, name, key == Keystroke::ShiftF10 ? 1 : 0);
  pump();
}

void closeByFrame(Form& form) {
  if (form.native() == nullptr) return;
  drvCloseByFrame(form.native()->id);
  pump();
}

PixelRect clientArea(const Form& form) {
  int area[4] = {};
  // idOf gives 0 for a form without a Native, so the page is still asked, with an id that
  // registerControl never hands out.
  drvClientArea(web::idOf(form), area);
  return {area[0], area[1], area[2], area[3]};
}

bool visible(const Form& form) { return form.native() != nullptr && drvVisible(form.native()->id) != 0; }
bool nativeEnabled(const Form& form) { return form.native() != nullptr && drvEnabled(form.native()->id) != 0; }

void settle() { pump(); }

void reset() {
  drivers::installHook();
  // Forms go before the page is cleared, so events left from them are drained afterwards instead
  // of dispatched.
  internal::discardAllForms();
  drvClearPage();
  drivers::clear();
  // Left set, the flag would make the next runEventLoop return before handling any event. The ids
  // and the first-shown and first-painted flags carry over from test to test.
  web::state().quitRequested = false;
}

}  // namespace forms::testing
