// fromUserInput: typed addresses, file paths and the platform's rules for them.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <string>

namespace {

using tesk::format::url::Url;

// Qt's rules for typed input depend on the platform: `string` is the result on Linux and,
// unless `windowsString` differs, on Windows.
struct UserInputCase {
    const char* typed;
    const char* string;
    const char* windowsString = nullptr;

    const char* expected() const {
#if defined(_WIN32)
        if (windowsString != nullptr) {
            return windowsString;
        }
#endif
        return string;
    }
};

void PrintTo(const UserInputCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class FromUserInput : public ::testing::TestWithParam<UserInputCase> {};

TEST_P(FromUserInput, FollowsTheRulesForTypedAddresses) {
    EXPECT_EQ(Url::fromUserInput(GetParam().typed).toString(), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromUserInput,
    ::testing::Values(
        UserInputCase{"example.com", "http://example.com"},
        UserInputCase{"example.com/x?y=1", "http://example.com/x?y=1"},
        UserInputCase{"  http://x.com  ", "http://x.com"},
        UserInputCase{"localhost:8080", "http://localhost:8080"},
        // ftp for text whose part before its first '.', or whole text without one,
        // is "ftp" in any case; not for a host that only starts with "ftp.".
        UserInputCase{"ftp.example.org", "ftp://ftp.example.org"},
        UserInputCase{"FTP.example.org/x", "ftp://ftp.example.org/x"},
        UserInputCase{"ftp", "ftp://ftp"},
        UserInputCase{"user@ftp.example.org", "http://user@ftp.example.org"},
        UserInputCase{"ftp/x.y", "http://ftp/x.y"}, UserInputCase{"1.2.3.4", "http://1.2.3.4"},
        UserInputCase{"::1", "http://[::1]"},
        // Windows Qt takes a leading '[' for a path rather than an IPv6 host.
        UserInputCase{"[::1]:80", "http://[::1]:80", "file:///[::1]:80"},
        UserInputCase{"user@host", "http://user@host"}, UserInputCase{"file:///etc", "file:///etc"},
        UserInputCase{"mailto:a@b.c", "mailto:a@b.c"},
        // Absolute paths become file URLs whether or not they exist.
        UserInputCase{"/tmp/a b", "file:///tmp/a b"},
        UserInputCase{"/no/such/dir/x", "file:///no/such/dir/x"},
        // A relative path is a web address whose host is its first segment; where
        // that cannot be a host, no URL is made.
        UserInputCase{"docs/readme.txt", "http://docs/readme.txt"}, UserInputCase{"../rel", ""},
        UserInputCase{"./x", ""}, UserInputCase{"~/x", ""}, UserInputCase{"", ""},
        // A Qt resource path.
        UserInputCase{":/x", "file::/x"}));

// What a Windows user types as a path. Only Windows Qt knows drive letters, backslashes and UNC
// names: elsewhere a drive letter reads as a scheme, and a backslash is a character to escape.
// The file system is never consulted, and a relative path gives nothing on either.
INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, FromUserInput,
    ::testing::Values(UserInputCase{"C:\\Users\\x y\\file.txt", "c:%5CUsers%5Cx y%5Cfile.txt",
                                    "file:///C:/Users/x y/file.txt"},
                      UserInputCase{"C:/Windows/win.ini", "c:/Windows/win.ini",
                                    "file:///C:/Windows/win.ini"},
                      UserInputCase{"Z:\\", "z:%5C", "file:///Z:/"},
                      UserInputCase{"C:", "c:", "file:///C:"},
                      UserInputCase{"d:foo", "d:foo", "file:///d:foo"},
                      UserInputCase{"C:x.txt", "c:x.txt", "file:///C:x.txt"},
                      UserInputCase{"a:b", "a:b", "file:///a:b"},
                      UserInputCase{"C:\\a#b?c", "c:%5Ca#b?c", "file:///C:/a%23b%3Fc"},
                      UserInputCase{"C:\\Users\\J\xc3\xbcrgen\\My Documents\\\xc3\xa4.txt",
                                    "c:%5CUsers%5CJ\xc3\xbcrgen%5CMy Documents%5C\xc3\xa4.txt",
                                    "file:///C:/Users/J\xc3\xbcrgen/My Documents/\xc3\xa4.txt"},
                      UserInputCase{"C:\\Program Files (x86)\\App\\app.exe",
                                    "c:%5CProgram Files (x86)%5CApp%5Capp.exe",
                                    "file:///C:/Program Files (x86)/App/app.exe"},
                      UserInputCase{"C:/mixed\\slashes/x.txt", "c:/mixed%5Cslashes/x.txt",
                                    "file:///C:/mixed/slashes/x.txt"},
                      UserInputCase{" C:\\lead", "c:%5Clead", "file:///C:/lead"},
                      UserInputCase{"C:\\trail ", "c:%5Ctrail", "file:///C:/trail"},
                      UserInputCase{"\\\\server\\share\\f.txt", "", "file://server/share/f.txt"},
                      UserInputCase{"\\\\b\xc3\xbc"
                                    "cher.de\\share\\f.txt",
                                    "",
                                    "file://b\xc3\xbc"
                                    "cher.de/share/f.txt"},
                      UserInputCase{"\\\\server", "", "file://server"},
                      UserInputCase{"\\\\?\\C:\\long\\path", "", "file:////%3F/C:/long/path"},
                      UserInputCase{"\\x\\y", "", "file:///x/y"}, UserInputCase{"..\\rel\\x", ""},
                      UserInputCase{".\\x", ""}, UserInputCase{"rel\\x", ""}));

TEST(FromUserInputResult, IsAnIndependentHoldingUrl) {
    Url url = Url::fromUserInput("example.com/a?b=c");
    EXPECT_EQ(url.getScheme(), "http");
    EXPECT_EQ(url.getHost(), "example.com");
    url.setQueryParameter("b", "d");
    EXPECT_EQ(url.toString(), "http://example.com/a?b=d");
}

}  // namespace
