// The one fatal run-time error report through which every failure ends the program.
#pragma once

#include <string_view>

namespace forms {

// Shows "Run-time error: <what>", then ends the program with exit status 1.
[[noreturn]] void fatal(std::string_view what);

}  // namespace forms
