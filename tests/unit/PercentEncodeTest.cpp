// Percent-encoding: which bytes stay, how the others are written, and that every byte survives.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <cstdio>
#include <string>

namespace {

using tesk::format::url::Url;

struct EncodeCase {
    std::string input;
    std::string expected;
};

void PrintTo(const EncodeCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class PercentEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncode, EncodesEveryByteButTheUnreservedOnes) {
    EXPECT_EQ(Url::percentEncode(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentEncode,
    ::testing::Values(
        EncodeCase{"", ""}, EncodeCase{"AZaz09-._~", "AZaz09-._~"}, EncodeCase{"a b", "a%20b"},
        EncodeCase{":/?#[]@!$&'()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        // Already encoded text is encoded again.
        EncodeCase{"%41%2", "%2541%252"}, EncodeCase{"\xc3\xa4\xe2\x82\xac", "%C3%A4%E2%82%AC"},
        EncodeCase{"\xf0\x9f\x98\x80", "%F0%9F%98%80"}, EncodeCase{std::string("a\0b", 3), "a%00b"},
        // The bytes are encoded as given: no byte order mark is dropped and no invalid byte
        // becomes U+FFFD.
        EncodeCase{"\xef\xbb\xbfz", "%EF%BB%BFz"}, EncodeCase{"\xff\xfe", "%FF%FE"},
        EncodeCase{"\xc3", "%C3"}, EncodeCase{"\xed\xa0\x80", "%ED%A0%80"},
        EncodeCase{"\xc0\xaf", "%C0%AF"}));

TEST(PercentEncodeBytes, EveryByteValueHasItsExpectedForm) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", byte);
        EXPECT_EQ(Url::percentEncode(std::string(1, c)), unreserved ? std::string(1, c) : escape)
            << "byte " << byte;
    }
}

}  // namespace
