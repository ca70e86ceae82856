// Conversions with the run time's rules.
#pragma once

#include <cstdint>

namespace forms {

// Rounds to the nearest integer, halves to the even neighbour; a value outside the 16-bit range
// (or not a number) is a fatal overflow.
std::int16_t toInt16(double value);

}  // namespace forms
