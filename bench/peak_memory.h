// The peak resident memory of this process so far, as the kernel counts it for its address space.
#pragma once

#include <cstdio>
#include <cstring>

// VmHWM of /proc/self/status, in KiB, or -1 where it cannot be read. It counts this program's pages
// alone: exec starts a new address space, so the pages of whatever process started this one are not
// in it, whereas the peak that wait4 reports keeps the larger of both.
inline long peakResidentKib() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  long kib = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      std::sscanf(line + 6, "%ld", &kib);
      break;
    }
  }
  std::fclose(status);
  return kib;
}
