// The web backend's private state: one struct per control's element, the queue's events as the program
// reads them, and the calls into the page (page.js) that every file shares.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "forms/backend.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/paint.h"
#include "page_codes.h"

namespace forms {

// One element of the page: a form's panel and client area, or a windowed control.
struct Native {
  int id = 0;  // how the page names the element; never reused
};

}  // namespace forms

namespace forms::web {

struct Event {
  EventKind kind = EventKind::None;
  std::array<int, 5> field{};
};

struct State {
  int lastId = 0;
  std::unordered_map<int, Control*> controls;  // every element's control, by id
  bool quitRequested = false;
  bool firstShown = false;
  bool firstPainted = false;
};
State& state();

// Gives a control its element's id and remembers it.
int registerControl(Control& control);
Control* controlOf(int id);
int idOf(const Control& control);

// The next event: waits for the page while there is none (the browser runs meanwhile).
Event waitForEvent();
// The next event if one is queued.
std::optional<Event> pollEvent();
// Hands one event to the forms layer.
void dispatch(const Event& event);

// Makes the elements of a container's windowed children, and tells a screen reader what they are.
void createChildren(Container& container);
void describe(Control& control);
// Waits for the event that ends a menu (MenuChosen) or a box (BoxClosed) and returns its first field.
int waitForModal(EventKind ending);
// Paints a container's window-less controls, and those of the containers inside it.
void paintAll(Container& container);

// The kinds' own elements, one overload per windowed kind in its file.
void create(PictureBox& box, int parent, int order);
void create(Frame& frame, int parent, int order);
void create(TextBox& box, int parent, int order);
void create(CommandButton& button, int parent, int order);

// The three primitives, drawn on the container's canvas at the device pixels of the page's ratio.
class CanvasPainter : public Painter {
 public:
  void drawPicture(const std::string& picture, PixelRect box) override;
  void fillEllipse(PixelRect box, Color fill, Color outline) override;
  void drawText(PixelRect box, const std::string& text, Color fore, Color back) override;
};

}  // namespace forms::web
