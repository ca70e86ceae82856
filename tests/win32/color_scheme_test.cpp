// The window around the pictures in the colour schemes users have: white in the standard schemes, old and
// new, and in high contrast the colours of the user's scheme. Each case sets its scheme in the running
// session and puts the session's own back afterwards.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "import_slot.h"
#include "native.h"
#include "support/program.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

bool systemSaysHighContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// Wine has no high contrast to switch on: it refuses SPI_SETHIGHCONTRAST, and SPI_GETHIGHCONTRAST always
// answers off. While this object lives, the system answers on to this program instead: its import of
// SystemParametersInfoW, through which the backend asks too, leads to a stand-in, which refuses a structure
// whose cbSize is not its size, as the system does.
class HighContrastOn {
 public:
  using Procedure = BOOL(WINAPI*)(UINT, UINT, void*, UINT);

  HighContrastOn() : slot_(importSlot("user32.dll", "SystemParametersInfoW")) {
    if (slot_ == nullptr) return;
    system_ = reinterpret_cast<Procedure>(*slot_);
    writeSlot(slot_, reinterpret_cast<void*>(&standIn));
  }
  ~HighContrastOn() {
    if (slot_ != nullptr) writeSlot(slot_, reinterpret_cast<void*>(system_));
  }
  HighContrastOn(const HighContrastOn&) = delete;
  HighContrastOn& operator=(const HighContrastOn&) = delete;

 private:
  static BOOL WINAPI standIn(UINT action, UINT parameter, void* data, UINT flags) {
    if (action != SPI_GETHIGHCONTRAST || data == nullptr) return system_(action, parameter, data, flags);
    auto* contrast = static_cast<HIGHCONTRASTW*>(data);
    if (contrast->cbSize != sizeof *contrast) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    contrast->dwFlags = HCF_AVAILABLE | HCF_HIGHCONTRASTON;
    contrast->lpszDefaultScheme = nullptr;
    return TRUE;
  }

  inline static Procedure system_ = nullptr;
  void** slot_;
};

// Caption text (9) and highlighted text (14) as a scheme has them; nothing set is the session's own.
struct Scheme {
  const char* name;
  std::optional<COLORREF> captionText;
  std::optional<COLORREF> highlightText;
  bool highContrast;
  COLORREF aroundPictures;  // Picture1's background, beside the ball's lower slices
  COLORREF formSurface;     // Main's own, right of Picture1 and, once enlarged, below it
  friend void PrintTo(const Scheme& scheme, std::ostream* out) { *out << scheme.name; }
};

class InScheme : public StartedProgram, public testing::WithParamInterface<Scheme> {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    for (std::size_t i = 0; i < kChanged.size(); ++i) sessions_[i] = GetSysColor(kChanged[i]);
    const Scheme& scheme = GetParam();
    setColors({scheme.captionText.value_or(sessions_[0]), scheme.highlightText.value_or(sessions_[1])});
    if (scheme.highContrast) highContrast_.emplace();
  }
  void TearDown() override {
    highContrast_.reset();
    setColors(sessions_);
    StartedProgram::TearDown();
  }

  // The colour painted at a logical pixel of a control.
  COLORREF pixel(const forms::Control& control, int x, int y) {
    HWND hwnd = control.native()->hwnd;
    const forms::win32::Scale scale{main->native()->dpi};
    x = scale.toDevice(x);
    y = scale.toDevice(y);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
  }

 private:
  static constexpr std::array<int, 2> kChanged = {COLOR_CAPTIONTEXT, COLOR_HIGHLIGHTTEXT};
  static void setColors(const std::array<COLORREF, 2>& colors) {
    ASSERT_TRUE(SetSysColors(static_cast<int>(kChanged.size()), kChanged.data(), colors.data()));
  }

  std::array<COLORREF, 2> sessions_{};
  std::optional<HighContrastOn> highContrast_;
};

std::string hex(COLORREF colour) {
  char text[16];
  wsprintfA(text, "%06lx", static_cast<unsigned long>(colour));
  return text;
}

TEST_P(InScheme, TheWindowAroundThePicturesIsAsTheSchemeHasIt) {
  const Scheme& scheme = GetParam();
  ASSERT_EQ(systemSaysHighContrast(), scheme.highContrast);
  if (!scheme.captionText) {
    // The session runs in Wine's own scheme, whose caption text is black as in Windows 7 to 11.
    EXPECT_EQ(hex(GetSysColor(COLOR_CAPTIONTEXT)), hex(kBlack));
  }
  // The strips left and right of the ball's lower slices, and Main's own strip at the right.
  for (const auto& [x, y] : {std::pair{5, 300}, std::pair{70, 230}, std::pair{378, 300}, std::pair{430, 340}}) {
    SCOPED_TRACE("Picture1 at " + std::to_string(x) + ", " + std::to_string(y));
    EXPECT_EQ(hex(pixel(main->Picture1, x, y)), hex(scheme.aroundPictures));
  }
  EXPECT_EQ(hex(pixel(*main, 441, 100)), hex(scheme.formSurface));
  EXPECT_EQ(hex(pixel(main->Picture1, 430, 365)), hex(GetSysColor(COLOR_BTNFACE))) << "the credit line";

  // Enlarged, the window shows its own surface below Picture1, and the focus sink in it.
  HWND form = main->native()->hwnd;
  const forms::win32::Scale scale{main->native()->dpi};
  RECT outer;
  GetWindowRect(form, &outer);
  SetWindowPos(form, nullptr, 0, 0, outer.right - outer.left + scale.toDevice(100),
               outer.bottom - outer.top + scale.toDevice(100), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  forms::testing::settle();
  EXPECT_EQ(hex(pixel(*main, 200, 400)), hex(scheme.formSurface)) << "below Picture1";
  HWND sink = main->txtGetFocas.native()->hwnd;
  RECT client, shown;
  GetClientRect(form, &client);
  GetWindowRect(sink, &shown);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&shown), 2);
  EXPECT_TRUE(IsWindowVisible(sink));
  EXPECT_GE(shown.top, scale.toDevice(385)) << "below Picture1";
  EXPECT_LE(shown.bottom, client.bottom) << "within the enlarged window";
}

// The standard schemes, old and new, and a scheme of the user's own without high contrast, show the window
// white around the pictures, as the standard scheme has both colours. In high contrast both follow the
// user's scheme, whatever they are.
INSTANTIATE_TEST_SUITE_P(Schemes, InScheme,
                         testing::Values(Scheme{"wine_own", std::nullopt, std::nullopt, false, kWhite, kWhite},
                                         Scheme{"white_caption_text", kWhite, kWhite, false, kWhite, kWhite},
                                         Scheme{"own_colours", kBlack, kYellow, false, kWhite, kWhite},
                                         Scheme{"high_contrast", kYellow, kBlack, true, kYellow, kBlack}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  forms::initialize();
  return RUN_ALL_TESTS();
}
