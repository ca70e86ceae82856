// What the backends share of the desktop they run on or stand for: how the default placement cascades
// new windows, and the refresh rate a frame lasts for on a screen that tells none.
#pragma once

namespace forms::desktop {

// Each new window is placed this many pixels down and to the right of the one before it, for a run of
// kCascadeLength windows; the next run starts again at the first place.
inline constexpr int kCascadeStep = 26;
inline constexpr int kCascadeLength = 8;
// How far down and to the right of the first place the window placed after `placed` others goes.
constexpr int cascadeOffset(int placed) { return kCascadeStep * (placed % kCascadeLength); }

// The rate, in Hz, of a screen that tells none (0 and 1 stand for the hardware's default rate).
inline constexpr int kFallbackRefreshHz = 60;

}  // namespace forms::desktop
