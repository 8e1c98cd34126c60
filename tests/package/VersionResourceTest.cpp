// TeskUrl.dll's version resource, read through the Windows API from the DLL this test loaded.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Gives an empty path when no module of that name is loaded, which SetUp() turns into a failure.
std::wstring loadedLibraryPath() {
    // Using the library makes sure the DLL is loaded, and that it is the one under test.
    (void)tesk::format::url::Url::percentEncode("x");
    // GetModuleHandleW takes no reference on the module, so there is nothing to free.
    HMODULE module = GetModuleHandleW(L"TeskUrl.dll");
    if (module == nullptr) {
        return {};
    }
    std::vector<wchar_t> path(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    // A failed call returns length 0 and so gives an empty path too.
    return std::wstring(path.data(), length);
}

// Converts to UTF-8 in two calls, the first only measuring. With -1 as length the count includes
// the terminator: L"TeskUrl" measures 8 and gives a string of 7. A failed measurement gives an
// empty string.
std::string narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

// Loads the DLL's version block into data afresh for each test. VerQueryValueW hands out pointers
// into that block, so data must not be resized or freed while a test uses them. A failed assertion
// in SetUp() keeps the test body from running.
class VersionResource : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::wstring path = loadedLibraryPath();
        ASSERT_FALSE(path.empty()) << "TeskUrl.dll is not loaded under that name";
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        ASSERT_GT(size, 0u) << "the DLL has no version resource";
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    }

    // Looks the name up in the string table for US English (0409) and Unicode (04B0); strings
    // filed under another language or code page are not found.
    std::string stringValue(const wchar_t* name) {
        std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value),
                            &length) ||
            value == nullptr) {
            // A marker instead of a null pointer lets the caller's comparison fail with a readable
            // message.
            return "<missing>";
        }
        return narrow(value);
    }

    std::vector<unsigned char> data;
};

TEST_F(VersionResource, FixedInfoHoldsTheProjectVersion) {
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The root query "\\" selects the fixed, binary part of the resource.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const std::string fileVersion = std::to_string(HIWORD(info->dwFileVersionMS)) + '.' +
                                    std::to_string(LOWORD(info->dwFileVersionMS)) + '.' +
                                    std::to_string(HIWORD(info->dwFileVersionLS)) + '.' +
                                    std::to_string(LOWORD(info->dwFileVersionLS));
    const std::string productVersion = std::to_string(HIWORD(info->dwProductVersionMS)) + '.' +
                                       std::to_string(LOWORD(info->dwProductVersionMS)) + '.' +
                                       std::to_string(HIWORD(info->dwProductVersionLS)) + '.' +
                                       std::to_string(LOWORD(info->dwProductVersionLS));
    EXPECT_EQ(fileVersion, TESKURL_EXPECTED_VERSION);
    EXPECT_EQ(productVersion, TESKURL_EXPECTED_VERSION);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

// The strings are stored apart from the fixed numbers, so either could be wrong while the other is
// right.
TEST_F(VersionResource, StringsNameTheProductAndFile) {
    EXPECT_EQ(stringValue(L"FileVersion"), TESKURL_EXPECTED_VERSION);
    EXPECT_EQ(stringValue(L"ProductVersion"), TESKURL_EXPECTED_VERSION);
    EXPECT_EQ(stringValue(L"ProductName"), "TeskUrl");
    EXPECT_EQ(stringValue(L"OriginalFilename"), "TeskUrl.dll");
}

}  // namespace
