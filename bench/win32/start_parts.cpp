// What Quorb.exe's pictures and icon cost at its start, step by step, in one fresh process, beside other
// ways of keeping them. Prints one line per step: its name and microseconds.
// - the icon loaded at the two sizes the form class carries;
// - a shown form-like window made with the icon in its class and without it, and the icon set on the
//   window without one afterwards, as it would be after the first paint;
// - the pictures of 96 dpi made from their resources as the backend makes them (8-bit DIB sections), the
//   same from the pictures run-length encoded (SIGN_RLE, ...: this program's own resources), in the
//   screen's 32-bit format, and as bitmaps of the screen (CreateDIBitmap); each kind's first and second
//   copy of all four to a shown window; and their rows drawn straight from memory, with no bitmap made.
// Whichever way comes first pays for the first use of GDI's and the window system's code: --rotate N starts
// each list of ways at its Nth, so that over runs with N = 0, 1, 2, ... each way takes each place in turn.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "native.h"

namespace {

constexpr const char* kPictures[] = {"sign", "ball_top", "ball_middle", "ball_bottom"};

LONGLONG now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

double micros(LONGLONG from, LONGLONG to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to - from) * 1e6 / static_cast<double>(frequency.QuadPart);
}

double timed(const std::function<void()>& step) {
  const LONGLONG start = now();
  step();
  return micros(start, now());
}

void report(const std::string& step, double us) { std::printf("%s %.1f\n", step.c_str(), us); }

const BITMAPINFO* resource(const char* name, const unsigned char** bits) {
  std::wstring id;
  for (const char* c = name; *c != 0; ++c) id += static_cast<wchar_t>(*c >= 'a' && *c <= 'z' ? *c - 32 : *c);
  const auto* packed = static_cast<const BITMAPINFO*>(
      LockResource(LoadResource(nullptr, FindResourceW(nullptr, id.c_str(), RT_BITMAP))));
  const BITMAPINFOHEADER& header = packed->bmiHeader;
  *bits = reinterpret_cast<const unsigned char*>(packed) + header.biSize +
          (header.biClrUsed != 0 ? header.biClrUsed : 256) * sizeof(RGBQUAD);
  return packed;
}

// An 8-bit DIB section made from a resource as the backend makes it: GDI copies or decodes the rows.
HBITMAP section(const char* name) {
  const unsigned char* bits = nullptr;
  const BITMAPINFO* packed = resource(name, &bits);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } plain{};
  std::memcpy(&plain, packed, sizeof plain);
  plain.header.biCompression = BI_RGB;
  plain.header.biSizeImage = 0;
  void* pixels = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&plain), DIB_RGB_COLORS, &pixels, nullptr, 0);
  HDC screen = GetDC(nullptr);
  SetDIBits(screen, bitmap, 0, static_cast<UINT>(plain.header.biHeight), bits, packed, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// The 8-bit rows turned into the screen's 32-bit pixels once, so that each copy after that is a plain one.
HBITMAP screenFormat(const char* name) {
  const unsigned char* bits = nullptr;
  const BITMAPINFO* packed = resource(name, &bits);
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), packed->bmiHeader.biWidth, packed->bmiHeader.biHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HDC screen = GetDC(nullptr);
  SetDIBits(screen, bitmap, 0, static_cast<UINT>(packed->bmiHeader.biHeight), bits, packed, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP screenBitmap(const char* name) {
  const unsigned char* bits = nullptr;
  const BITMAPINFO* packed = resource(name, &bits);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &packed->bmiHeader, CBM_INIT, bits, packed, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Copies each bitmap to the window as the picture box's paint does.
void copyAll(HWND window, const std::vector<HBITMAP>& bitmaps) {
  HDC dc = GetDC(window);
  int top = 0;
  for (HBITMAP bitmap : bitmaps) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, 0, top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    top += info.bmHeight;
  }
  GdiFlush();
  ReleaseDC(window, dc);
}

HWND shownWindow(const wchar_t* windowClass) {
  HWND window = CreateWindowExW(0, windowClass, L"parts", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 460, 420,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

void registerClass(const wchar_t* name, bool icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = name;
  if (icon) {
    windowClass.hIcon = forms::win32::programIcon(false);
    windowClass.hIconSm = forms::win32::programIcon(true);
  }
  RegisterClassExW(&windowClass);
}

}  // namespace

int main() {
  forms::initialize();  // registers the form class, which loads the icon: timed apart here
  auto& state = forms::win32::state();
  DestroyIcon(state.icon);
  DestroyIcon(state.smallIcon);
  state.icon = state.smallIcon = nullptr;
  report("icon_loaded", timed([] {
           forms::win32::programIcon(false);
           forms::win32::programIcon(true);
         }));
  const wchar_t* rotateOption = wcsstr(GetCommandLineW(), L"--rotate ");
  const long rotation = rotateOption != nullptr ? std::wcstol(rotateOption + 9, nullptr, 10) : 0;
  const auto rotated = [rotation](auto& ways) {
    std::rotate(ways.begin(), ways.begin() + rotation % static_cast<long>(ways.size()), ways.end());
  };

  registerClass(L"PartsWithIcon", true);
  registerClass(L"PartsWithoutIcon", false);
  std::vector<std::pair<std::string, std::function<void()>>> windows = {
      {"window_with_class_icon_shown", [] { shownWindow(L"PartsWithIcon"); }},
      {"window_without_icon_shown", [] {
         HWND window = shownWindow(L"PartsWithoutIcon");
         report(
             "icon_set_after_paint", timed([window] {
               SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(forms::win32::programIcon(false)));
               SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(forms::win32::programIcon(true)));
             }));
       }}};
  rotated(windows);
  for (auto& [name, step] : windows) {
    const LONGLONG start = now();
    step();
    report(name, micros(start, now()));
  }

  HWND window = CreateWindowExW(0, L"STATIC", L"pictures", WS_POPUP | WS_VISIBLE, 0, 0, 442, 700, nullptr, nullptr,
                                nullptr, nullptr);
  UpdateWindow(window);
  std::vector<std::pair<std::string, std::function<HBITMAP(const char*)>>> kinds = {
      {"8bit_dib", [](const char* name) { return forms::win32::picture(name, 96).bitmap; }},
      {"rle_8bit_dib", [](const char* name) { return section((std::string(name) + "_rle").c_str()); }},
      {"32bit_dib", screenFormat},
      {"screen_bitmap", screenBitmap}};
  rotated(kinds);
  for (auto& [kind, make] : kinds) {
    std::vector<HBITMAP> bitmaps;
    report("pictures_decoded_" + kind, timed([&] {
             for (const char* name : kPictures) bitmaps.push_back(make(name));
           }));
    report("pictures_first_copy_" + kind, timed([&] { copyAll(window, bitmaps); }));
    report("pictures_copy_" + kind, timed([&] { copyAll(window, bitmaps); }));
  }
  // The rows drawn straight from memory at each paint, as they could be from the mapped program file: no
  // bitmap is made at all. They are copied here beforehand, untimed, from the backend's sections.
  std::vector<std::vector<unsigned char>> rows;
  std::vector<BITMAPINFO*> infos;
  for (const char* name : kPictures) {
    HBITMAP decoded = forms::win32::picture(name, 96).bitmap;
    DIBSECTION section{};
    GetObjectW(decoded, sizeof section, &section);
    const auto size =
        static_cast<std::size_t>(section.dsBm.bmWidthBytes) * static_cast<std::size_t>(section.dsBm.bmHeight);
    const auto* from = static_cast<const unsigned char*>(section.dsBm.bmBits);
    rows.emplace_back(from, from + size);
    auto* info = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)));
    info->bmiHeader = section.dsBmih;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, decoded);
    GetDIBColorTable(memory, 0, 256, info->bmiColors);
    SelectObject(memory, old);
    DeleteDC(memory);
    infos.push_back(info);
  }
  const auto drawStored = [&] {
    HDC dc = GetDC(window);
    int top = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const BITMAPINFOHEADER& header = infos[i]->bmiHeader;
      SetDIBitsToDevice(dc, 0, top, static_cast<DWORD>(header.biWidth), static_cast<DWORD>(header.biHeight), 0, 0, 0,
                        static_cast<UINT>(header.biHeight), rows[i].data(), infos[i], DIB_RGB_COLORS);
      top += header.biHeight;
    }
    GdiFlush();
    ReleaseDC(window, dc);
  };
  report("pictures_first_copy_stored_rows", timed(drawStored));
  report("pictures_copy_stored_rows", timed(drawStored));
  std::fflush(stdout);
  return 0;
}
