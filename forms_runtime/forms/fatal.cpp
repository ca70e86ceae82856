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
  if (!reporting) {  // a failure while the report itself is shown must not recurse
    reporting = true;
    backend::reportFatal(message);
  }
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace forms
