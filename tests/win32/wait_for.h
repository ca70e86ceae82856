// Waiting, from a probe outside the program, until something the program does has happened.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Asks every 20 ms until ready() holds or the time is up; returns whether it held.
template <class Ready>
bool waitFor(Ready ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    Sleep(20);
  }
  return ready();
}
