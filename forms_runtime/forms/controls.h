// The control tree: forms, their windowed and window-less controls, and menus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/colors.h"
#include "forms/units.h"

namespace forms {

class Container;
class Form;
struct Native;  // a backend's state for one windowed control or form; each backend defines it
class Control;

namespace internal {
// Gives a control its backend state as its native window is made; only backends call it. The control
// owns it from then on.
void setNative(Control& control, Native* native);
// Frees the backend state of a form and of every windowed control in it, each through
// backend::destroyNative. The neutral layer calls it once the form's windows are destroyed; a backend
// whose windows must stop standing for their controls earlier calls it itself.
void releaseNatives(Form& form);
}  // namespace internal

// Frees a backend's state the way that backend says (backend::destroyNative).
struct NativeDeleter {
  void operator()(Native* native) const;
};

enum class ControlKind : std::uint8_t { Form, PictureBox, Frame, TextBox, CommandButton, Image, Shape, Label };

namespace accessibility {
// What a screen reader is told a control is. Each backend translates these into its own roles; Alert is
// a form the screen reader reads in full as it opens (accessibility::role).
enum class Role : std::uint8_t { Window, Alert, Pane, Grouping, EditableText, Button, Picture, Label };
}  // namespace accessibility

// The events of a kind that reach the program's handlers, as bits.
namespace kind_events {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t mouseDown = 1;  // (Button, Shift, X, Y), through the hit test
inline constexpr std::uint8_t click = 2;
inline constexpr std::uint8_t keyDown = 4;  // while it has the focus
}  // namespace kind_events

// What each kind of control is, stated once here for the whole layer and every backend.
struct KindFacts {
  bool windowed;                            // a native window of the backend; the others are painted by their container
  bool container;                           // holds other controls
  bool focusable;                           // takes the focus, from the user or SetFocus
  bool takesMouse;                          // window-less, and the hit test may pick it (a shape is decoration only)
  std::optional<accessibility::Role> role;  // none: a screen reader is not told of it (a shape)
  std::uint8_t events;                      // kind_events bits
};

constexpr KindFacts kindFacts(ControlKind kind) {
  using accessibility::Role;
  namespace ev = kind_events;
  switch (kind) {
    case ControlKind::Form: return {true, true, false, false, Role::Window, ev::mouseDown};
    case ControlKind::PictureBox: return {true, true, false, false, Role::Pane, ev::none};
    case ControlKind::Frame: return {true, true, false, false, Role::Grouping, ev::none};
    case ControlKind::TextBox: return {true, false, true, false, Role::EditableText, ev::keyDown};
    case ControlKind::CommandButton: return {true, false, true, false, Role::Button, ev::click};
    case ControlKind::Image: return {false, false, false, true, Role::Picture, ev::mouseDown};
    case ControlKind::Shape: return {false, false, false, false, std::nullopt, ev::none};
    case ControlKind::Label: return {false, false, false, true, Role::Label, ev::mouseDown};
  }
  return {};
}

// The Button and Shift values a mouse handler receives, under the names the program knows them by.
inline constexpr std::int16_t vbLeftButton = 1;
inline constexpr std::int16_t vbRightButton = 2;
inline constexpr std::int16_t vbMiddleButton = 4;
inline constexpr std::int16_t vbShiftMask = 1;
inline constexpr std::int16_t vbCtrlMask = 2;
inline constexpr std::int16_t vbAltMask = 4;

// (Button, Shift, X, Y): X and Y in twips relative to the control that was pressed.
using MouseDownHandler = std::function<void(std::int16_t, std::int16_t, float, float)>;
using ClickHandler = std::function<void()>;

// The keys the program acts on. ContextMenu is the context-menu key or Shift+F10.
enum class Key : std::uint8_t { Return, ContextMenu };
// A key went down on the control that has the focus; returns whether the program took it.
using KeyDownHandler = std::function<bool(Key)>;

// Binds a member handler of a window object, e.g. handler(this, &Main::Sign_MouseDown).
template <class Object, class... Args>
std::function<void(Args...)> handler(Object* object, void (Object::*member)(Args...)) {
  return [object, member](Args... args) { (object->*member)(args...); };
}

class Control {
 public:
  Control(Container* container, ControlKind kind, std::string name, Bounds bounds, int tabIndex);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  KindFacts facts() const { return kindFacts(kind_); }
  const std::string& name() const { return name_; }
  Bounds bounds() const { return bounds_; }
  // Position and size in pixels relative to the container's client area.
  PixelRect pixelRect() const { return bounds_.pixels(); }
  Container* container() const { return container_; }
  Form& form();
  const Form& form() const;
  int tabIndex() const { return tabIndex_; }

  // Windowed controls are native windows of the backend; the others are painted by their container.
  bool windowed() const;
  // A form, picture box or frame holds other controls: then this is it as a container, else null.
  Container* asContainer();
  const Container* asContainer() const;
  bool canTakeFocus() const { return kindFacts(kind_).focusable; }
  void SetFocus();

  // The program's handler for a press on it, for the kinds that raise MouseDown; else null.
  const MouseDownHandler* mouseDownHandler() const;

  // Ends the program with "Object not loaded" unless the control's native windows exist.
  void requireLoaded() const;

  // The backend's state of the control's window; null while it has none.
  Native* native() const { return native_.get(); }

  // What a screen reader calls the control where it shows no caption of its own; nothing visible.
  const std::string& accessibleName() const { return accessibleName_; }
  void setAccessibleName(std::string name) { accessibleName_ = std::move(name); }
  // What a screen reader reads out after the name: what the control is for; nothing visible.
  const std::string& accessibleDescription() const { return accessibleDescription_; }
  void setAccessibleDescription(std::string description) { accessibleDescription_ = std::move(description); }

  // Where a control that is itself unseen (a focus sink) shows a keyboard user that it has the focus:
  // a ring around this place of its container's client area, in twips; none while its size is empty.
  const Bounds& focusShownAround() const { return focusShownAround_; }
  void showFocusAround(Bounds place) { focusShownAround_ = place; }

 private:
  friend void internal::setNative(Control& control, Native* native);
  std::unique_ptr<Native, NativeDeleter> native_;
  Container* container_;
  ControlKind kind_;
  std::string name_;
  Bounds bounds_;
  int tabIndex_;
  std::string accessibleName_;
  std::string accessibleDescription_;
  Bounds focusShownAround_;
};

// A control that holds others: a form, a picture box or a frame.
class Container : public Control {
 public:
  using Control::Control;

  const std::vector<Control*>& children() const { return children_; }
  // Window-less children, front-most first.
  std::vector<Control*> windowless() const;
  // The front-most window-less child under a pixel of the client area that takes mouse input.
  Control* hitTest(int x, int y) const;

  virtual Color backColor() const = 0;

  // Visits every windowed control inside, depth first, each before the controls it holds.
  void forEachWindowed(const std::function<void(Control&)>& visit) const;

 private:
  friend class Control;
  std::vector<Control*> children_;  // in declaration order; among window-less ones the first is in front
};

struct PictureBoxProps {
  Color backColor = colors::windowBackground;
  int tabIndex = 0;
};

class PictureBox : public Container {
 public:
  PictureBox(Container& container, std::string name, Bounds bounds, PictureBoxProps props);
  Color backColor() const override { return props_.backColor; }

 private:
  PictureBoxProps props_;
};

struct FrameProps {
  std::string caption;
  int tabIndex = 0;
};

class Frame : public Container {
 public:
  Frame(Container& container, std::string name, Bounds bounds, FrameProps props);
  const std::string& caption() const { return props_.caption; }
  Color backColor() const override { return colors::buttonFace; }

 private:
  FrameProps props_;
};

struct TextBoxProps {
  Color backColor = colors::windowBackground;
  Color foreColor = colors::windowText;
  bool border = true;
  bool multiLine = false;
  bool hideSelection = true;
  int tabIndex = 0;
};

class TextBox : public Control {
 public:
  TextBox(Container& container, std::string name, Bounds bounds, TextBoxProps props);
  const TextBoxProps& props() const { return props_; }

  // Replaces the whole content; a live box then has it read out to a screen reader.
  void setText(const std::string& text);
  std::string text() const;

  // A live box is one whose new text a screen reader reads out by itself, wherever the focus is.
  bool live() const { return live_; }
  void setLive(bool live) { live_ = live; }

  KeyDownHandler KeyDown;

 private:
  TextBoxProps props_;
  bool live_ = false;
};

struct CommandButtonProps {
  std::string caption;
  int tabIndex = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& container, std::string name, Bounds bounds, CommandButtonProps props);
  const std::string& caption() const { return props_.caption; }

  ClickHandler Click;

 private:
  CommandButtonProps props_;
};

// A bitmap shown at its natural size, clipped to the control.
class Image : public Control {
 public:
  Image(Container& container, std::string name, Bounds bounds, std::string picture);
  // The name of the picture among the program's pictures ("sign", "ball_top", ...).
  const std::string& picture() const { return picture_; }

  MouseDownHandler MouseDown;

 private:
  std::string picture_;
};

struct ShapeProps {
  Color fillColor = colors::black;
  Color borderColor = colors::black;
};

// A filled circle: its diameter is the smaller side of the box, centred in the box. Decoration only.
class Shape : public Control {
 public:
  Shape(Container& container, std::string name, Bounds bounds, ShapeProps props);
  const ShapeProps& props() const { return props_; }
  PixelRect circle() const;

 private:
  ShapeProps props_;
};

struct LabelProps {
  std::string caption;
  Color backColor = colors::buttonFace;
  Color foreColor = colors::buttonText;
  int tabIndex = 0;
};

// Opaque text wrapped at the label's width. It takes mouse presses, with or without a handler.
class Label : public Control {
 public:
  Label(Container& container, std::string name, Bounds bounds, LabelProps props);
  const LabelProps& props() const { return props_; }

  MouseDownHandler MouseDown;

 private:
  LabelProps props_;
};

class MenuItem;

// A menu of a form; a hidden one serves as a pop-up menu.
class Menu {
 public:
  Menu(Form& form, std::string name, std::string caption, bool visible);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  bool visible() const { return visible_; }
  const std::vector<MenuItem*>& items() const { return items_; }

 private:
  friend class MenuItem;
  std::string name_;
  std::string caption_;
  bool visible_;
  std::vector<MenuItem*> items_;
};

class MenuItem {
 public:
  MenuItem(Menu& menu, std::string name, std::string caption);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }

  ClickHandler Click;

 private:
  std::string name_;
  std::string caption_;
};

// Calls visit with a windowed control inside a form as its own class: PictureBox&, Frame&, TextBox& or
// CommandButton&. The one place that turns a kind into its class, so that a backend writes one
// overload per kind, in that kind's file. Any other control gets the visit's result type's default.
template <class Visit>
auto visitWindowedChild(Control& control, Visit&& visit) {
  using Result = std::invoke_result_t<Visit, TextBox&>;
  switch (control.kind()) {
    case ControlKind::PictureBox: return visit(static_cast<PictureBox&>(control));
    case ControlKind::Frame: return visit(static_cast<Frame&>(control));
    case ControlKind::TextBox: return visit(static_cast<TextBox&>(control));
    case ControlKind::CommandButton: return visit(static_cast<CommandButton&>(control));
    default: return Result();
  }
}

}  // namespace forms
