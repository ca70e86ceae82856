// Frames: a container window that draws the group box's etched edge and caption, then its window-less controls.
#include "native.h"

namespace forms::win32 {

void create(Frame& frame, HWND parent) {
  // A BS_GROUPBOX button paints no children of its own and lets presses through; this window does both.
  const Placement at = placementOf(frame);
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, wide(frame.caption()).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, at.x, at.y, at.width,
                              at.height, parent, nullptr, state().instance, &frame);
  check(hwnd, "CreateWindowExW (" + frame.name() + ")");
}

void paintDecoration(const Frame& frame, HDC dc) {
  const Scale scale = scaleOf(frame);
  HGDIOBJ oldFont = SelectObject(dc, defaultFont(scale.dpi));
  const std::wstring caption = wide(frame.caption());
  SIZE text{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  RECT edge;
  GetClientRect(frame.native()->hwnd, &edge);
  edge.top = text.cy / 2;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  // The caption sits on the top edge, with the frame's colour behind it.
  const int left = scale.toDevice(8);
  const int gap = scale.toDevice(2);
  RECT captionBox{left - gap, 0, left + text.cx + gap, text.cy};
  SetBkColor(dc, colorRef(frame.backColor()));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  ExtTextOutW(dc, left, 0, ETO_OPAQUE, &captionBox, caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
  SelectObject(dc, oldFont);
}

}  // namespace forms::win32
