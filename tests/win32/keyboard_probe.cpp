// Uses a running Quorb.exe from another process with the keyboard alone, as a blind user does, and listens
// as a screen reader does, through a WinEvent hook out of context, reading each object it hears about:
// Return on the sink gives one answer, heard as a live region with its text; the context-menu key and
// Shift+F10 open the program's menu at the ball with Help current, then Exit below it, while the answer box
// keeps its own menu; Help starts as a dialog whose caption, frame, text and button can be read.
//   keyboard_probe <Quorb.exe>: prints what it heard and exits 0 when everything was as expected.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "msaa_reader.h"
#include "program_texts.h"
#include "wait_for.h"

namespace {

constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED

struct Heard {
  DWORD event;
  HWND hwnd;
  LONG object;
  LONG child;
  Read read;
};
std::vector<Heard> heard;

// As a reader does, the object is read while the event is handled: a live region's text, a dialog's whole text.
DWORD program = 0;
void CALLBACK listen(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != program) return;
  Heard one{event, hwnd, object, child, {}};
  if (event == kLiveRegionChanged || event == EVENT_SYSTEM_DIALOGSTART || event == EVENT_SYSTEM_ALERT) {
    // A window's event is read from its client area, which holds what it shows, as readers do.
    one.read = readObject(hwnd, object == OBJID_WINDOW ? OBJID_CLIENT : object, child, event != kLiveRegionChanged);
  }
  heard.push_back(one);
}

// Waits as a reader does, handling its messages: the hook's events arrive through them.
template <class Ready>
bool pumpUntil(Ready ready, int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (ready()) return true;
    if (static_cast<int>(GetTickCount() - start) >= milliseconds) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}
void pumpFor(int milliseconds) {
  pumpUntil([] { return false; }, milliseconds);
}

// Keys as the keyboard sends them, to whatever window has the focus. A key is down until its up.
void keys(std::initializer_list<std::pair<WORD, bool>> strokes) {
  std::vector<INPUT> inputs;
  for (const auto& [key, down] : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (key == VK_APPS) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
void tap(WORD key) { keys({{key, true}, {key, false}}); }

HWND visibleWindow(const wchar_t* windowClass, const wchar_t* title) {
  HWND hwnd = FindWindowW(windowClass, title);
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}
HWND openMenu() { return visibleWindow(L"#32768", nullptr); }

HWND focusOf(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

int count(DWORD event, HWND hwnd) {
  int n = 0;
  for (const Heard& one : heard) n += one.event == event && (hwnd == nullptr || one.hwnd == hwnd) ? 1 : 0;
  return n;
}
const Heard* last(DWORD event, HWND hwnd) {
  const Heard* found = nullptr;
  for (const Heard& one : heard) {
    if (one.event == event && (hwnd == nullptr || one.hwnd == hwnd)) found = &one;
  }
  return found;
}

// The menu opened from a key is up, its corner on the ball (the sink's own menu opened below the window).
// Wine raises no events for menus, so which item is current is seen from what Return then chooses.
void checkMenuOpened(const char* how, HWND ball) {
  const bool open = pumpUntil([] { return openMenu() != nullptr; }, 5000);
  std::printf("-- %s\n", how);
  expect(open, "a pop-up menu opens");
  RECT menu{};
  RECT picture{};
  GetWindowRect(openMenu(), &menu);
  GetWindowRect(ball, &picture);
  const POINT corner{menu.left, menu.top};
  expect(open && PtInRect(&picture, corner), "at the ball");
  pumpFor(300);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const ProgramTexts texts = programTexts();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  PROCESS_INFORMATION process{};
  if (!startProgram(argv[1], process)) return 3;
  HWND main = nullptr;
  pumpUntil([&] { return (main = visibleWindow(L"QuorbForm", texts.mainCaption.c_str())) != nullptr; }, 20000);
  expect(main != nullptr, "Main's window");
  // The reader starts listening only now, after the program: nothing needs to be switched on in it.
  // Hooked for every process, as screen readers hook, and sorted by the window's process: Wine (8.0) hooks
  // nothing when given the program's process id.
  program = process.dwProcessId;
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, listen, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  expect(hook != nullptr, "a WinEvent hook for every process, out of context, set after the program started");
  HWND box = main != nullptr ? FindWindowExW(main, nullptr, L"QuorbPictureBox", nullptr) : nullptr;
  HWND answer = box != nullptr ? FindWindowExW(box, nullptr, L"EDIT", nullptr) : nullptr;
  HWND sink = main != nullptr ? FindWindowExW(main, nullptr, L"EDIT", nullptr) : nullptr;
  expect(answer != nullptr && sink != nullptr, "the answer box's and the sink's windows");
  pumpUntil([&] { return focusOf(process.dwThreadId) == sink && GetForegroundWindow() == main; }, 5000);
  expect(GetForegroundWindow() == main && focusOf(process.dwThreadId) == sink, "Main in front, the focus on the sink");

  // What a reader says of the sink when it has the focus: its name, then what its keys do.
  const Read focused = readObject(sink, OBJID_CLIENT, CHILDID_SELF, false);
  std::printf("the sink: [%ls] [%ls]\n", focused.name.c_str(), focused.description.c_str());
  expect(focused.name == texts.sinkName && focused.description == texts.sinkDescription,
         "the sink's name and description");

  // Return: one consultation, heard once with its text, the focus staying on the sink.
  tap(VK_RETURN);
  const bool answered =
      pumpUntil([&] { return !windowText(answer).empty() && count(kLiveRegionChanged, answer) > 0; }, 10000);
  expect(answered, "Return on the sink shows an answer and raises a live-region change on the answer box");
  pumpFor(1500);
  const std::wstring shown = windowText(answer);
  std::printf("answer: %ls\n", shown.c_str());
  expect(count(kLiveRegionChanged, nullptr) == 1, "one announcement in all");
  const Heard* live = last(kLiveRegionChanged, answer);
  if (live != nullptr) {
    std::printf("read from the event: [%ls] [%ls]\n", live->read.name.c_str(), live->read.value.c_str());
  }
  expect(live != nullptr && live->read.value == shown && !shown.empty(), "the answer's text read from the event");
  expect(live != nullptr && live->read.name == texts.answerName, "under the answer box's name");
  expect(focusOf(process.dwThreadId) == sink, "the focus still on the sink");
  expect(openMenu() == nullptr, "no menu");

  // The context-menu key: the program's menu with Help current, which Return chooses.
  tap(VK_APPS);
  checkMenuOpened("the context-menu key", box);
  expect(visibleWindow(L"QuorbForm", texts.helpCaption.c_str()) == nullptr, "Help not yet open");
  tap(VK_RETURN);
  HWND help = nullptr;
  pumpUntil([&] { return (help = visibleWindow(L"QuorbForm", texts.helpCaption.c_str())) != nullptr; }, 5000);
  expect(help != nullptr, "Return on the current item opens Help: the first item is the program's Help");
  pumpUntil([&] { return count(EVENT_SYSTEM_DIALOGSTART, help) > 0; }, 3000);
  pumpFor(300);
  expect(openMenu() == nullptr, "no other menu after it");
  const Heard* started = last(EVENT_SYSTEM_DIALOGSTART, help);
  expect(started != nullptr, "Help's window starts as a dialog");
  if (started != nullptr) {
    std::printf("Help read from the event: role %ld [%ls] %ls\n", started->read.role, started->read.name.c_str(),
                started->read.contents.c_str());
    const std::wstring& contents = started->read.contents;
    const std::size_t frame = contents.find(texts.helpFrame + L"|");
    const std::size_t text = contents.find(texts.helpText + L"|");
    const std::size_t back = contents.find(texts.back + L"|");
    expect(started->read.role == ROLE_SYSTEM_DIALOG, "with the dialog role");
    expect(started->read.name == texts.helpCaption, "its caption");
    // Children come front-most first, and Back lies over the frame; readers speak the focused Back on its own.
    expect(frame != std::wstring::npos && text != std::wstring::npos && frame < text,
           "the frame's caption, then the whole text");
    expect(back != std::wstring::npos, "and the Back button");
  }
  // Back, focused in Help, takes Return as a button does; then Shift+F10 opens the menu again.
  tap(VK_RETURN);
  pumpUntil([&] { return visibleWindow(L"QuorbForm", texts.helpCaption.c_str()) == nullptr && IsWindowEnabled(main); },
            5000);
  expect(IsWindowEnabled(main) && visibleWindow(L"QuorbForm", texts.helpCaption.c_str()) == nullptr,
         "Back closes Help and Main takes input again");
  pumpUntil([&] { return focusOf(process.dwThreadId) == sink; }, 3000);
  expect(focusOf(process.dwThreadId) == sink, "the focus back on the sink");

  // The answer box keeps its own menu for the key, as for the right button: nothing current in it, so
  // Return only closes it.
  tap(VK_TAB);
  pumpUntil([&] { return focusOf(process.dwThreadId) == answer; }, 3000);
  expect(focusOf(process.dwThreadId) == answer, "Tab to the answer box");
  tap(VK_APPS);
  expect(pumpUntil([] { return openMenu() != nullptr; }, 5000), "the context-menu key there opens a menu");
  tap(VK_RETURN);
  pumpUntil([] { return openMenu() == nullptr; }, 3000);
  pumpFor(300);
  expect(openMenu() == nullptr && visibleWindow(L"QuorbForm", texts.helpCaption.c_str()) == nullptr,
         "the edit box's own, which Return closes without opening Help");
  tap(VK_TAB);
  pumpUntil([&] { return focusOf(process.dwThreadId) == sink; }, 3000);
  expect(focusOf(process.dwThreadId) == sink, "Tab back to the sink");

  keys({{VK_SHIFT, true}, {VK_F10, true}, {VK_F10, false}, {VK_SHIFT, false}});
  checkMenuOpened("Shift+F10", box);
  tap(VK_DOWN);
  tap(VK_RETURN);
  HWND farewell = nullptr;
  pumpUntil([&] { return (farewell = visibleWindow(L"#32770", L"ZORVIX Quorb")) != nullptr; }, 5000);
  expect(farewell != nullptr, "the item below it is Exit: the farewell shows");
  expect(count(kLiveRegionChanged, nullptr) == 1, "still one announcement");
  if (farewell != nullptr) tap(VK_RETURN);

  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  expect(ended && status == 0, "the program ends with status 0");
  if (hook != nullptr) UnhookWinEvent(hook);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CoUninitialize();
  return failures == 0 ? 0 : 1;
}
