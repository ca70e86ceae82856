// What the program's file and the system provide: the default font, the pictures, the icon, colours.
#include <algorithm>
#include <cctype>
#include <iterator>

#include "forms/fatal.h"
#include "forms/picture_scales.h"
#include "native.h"

namespace forms::win32 {

namespace {

HFONT createFont(int em, const wchar_t* face) {
  HFONT font = CreateFontW(-em, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  return check(font, "CreateFontW " + utf8(face));
}

// What GDI gave for a font: its face, its character height and its measures.
struct Given {
  std::wstring face;
  int em = 0;
  FontMeasure measure{};
};

Given given(HFONT font) {
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = check(GetDC(nullptr), "GetDC (screen)");
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  SIZE letters{};
  const bool measured = GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kLetters, 52, &letters);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (!measured) fail("GetTextMetricsW " + utf8(face));
  return {face,
          static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading),
          {static_cast<int>(metrics.tmHeight), static_cast<int>(letters.cx)}};
}

// Whether the user has switched high contrast on.
bool highContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// Around its pictures the window is painted in caption text (9) and highlighted text (14), which the standard
// scheme had both white, so that the window is white there. Since Windows 7 the standard scheme's caption text
// is black, as Wine's own scheme has it: outside high contrast these two are taken as the standard scheme has
// them. In high contrast every system colour is the one the user's scheme gives.
Color shownAs(Color color) {
  const bool aroundPictures = color == colors::titleBarText || color == colors::highlightText;
  return aroundPictures && !highContrast() ? standardScheme(color) : color;
}

}  // namespace

FontMeasure measure(HFONT font) { return given(font).measure; }

// 8 points of MS Sans Serif, the face in which the layout's boxes were measured. It is a bitmap face, which
// GDI gives only at the sizes it has (for any other its nearest one, or another face where it is missing). At a
// dpi whose 8 points it lacks, its TrueType twin Microsoft Sans Serif draws the same letters: at the largest
// size up to 8 points whose letters are no wider than the layout's font scaled to the dpi, so that texts wrap
// in their boxes as at 96 dpi (hinting widens a scalable face's letters unevenly, and the face GDI puts in
// its place where it is missing may be wider still).
HFONT defaultFont(int dpi) {
  auto& fonts = state().fonts;
  if (auto found = fonts.find(dpi); found != fonts.end()) return found->second;
  const int em = MulDiv(8, dpi, 72);
  HFONT font = createFont(em, kBitmapFace);
  if (const Given bitmap = given(font); bitmap.face != kBitmapFace || bitmap.em != em) {
    const int widest = MulDiv(kLayoutFont.letters, dpi, 96);
    for (int size = em;; --size) {
      DeleteObject(font);
      font = createFont(size, kTrueTypeFace);
      if (size == 1 || given(font).measure.letters <= widest) break;
    }
  }
  fonts.emplace(dpi, font);
  return font;
}

int pictureDpi(int dpi) { return pictures::kDpis[pictures::setFor(dpi / 96.0)]; }

// A picture "ball_top" is the bitmap resource BALL_TOP in the set for 96 dpi, BALL_TOP_144 in the one for 144.
// SetDIBits makes a resource into a DIB section of the same palette: a copy of the rows for the set of 96 dpi,
// stored as drawn, and a decode for the others, run-length encoded.
Picture picture(const std::string& name, int dpi) {
  const int set = pictureDpi(dpi);
  std::string resource = name;
  for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (set != 96) {
    resource += '_';
    resource += std::to_string(set);
  }
  auto& pictures = state().pictures;
  if (auto found = pictures.find(resource); found != pictures.end()) return {found->second, set};

  HRSRC found =
      check(FindResourceW(state().instance, wide(resource).c_str(), RT_BITMAP), "FindResourceW bitmap " + resource);
  const auto* packed = static_cast<const BITMAPINFO*>(
      check(LockResource(check(LoadResource(state().instance, found), "LoadResource " + resource)),
            "LockResource " + resource));
  const BITMAPINFOHEADER& header = packed->bmiHeader;
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biBitCount != 8 || header.biClrUsed > 256) {
    fatal("Bitmap " + resource + " is not an 8-bit picture");
  }
  const DWORD colours = header.biClrUsed != 0 ? header.biClrUsed : 256;
  const auto* palette =
      reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const unsigned char*>(packed) + header.biSize);
  const auto* bits = reinterpret_cast<const unsigned char*>(palette + colours);

  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } plain{};
  plain.header = header;
  plain.header.biCompression = BI_RGB;
  plain.header.biSizeImage = 0;
  std::copy_n(palette, colours, plain.colours);
  void* pixels = nullptr;
  HBITMAP bitmap =
      check(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&plain), DIB_RGB_COLORS, &pixels, nullptr, 0),
            "CreateDIBSection " + resource);
  HDC screen = check(GetDC(nullptr), "GetDC (screen)");
  const int rows = SetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), bits, packed, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != header.biHeight) fail("SetDIBits " + resource);
  pictures.emplace(resource, bitmap);
  return {bitmap, set};
}

COLORREF colorRef(Color color) {
  color = shownAs(color);
  // Direct colours are already laid out as COLORREF is: 0x00BBGGRR.
  return color.isSystem() ? GetSysColor(color.systemIndex()) : static_cast<COLORREF>(color.value);
}

HBRUSH brushFor(Color color, HBRUSH& ownBrush) {
  if (color.isSystem()) {
    const Color shown = shownAs(color);
    if (shown.isSystem()) return check(GetSysColorBrush(shown.systemIndex()), "GetSysColorBrush");
    // A system colour taken from the standard scheme: one brush for each, shared like the system's own.
    HBRUSH& brush = state().schemeBrushes[shown.value];
    if (brush == nullptr) brush = check(CreateSolidBrush(colorRef(shown)), "CreateSolidBrush");
    return brush;
  }
  if (ownBrush == nullptr) ownBrush = check(CreateSolidBrush(colorRef(color)), "CreateSolidBrush");
  return ownBrush;
}

}  // namespace forms::win32
