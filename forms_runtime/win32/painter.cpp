// The three painting primitives of window-less controls, drawn with GDI.
#include <algorithm>

#include "native.h"

namespace forms::win32 {

void GdiPainter::drawPicture(const std::string& name, PixelRect box) {
  const Picture shown = picture(name, scale_.dpi);
  BITMAP info{};
  check(GetObjectW(shown.bitmap, sizeof info, &info), "GetObjectW bitmap " + name);
  // Natural size at the window's dpi, cut off at the control's box.
  const RECT to = scale_.toDevice(box);
  const int naturalWidth = MulDiv(info.bmWidth, scale_.dpi, shown.dpi);
  const int naturalHeight = MulDiv(info.bmHeight, scale_.dpi, shown.dpi);
  const int width = std::min(naturalWidth, static_cast<int>(to.right - to.left));
  const int height = std::min(naturalHeight, static_cast<int>(to.bottom - to.top));
  // A dpi without a set of its own: the next larger set (the largest, enlarged, above all), averaged on
  // the container's grid, so that the pictures still meet without a step.
  HBITMAP bitmap = shown.dpi == scale_.dpi ? shown.bitmap : resampled(shown, box, scale_.dpi, width, height);
  HDC source = check(CreateCompatibleDC(dc_), "CreateCompatibleDC");
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc_, to.left, to.top, width, height, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void GdiPainter::fillEllipse(PixelRect box, Color fill, Color outline) {
  HBRUSH brush = check(CreateSolidBrush(colorRef(fill)), "CreateSolidBrush");
  HPEN pen = check(CreatePen(PS_SOLID, std::max(1, scale_.toDevice(1)), colorRef(outline)), "CreatePen");
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  const RECT to = scale_.toDevice(box);
  Ellipse(dc_, to.left, to.top, to.right, to.bottom);
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void GdiPainter::drawText(PixelRect box, const std::string& text, Color fore, Color back) {
  RECT to = scale_.toDevice(box);
  HBRUSH own = nullptr;
  FillRect(dc_, &to, brushFor(back, own));
  if (own != nullptr) DeleteObject(own);
  HGDIOBJ oldFont = SelectObject(dc_, defaultFont(scale_.dpi));
  SetTextColor(dc_, colorRef(fore));
  SetBkColor(dc_, colorRef(back));
  SetBkMode(dc_, OPAQUE);
  const std::wstring content = wide(text);
  // Wrapped at the box's width; DrawTextW clips to the box, so what does not fit below is cut off.
  DrawTextW(dc_, content.c_str(), static_cast<int>(content.size()), &to, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc_, oldFont);
}

}  // namespace forms::win32
