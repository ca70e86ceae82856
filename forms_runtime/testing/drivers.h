// The part of the test drivers every backend shares: press and doubleClick, the hook, the queued
// answers, the action to run inside the next modal loop, and the record of what the menus and boxes
// showed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/internal.h"
#include "forms/testing.h"

namespace forms::testing::drivers {

// Puts the drivers' hook in place, so that modal loops are answered and frames are seen.
void installHook();

// Each backend's drivers define these two.
// One press and release at a pixel of a form's client area, delivered as the window system routes it;
// the second press of a double-click arrives as a double-click.
void deliverPress(Form& form, int x, int y, std::int16_t button, std::int16_t shift, bool secondOfDoubleClick);
// What the drivers do at a hook point other than FrameHeld: answer the menu or box being shown, or
// look at a move the window system has processed.
void onHook(internal::HookPoint point, internal::HookSubject subject);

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
