// Headless pop-up menus are answered from the queue a test fills; with no answer they are dismissed.
#include "forms/backend.h"
#include "state.h"

namespace forms::backend {

int popupMenu(Form&, Menu& menu) {
  auto& state = headless::state();
  state.menuSeen.items.clear();
  for (const MenuItem* item : menu.items()) state.menuSeen.items.push_back(item->caption());
  ++state.menuSeen.count;
  if (state.menuAnswers.empty()) return -1;
  const int answer = state.menuAnswers.front();
  state.menuAnswers.pop_front();
  return answer;
}

}  // namespace forms::backend
