// What the window system made of a move asked of a form's window, and when a window that stayed is
// worth asking again.
#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

namespace forms::qt {

// One move as the window system shows it, from where the client area was before it and where the
// move puts it.
enum class MoveSeen {
  NotYet,      // still where it was: not carried out so far
  CarriedOut,  // where the move puts it
  Clamped,     // elsewhere: the window manager carried out part of it (at a screen's edge, say)
};

inline MoveSeen moveSeen(QPoint before, QPoint wanted, QPoint seen) {
  if (seen == wanted) return MoveSeen::CarriedOut;
  return seen == before ? MoveSeen::NotYet : MoveSeen::Clamped;
}

// What tells one window manager from another on an X server: the owner of its selection, and the
// window its root property names. Both change when it ends and when another one starts.
struct WindowManager {
  std::uint32_t selectionOwner = 0;
  std::uint32_t checkWindow = 0;
  bool operator==(const WindowManager&) const = default;
};

// What held when a move of the window was last left undone or clamped. Asking the window to move
// again costs the wait for a move that may never come, so it is asked again only once something
// has changed since: another window manager, or the window put elsewhere by the user or the window
// manager (away from the screen's edge, say). Nothing known, as on Wayland, never changes.
class StillWindow {
 public:
  StillWindow(std::optional<WindowManager> manager, std::optional<QPoint> client)
      : manager_(manager), client_(client) {}

  bool worthAskingAgain(std::optional<WindowManager> manager, std::optional<QPoint> client) const {
    if (manager && manager_ && *manager != *manager_) return true;
    return client && client_ && *client != *client_;
  }

 private:
  std::optional<WindowManager> manager_;
  std::optional<QPoint> client_;  // where the client area stayed
};

}  // namespace forms::qt
