// The floor: a bare Xlib window of Quorb's client size that exits after its first paint.
#include <X11/Xlib.h>

#include <cstdio>
#include <ctime>

#include "peak_memory.h"

// With an argument it stays open after painting: the benchmark uses it to take the focus away.
int main(int argc, char**) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bare_xlib: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 442, 384, 0,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "bare Xlib window");
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose) {
      XFillRectangle(display, window, DefaultGC(display, screen), 10, 10, 20, 20);
      XSync(display, False);
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("painted %lld %ld xlib\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                  peakResidentKib());
      std::fflush(stdout);
      if (argc < 2) break;
    }
  }
  XCloseDisplay(display);
  return 0;
}
