// Test drivers for the Qt backend: presses through the window as the window system sends them,
// and pop-ups answered from inside their modal loops.
#include "forms/testing.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <unistd.h>
#include <utility>

#include "../testing/drivers.h"
#include "forms/internal.h"
#include "forms/runtime.h"
#include "modal_shown.h"
#include "native.h"
#include "test_hooks.h"
#include "window_system/window_system.h"

// What a Qt test sets in place of the drivers (test_hooks.h); reset() unsets them.
namespace forms::qt::hooks {
std::function<void(QMenu&)> menuShown;
std::function<void(QMessageBox&)> messageBoxShown;
std::function<void(Form&)> moveApplied;
}  // namespace forms::qt::hooks

namespace forms::testing {

namespace {

// Runs an action once the modal loop of its parent, a menu or a message box, handles events.
class InModalLoop : public QObject {
 public:
  InModalLoop(QObject& modal, std::function<void()> action) : QObject(&modal), action_(std::move(action)) {
    startTimer(0);
  }

 protected:
  void timerEvent(QTimerEvent* event) override {
    killTimer(event->timerId());
    action_();
  }

 private:
  std::function<void()> action_;
};

QWidget* window(const Form& form) { return qt::widgetOf(form); }

Qt::MouseButton qtButton(std::int16_t button) {
  switch (button) {
    case vbLeftButton: return Qt::LeftButton;
    case vbRightButton: return Qt::RightButton;
    case vbMiddleButton: return Qt::MiddleButton;
    default: return Qt::NoButton;
  }
}

Qt::KeyboardModifiers qtModifiers(std::int16_t shift) {
  Qt::KeyboardModifiers modifiers;
  if ((shift & vbShiftMask) != 0) modifiers |= Qt::ShiftModifier;
  if ((shift & vbCtrlMask) != 0) modifiers |= Qt::ControlModifier;
  if ((shift & vbAltMask) != 0) modifiers |= Qt::AltModifier;
  return modifiers;
}

// One mouse event as the platform plugin would hand it to Qt, with a simulated clock: Qt pairs
// two presses into a double-click only when they come within its interval.
void sendMouse(QWindow* target, QPoint at, Qt::MouseButton button, QEvent::Type type, std::int16_t shift, int afterMs) {
  QTest::lastMouseTimestamp += afterMs;
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  qt_handleMouseEvent(target, at, target->mapToGlobal(QPointF(at)), held, button, type, qtModifiers(shift),
                      QTest::lastMouseTimestamp);
}

void click(Form& form, int x, int y, std::int16_t button, std::int16_t shift, bool quickSecond) {
  QWidget* widget = window(form);
  if (widget == nullptr || !widget->isVisible()) return;
  QPointer<QWindow> target = widget->windowHandle();
  const int pause = quickSecond ? 1 : 1 + QTest::mouseDoubleClickInterval;
  sendMouse(target, {x, y}, qtButton(button), QEvent::MouseButtonPress, shift, pause);
  if (target) sendMouse(target, {x, y}, qtButton(button), QEvent::MouseButtonRelease, shift, 1);
}

int styleShown(const QMessageBox& box) {
  int style = box.standardButtons() == QMessageBox::Ok ? 0 : -1;
  if (style == 0 && box.icon() == QMessageBox::Critical) style = 16;
  if (style == 0 && box.icon() == QMessageBox::Question) style = 32;
  if (style == 0 && box.icon() == QMessageBox::Warning) style = 48;
  if (style == 0 && box.icon() == QMessageBox::Information) style = 64;
  return style;
}

// Where the menu opened and which item is current are read once it is up.
void recordShown(QMenu& menu, bool atPointer) {
  std::vector<std::string> items;
  for (const QAction* action : menu.actions()) items.push_back(action->text().toStdString());
  std::optional<MenuSeen::Pixel> at;
  if (!atPointer) {
    const QPoint client = menu.parentWidget()->mapFromGlobal(menu.pos());
    at = MenuSeen::Pixel{client.x(), client.y()};
  }
  const int current = static_cast<int>(menu.actions().indexOf(menu.activeAction()));  // -1 for none
  drivers::recordMenu(std::move(items), at, current);
}

void menuShown(QMenu& menu, bool atPointer) {
  const int answer = drivers::takeMenuAnswer();
  // What else happens while the menu is up, then a left click on the item, or the menu closed.
  new InModalLoop(menu, [&menu, answer, atPointer] {
    recordShown(menu, atPointer);
    drivers::runDuringModal();
    if (answer < 0 || answer >= menu.actions().size()) {
      menu.close();
      return;
    }
    const QRect item = menu.actionGeometry(menu.actions()[answer]);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, item.center());
  });
}

void messageBoxShown(QMessageBox& box, bool fatalReport) {
  // With no answer queued, and for the fatal report, the box is closed as its frame closes it.
  BoxClosed how = BoxClosed::ByFrame;
  if (!fatalReport) {
    drivers::recordMessageBox(box.text().toStdString(), box.windowTitle().toStdString(), styleShown(box));
    how = drivers::takeMessageBoxAnswer().value_or(BoxClosed::ByFrame);
  }
  new InModalLoop(box, [&box, how] {
    drivers::runDuringModal();
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    if (how == BoxClosed::ByOk && ok != nullptr) {
      QTest::mouseClick(ok, Qt::LeftButton);
    } else if (how == BoxClosed::ByEscape) {
      QTest::keyClick(&box, Qt::Key_Escape);
    } else if (box.windowHandle() != nullptr) {
      box.windowHandle()->close();  // the window manager's close request
    } else {
      box.close();
    }
  });
}

void onWatchdog(int) {
  static const char message[] = "Quorb tests: a test ran past its watchdog; a modal window may be open\n";
  [[maybe_unused]] const auto written = ::write(2, message, sizeof message - 1);
  ::_exit(3);
}

// Every test starts with reset(): a test that outlives the watchdog ends the process.
void armWatchdog() {
  static const bool installed = [] {
    struct sigaction action = {};
    action.sa_handler = onWatchdog;
    sigaction(SIGALRM, &action, nullptr);
    return true;
  }();
  (void)installed;
  alarm(60);
}

}  // namespace

namespace drivers {

// Two presses in quick succession make Qt's own double-click.
void deliverPress(Form& form, int x, int y, std::int16_t button, std::int16_t shift, bool secondOfDoubleClick) {
  click(form, x, y, button, shift, secondOfDoubleClick);
}

// A Qt test may look into a menu, a box or a move itself, in place of the drivers.
void onHook(internal::HookPoint point, internal::HookSubject subject) {
  switch (point) {
    case internal::HookPoint::MenuShown: {
      QMenu& menu = subject.menu->menu;
      return qt::hooks::menuShown ? qt::hooks::menuShown(menu) : menuShown(menu, !subject.menu->at);
    }
    case internal::HookPoint::MessageBoxShown:
    case internal::HookPoint::FatalReportShown: {
      QMessageBox& box = subject.box->box;
      if (qt::hooks::messageBoxShown) return qt::hooks::messageBoxShown(box);
      return messageBoxShown(box, point == internal::HookPoint::FatalReportShown);
    }
    case internal::HookPoint::MoveApplied:
      if (qt::hooks::moveApplied) qt::hooks::moveApplied(*subject.form);
      return;
    case internal::HookPoint::FrameHeld: return;  // the shared drivers see it
  }
}

}  // namespace drivers

void type(TextBox& box, std::string_view text) {
  QWidget* widget = qt::widgetOf(box);
  if (widget == nullptr || !box.form().Enabled()) return;
  box.SetFocus();
  QTest::keyClicks(widget, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void pressKey(Form& form, Keystroke key) {
  drivers::installHook();
  QWidget* widget = window(form);
  if (widget == nullptr || !widget->isVisible()) return;
  // Through the window, as the window system delivers keys, so that Qt turns the context-menu key into
  // its context-menu event as it does for the user's.
  QWindow* handle = widget->windowHandle();
  switch (key) {
    case Keystroke::Return: QTest::keyClick(handle, Qt::Key_Return); break;
    case Keystroke::MenuKey: {
      // The X platform follows the key's press with a context-menu event from the keyboard; the
      // driver does the same, on every platform.
      QTest::keyPress(handle, Qt::Key_Menu);
      const QPoint pointer = QCursor::pos();
      QWindowSystemInterface::handleContextMenuEvent(handle, false, handle->mapFromGlobal(pointer), pointer,
                                                     Qt::NoModifier);
      QCoreApplication::processEvents();
      QTest::keyRelease(handle, Qt::Key_Menu);
      break;
    }
    case Keystroke::ShiftF10: QTest::keyClick(handle, Qt::Key_F10, Qt::ShiftModifier); break;
  }
}

void closeByFrame(Form& form) {
  QWidget* widget = window(form);
  // The window manager's close request reaches the form as Qt's close event.
  if (widget != nullptr && widget->isVisible()) widget->windowHandle()->close();
}

PixelRect clientArea(const Form& form) {
  const QRect client = window(form)->geometry();
  return {client.x(), client.y(), client.width(), client.height()};
}

bool visible(const Form& form) { return window(form) != nullptr && window(form)->isVisible(); }
bool nativeEnabled(const Form& form) { return window(form) != nullptr && window(form)->isEnabled(); }

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  for (const Form* form : loadedForms()) {
    if (visible(*form)) static_cast<void>(QTest::qWaitForWindowExposed(window(*form)->windowHandle(), 2000));
  }
  // Under a window manager, activation and focus follow the mapping.
  if (qt::xcbConnection() != nullptr) QTest::qWait(30);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void reset() {
  drivers::installHook();
  qt::hooks::menuShown = nullptr;
  qt::hooks::messageBoxShown = nullptr;
  qt::hooks::moveApplied = nullptr;
  armWatchdog();
  internal::discardAllForms();
  drivers::clear();
  qt::runtime().quitRequested = false;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace forms::testing
