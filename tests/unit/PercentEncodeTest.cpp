// Percent-encoding: which bytes stay, how the others are written, and that every byte survives.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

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

// Every byte value from 0 to 255, in order, in one text: only A-Z a-z 0-9 - . _ ~ stay.
TEST(PercentEncodeBytes, EveryByteValueHasItsExpectedForm) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    const std::string expected =
        "%00%01%02%03%04%05%06%07%08%09%0A%0B%0C%0D%0E%0F"   // 00-0F
        "%10%11%12%13%14%15%16%17%18%19%1A%1B%1C%1D%1E%1F"   // 10-1F
        "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C-.%2F"       // 20-2F
        "0123456789%3A%3B%3C%3D%3E%3F"                       // 30-3F
        "%40ABCDEFGHIJKLMNO"                                 // 40-4F
        "PQRSTUVWXYZ%5B%5C%5D%5E_"                           // 50-5F
        "%60abcdefghijklmno"                                 // 60-6F
        "pqrstuvwxyz%7B%7C%7D~%7F"                           // 70-7F
        "%80%81%82%83%84%85%86%87%88%89%8A%8B%8C%8D%8E%8F"   // 80-8F
        "%90%91%92%93%94%95%96%97%98%99%9A%9B%9C%9D%9E%9F"   // 90-9F
        "%A0%A1%A2%A3%A4%A5%A6%A7%A8%A9%AA%AB%AC%AD%AE%AF"   // A0-AF
        "%B0%B1%B2%B3%B4%B5%B6%B7%B8%B9%BA%BB%BC%BD%BE%BF"   // B0-BF
        "%C0%C1%C2%C3%C4%C5%C6%C7%C8%C9%CA%CB%CC%CD%CE%CF"   // C0-CF
        "%D0%D1%D2%D3%D4%D5%D6%D7%D8%D9%DA%DB%DC%DD%DE%DF"   // D0-DF
        "%E0%E1%E2%E3%E4%E5%E6%E7%E8%E9%EA%EB%EC%ED%EE%EF"   // E0-EF
        "%F0%F1%F2%F3%F4%F5%F6%F7%F8%F9%FA%FB%FC%FD%FE%FF";  // F0-FF
    EXPECT_EQ(Url::percentEncode(everyByte), expected);
}

}  // namespace
