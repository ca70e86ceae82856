// The numbers the program and the page (page.js and the files beside it) exchange: the kinds of event
// the page queues, the keys and buttons in them, how a box or a menu ended. The page never spells one of
// them: the build writes them into page_codes.js from here (write_page_codes.cpp).
#pragma once

namespace forms::web {

// What the page queues for the program, field by field.
enum class EventKind : int {
  None = 0,
  MouseDown = 1,     // container, x, y, button (vbLeftButton, ...), shift (vbShiftMask, ... bits)
  Click = 2,         // button
  KeyDown = 3,       // control, key (a PageKey)
  Close = 4,         // form: its close button
  FocusIn = 5,       // control
  MenuChosen = 6,    // the item's position, kMenuDismissed for none
  BoxClosed = 7,     // how (a PageBoxClosed)
  Repaint = 8,       // container, 0 for all: the pictures for a new scale have come
  ElementPress = 9,  // container, element: a screen reader pressed a window-less control
};

// The keys the program acts on, as a KeyDown carries them.
enum class PageKey : int { Return = 0, ContextMenu = 1 };

// How a message box was closed, as a BoxClosed carries it.
enum class PageBoxClosed : int { ByOk = 0, ByEscape = 1, ByFrame = 2 };

// The menu's choice when none was made: Escape, Tab or a press outside it.
inline constexpr int kMenuDismissed = -1;

}  // namespace forms::web
