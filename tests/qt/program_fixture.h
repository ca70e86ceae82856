// Main started on the Qt backend, and what a Qt test reads from the widgets behind the forms.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "native.h"
#include "support/program.h"
#include "window_system/window_system.h"

class ProgramTest : public StartedProgram {
 protected:
  static QWidget* widget(const forms::Control& control) { return forms::qt::widgetOf(control); }
  static bool underX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
};
