// What the frame-hold benchmark asks of the window system, written once per backend.
#pragma once

namespace bench {

// The display's frame period in milliseconds, from the refresh rate the window system reports.
double displayFramePeriodMs();
// Handles what the window system sends for a while (300 ms unless told), so that the window is shown and
// settled.
void settle(int milliseconds = 300);

}  // namespace bench
