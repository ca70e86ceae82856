// The resources of the built Quorb.exe, read the way Windows reads them: icon group 1 with icon 30001,
// the version, the four pictures at every scale and the manifest.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "forms/picture_scales.h"

namespace {

// Compares what a built executable carries in its resources with expected values and with picture
// files on disk, without running it. main fills the two globals below from the command line before
// any test starts. The fixture then opens the program file afresh for each test, and its
// resource() hands out byte copies that the tests take apart by offset and header. The version
// test instead goes through the version API, which takes the path rather than the module handle.
std::wstring programPath;
std::string picturesFolder;  // the generator's BMPs

class ProgramFile : public testing::Test {
 protected:
  void SetUp() override {
    // Mapped as data only: no code of the program runs and its imports are not resolved, so the
    // handle serves for resource lookups.
    module = LoadLibraryExW(programPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << "cannot open the program file, error " << GetLastError();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the handle can still be
    // null here.
    if (module != nullptr) FreeLibrary(module);
  }

  // Gives an empty vector when the resource is not found, so callers assert on the size before
  // reading a header. The bytes are copied because the locked pointer belongs to the module and
  // ends with it. The parameters run type then name, the reverse of FindResourceW.
  std::vector<unsigned char> resource(LPCWSTR type, LPCWSTR name) const {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return {};
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    return {data, data + SizeofResource(module, found)};
  }

  HMODULE module = nullptr;
};

TEST_F(ProgramFile, IconGroupOneHoldsIcon30001Of32By32In16Colours) {
  std::vector<unsigned char> group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
  ASSERT_FALSE(group.empty()) << "no icon group 1";
  // The directory starts with three little-endian words, the last of which, at bytes 4 and 5, is
  // the number of images.
  EXPECT_EQ(group[4] | (group[5] << 8), 1) << "one icon in the group";
  const int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, 32, 32, LR_DEFAULTCOLOR);
  EXPECT_EQ(id, 30001);

  std::vector<unsigned char> icon = resource(RT_ICON, MAKEINTRESOURCEW(30001));
  ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  std::memcpy(&header, icon.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 32);
  // An icon's header counts both images in its height: 32 + 32 = 64.
  EXPECT_EQ(header.biHeight, 64) << "the colour image and its mask";
  EXPECT_EQ(header.biBitCount, 4);
  HICON loaded = CreateIconFromResourceEx(icon.data(), static_cast<DWORD>(icon.size()), TRUE, 0x00030000, 32, 32, 0);
  EXPECT_NE(loaded, nullptr) << "Windows can make an icon of it";
  if (loaded != nullptr) DestroyIcon(loaded);
}

struct VersionString {
  const wchar_t* name;
  const wchar_t* value;
};

TEST_F(ProgramFile, VersionResourceNamesQuorbix100) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(programPath.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(programPath.c_str(), 0, size, info.data()));

  // VerQueryValueW returns pointers into info, so info must outlive fixed, translation and value.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The high word is the major number and the low word the minor, so 0x00010000 is 1.0; the LS
  // half holds the two remaining parts, both 0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // Four bytes are exactly one pair of words, language then code page.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);

  for (const VersionString& expected :
       {VersionString{L"FileVersion", L"1.00"}, VersionString{L"ProductVersion", L"1.00"},
        VersionString{L"ProductName", L"Quorbix"}, VersionString{L"InternalName", L"Quorb"},
        VersionString{L"OriginalFilename", L"Quorb.exe"}}) {
    // The block's name is that same pair in hexadecimal: 0409, then 04B0, which is 1200.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + expected.name;
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        << "no string " << testing::PrintToString(std::wstring(expected.name));
    EXPECT_EQ(std::wstring(value), expected.value);
  }
}

// A file that cannot be opened gives an empty vector, which the caller's size check reports.
std::vector<unsigned char> readFile(const std::string& path) {
  std::vector<unsigned char> data;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    unsigned char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      data.insert(data.end(), buffer, buffer + got);
    std::fclose(file);
  }
  return data;
}

// Each picture in each set is the generator's BMP for that scale, 8 bits, cut at its control's box at that
// dpi; the set for 96 dpi stored as drawn and the others run-length encoded: made into a bitmap by GDI, its
// palette and every pixel are the drawn file's.
TEST_F(ProgramFile, PicturesAreTheDrawnBitmapsOfEverySet) {
  struct Picture {
    const char* file;
    const wchar_t* name;
    int left, top, width, height;  // the control's box in logical pixels
  };
  for (const Picture& picture :
       {Picture{"sign", L"SIGN", 0, 0, 442, 215}, Picture{"ball_top", L"BALL_TOP", 72, 62, 304, 66},
        Picture{"ball_middle", L"BALL_MIDDLE", 72, 128, 304, 126},
        Picture{"ball_bottom", L"BALL_BOTTOM", 72, 254, 304, 136}}) {
    for (size_t i = 0; i < std::size(forms::pictures::kScales); ++i) {
      const struct {
        int dpi;
        double scale;
      } set{forms::pictures::kDpis[i], forms::pictures::kScales[i]};
      std::wstring name = picture.name;
      // The 96 dpi set has the bare name; at 144 dpi the sign would be SIGN_144.
      if (set.dpi != 96) name += L"_" + std::to_wstring(set.dpi);
      char suffix[16] = "";
      if (set.scale != 1) std::snprintf(suffix, sizeof suffix, "@%gx", set.scale);
      const std::string file = picture.file + std::string(suffix) + ".bmp";
      SCOPED_TRACE(file);
      std::vector<unsigned char> bitmap = resource(RT_BITMAP, name.c_str());
      ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
      BITMAPINFOHEADER header;
      std::memcpy(&header, bitmap.data(), sizeof header);
      const auto scaled = [&](int v) { return MulDiv(v, set.dpi, 96); };
      // Both edges are scaled and then subtracted, so pictures that touch still meet after
      // rounding. At 120 dpi ball_top runs from 78 (77.5 rounded) to 160, 82 rows, where scaling
      // its height of 66 alone would give 83.
      EXPECT_EQ(header.biWidth, scaled(picture.left + picture.width) - scaled(picture.left));
      EXPECT_EQ(header.biHeight, scaled(picture.top + picture.height) - scaled(picture.top));
      EXPECT_EQ(header.biBitCount, 8);
      EXPECT_EQ(header.biCompression, static_cast<DWORD>(set.dpi == 96 ? BI_RGB : BI_RLE8));
      // Fatal, because the palette comparison and the struct copied below both count on 256
      // entries.
      ASSERT_EQ(header.biClrUsed, 256u);

      const std::vector<unsigned char> drawn = readFile(picturesFolder + "/" + file);
      ASSERT_GT(drawn.size(), 54u) << "cannot read the drawn file";
      DWORD offset = 0;
      // Bytes 10 to 13 of a BMP file say where its pixels start.
      std::memcpy(&offset, drawn.data() + 10, sizeof offset);
      // Rows are padded to a multiple of four bytes: a width of 442 takes 444.
      const size_t stride = (static_cast<size_t>(header.biWidth) + 3) & ~size_t{3};
      // An exact size shows that the rows are uncompressed and keeps the pixel loop inside the
      // buffer.
      ASSERT_EQ(drawn.size(), offset + stride * static_cast<size_t>(header.biHeight));
      // The file has a 14-byte file header before the 40-byte info header; a bitmap resource
      // starts at the info header, so its palette is at 40.
      EXPECT_EQ(std::memcmp(drawn.data() + 14 + 40, bitmap.data() + 40, 256 * sizeof(RGBQUAD)), 0) << "the palette";

      struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
      } plain{};
      std::memcpy(&plain, bitmap.data(), sizeof plain);
      // A DIB section for direct pixel access must be uncompressed, and for BI_RGB the image size
      // may be 0.
      plain.header.biCompression = BI_RGB;
      plain.header.biSizeImage = 0;
      void* bits = nullptr;
      HBITMAP decoded =
          CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&plain), DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(decoded, nullptr);
      HDC screen = GetDC(nullptr);
      // The source keeps its own header, so GDI undoes the run-length encoding where there is one.
      // Its pixels follow 40 + 1024 bytes of header and palette.
      EXPECT_EQ(SetDIBits(screen, decoded, 0, static_cast<UINT>(header.biHeight), bitmap.data() + sizeof plain,
                          reinterpret_cast<const BITMAPINFO*>(bitmap.data()), DIB_RGB_COLORS),
                header.biHeight);
      ReleaseDC(nullptr, screen);
      // GDI may batch drawing calls, so they are flushed before the bits are read directly.
      GdiFlush();
      size_t differing = 0;
      for (size_t row = 0; row < static_cast<size_t>(header.biHeight); ++row) {
        const unsigned char* want = drawn.data() + offset + row * stride;
        const unsigned char* got = static_cast<const unsigned char*>(bits) + row * stride;
        // Both sides store rows in the same order, so no flip is needed, and stopping at the width
        // leaves the padding bytes out.
        for (size_t x = 0; x < static_cast<size_t>(header.biWidth); ++x) differing += want[x] != got[x];
      }
      EXPECT_EQ(differing, 0u) << "pixels differ from the drawn file";
      DeleteObject(decoded);
    }
  }
}

TEST_F(ProgramFile, ManifestAsksForCommonControls6AndPerMonitorDpi) {
  // Without a manifest the text is empty and both searches fail.
  std::vector<unsigned char> manifest = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
  const std::string text(manifest.begin(), manifest.end());
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Counted after InitGoogleTest, which removes its own flags from argv.
  if (argc != 3) {
    std::fprintf(stderr, "usage: resources_test <Quorb.exe> <folder of the drawn pictures>\n");
    return 2;
  }
  programPath.assign(argv[1], argv[1] + std::strlen(argv[1]));
  picturesFolder = argv[2];
  return RUN_ALL_TESTS();
}
