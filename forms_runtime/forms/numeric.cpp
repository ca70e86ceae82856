// Float to 16-bit integer by the run time's rounding.
#include "forms/numeric.h"

#include <cmath>
#include <string>

#include "forms/fatal.h"

namespace forms {

std::int16_t toInt16(double value) {
  // -32768.5 rounds to the even -32768 and is in range; 32767.5 rounds to 32768 and is not.
  if (!(value >= -32768.5 && value < 32767.5)) fatal("Overflow (" + std::to_string(value) + " as a 16-bit integer)");
  return static_cast<std::int16_t>(std::nearbyint(value));  // the default rounding mode: halves to even
}

}  // namespace forms
