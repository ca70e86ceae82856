// The queued answers and the records of menus and boxes, the same for every backend's drivers.
#include "drivers.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

#include "forms/runtime.h"

namespace forms::testing {

namespace {

// Holds the one shared set of queued answers, pending actions and records that tests fill and read
// and the backend's drivers draw on. A test queues an answer or action before it opens a menu or
// box; the hook then handles held frames itself and hands every other point to drivers::onHook.
// Queuing or pressing installs the hook first, so a test needs no separate call for it.
struct Queues {
  std::deque<int> menuAnswers;
  std::deque<BoxClosed> messageBoxAnswers;
  std::function<void()> duringModal;
  std::function<void(Form&)> eachFrame;
  MenuSeen menuSeen;
  MessageBoxSeen messageBoxSeen;
};

Queues& queues() {
  static Queues instance;
  return instance;
}

// Runs the action given to onEachFrame at each frame held; the backend's drivers see the rest.
void hook(internal::HookPoint point, internal::HookSubject subject) {
  if (point != internal::HookPoint::FrameHeld) return drivers::onHook(point, subject);
  if (queues().eachFrame) queues().eachFrame(*subject.form);
}

}  // namespace

void drivers::installHook() { internal::setHook(hook); }

void press(Form& form, int x, int y, std::int16_t button, std::int16_t shift) {
  drivers::installHook();
  drivers::deliverPress(form, x, y, button, shift, false);
}

void doubleClick(Form& form, int x, int y, std::int16_t button) {
  drivers::installHook();
  drivers::deliverPress(form, x, y, button, 0, false);
  // The first press may have ended the program or closed the window: then nothing is there to click.
  const auto forms = loadedForms();
  if (std::find(forms.begin(), forms.end(), &form) != forms.end()) drivers::deliverPress(form, x, y, button, 0, true);
}

void answerMenu(int item) {
  drivers::installHook();
  queues().menuAnswers.push_back(item);
}

void answerMessageBox(BoxClosed how) {
  drivers::installHook();
  queues().messageBoxAnswers.push_back(how);
}

void duringNextModal(std::function<void()> action) {
  drivers::installHook();
  queues().duringModal = std::move(action);
}

// The action stays for every later frame until it is replaced or cleared; an empty function ends
// it.
void onEachFrame(std::function<void(Form&)> action) {
  drivers::installHook();
  queues().eachFrame = std::move(action);
}

MenuSeen lastMenu() { return queues().menuSeen; }
MessageBoxSeen lastMessageBox() { return queues().messageBoxSeen; }

namespace drivers {

// Answers go out once each, in the order queued: after answerMenu(2) and answerMenu(0) the calls
// give 2, 0, then -1.
int takeMenuAnswer() {
  auto& answers = queues().menuAnswers;
  if (answers.empty()) return -1;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<BoxClosed> takeMessageBoxAnswer() {
  auto& answers = queues().messageBoxAnswers;
  if (answers.empty()) return std::nullopt;
  const BoxClosed how = answers.front();
  answers.pop_front();
  return how;
}

void runDuringModal() {
  // The action leaves its slot before it runs, so a modal loop it opens does not run it again, and
  // an action it queues itself is kept for the next loop.
  if (auto action = std::exchange(queues().duringModal, nullptr)) action();
}

void recordMenu(std::vector<std::string> items, std::optional<MenuSeen::Pixel> at, int current) {
  MenuSeen& seen = queues().menuSeen;
  seen.items = std::move(items);
  seen.at = at;
  seen.current = current;
  ++seen.count;
}

void recordMessageBox(std::string text, std::string title, int style) {
  MessageBoxSeen& seen = queues().messageBoxSeen;
  // The old count is read before the assignment replaces the record, so it goes from 0 to 1 to 2
  // over two boxes.
  seen = {std::move(text), std::move(title), style, seen.count + 1, static_cast<int>(loadedForms().size())};
}

// Also drops the onEachFrame action and sets the counts back to 0; the hook stays in place.
void clear() { queues() = Queues{}; }

}  // namespace drivers

}  // namespace forms::testing
