// Moving a form: its window, where the window system carries out the program's own moves, otherwise
// its contents inside the window by the same offsets. The positions read back are the same either way.
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>
#include <thread>
#include <unordered_map>

#include "../native.h"
#include "forms/backend.h"
#include "placement.h"
#include "window_system.h"

namespace forms::qt {

namespace {

using Clock = std::chrono::steady_clock;

// Each form's window with its placement, which the window owns.
std::unordered_map<const QWidget*, Placement*>& placements() {
  static std::unordered_map<const QWidget*, Placement*> registry;
  return registry;
}

// How long a move may take to show before the window is taken not to move: longer than the slowest
// window system that does carry moves out takes for its first ones (a compositor that draws without a
// GPU), so that such a window keeps moving itself. Only a window system that leaves moves undone waits
// it out, once per window and again only once something has changed that may let the window move
// (see still_window.h).
constexpr auto kMoveWait = std::chrono::milliseconds(500);

// Where the window system has a window's client area now. Wayland tells no client where its windows
// are; the offscreen platform is its own window system.
std::optional<QPoint> clientOnScreen(const QWidget& widget) {
  if (xcbConnection() != nullptr) return clientOnXServer(widget);
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return std::nullopt;
  return widget.geometry().topLeft();
}

// A form's window as its placement sees it.
class FormWindowSystem final : public WindowSystem {
 public:
  explicit FormWindowSystem(QWidget& window) : window_(window), backInPlace_(new QTimer(&window)) {
    // One timer for the form's whole life: each move inside restarts it, so nothing piles up.
    backInPlace_->setSingleShot(true);
    backInPlace_->setInterval(0);
    QObject::connect(backInPlace_, &QTimer::timeout, &window, [&window] {
      // A destroyed form has nothing to settle.
      if (Placement* placement = placementOf(&window); placement != nullptr && controlOf(&window) != nullptr) {
        if (placement->backInPlace()) window.update();
      }
    });
  }

  ~FormWindowSystem() override { placements().erase(&window_); }

  QPoint outer() const override { return window_.frameGeometry().topLeft(); }
  QPoint client() const override { return window_.geometry().topLeft(); }
  std::optional<QPoint> clientOnScreen() const override { return qt::clientOnScreen(window_); }
  std::optional<WindowManager> windowManager() const override { return windowManagerOnXServer(); }
  void moveWindow(QPoint outer, bool atRest) override;
  void flush() override { flushToWindowSystem(); }
  MoveSeen waitForMove(QPoint clientBefore) override;
  void watchReports() override { watchClientReports(window_); }
  void readReports() override { readClientReports(); }
  bool shiftContents(QPoint offset) override;
  void backInPlaceLater() override { backInPlace_->start(); }

 private:
  QWidget& window_;
  QTimer* backInPlace_;  // owned by the window
  // Under X, where the window system or the user last put the window: its outer place in logical
  // pixels, and its client area in device pixels, which logical ones may not hold; a move back to that
  // outer place goes to those very device pixels. And where the form's last move asked for the client
  // area, in device pixels: a window found elsewhere was put there by someone else.
  struct Placed {
    QPoint logical;
    QPoint device;
  };
  std::optional<Placed> placed_;
  std::optional<QPoint> askedDevice_;
};

// Logical pixels hold only some device positions at a fractional scale, and Qt rounds the frame's
// margins on their own besides; so a window the window manager put at a device position gets back
// there, after the program's moves, only if the backend keeps that device position.
void FormWindowSystem::moveWindow(QPoint outer, bool atRest) {
  if (atRest) {
    const std::optional<QPoint> device = deviceClientOnXServer(window_);
    if (device && device != askedDevice_) placed_ = Placed{window_.frameGeometry().topLeft(), *device};
  }
  window_.move(outer);
  askedDevice_ = deviceClientAsked(window_);
  if (placed_ && outer == placed_->logical && askedDevice_ != placed_->device) {
    askDeviceClientAt(window_, placed_->device);
    askedDevice_ = placed_->device;
  }
}

// Waits until the window system shows the client area where the last move asked of the window puts
// it, or has moved it elsewhere than where it was: a window manager keeping the window on the screen
// carries out part of the move, at once. A window seen elsewhere from the first look may be where Qt
// has not heard of yet, on its way to the place asked for; only the whole wait tells that apart.
MoveSeen FormWindowSystem::waitForMove(QPoint clientBefore) {
  const QPoint wanted = window_.geometry().topLeft();
  const Clock::time_point deadline = Clock::now() + kMoveWait;
  std::optional<QPoint> first;
  for (;;) {
    const std::optional<QPoint> seen = clientOnScreen();
    if (!seen) return MoveSeen::NotYet;
    if (!first) first = seen;
    const MoveSeen outcome = moveSeen(clientBefore, wanted, *seen);
    if (outcome == MoveSeen::CarriedOut || Clock::now() >= deadline) return outcome;
    if (outcome == MoveSeen::Clamped && *seen != *first) return outcome;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The form's windowed controls, and so everything in them, go to their places shifted by the offset.
bool FormWindowSystem::shiftContents(QPoint offset) {
  Control* form = controlOf(&window_);
  if (form == nullptr) return false;
  bool moved = false;
  for (Control* child : static_cast<Form*>(form)->children()) {
    QWidget* widget = widgetOf(*child);
    if (widget == nullptr) continue;
    const PixelRect rect = child->pixelRect();
    const QPoint place = QPoint(rect.left, rect.top) + offset;
    if (widget->pos() == place) continue;
    widget->move(place);
    moved = true;
  }
  return moved;
}

Placement& formPlacement(const Form& form) { return *placementOf(form.native()->widget.data()); }

}  // namespace

std::unique_ptr<Placement> makePlacement(QWidget& window) {
  auto placement = std::make_unique<Placement>(std::make_unique<FormWindowSystem>(window));
  placements()[&window] = placement.get();
  return placement;
}

Placement* placementOf(const QWidget* window) {
  const auto found = placements().find(window);
  return found == placements().end() ? nullptr : found->second;
}

// The window system reported where a form's window now is.
void positionReported(const QWidget* widget) {
  Placement* placement = placementOf(widget);
  if (placement == nullptr || controlOf(widget) == nullptr || widget->windowHandle() == nullptr) return;
  placement->reported(widget->windowHandle()->framePosition());
}

void clientReported(const QWidget& widget, QPoint client) {
  Placement* placement = placementOf(&widget);
  if (placement != nullptr && controlOf(&widget) != nullptr) placement->clientReported(client);
}

}  // namespace forms::qt

namespace forms::backend {

Point outerPosition(const Form& form) {
  const QPoint outer = qt::formPlacement(form).outerPosition();
  return {outer.x(), outer.y()};
}

void moveTo(Form& form, Point outer) { qt::formPlacement(form).moveTo({outer.x, outer.y}); }

}  // namespace forms::backend
