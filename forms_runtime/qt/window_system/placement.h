// Where a form is on Qt: its window moved by the window system, or its contents moved inside a window
// that stays where it is, and what each move and each report of the window system changes.
#pragma once

#include <QPoint>

#include <memory>
#include <optional>
#include <utility>

#include "pending_moves.h"
#include "still_window.h"

namespace forms::qt {

// What a form's placement asks of the window system and reads from it. moves.cpp has the real one;
// tests give a table of reports instead.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Where Qt has the window's outer corner and its client area now.
  virtual QPoint outer() const = 0;
  virtual QPoint client() const = 0;
  // Where the window system shows the client area now; none where it tells no client (Wayland).
  virtual std::optional<QPoint> clientOnScreen() const = 0;
  virtual std::optional<WindowManager> windowManager() const = 0;
  // Asks for the window's outer corner there. At rest, no move of the form's own is on its way: the
  // window is where the window system or the user put it.
  virtual void moveWindow(QPoint outer, bool atRest) = 0;
  // Makes the window system apply what has been sent to it so far.
  virtual void flush() = 0;
  // Waits until the window system shows the client area where the last move put it, or gives up.
  virtual MoveSeen waitForMove(QPoint clientBefore) = 0;
  // From now on hears every report of where the client area went, late ones included; reading them
  // calls Placement::clientReported of the forms they are about.
  virtual void watchReports() = 0;
  virtual void readReports() = 0;
  // Puts the form's contents at their places shifted by an offset; true if any of them moved.
  virtual bool shiftContents(QPoint offset) = 0;
  // Has Placement::backInPlace called once the program's handler has returned.
  virtual void backInPlaceLater() = 0;
};

class Placement {
 public:
  enum class Mode {
    Window,    // moves go to the window, and none is left to check
    Checking,  // a move was asked of the window: the next frame sees whether it was carried out
    Still,     // the window stays where it is: moves go to the contents, which are in place now
    Inside,    // the contents are moved inside the window that stays
    // The contents are moved inside, but the window was seen to move after all: the next move goes to it.
    InsideUntilNextMove,
  };

  explicit Placement(std::unique_ptr<WindowSystem> window) : window_(std::move(window)) {}

  Mode mode() const { return mode_; }
  // The form's outer corner: where its contents are while they move inside the window, otherwise where
  // the window goes.
  QPoint outerPosition() const;
  void moveTo(QPoint outer);
  // The move's frame is about to be held: a move asked of the window is checked, and contents moved
  // inside follow the window's own movement. True when the contents moved since the last frame.
  bool afterMove();
  // Qt heard where the window's outer corner is.
  void reported(QPoint outer) { pending_.reported(outer); }
  // The window system reported the client area there, perhaps late.
  void clientReported(QPoint client);
  // The handler that moved the form has returned: the contents go back in place. True when they moved.
  bool backInPlace();

 private:
  bool inside() const { return mode_ == Mode::Inside || mode_ == Mode::InsideUntilNextMove; }
  void askWindow(QPoint outer);
  void moveContentsInstead(MoveSeen seen);
  void startInside(QPoint from);
  void moveInside(QPoint outer);
  void showInside();
  void endInside();

  std::unique_ptr<WindowSystem> window_;
  Mode mode_ = Mode::Window;
  PendingMoves pending_;
  // Checking: the move asked of the window, and where the form and the client area were before it.
  struct Asked {
    QPoint outer, before, clientBefore;
  } asked_;
  // Since the window was last found to stay: where the move left undone would have put the client area
  // (a late report of that place shows it moved after all), and what held then.
  std::optional<QPoint> refusedClient_;
  StillWindow still_{std::nullopt, std::nullopt};
  // Inside: where the form is, where the window was when the contents started to move, and where the
  // window system had its client area then.
  QPoint at_, from_;
  std::optional<QPoint> fromOnScreen_;
  bool repaintDue_ = false;  // the contents moved since the last frame
};

}  // namespace forms::qt
