// Main started on the Qt backend, and what a Qt test reads from the widgets behind the forms.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "forms/runtime.h"
#include "forms/testing.h"
#include "main_window/main_form.h"
#include "native.h"

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    forms::testing::reset();
    main = &forms::start<Main>();
    forms::testing::settle();
  }
  void TearDown() override { forms::testing::reset(); }

  static QWidget* widget(const forms::Control& control) { return forms::qt::widgetOf(control); }
  static bool underX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  Main* main = nullptr;
};
