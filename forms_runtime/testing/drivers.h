// The part of the test drivers every backend shares: the queued answers, the action to run inside the
// next modal loop, and the record of what the menus and boxes showed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/internal.h"
#include "forms/testing.h"

namespace forms::testing::drivers {

// Each backend's drivers define it: puts their hook in place, so that modal loops are answered.
void installHook();

// The answer for the menu being shown, -1 when none is queued.
int takeMenuAnswer();
// How the box being shown is to be closed; none queued: the drivers close it as its frame does.
std::optional<BoxClosed> takeMessageBoxAnswer();
// Runs the action queued by duringNextModal, if any, once.
void runDuringModal();

void recordMenu(std::vector<std::string> items, std::optional<MenuSeen::Pixel> at = std::nullopt, int current = -1);
void recordMessageBox(std::string text, std::string title, int style);

// Clears the queues and records; reset() calls it.
void clear();

}  // namespace forms::testing::drivers
