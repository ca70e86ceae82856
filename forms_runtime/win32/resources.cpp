// What the program's file and the system provide: the default font, the pictures, the icon, colours.
#include <cctype>

#include "forms/fatal.h"
#include "native.h"

namespace forms::win32 {

// 8 points of the dialog font: the design's texts fit their controls in it.
HFONT defaultFont(int dpi) {
  auto& fonts = state().fonts;
  if (auto found = fonts.find(dpi); found != fonts.end()) return found->second;
  HFONT font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           L"MS Shell Dlg 2");
  check(font, "CreateFontW MS Shell Dlg 2");
  fonts.emplace(dpi, font);
  return font;
}

// A picture "ball_top" is the bitmap resource BALL_TOP of the program file.
HBITMAP picture(const std::string& name) {
  auto& pictures = state().pictures;
  if (auto found = pictures.find(name); found != pictures.end()) return found->second;
  std::string resource = name;
  for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  HANDLE loaded = LoadImageW(state().instance, wide(resource).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  HBITMAP bitmap = static_cast<HBITMAP>(check(loaded, "LoadImageW bitmap " + resource));
  pictures.emplace(name, bitmap);
  return bitmap;
}

COLORREF colorRef(Color color) {
  // Direct colours are already laid out as COLORREF is: 0x00BBGGRR.
  return color.isSystem() ? GetSysColor(color.systemIndex()) : static_cast<COLORREF>(color.value);
}

HBRUSH brushFor(Color color, HBRUSH& ownBrush) {
  if (color.isSystem()) return check(GetSysColorBrush(color.systemIndex()), "GetSysColorBrush");
  if (ownBrush == nullptr) ownBrush = check(CreateSolidBrush(colorRef(color)), "CreateSolidBrush");
  return ownBrush;
}

}  // namespace forms::win32
