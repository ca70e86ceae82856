// Reads a running Quorb.exe from another process, as a screen reader does: the ball's pictures through
// oleacc, and their default action, which must shake the window and show an answer.
//   screen_reader_probe <Quorb.exe>: prints what it reads and exits 0 when everything was as expected.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>

#include "program_texts.h"
#include "wait_for.h"

namespace {

// Packs a child id the way IAccessible methods take it, as a VT_I4 variant. Ids count from 1,
// since 0 means the object itself, so 4 is the fourth child.
VARIANT childId(long id) {
  VARIANT child;
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// Copies the name before freeing the BSTR, which the caller owns. A failed call or a null name
// gives an empty string, so a comparison with a non-empty expected text fails instead of crashing.
std::wstring name(IAccessible* object, long id) {
  BSTR value = nullptr;
  if (FAILED(object->get_accName(childId(id), &value)) || value == nullptr) return L"";
  std::wstring result = value;
  SysFreeString(value);
  return result;
}

}  // namespace

// Exits 2 on a wrong argument count, 3 when the program cannot be started, and 1 when a check
// failed.
int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const ProgramTexts texts = programTexts();
  PROCESS_INFORMATION process{};
  if (!startProgram(argv[1], process)) return 3;
  HWND main = nullptr;
  // Main's window exists before its controls do: it is shown once they are all made.
  waitFor(
      [&] { return (main = FindWindowW(L"QuorbForm", texts.mainCaption.c_str())) != nullptr && IsWindowVisible(main); },
      20000);
  expect(main != nullptr, "Main's window");
  // A null parent would make FindWindowExW search the desktop's children, so each lookup runs only
  // once its parent is found.
  HWND box = main != nullptr ? FindWindowExW(main, nullptr, L"QuorbPictureBox", nullptr) : nullptr;
  HWND answer = box != nullptr ? FindWindowExW(box, nullptr, L"EDIT", nullptr) : nullptr;
  expect(answer != nullptr, "the answer box's window");

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* picture1 = nullptr;
  if (box != nullptr) {
    AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(&picture1));
  }
  expect(picture1 != nullptr, "Picture1's object from the other process");
  if (picture1 != nullptr) {
    long count = 0;
    picture1->get_accChildCount(&count);
    expect(count == 6, "six children: five elements and the answer box");
    expect(name(picture1, 4) == texts.middleName, "element 4 is the middle slice");
    BSTR action = nullptr;
    picture1->get_accDefaultAction(childId(4), &action);
    expect(action != nullptr && std::wstring(action) == L"Press", "its default action is Press");
    SysFreeString(action);
    // Taken before the action, because the shake moves the window; the second reading waits until
    // an answer is up.
    RECT before{};
    GetWindowRect(main, &before);
    expect(picture1->accDoDefaultAction(childId(4)) == S_OK, "the action is taken");
    const bool answered = waitFor([&] { return !windowText(answer).empty(); }, 10000);
    expect(answered, "an answer is shown");
    RECT after{};
    GetWindowRect(main, &after);
    expect(after.left == before.left && after.top == before.top, "the window is back where it was");
    std::printf("answer: %ls\n", windowText(answer).c_str());
    picture1->Release();
  }
  CoUninitialize();

  // Posted rather than sent, so a hung program cannot block the probe here; the wait below then
  // runs out and the process is terminated.
  if (main != nullptr) PostMessageW(main, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  // Starts as a failure, so an exit code that cannot be read does not pass for 0.
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  expect(ended && status == 0, "the program ends through its frame with status 0");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return failures == 0 ? 0 : 1;
}
