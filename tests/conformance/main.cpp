// The conformance suite's entry point: the backend is initialised once, before the first form.
#include <gtest/gtest.h>

#include "forms/runtime.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
