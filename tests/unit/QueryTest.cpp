// Query parameters: reading them all as a map, and setting one.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tesk::format::url::Url;
using Map = std::map<std::string, std::string>;

struct DecodeCase {
    const char* url;
    Map expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << '"' << c.url << '"'; }

class DecodeQueryParameters : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeQueryParameters, GivesOneEntryPerKeyFirstOccurrenceWinning) {
    EXPECT_EQ(Url(GetParam().url).decodeQueryParameters(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeQueryParameters,
    ::testing::Values(
        DecodeCase{"http://h/", {}}, DecodeCase{"http://h/?", {}}, DecodeCase{"http://h/?#f", {}},
        DecodeCase{"", {}},
        // An invalid host leaves the rest readable.
        DecodeCase{"http://[]/?a=1", {{"a", "1"}}},
        // Map order is byte order of the keys, not query order; upper case sorts first.
        DecodeCase{"http://h/?b=2&a=1", {{"a", "1"}, {"b", "2"}}},
        DecodeCase{"http://h/?k=first&k=second&k=third", {{"k", "first"}}},
        DecodeCase{"http://h/?key=lower&KEY=upper&Key=mixed",
                   {{"KEY", "upper"}, {"Key", "mixed"}, {"key", "lower"}}},
        // Empty keys, missing values and a second '=' in the value.
        DecodeCase{"http://h/?=e&novalue&x==y", {{"", "e"}, {"novalue", ""}, {"x", "=y"}}},
        // An empty item between two '&' (or after a leading one) is an entry with an empty key
        // and value; a single trailing '&' adds none.
        DecodeCase{"http://h/?&", {{"", ""}}},
        DecodeCase{"http://h/?a=1&&b=2", {{"", ""}, {"a", "1"}, {"b", "2"}}},
        DecodeCase{"http://h/?a=1&", {{"a", "1"}}},
        // Pretty-decoded: + stays a plus, %2B and %25 stay escaped, delimiters are decoded.
        DecodeCase{
            "http://h/?a=%25&b=%2525&c=%41&e=a+b&f=%20&j=%2B",
            {{"a", "%25"}, {"b", "%2525"}, {"c", "A"}, {"e", "a+b"}, {"f", " "}, {"j", "%2B"}}},
        DecodeCase{"http://h/?g=%26&h=%3D&i=%23&%26k=v",
                   {{"&k", "v"}, {"g", "&"}, {"h", "="}, {"i", "#"}}},
        DecodeCase{"http://h/?k=%E2%82%AC&l=%ff&\xc3\xa4=1",
                   {{"k", "\xe2\x82\xac"}, {"l", "%FF"}, {"\xc3\xa4", "1"}}},
        // C0 controls and DEL stay escaped, C1 controls are decoded; the escapes of
        // noncharacters stay although they are valid UTF-8 (the same on Qt 5 and Qt 6).
        DecodeCase{
            "http://h/?d=%01&c=%7F&g=%C2%80&b=%C2%85&n=%C2%9F",
            {{"b", "\xc2\x85"}, {"c", "%7F"}, {"d", "%01"}, {"g", "\xc2\x80"}, {"n", "\xc2\x9f"}}},
        DecodeCase{"http://h/?a=%EF%BF%BF&e=%EF%B7%90&h=%ef%b7%af&i=%F0%9F%BF%BF&f=%F4%8F%BF%BE",
                   {{"a", "%EF%BF%BF"},
                    {"e", "%EF%B7%90"},
                    {"f", "%F4%8F%BF%BE"},
                    {"h", "%EF%B7%AF"},
                    {"i", "%F0%9F%BF%BF"}}},
        // The code points next to the noncharacters are decoded.
        DecodeCase{"http://h/?a=%EF%B7%8F&b=%EF%B7%B0&c=%EF%BF%BD",
                   {{"a", "\xef\xb7\x8f"}, {"b", "\xef\xb7\xb0"}, {"c", "\xef\xbf\xbd"}}},
        // Only & separates items; ';' is data.
        DecodeCase{"http://h/?a=1;b=2&x y=z w", {{"a", "1;b=2"}, {"x y", "z w"}}}));

TEST(DecodeQueryParameters, KeysSortByUnsignedBytes) {
    const Map parameters = Url("http://h/?\xc3\xa9=1&z=2&Z=3&=4").decodeQueryParameters();
    std::vector<std::string> keys;
    for (const auto& entry : parameters) {
        keys.push_back(entry.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"", "Z", "z", "\xc3\xa9"}));
}

struct SetCase {
    const char* url;
    const char* key;
    const char* value;
    const char* expectedUrl;
    Map expectedParameters;
};

void PrintTo(const SetCase& c, std::ostream* out) {
    *out << '"' << c.url << "\" " << c.key << '=' << c.value;
}

class SetQueryParameter : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetQueryParameter, LeavesThePairAsTheLastItemAndReadsBackWhatWasSet) {
    const SetCase& c = GetParam();
    Url url(c.url);
    url.setQueryParameter(c.key, c.value);
    EXPECT_EQ(url.toString(), c.expectedUrl);
    EXPECT_EQ(url.decodeQueryParameters(), c.expectedParameters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetQueryParameter,
    ::testing::Values(
        SetCase{"http://h/p", "k", "v", "http://h/p?k=v", {{"k", "v"}}},
        SetCase{"http://h/p?", "k", "v", "http://h/p?k=v", {{"k", "v"}}},
        SetCase{"http://h/p#frag", "k", "v", "http://h/p?k=v#frag", {{"k", "v"}}},
        SetCase{"http://h/?a=1&b=2",
                "c",
                "3",
                "http://h/?a=1&b=2&c=3",
                {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        // A present key moves to the end with its new value; the others keep their order.
        SetCase{"http://h/?a=1&b=2&c=3",
                "a",
                "9",
                "http://h/?b=2&c=3&a=9",
                {{"a", "9"}, {"b", "2"}, {"c", "3"}}},
        // Every occurrence of the key goes, so the value just set is the one read back.
        SetCase{"http://h/?a=1&b=2&a=3&a=4",
                "a",
                "new",
                "http://h/?b=2&a=new",
                {{"a", "new"}, {"b", "2"}}},
        // Keys compare case-sensitively.
        SetCase{"http://h/?A=1", "a", "2", "http://h/?A=1&a=2", {{"A", "1"}, {"a", "2"}}},
        SetCase{"http://h/?=1&x", "", "", "http://h/?x&=", {{"", ""}, {"x", ""}}},
        // An empty item stays in its place, also where it is or becomes the first item.
        SetCase{"http://h/?&", "c", "3", "http://h/?&c=3", {{"", ""}, {"c", "3"}}},
        SetCase{
            "http://h/?&a=1", "c", "3", "http://h/?&a=1&c=3", {{"", ""}, {"a", "1"}, {"c", "3"}}},
        SetCase{"http://h/?b=1&&x=2",
                "b",
                "9",
                "http://h/?&x=2&b=9",
                {{"", ""}, {"b", "9"}, {"x", "2"}}},
        SetCase{
            "http://h/?&&x&y", "y", "1", "http://h/?&&x&y=1", {{"", ""}, {"x", ""}, {"y", "1"}}},
        SetCase{"http://h/?&", "", "v", "http://h/?=v", {{"", "v"}}},
        // Delimiters in the key or value are escaped so they read back as given; a %XX
        // escape is kept as an escape.
        SetCase{
            "http://h/", "a&b=c", "x#y&z", "http://h/?a%26b%3Dc=x%23y%26z", {{"a&b=c", "x#y&z"}}},
        SetCase{"http://h/", "k", "%41+b", "http://h/?k=A+b", {{"k", "A+b"}}},
        SetCase{"http://h/",
                "k y",
                "\xc3\xa4 \xe2\x82\xac",
                "http://h/?k y=\xc3\xa4 \xe2\x82\xac",
                {{"k y", "\xc3\xa4 \xe2\x82\xac"}}},
        // Pretty-decoded text, as Qt gives it: a lone %, a control character and a lower-case
        // escape read back escaped; escaped delimiters given as text read back decoded.
        SetCase{"http://h/", "k", "50%", "http://h/?k=50%25", {{"k", "50%25"}}},
        // Each % is taken on its own: a stray one beside an escape leaves the escape as it is.
        SetCase{"http://h/", "k", "%41%", "http://h/?k=A%25", {{"k", "A%25"}}},
        SetCase{"http://h/", "%", "%%41%4", "http://h/?%25=%25A%254", {{"%25", "%25A%254"}}},
        SetCase{"http://h/", "100%", "v", "http://h/?100%25=v", {{"100%25", "v"}}},
        SetCase{"http://h/", "n", "a\nb", "http://h/?n=a%0Ab", {{"n", "a%0Ab"}}},
        SetCase{"http://h/", "p", "%2b", "http://h/?p=%2B", {{"p", "%2B"}}},
        SetCase{"http://h/", "d", "%3D%26%23", "http://h/?d=%3D%26%23", {{"d", "=&#"}}}));

// The map decodes more than toString(): the escapes of " < > \ ^ ` { | } stay in the URL's text
// and are decoded in the map, and an argument holding those characters reads back as given.
TEST(DecodeQueryParameters, DecodesWhatToStringKeepsEscaped) {
    const char* escaped = "%22%3C%3E%5C%5E%60%7B%7C%7D";
    const Url parsed(std::string("http://h/?k=") + escaped);
    EXPECT_EQ(parsed.toString(), std::string("http://h/?k=") + escaped);
    EXPECT_EQ(parsed.decodeQueryParameters().at("k"), "\"<>\\^`{|}");
    Url set("http://h/");
    set.setQueryParameter("k", "\"<>\\^`{|}");
    EXPECT_EQ(set.toString(), std::string("http://h/?k=") + escaped);
    EXPECT_EQ(set.decodeQueryParameters().at("k"), "\"<>\\^`{|}");
}

TEST(SetQueryParameter, PercentEncodedValueReadsBackPrettyDecoded) {
    // Everything the encoder escaped stays one item; reading it back decodes only what is
    // unambiguous, so %25, %2B, %2F and %3F stay escaped.
    Url url("https://shop.example/search");
    url.setQueryParameter("q", Url::percentEncode("50% off & more = #1 + a/b?c"));
    EXPECT_EQ(url.decodeQueryParameters().at("q"), "50%25 off & more = #1 %2B a%2Fb%3Fc");
    EXPECT_EQ(url.toString(),
              "https://shop.example/search?q=50%25 off %26 more %3D %231 %2B a%2Fb%3Fc");
}

TEST(SetQueryParameter, RepeatedSetsKeepOneItem) {
    Url url("http://h/?a=0");
    for (int i = 1; i <= 5; ++i) {
        url.setQueryParameter("a", std::to_string(i));
    }
    EXPECT_EQ(url.toString(), "http://h/?a=5");
}

}  // namespace
