// Test drivers for the Qt backend: presses through the window as the window system sends them,
// and pop-ups answered from inside their modal loops.
#include "forms/testing.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <QWindow>

#include <csignal>
#include <deque>
#include <functional>
#include <utility>
#include <unistd.h>

#include "forms/internal.h"
#include "forms/runtime.h"
#include "native.h"
#include "test_hooks.h"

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

struct Driver {
  std::deque<int> menuAnswers;
  std::deque<BoxClosed> messageBoxAnswers;
  MenuSeen menuSeen;
  MessageBoxSeen messageBoxSeen;
};

Driver& driver() {
  static Driver instance;
  return instance;
}

QWidget* window(const Form& form) { return qt::widgetOf(form); }

Qt::MouseButton qtButton(std::int16_t button) {
  switch (button) {
    case vbLeftButton: return Qt::LeftButton;
    case vbRightButton: return Qt::RightButton;
    case vbMiddleButton: return Qt::MiddleButton;
    default: return Qt::NoButton;
  }
}

// One mouse event as the platform plugin would hand it to Qt, with a simulated clock: Qt pairs
// two presses into a double-click only when they come within its interval.
void sendMouse(QWindow* target, QPoint at, Qt::MouseButton button, QEvent::Type type, int afterMs) {
  QTest::lastMouseTimestamp += afterMs;
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  qt_handleMouseEvent(target, at, target->mapToGlobal(QPointF(at)), held, button, type, Qt::NoModifier,
                      QTest::lastMouseTimestamp);
}

void click(Form& form, int x, int y, std::int16_t button, bool quickSecond) {
  QWidget* widget = window(form);
  if (widget == nullptr || !widget->isVisible()) return;
  QPointer<QWindow> target = widget->windowHandle();
  const int pause = quickSecond ? 1 : 1 + QTest::mouseDoubleClickInterval;
  sendMouse(target, {x, y}, qtButton(button), QEvent::MouseButtonPress, pause);
  if (target) sendMouse(target, {x, y}, qtButton(button), QEvent::MouseButtonRelease, 1);
}

int styleShown(const QMessageBox& box) {
  int style = box.standardButtons() == QMessageBox::Ok ? 0 : -1;
  if (style == 0 && box.icon() == QMessageBox::Critical) style = 16;
  if (style == 0 && box.icon() == QMessageBox::Question) style = 32;
  if (style == 0 && box.icon() == QMessageBox::Warning) style = 48;
  if (style == 0 && box.icon() == QMessageBox::Information) style = 64;
  return style;
}

void menuShown(QMenu& menu) {
  Driver& state = driver();
  state.menuSeen.items.clear();
  for (const QAction* action : menu.actions()) state.menuSeen.items.push_back(action->text().toStdString());
  ++state.menuSeen.count;
  int answer = -1;
  if (!state.menuAnswers.empty()) {
    answer = state.menuAnswers.front();
    state.menuAnswers.pop_front();
  }
  // A left click on the item, or the menu closed.
  new InModalLoop(menu, [&menu, answer] {
    if (answer < 0 || answer >= menu.actions().size()) {
      menu.close();
      return;
    }
    const QRect item = menu.actionGeometry(menu.actions()[answer]);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, item.center());
  });
}

void messageBoxShown(QMessageBox& box) {
  Driver& state = driver();
  state.messageBoxSeen = {box.text().toStdString(), box.windowTitle().toStdString(), styleShown(box),
                          state.messageBoxSeen.count + 1, static_cast<int>(loadedForms().size())};
  const BoxClosed how = state.messageBoxAnswers.empty() ? BoxClosed::ByFrame : state.messageBoxAnswers.front();
  if (!state.messageBoxAnswers.empty()) state.messageBoxAnswers.pop_front();
  new InModalLoop(box, [&box, how] {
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

// A Qt test may put its own hooks in place; reset() brings these back.
void installHooks(bool replace) {
  if (replace || !qt::hooks::menuShown) qt::hooks::menuShown = menuShown;
  if (replace || !qt::hooks::messageBoxShown) qt::hooks::messageBoxShown = messageBoxShown;
}

}  // namespace

void press(Form& form, int x, int y, std::int16_t button) { click(form, x, y, button, false); }

void doubleClick(Form& form, int x, int y, std::int16_t button) {
  click(form, x, y, button, false);
  click(form, x, y, button, true);
}

void type(TextBox& box, std::string_view text) {
  QWidget* widget = qt::widgetOf(box);
  if (widget == nullptr || !box.form().Enabled()) return;
  box.SetFocus();
  QTest::keyClicks(widget, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void closeByFrame(Form& form) {
  QWidget* widget = window(form);
  // The window manager's close request reaches the form as Qt's close event.
  if (widget != nullptr && widget->isVisible()) widget->windowHandle()->close();
}

void answerMenu(int item) {
  installHooks(false);
  driver().menuAnswers.push_back(item);
}

void answerMessageBox(BoxClosed how) {
  installHooks(false);
  driver().messageBoxAnswers.push_back(how);
}

MenuSeen lastMenu() { return driver().menuSeen; }
MessageBoxSeen lastMessageBox() { return driver().messageBoxSeen; }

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
  installHooks(true);
  armWatchdog();
  internal::discardAllForms();
  driver() = Driver{};
  qt::runtime().quitRequested = false;
  qt::runtime().focus = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace forms::testing
