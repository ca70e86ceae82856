// Message boxes: modal, one OK button, no icon; the fatal report is one too, when it can be shown.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <string>

#include "forms/backend.h"
#include "forms/internal.h"
#include "modal_shown.h"
#include "native.h"

namespace forms::qt {

namespace {

void showModal(QMessageBox::Icon icon, std::string_view title, std::string_view text, internal::HookPoint shown) {
  QMessageBox box(icon, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  // Some themes put a picture on the button too; the box shows its text and OK alone.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  backend::BoxShown subject{box};
  internal::callHook(shown, &subject);
  box.exec();
}

}  // namespace

}  // namespace forms::qt

namespace forms::backend {

void messageBox(std::string_view text, std::string_view title) {
  qt::showModal(QMessageBox::NoIcon, title, text, internal::HookPoint::MessageBoxShown);
}

void reportFatal(std::string_view message) {
  if (qt::runtime().ready)
    qt::showModal(QMessageBox::Critical, "Quorb", message, internal::HookPoint::FatalReportShown);
}

}  // namespace forms::backend
