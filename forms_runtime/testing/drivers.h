// The part of the test drivers every backend shares: the queued answers, the action to run inside the
// next modal loop, and the record of what the menus and boxes showed.
#pragma once

#include <string>
#include <vector>

#include "forms/internal.h"
#include "forms/testing.h"

namespace forms::testing::drivers {

// Each backend's drivers define it: puts their hook in place, so that modal loops are answered.
void installHook();

// The answer for the menu being shown, -1 when none is queued.
int takeMenuAnswer();
// Whether OK is to be pressed on the box being shown; otherwise it is closed.
bool takeMessageBoxAnswer();
// Runs the action queued by duringNextModal, if any, once.
void runDuringModal();

void recordMenu(std::vector<std::string> items);
void recordMessageBox(std::string text, std::string title, int style);

// Clears the queues and records; reset() calls it.
void clear();

}  // namespace forms::testing::drivers
