// Message boxes: modal, one OK button, no icon; the fatal report is one too, when it can be shown.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <cstdio>
#include <string>

#include "forms/backend.h"
#include "native.h"
#include "test_hooks.h"

namespace forms::qt {

namespace {

void showModal(QMessageBox::Icon icon, std::string_view title, std::string_view text) {
  QMessageBox box(icon, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  // Some themes put a picture on the button too; the box shows its text and OK alone.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  if (hooks::messageBoxShown) hooks::messageBoxShown(box);
  box.exec();
}

}  // namespace

}  // namespace forms::qt

namespace forms::backend {

void messageBox(std::string_view text, int, std::string_view title) {
  // Only style 0 reaches the backend: a single OK button and no icon.
  qt::showModal(QMessageBox::NoIcon, title, text);
}

void reportFatal(std::string_view message) {
  std::fprintf(stderr, "Quorb: %.*s\n", static_cast<int>(message.size()), message.data());
  if (qt::runtime().ready) qt::showModal(QMessageBox::Critical, "Quorb", message);
}

}  // namespace forms::backend
