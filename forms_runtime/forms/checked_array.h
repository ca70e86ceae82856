// Arrays with declared bounds whose reads and writes are checked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/fatal.h"

namespace forms {

// Both access operators map the caller's index to a storage position through slot, which ends the
// program on an index outside the bounds.
template <class T, int Lower, int Upper>
class CheckedArray {
  static_assert(Lower <= Upper);

 public:
  static constexpr int lower = Lower;
  static constexpr int upper = Upper;

  T& operator()(int index) { return items_[slot(index)]; }
  const T& operator()(int index) const { return items_[slot(index)]; }

 private:
  static std::size_t slot(int index) {
    if (index < Lower || index > Upper) {
      fatal("Subscript out of range (index " + std::to_string(index) + ", bounds " + std::to_string(Lower) + " to " +
            std::to_string(Upper) + ")");
    }
    // With bounds -2 to 2, index 0 lands in slot 2.
    return static_cast<std::size_t>(index - Lower);
  }

  // Both bounds are valid indexes, hence the + 1; the braces start numeric elements at zero.
  std::array<T, static_cast<std::size_t>(Upper - Lower + 1)> items_{};
};

}  // namespace forms
