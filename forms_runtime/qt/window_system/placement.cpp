// The rules of a form's placement on Qt: where moves go, and when the window is asked to move again.
#include "placement.h"

#include <utility>

namespace forms::qt {

QPoint Placement::outerPosition() const {
  if (inside()) return at_;
  return pending_.destination().value_or(window_->outer());
}

void Placement::moveTo(QPoint outer) {
  if (mode_ == Mode::Still || mode_ == Mode::Inside) {
    // Reports that came since may show that the window did move, only late: reading them can leave
    // the mode Window or InsideUntilNextMove, so it is looked at again below.
    window_->readReports();
    // Between two moves of the contents, a window that may move now is asked to again, once.
    if (mode_ == Mode::Still && still_.worthAskingAgain(window_->windowManager(), window_->clientOnScreen())) {
      mode_ = Mode::Window;
    }
  }
  if (mode_ == Mode::Still || mode_ == Mode::Inside) {
    moveInside(outer);
    return;
  }
  // The window moves again: it goes where the form is, and the contents go back in place.
  const QPoint before = outerPosition();
  endInside();
  asked_ = {outer, before, window_->client()};
  mode_ = Mode::Checking;
  askWindow(outer);
}

bool Placement::afterMove() {
  if (mode_ == Mode::Checking) {
    mode_ = Mode::Window;
    const MoveSeen seen = window_->waitForMove(asked_.clientBefore);
    if (seen != MoveSeen::CarriedOut) moveContentsInstead(seen);
  } else if (inside()) {
    // A window seen away from where the contents started moving did move after all, if late: the next
    // move goes to the window again.
    const std::optional<QPoint> now = window_->clientOnScreen();
    if (mode_ == Mode::Inside && now && fromOnScreen_ && *now != *fromOnScreen_) mode_ = Mode::InsideUntilNextMove;
    showInside();
  }
  return std::exchange(repaintDue_, false);
}

void Placement::clientReported(QPoint client) {
  if (refusedClient_ != client) return;
  // The move taken to be left undone was carried out after all: the window moves again.
  refusedClient_.reset();
  if (mode_ == Mode::Still) mode_ = Mode::Window;
  if (mode_ == Mode::Inside) mode_ = Mode::InsideUntilNextMove;
}

bool Placement::backInPlace() {
  endInside();
  return std::exchange(repaintDue_, false);
}

// Logical pixels hold only some device positions at a fractional scale, so the window system is told
// whether the window is at rest, where it keeps the device position it finds (see moves.cpp).
void Placement::askWindow(QPoint outer) {
  const bool atRest = !pending_.destination();
  pending_.asked(outer);
  window_->moveWindow(outer, atRest);
}

// The window's move was left undone or clamped: it is asked back where it was, so that a late move
// leaves it in place, and the contents move instead, from now on.
void Placement::moveContentsInstead(MoveSeen seen) {
  mode_ = Mode::Still;
  refusedClient_ = window_->client();
  window_->watchReports();
  askWindow(asked_.before);
  window_->flush();
  // A clamped window did move: the contents' offset counts from where it is back at.
  if (seen == MoveSeen::Clamped) {
    if (const std::optional<QPoint> clamped = window_->clientOnScreen()) window_->waitForMove(*clamped);
  }
  still_ = StillWindow(window_->windowManager(), window_->clientOnScreen());
  startInside(asked_.before);
  moveInside(asked_.outer);
}

void Placement::startInside(QPoint from) {
  from_ = from;
  fromOnScreen_ = window_->clientOnScreen();
  at_ = from;
  mode_ = Mode::Inside;
  // The contents end in place once the program's handler has returned, wherever its moves led.
  window_->backInPlaceLater();
}

void Placement::moveInside(QPoint outer) {
  if (!inside()) startInside(outerPosition());
  at_ = outer;
  showInside();
  // Back where the window is: the shake is over.
  if (outer == from_) endInside();
}

// The offset of the contents: where the form is against where its window is. If the window itself has
// moved meanwhile, its move counts, so that the two never add up.
void Placement::showInside() {
  QPoint offset = at_ - from_;
  if (fromOnScreen_) {
    if (const std::optional<QPoint> now = window_->clientOnScreen()) offset -= *now - *fromOnScreen_;
  }
  if (window_->shiftContents(offset)) repaintDue_ = true;
}

void Placement::endInside() {
  if (!inside()) return;
  mode_ = mode_ == Mode::Inside ? Mode::Still : Mode::Window;
  if (window_->shiftContents({})) repaintDue_ = true;
}

}  // namespace forms::qt
