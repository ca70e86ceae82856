// The control tree: registration with containers, stacking and hit-testing of window-less controls.
#include "forms/controls.h"

#include <algorithm>
#include <utility>

#include "forms/backend.h"
#include "forms/fatal.h"
#include "forms/form.h"
#include "forms/internal.h"

namespace forms {

// Builds the control tree and answers questions about it. A control adds its own address to its
// container's list as it is constructed, so construction order fixes the order in which walks and
// hit tests see the children; the lists do not own what they point to. What a control may do
// follows from its kind through kindFacts, and the downcasts rely on kind and class agreeing.
// Native state arrives later through internal::setNative, and calls that need it, such as setText
// and SetFocus, pass requireLoaded before they reach the backend.
Control::Control(Container* container, ControlKind kind, std::string name, Bounds bounds, int tabIndex)
    : container_(container), kind_(kind), name_(std::move(name)), bounds_(bounds), tabIndex_(tabIndex) {
  if (container_ != nullptr) container_->children_.push_back(this);
}

Control::~Control() = default;

Form& Control::form() {
  Control* control = this;
  while (control->container_ != nullptr) control = control->container_;
  // Only Form passes a null container to the base constructor, so the control at the top of the
  // chain is a Form and this cast holds.
  return static_cast<Form&>(*control);
}

const Form& Control::form() const { return const_cast<Control*>(this)->form(); }

bool Control::windowed() const { return kindFacts(kind_).windowed; }

Container* Control::asContainer() { return kindFacts(kind_).container ? static_cast<Container*>(this) : nullptr; }

const MouseDownHandler* Control::mouseDownHandler() const {
  // These kinds must match those with the mouseDown bit in kindFacts. The pointer is non-null even
  // when no handler was assigned, so a caller has to test the function as well.
  switch (kind_) {
    case ControlKind::Form: return &static_cast<const Form*>(this)->MouseDown;
    case ControlKind::Image: return &static_cast<const Image*>(this)->MouseDown;
    case ControlKind::Label: return &static_cast<const Label*>(this)->MouseDown;
    default: return nullptr;
  }
}

const Container* Control::asContainer() const { return const_cast<Control*>(this)->asContainer(); }

// reset stores the new pointer before it deletes the old one, so native() already gives the new
// value while destroyNative runs.
void internal::setNative(Control& control, Native* native) { control.native_.reset(native); }

void internal::releaseNatives(Form& form) {
  form.forEachWindowed([](Control& control) { setNative(control, nullptr); });
  setNative(form, nullptr);
}

void NativeDeleter::operator()(Native* native) const { backend::destroyNative(native); }

void Control::requireLoaded() const {
  if (native_ == nullptr) fatal("Object not loaded (" + name_ + ")");
}

void Control::SetFocus() {
  if (!canTakeFocus()) fatal("Invalid procedure call (" + name_ + " cannot take the focus)");
  requireLoaded();
  backend::setFocus(*this);
  internal::focusMoved(*this);
}

std::vector<Control*> Container::windowless() const {
  std::vector<Control*> result;
  std::copy_if(children_.begin(), children_.end(), std::back_inserter(result),
               [](const Control* child) { return !child->windowed(); });
  return result;
}

void Container::forEachWindowed(const std::function<void(Control&)>& visit) const {
  for (Control* child : children_) {
    // Nothing is missed below a skipped child, since every container kind is also windowed.
    if (!child->windowed()) continue;
    visit(*child);
    if (const Container* inner = child->asContainer()) inner->forEachWindowed(visit);
  }
}

Control* Container::hitTest(int x, int y) const {
  // Declaration order is front to back among window-less children.
  for (Control* child : children_) {
    // A shape fails takesMouse, so a press on it goes on to whatever lies behind it.
    if (child->facts().takesMouse && child->pixelRect().contains(x, y)) return child;
  }
  return nullptr;
}

PictureBox::PictureBox(Container& container, std::string name, Bounds bounds, PictureBoxProps props)
    : Container(&container, ControlKind::PictureBox, std::move(name), bounds, props.tabIndex), props_(props) {}

Frame::Frame(Container& container, std::string name, Bounds bounds, FrameProps props)
    : Container(&container, ControlKind::Frame, std::move(name), bounds, props.tabIndex), props_(std::move(props)) {}

TextBox::TextBox(Container& container, std::string name, Bounds bounds, TextBoxProps props)
    : Control(&container, ControlKind::TextBox, std::move(name), bounds, props.tabIndex), props_(props) {}

void TextBox::setText(const std::string& text) {
  requireLoaded();
  backend::setText(*this, text);
  if (live_) backend::announce(*this, text);
}

std::string TextBox::text() const {
  requireLoaded();
  return backend::text(*this);
}

CommandButton::CommandButton(Container& container, std::string name, Bounds bounds, CommandButtonProps props)
    : Control(&container, ControlKind::CommandButton, std::move(name), bounds, props.tabIndex),
      props_(std::move(props)) {}

Image::Image(Container& container, std::string name, Bounds bounds, std::string picture)
    : Control(&container, ControlKind::Image, std::move(name), bounds, 0), picture_(std::move(picture)) {}

Shape::Shape(Container& container, std::string name, Bounds bounds, ShapeProps props)
    : Control(&container, ControlKind::Shape, std::move(name), bounds, 0), props_(props) {}

// A box 100 wide and 61 high at (10, 20) gives diameter 61, left 10 + 39 / 2 = 29 and top 20; an
// odd leftover pixel falls on the right or at the bottom.
PixelRect Shape::circle() const {
  const PixelRect box = pixelRect();
  const int diameter = std::min(box.width, box.height);
  return {box.left + (box.width - diameter) / 2, box.top + (box.height - diameter) / 2, diameter, diameter};
}

Label::Label(Container& container, std::string name, Bounds bounds, LabelProps props)
    : Control(&container, ControlKind::Label, std::move(name), bounds, props.tabIndex), props_(std::move(props)) {}

Menu::Menu(Form& form, std::string name, std::string caption, bool visible)
    : name_(std::move(name)), caption_(std::move(caption)), visible_(visible) {
  form.menus_.push_back(this);
}

MenuItem::MenuItem(Menu& menu, std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)) {
  // The position in this list is the number by which Form::runChoice finds the item.
  menu.items_.push_back(this);
}

}  // namespace forms
