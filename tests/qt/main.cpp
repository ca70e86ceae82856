// The Qt-only tests' entry point: the backend, and so the QApplication, is made once.
#include <gtest/gtest.h>

#include "forms/runtime.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
