// The moves a form asked of its window that the window system has not reported back yet.
#pragma once

#include <QPoint>

#include <algorithm>
#include <deque>
#include <optional>

namespace forms::qt {

// Reports of a form's own moves arrive late and in order: until one comes, Qt's own idea of the
// position may be an older one, and the last move asked for is where the window goes.
class PendingMoves {
 public:
  // A window system that never reports back keeps no more than this many.
  static constexpr std::size_t kLimit = 64;

  void asked(QPoint outer) {
    if (moves_.size() == kLimit) moves_.pop_front();
    moves_.push_back(outer);
  }

  // The window system says the window is at `outer`: that confirms the moves up to that one. Any other
  // report (the user dragged the window, or the window manager placed it elsewhere) is where the
  // window is, whatever was asked before.
  void reported(QPoint outer) {
    const auto confirmed = std::find(moves_.begin(), moves_.end(), outer);
    moves_.erase(moves_.begin(), confirmed == moves_.end() ? confirmed : confirmed + 1);
  }

  // Where the window goes, while a move is still unconfirmed; otherwise the window system's word holds.
  std::optional<QPoint> destination() const {
    if (moves_.empty()) return std::nullopt;
    return moves_.back();
  }

 private:
  std::deque<QPoint> moves_;
};

}  // namespace forms::qt
