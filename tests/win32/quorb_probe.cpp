// Drives a running Quorb.exe from outside for the screenshot test: starts it, reports where its windows
// are, presses the ball, opens Help, and closes the program, one step each time the test asks.
//   quorb_probe <Quorb.exe> <folder>: writes <folder>/step<N>.txt ("x y width height" of the client area
//   shown, then "red green blue" of the scheme's button face), then waits for <folder>/go<N>.txt before the
//   next step.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "program_texts.h"
#include "wait_for.h"

namespace {

std::string folder;

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Tells the test where the window's client area is on the screen, then waits until it has looked.
bool step(int number, HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const std::string name = folder + "/step" + std::to_string(number);
  if (FILE* file = std::fopen((name + ".tmp").c_str(), "w")) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::fprintf(file, "%ld %ld %ld %ld %d %d %d\n", origin.x, origin.y, client.right, client.bottom, GetRValue(face),
                 GetGValue(face), GetBValue(face));
    std::fclose(file);
  }
  MoveFileA((name + ".tmp").c_str(), (name + ".txt").c_str());
  const std::string go = folder + "/go" + std::to_string(number) + ".txt";
  return waitFor([&] { return exists(go); }, 60000);
}

// GetWindowTextLength does not ask a window of another process; the message does.
int textLength(HWND window) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 1000, &length);
  return static_cast<int>(length);
}

bool fail(const char* what) {
  std::fprintf(stderr, "quorb_probe: %s\n", what);
  return false;
}

bool run(const char* program) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = std::string("\"") + program + "\"";
  if (!CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return fail("cannot start the program");
  }
  WaitForInputIdle(process.hProcess, 10000);
  const ProgramTexts texts = programTexts();
  HWND main = nullptr;
  if (!waitFor(
          [&] {
            return (main = FindWindowW(L"QuorbForm", texts.mainCaption.c_str())) != nullptr && IsWindowVisible(main);
          },
          10000)) {
    return fail("no main window");
  }
  Sleep(300);
  if (!step(1, main)) return fail("no go after the first screenshot");

  // A left press on the ball's lower slice: the shake, then an answer in the box.
  HWND picture = FindWindowExW(main, nullptr, L"QuorbPictureBox", nullptr);
  HWND answer = picture != nullptr ? FindWindowExW(picture, nullptr, L"Edit", nullptr) : nullptr;
  if (answer == nullptr) return fail("no answer box");
  PostMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(224, 320));
  PostMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(224, 320));
  if (!waitFor([&] { return textLength(answer) > 0; }, 10000)) return fail("no answer shown");
  Sleep(300);
  if (!step(2, main)) return fail("no go after the second screenshot");

  // A right press opens the pop-up menu; its first item opens Help.
  PostMessageW(picture, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(224, 320));
  PostMessageW(picture, WM_RBUTTONUP, 0, MAKELPARAM(224, 320));
  if (!waitFor([] { return FindWindowW(L"#32768", nullptr) != nullptr; }, 5000)) return fail("no pop-up menu");
  PostMessageW(main, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(main, WM_KEYDOWN, VK_RETURN, 0);
  HWND help = nullptr;
  if (!waitFor(
          [&] {
            return (help = FindWindowW(L"QuorbForm", texts.helpCaption.c_str())) != nullptr && IsWindowVisible(help);
          },
          5000)) {
    return fail("no help window");
  }
  if (!waitFor([&] { return !IsWindowEnabled(main); }, 5000)) return fail("main stays enabled while help is open");
  Sleep(300);
  if (!step(3, help)) return fail("no go after the third screenshot");

  // Back, then closing the main window through its frame ends the program with status 0.
  PostMessageW(help, WM_CLOSE, 0, 0);
  if (!waitFor([&] { return IsWindowEnabled(main) != FALSE; }, 5000)) return fail("main not enabled after help");
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 2);
    return fail("the program did not end after its window closed");
  }
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (status != 0) return fail("the program ended with a non-zero status");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorb_probe <Quorb.exe> <folder>\n");
    return 2;
  }
  folder = argv[2];
  return run(argv[1]) ? 0 : 1;
}
