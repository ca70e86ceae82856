// The resources of the built Quorb.exe, read the way Windows reads them: icon group 1 with icon 30001,
// the version, the four pictures and the manifest.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring programPath;

class ProgramFile : public testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryExW(programPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << "cannot open the program file, error " << GetLastError();
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }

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
  EXPECT_EQ(group[4] | (group[5] << 8), 1) << "one icon in the group";
  const int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, 32, 32, LR_DEFAULTCOLOR);
  EXPECT_EQ(id, 30001);

  std::vector<unsigned char> icon = resource(RT_ICON, MAKEINTRESOURCEW(30001));
  ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  std::memcpy(&header, icon.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 32);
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

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);

  for (const VersionString& expected : {VersionString{L"FileVersion", L"1.00"}, VersionString{L"ProductVersion", L"1.00"},
                                        VersionString{L"ProductName", L"Quorbix"}, VersionString{L"InternalName", L"Quorb"},
                                        VersionString{L"OriginalFilename", L"Quorb.exe"}}) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + expected.name;
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        << "no string " << testing::PrintToString(std::wstring(expected.name));
    EXPECT_EQ(std::wstring(value), expected.value);
  }
}

TEST_F(ProgramFile, PicturesAreEightBitBitmapsOfTheirControlsSizes) {
  struct Picture {
    const wchar_t* name;
    LONG width, height;
  };
  for (const Picture& picture : {Picture{L"SIGN", 442, 215}, Picture{L"BALL_TOP", 304, 66},
                                 Picture{L"BALL_MIDDLE", 304, 126}, Picture{L"BALL_BOTTOM", 304, 136}}) {
    std::vector<unsigned char> bitmap = resource(RT_BITMAP, picture.name);
    ASSERT_GE(bitmap.size(), sizeof(BITMAPINFOHEADER)) << testing::PrintToString(std::wstring(picture.name));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bitmap.data(), sizeof header);
    EXPECT_EQ(header.biWidth, picture.width);
    EXPECT_EQ(header.biHeight, picture.height);
    EXPECT_EQ(header.biBitCount, 8);
  }
}

TEST_F(ProgramFile, ManifestAsksForCommonControls6AndPerMonitorDpi) {
  std::vector<unsigned char> manifest = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
  const std::string text(manifest.begin(), manifest.end());
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: resources_test <Quorb.exe>\n");
    return 2;
  }
  programPath.assign(argv[1], argv[1] + std::strlen(argv[1]));
  return RUN_ALL_TESTS();
}
