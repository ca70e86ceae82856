// The neutral layer's own state, shared between its files and the backends' test drivers.
#pragma once

namespace forms::internal {

// Destroys every form without running its handlers and forgets that the program ended.
void discardAllForms();

// Marks one event being handled; forms unloaded meanwhile are deleted when the outermost ends.
class EventScope {
 public:
  EventScope();
  ~EventScope();
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;
};

}  // namespace forms::internal
