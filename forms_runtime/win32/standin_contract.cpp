// TEMPORARY stand-in for the neutral keys, until they are merged.
#include "standin_contract.h"

namespace forms::events {
bool keyDown(Control&, Key) { return false; }
}  // namespace forms::events
