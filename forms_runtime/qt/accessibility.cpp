// Screen readers: Qt's accessibility interfaces for containers, with the window-less controls as elements
// of their container, translated from the neutral layer's accessible view.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGui/private/qaccessiblecache_p.h>

#include <optional>
#include <vector>

#include "forms/accessibility.h"
#include "native.h"

namespace forms::qt {

namespace {

namespace a11y = forms::accessibility;

const Container* containerOf(const QWidget* widget) {
  const Control* control = controlOf(widget);
  return control != nullptr ? control->asContainer() : nullptr;
}

// The one action of a picture that takes presses, by the name AT-SPI gives a primary action.
const QString& pressName() {
  static const QString name = QStringLiteral("press");
  return name;
}

// The neutral roles as Qt names them. A screen reader reads an alert in full as it opens: its name,
// every text inside, then the focus.
QAccessible::Role qtRole(a11y::Role role) {
  switch (role) {
    case a11y::Role::Window: return QAccessible::Window;
    case a11y::Role::Alert: return QAccessible::AlertMessage;
    case a11y::Role::Pane: return QAccessible::Pane;
    case a11y::Role::Grouping: return QAccessible::Grouping;
    case a11y::Role::EditableText: return QAccessible::EditableText;
    case a11y::Role::Button: return QAccessible::Button;
    case a11y::Role::Picture: return QAccessible::Graphic;
    case a11y::Role::Label: return QAccessible::StaticText;
  }
  return QAccessible::NoRole;
}

// A window-less control: it has no widget, so it is known by its container's widget and its place in
// the container's list of elements, and becomes invalid once the form is gone.
class ElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ElementAccessible(QWidget* surface, int index) : surface_(surface), index_(index) {}

  bool isValid() const override { return element().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return surface_ ? surface_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(surface_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    const auto found = element();
    if (!found || kind != QAccessible::Name) return {};
    return QString::fromStdString(found->name);
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const auto found = element();
    if (!found) return {};
    const PixelRect place = found->rect;
    return {surface_->mapToGlobal(QPoint(place.left, place.top)), QSize(place.width, place.height)};
  }

  QAccessible::Role role() const override {
    const auto found = element();
    return found ? qtRole(found->role) : QAccessible::Graphic;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const auto found = element();
    if (!found) {
      state.invalid = true;
      return state;
    }
    if (!found->control->form().Enabled()) state.disabled = true;
    if (!surface_->isVisible()) state.invisible = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    const auto found = element();
    if (type == QAccessible::ActionInterface && found && found->pressable) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }

  QStringList actionNames() const override {
    const auto found = element();
    return found && found->pressable ? QStringList{pressName()} : QStringList{};
  }
  QString localizedActionName(const QString& name) const override {
    return name == pressName() ? QStringLiteral("Press") : QString();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // Runs as the pointer's press does, from the event queue: the screen reader's call returns at once,
  // and the consultation then runs in the event loop like any other press.
  void doAction(const QString& name) override {
    if (name != pressName() || !surface_) return;
    QMetaObject::invokeMethod(
        surface_.data(),
        [surface = surface_, index = index_] {
          if (const Container* container = containerOf(surface.data())) {
            const std::vector<a11y::Element> elements = a11y::elements(*container);
            if (index < static_cast<int>(elements.size())) a11y::press(elements[static_cast<std::size_t>(index)]);
          }
        },
        Qt::QueuedConnection);
  }

 private:
  std::optional<a11y::Element> element() const {
    const Container* container = containerOf(surface_.data());
    if (container == nullptr) return std::nullopt;
    std::vector<a11y::Element> elements = a11y::elements(*container);
    if (index_ >= static_cast<int>(elements.size())) return std::nullopt;
    return std::move(elements[static_cast<std::size_t>(index_)]);
  }

  QPointer<QWidget> surface_;
  int index_;
};

// A frame's caption as a label of the frame's container, at the top edge of the frame where it is
// drawn. A screen reader that reads a window in full reads its labels, and skips one that only
// repeats the name of the object holding it: inside the frame, which is named by its caption, the
// caption would never be read.
class CaptionAccessible : public QAccessibleInterface {
 public:
  explicit CaptionAccessible(QWidget* frame) : frame_(frame) {}

  bool isValid() const override { return frame_ && controlOf(frame_.data()) != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return frame_ ? frame_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return frame_ ? QAccessible::queryAccessibleInterface(frame_->parentWidget()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    const Control* control = frame_ ? controlOf(frame_.data()) : nullptr;
    if (control == nullptr || kind != QAccessible::Name) return {};
    return QString::fromStdString(static_cast<const Frame*>(control)->caption());
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!frame_) return {};
    return {frame_->mapToGlobal(QPoint(0, 0)), QSize(frame_->width(), frame_->fontMetrics().height())};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid())
      state.invalid = true;
    else if (!frame_->isVisible())
      state.invisible = true;
    return state;
  }

 private:
  QPointer<QWidget> frame_;
};

// A form, picture box or frame: its windowed children as Qt lists them, then its elements. Windowed
// controls always lie in front of the window-less ones, so the whole list runs front to back, and
// Qt's search for the child at a point, which takes the first in the list, finds what is in front.
class ContainerAccessible : public QAccessibleWidget {
 public:
  ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  ~ContainerAccessible() override {
    for (QAccessibleInterface* element : elements_) {
      if (element != nullptr) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(element));
    }
    for (QAccessibleInterface* caption : captions_) {
      if (caption != nullptr) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(caption));
    }
  }
  ContainerAccessible(const ContainerAccessible&) = delete;
  ContainerAccessible& operator=(const ContainerAccessible&) = delete;

  QString text(QAccessible::Text kind) const override {
    const Container* container = containerOf(widget());
    if (kind == QAccessible::Name && container != nullptr) return QString::fromStdString(a11y::name(*container));
    return QAccessibleWidget::text(kind);
  }

  int childCount() const override {
    return QAccessibleWidget::childCount() + elementCount() + static_cast<int>(framesWithCaptions().size());
  }

  // The windowed children, the elements, then the captions of the frames among the children.
  QAccessibleInterface* child(int index) const override {
    const int windowed = QAccessibleWidget::childCount();
    if (index < windowed) return QAccessibleWidget::child(index);
    const int elements = elementCount();
    if (index < windowed + elements) return elementAt(index - windowed);
    return captionAt(index - windowed - elements);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (elements_[i] == child) return QAccessibleWidget::childCount() + static_cast<int>(i);
    }
    for (std::size_t i = 0; i < captions_.size(); ++i) {
      if (captions_[i] == child) return QAccessibleWidget::childCount() + elementCount() + static_cast<int>(i);
    }
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  std::vector<QWidget*> framesWithCaptions() const {
    std::vector<QWidget*> frames;
    const Container* container = containerOf(widget());
    if (container == nullptr) return frames;
    for (const Control* child : container->children()) {
      if (child->kind() == ControlKind::Frame && !static_cast<const Frame*>(child)->caption().empty()) {
        if (QWidget* frame = widgetOf(*child)) frames.push_back(frame);
      }
    }
    return frames;
  }

  QAccessibleInterface* captionAt(int index) const {
    const std::vector<QWidget*> frames = framesWithCaptions();
    if (index < 0 || index >= static_cast<int>(frames.size())) return nullptr;
    const auto slot = static_cast<std::size_t>(index);
    if (captions_.size() <= slot) captions_.resize(slot + 1, nullptr);
    if (captions_[slot] == nullptr) {
      captions_[slot] = new CaptionAccessible(frames[slot]);
      QAccessible::registerAccessibleInterface(captions_[slot]);
    }
    return captions_[slot];
  }

  int elementCount() const {
    const Container* container = containerOf(widget());
    return container == nullptr ? 0 : static_cast<int>(a11y::elements(*container).size());
  }

  // Made when first asked for, and kept until the container's widget goes.
  QAccessibleInterface* elementAt(int index) const {
    if (index < 0 || index >= elementCount()) return nullptr;
    const auto slot = static_cast<std::size_t>(index);
    if (elements_.size() <= slot) elements_.resize(slot + 1, nullptr);
    if (elements_[slot] == nullptr) {
      elements_[slot] = new ElementAccessible(widget(), index);
      QAccessible::registerAccessibleInterface(elements_[slot]);
    }
    return elements_[slot];
  }

  mutable std::vector<QAccessibleInterface*> elements_;
  mutable std::vector<QAccessibleInterface*> captions_;
};

QAccessibleInterface* containerFactory(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  // Every plain-text edit is a multi-line box.
  if (auto* edit = qobject_cast<QPlainTextEdit*>(object)) return paragraphText(*edit);
  auto* widget = static_cast<QWidget*>(object);
  const Container* container = containerOf(widget);
  if (container == nullptr) return nullptr;
  return new ContainerAccessible(widget, qtRole(a11y::role(*container).value_or(a11y::Role::Pane)));
}

}  // namespace

void installAccessibility() {
  QAccessible::installFactory(containerFactory);
  installAnnouncements();
}

// Qt's bridge to the accessibility bus is made the first time anything asks whether a screen reader
// listens, and makes its requests to the session bus there and then, waiting for each answer. Every
// accessibility event asks. Made as a window shows, after the window system has been asked to map it,
// those requests overlap the window manager's work on the window, as they do for any Qt window; made
// while the form's controls are, they would come before it. So nothing here asks until the form's
// window shows: the controls' names wait for it (nameForScreenReaders), the early interface is looked
// for in Qt's cache, and the form's windowed controls show after the window itself (showForm).
void nameForScreenReaders(const Control& control, QWidget& widget) {
  const std::string name = a11y::name(control);
  // Qt's own interfaces name a button by its caption; an editable text shows no name, so it is told it.
  // Containers answer through ContainerAccessible.
  if (!name.empty() && a11y::role(control) == a11y::Role::EditableText &&
      widget.accessibleName() != QString::fromStdString(name)) {
    widget.setAccessibleName(QString::fromStdString(name));
  }
  const QString description = QString::fromStdString(control.accessibleDescription());
  if (!description.isEmpty() && widget.accessibleDescription() != description) {
    widget.setAccessibleDescription(description);
  }
}

void bindForScreenReaders(const Control& control, QWidget& widget) {
  if (widget.window()->isVisible()) nameForScreenReaders(control, widget);
  // A container's widget may have been asked for its interface while it was made (a group box names
  // itself after its title), before it stood for a control: that one is dropped, and the next
  // question gets the container's own.
  if (containerOf(&widget) != nullptr) {
    QAccessibleCache* cache = QAccessibleCache::instance();
    if (const QAccessible::Id id = cache->idForObject(&widget); id != 0) {
      if (dynamic_cast<ContainerAccessible*>(cache->interfaceForId(id)) == nullptr) {
        QAccessible::deleteAccessibleInterface(id);
      }
    }
  }
}

}  // namespace forms::qt
