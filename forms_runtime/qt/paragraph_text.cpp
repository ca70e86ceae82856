// A multi-line box as a screen reader reads it: its text by paragraphs, not by the lines it wraps to.
//
// Qt's own interface for a plain-text edit gives a screen reader the wrapped line at the caret as
// "the line", so that the box's first wrapped line is all a reader says as the focus comes to it.
// Here a line is what the text's own line breaks make: the answer, which has none, is read whole.
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

#include "native.h"

namespace forms::qt {

namespace {

class ParagraphText : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
 public:
  explicit ParagraphText(QPlainTextEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return edit()->toPlainText();
    return QAccessibleWidget::text(kind);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Selection and caret.
  void selection(int index, int* start, int* end) const override {
    const QTextCursor cursor = edit()->textCursor();
    *start = *end = 0;
    if (index == 0 && cursor.hasSelection()) {
      *start = cursor.selectionStart();
      *end = cursor.selectionEnd();
    }
  }
  int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    QTextCursor cursor = edit()->textCursor();
    cursor.clearSelection();
    edit()->setTextCursor(cursor);
  }
  void setSelection(int, int start, int end) override {
    QTextCursor cursor = edit()->textCursor();
    cursor.setPosition(clamped(start));
    cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
    edit()->setTextCursor(cursor);
  }
  int cursorPosition() const override { return edit()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor cursor = edit()->textCursor();
    cursor.setPosition(clamped(position));
    edit()->setTextCursor(cursor);
  }

  // The text; the words, sentences and lines around an offset are found in it by Qt's defaults.
  QString text(int start, int end) const override {
    const QString all = edit()->toPlainText();
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(edit()->toPlainText().size()); }
  QRect characterRect(int offset) const override {
    QTextCursor cursor(edit()->document());
    cursor.setPosition(clamped(offset));
    const QRect rect = edit()->cursorRect(cursor);
    const QPoint topLeft = edit()->viewport()->mapToGlobal(rect.topLeft());
    return {topLeft, QSize(edit()->fontMetrics().averageCharWidth(), rect.height())};
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorForPosition(edit()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Editing, as the user may.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (edit()->isReadOnly()) return;
    QTextCursor cursor(edit()->document());
    cursor.setPosition(clamped(start));
    cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
    cursor.insertText(text);
  }

 private:
  QPlainTextEdit* edit() const { return static_cast<QPlainTextEdit*>(widget()); }
  int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

}  // namespace

QAccessibleInterface* paragraphText(QPlainTextEdit& edit) { return new ParagraphText(&edit); }

}  // namespace forms::qt
