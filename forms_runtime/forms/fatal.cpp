// Every failure ends here: one report, then the end of the program with a non-zero status.
#include "forms/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/backend.h"

namespace forms {

void fatal(std::string_view what) {
  static bool reporting = false;
  const std::string message = "Run-time error: " + std::string(what);
  // A failure while the report itself is shown ends the program with the first report alone.
  if (!reporting) {
    reporting = true;
    std::fprintf(stderr, "Quorb: %s\n", message.c_str());
    backend::reportFatal(message);
  }
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace forms
