// The Win32 backend's private state: one Native per window, the window procedures' helpers, text conversion.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "forms/backend.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/paint.h"

namespace forms {

struct Native {
  HWND hwnd = nullptr;
  HBRUSH ownBrush = nullptr;  // a text box's background in a direct colour; system colours use the shared ones
  int dpi = 96;               // forms only: the dots per inch of the monitor the window is on
  HWND lastFocus = nullptr;   // forms only: the control that had the focus when the form was deactivated
  LONGLONG moveStart = 0;     // forms only: when the last move not yet held began, in counter ticks
  // Forms only: where the system or the user last put the window's outer corner, in device pixels and in
  // the logical ones read there; and where the form's own last move asked for it, in both.
  struct Corner {
    POINT device;
    backend::Point logical;
  };
  std::optional<Corner> placed;
  std::optional<Corner> asked;
};

}  // namespace forms

namespace forms::win32 {

// Logical pixels (96 per inch) to the device pixels of a window at some dpi, and back.
struct Scale {
  int dpi = 96;
  int toDevice(int logical) const { return MulDiv(logical, dpi, 96); }
  int toLogical(int device) const { return MulDiv(device, 96, dpi); }
  RECT toDevice(PixelRect rect) const {
    return {toDevice(rect.left), toDevice(rect.top), toDevice(rect.right()), toDevice(rect.bottom())};
  }
};
Scale scaleOf(const Control& control);

}  // namespace forms::win32

namespace forms::win32 {

struct State {
  HINSTANCE instance = nullptr;
  std::map<int, HFONT> fonts;                                       // the default control font, one per dpi
  std::map<std::string, HBITMAP> pictures;                          // by resource name, one per picture and set
  std::map<std::tuple<HBITMAP, int, int, int>, HBITMAP> resampled;  // by set picture, box's left and top, dpi
  std::map<std::uint32_t, HBRUSH> schemeBrushes;  // system colours shown as the standard scheme has them
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  LONG_PTR lastControlId = 1000;
};
State& state();

inline constexpr wchar_t kFormClass[] = L"QuorbForm";
inline constexpr wchar_t kPictureBoxClass[] = L"QuorbPictureBox";
inline constexpr wchar_t kFrameClass[] = L"QuorbFrame";

// What a failed Win32 call does, in this backend:
// - Fatal, through fail() and the one fatal report, naming the step and the system's reason: any failure
//   after which the program cannot go on as designed. Registering a class, creating a window, control,
//   font, brush, pen, bitmap, device context, menu or message box; loading the program's own resources;
//   giving a form its client area; reading back a window's place (the forms layer computes from it);
//   converting text either way between UTF-8 and UTF-16 (every text is the program's own or the system's,
//   so a conversion that fails is a fault, not bad input: unpaired surrogates become U+FFFD, not errors).
// - Ignored, with the next best thing done instead: a function that only newer systems have (the older
//   way is used); the frame hold's waitable timer failing to be created, set or waited on (the hold
//   waits out the rest of the frame on the performance counter, so the frame still lasts a period); the
//   screen reader's libraries or COM failing (the program runs unread, as without a reader); a move of a
//   shown form the system refuses (the form stays where it is for that frame, and since its place is
//   always read back from the window, the next move starts from where it really is: a step lost in the
//   shake is better seen than the whole program ended over one frame of animation).
[[noreturn]] void fail(std::string_view step);
template <class T>
T check(T result, std::string_view step) {
  if (!result) fail(step);
  return result;
}

std::wstring wide(std::string_view text);
std::string utf8(std::wstring_view text);

COLORREF colorRef(Color color);
// A brush for a colour: the shared system brush, or a new one the caller owns (ownBrush gets it).
HBRUSH brushFor(Color color, HBRUSH& ownBrush);

// The default control font for a dpi: the bitmap face where it has the size, else its TrueType twin.
inline constexpr wchar_t kBitmapFace[] = L"MS Sans Serif";
inline constexpr wchar_t kTrueTypeFace[] = L"Microsoft Sans Serif";
HFONT defaultFont(int dpi);
// A font's measures for laying out text: the height of its lines, and the width of the alphabet's 52 letters
// (both cases), which stands for the width of its text. The layout's boxes were measured in 8 points of
// MS Sans Serif at 96 dpi: they hold their texts as at 96 dpi when scaled by these measures.
struct FontMeasure {
  int lineHeight;
  int letters;
};
inline constexpr FontMeasure kLayoutFont{13, 323};
FontMeasure measure(HFONT font);
// The program's icon, at the system's large or small icon size: every form's class shows it.
HICON programIcon(bool small);
// The pictures come in sets drawn for the dpis of forms::pictures::kDpis, to be shown one to one.
// The set a window at a dpi shows: its own, else the next larger one to shrink (the largest, enlarged,
// above all of them).
int pictureDpi(int dpi);
struct Picture {
  HBITMAP bitmap;
  int dpi;  // the set's
};
Picture picture(const std::string& name, int dpi);
// A picture of a set drawn for another dpi, averaged to width x height device pixels at its box at this dpi.
HBITMAP resampled(const Picture& picture, PixelRect box, int dpi, int width, int height);
int dpiOf(HWND hwnd);

// What the event loop does with each message it takes from the queue.
void handleMessage(const MSG& message);
// Moves the focus on a Tab key in a form, in tab-index order; false for any other message.
bool tabToNextControl(const MSG& message, Form& form);

// The control behind a window of this backend, or null for windows it does not know.
Control* controlOf(HWND hwnd);
// The form whose window this is; null for any other window, a control's included.
Form* formOf(HWND hwnd);
void bind(HWND hwnd, Control& control);

// Every container (form, picture box, frame) shares one window procedure; a form's own messages go on
// to formMessage.
LRESULT CALLBACK containerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT formMessage(Form& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Where a form's window has its outer corner, in device pixels.
POINT outerCorner(const Form& form);

// The button of a WM_xBUTTONDOWN, and the Shift value of the keys held with it.
std::int16_t buttonOf(UINT message);
std::int16_t shiftOf(WPARAM keys);
void paintContainer(Container& container, HDC dc);

// Where a windowed control lies in its container's window, in its form's device pixels. Controls are created
// there, so that nothing is moved before the form is first shown.
struct Placement {
  int x, y, width, height;
};
Placement placementOf(const Control& control);

// Windowed controls: make the native window inside its container's window, in place, with the font.
void createChildren(Container& container);
void create(PictureBox& box, HWND parent);
void create(Frame& frame, HWND parent);
void create(TextBox& box, HWND parent);
void create(CommandButton& button, HWND parent);
// What a windowed control's kind does with a message its container gets about it (WM_COMMAND,
// WM_CTLCOLOREDIT), in the kind's own file; none: the container's window procedure goes on.
std::optional<LRESULT> childMessage(TextBox& box, UINT message, WPARAM wParam);
std::optional<LRESULT> childMessage(CommandButton& button, UINT message, WPARAM wParam);
std::optional<LRESULT> childMessage(Container& container, UINT message, WPARAM wParam);
// Puts every windowed control of a container at its place for the form's dpi, with the font for it, when
// the dpi has changed.
void placeChildren(Container& container);
// What a windowed control's kind does once it has the font for its form's dpi: a text box fits its text
// area to it; the others nothing.
void fontApplied(TextBox& box);
void fontApplied(const Control& other);
// What a container draws beneath its window-less controls, after its colour: a frame's edge and caption.
void paintDecoration(const Frame& frame, HDC dc);
void paintDecoration(const Control& other, HDC dc);
void registerContainerClasses();
// The display settings have changed: the next frame hold asks the monitor's refresh rate again.
void displayChanged();
// A form is about to move: the frame that holds the move on screen counts from now.
void moveStarting(Form& form);

// A function of a system library, F its type, looked up when first needed (the library stays loaded for
// the program's life), or null where the system lacks the library or the function: the one way this
// backend reaches what only some Windows versions have.
template <class F>
F* systemProcedure(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  // GetProcAddress returns every function under one type; the caller names the real one.
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Return, the context-menu key and Shift+F10 on the focused control, offered to the program before the
// dialog handling and the control itself see them; true when the program took the key (or its release).
bool takeKey(const MSG& message);
// Every text box's own procedure comes after this one: a context menu asked for from the keyboard.
LRESULT CALLBACK textBoxKeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

// A text box that has announced is marked by this window property and annotated as a live region; the
// annotation is cleared before its window goes.
inline constexpr wchar_t kLiveRegionMark[] = L"QuorbLiveRegion";
void forgetLiveRegion(HWND hwnd);
// A form read in full when shown: its client object is a dialog, and its start is announced as one.
void showingInFull(Form& form);

// Screen readers: the accessible object of a container or a named text box for WM_GETOBJECT (0 leaves
// the system's own), a named text box's part in it, and the posted action of a window-less control,
// by its place in the container's accessible elements.
LRESULT accessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam);
void exposeTextBox(TextBox& box);
inline constexpr UINT kPressElementMessage = WM_APP + 1;
void pressElement(Container& container, WPARAM index);

// Paints with GDI on a device context, in logical pixels scaled to the device.
class GdiPainter final : public Painter {
 public:
  GdiPainter(HDC dc, Scale scale) : dc_(dc), scale_(scale) {}
  void drawPicture(const std::string& name, PixelRect box) override;
  void fillEllipse(PixelRect box, Color fill, Color outline) override;
  void drawText(PixelRect box, const std::string& text, Color fore, Color back) override;

 private:
  HDC dc_;
  Scale scale_;
};

}  // namespace forms::win32
