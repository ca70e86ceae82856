// What the running Quorb.exe shows a screen reader, as the program's own code sets it: Main and Help made
// on the headless backend in the probe's process, which reads the running program from outside.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "forms/runtime.h"
#include "help_window/help_form.h"
#include "main_window/main_form.h"

struct ProgramTexts {
  std::wstring mainCaption, answerName, sinkName, sinkDescription, middleName;
  std::wstring helpCaption, helpFrame, helpText, back;
};

inline std::wstring widened(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

inline ProgramTexts programTexts() {
  Main& main = forms::start<Main>();
  const Help help(main);
  return {widened(main.props().caption),
          widened(main.txtAnswear.accessibleName()),
          widened(main.txtGetFocas.accessibleName()),
          widened(main.txtGetFocas.accessibleDescription()),
          widened(main.BallMiddle.accessibleName()),
          widened(help.props().caption),
          widened(help.Frame1.caption()),
          widened(help.Label1.props().caption),
          widened(help.cmdBack.caption())};
}
