// Text arguments: a leading byte order mark is kept in every member that takes text.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <functional>
#include <string>

namespace {

using tesk::format::url::Url;

// A leading U+FEFF (bytes EF BB BF) is part of the text like any other character: Qt's UTF-8
// decoder would drop it, so "\uFEFFa" would name the key "a".
constexpr const char* bom = "\xEF\xBB\xBF";

struct LeadingBomCase {
    const char* member;
    std::function<std::string()> result;
    std::string expected;
};

void PrintTo(const LeadingBomCase& c, std::ostream* out) { *out << c.member; }

class LeadingByteOrderMark : public ::testing::TestWithParam<LeadingBomCase> {};

TEST_P(LeadingByteOrderMark, IsKept) { EXPECT_EQ(GetParam().result(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    EveryTextArgument, LeadingByteOrderMark,
    ::testing::Values(
        LeadingBomCase{"Url(text)", [] { return Url(std::string(bom) + "x").toString(); },
                       std::string(bom) + "x"},
        // What Url prints parses back to the same URL.
        LeadingBomCase{"Url(text) of toString()",
                       [] { return Url(Url("%EF%BB%BFx").toString()).toString(); },
                       std::string(bom) + "x"},
        // Two marks: the decoder would drop the second one once the first is gone.
        LeadingBomCase{"Url(text) with two marks",
                       [] { return Url(std::string(bom) + bom + "x").toString(); },
                       std::string(bom) + bom + "x"},
        // No longer an absolute path, and no URL can be made of it.
        LeadingBomCase{"fromUserInput",
                       [] { return Url::fromUserInput(std::string(bom) + "/tmp/a").toString(); },
                       ""},
        // Qt would drop the mark and read a web address; kept, it starts a relative path with
        // ':' before any '/', an invalid URL whose query is still held.
        LeadingBomCase{"Url(text) of a URL",
                       [] {
                           const Url url(std::string(bom) + "http://h/?a=1");
                           return url.getScheme() + "|" + url.toString() + "|" +
                                  url.decodeQueryParameters().at("a");
                       },
                       "||1"},
        LeadingBomCase{"setScheme",
                       [] {
                           Url url("http://h/");
                           url.setScheme(std::string(bom) + "https");
                           return url.getScheme() + "|" + url.toString();
                       },
                       "|"},
        LeadingBomCase{"setQueryParameter key",
                       [] {
                           Url url("http://h/?a=orig&b=1");
                           url.setQueryParameter(std::string(bom) + "a", "evil");
                           return url.decodeQueryParameters().at("a");
                       },
                       "orig"},
        LeadingBomCase{"setQueryParameter value",
                       [] {
                           Url url("http://h/");
                           url.setQueryParameter("k", std::string(bom) + bom + "v");
                           return url.decodeQueryParameters().at("k");
                       },
                       std::string(bom) + bom + "v"},
        LeadingBomCase{"percentEncode", [] { return Url::percentEncode(std::string(bom) + "a"); },
                       "%EF%BB%BFa"}));

// The text after the marks is UTF-8 like any other: non-ASCII behind one mark and behind two,
// in every member that decodes its text. (setScheme takes no non-ASCII scheme either way, and
// percentEncode encodes bytes as they are.)
INSTANTIATE_TEST_SUITE_P(
    NonAsciiAfterTheMarks, LeadingByteOrderMark,
    ::testing::Values(
        LeadingBomCase{"Url(text), one mark",
                       [] { return Url(std::string(bom) + "\xC3\xA9").toString(); },
                       std::string(bom) + "\xC3\xA9"},
        LeadingBomCase{"Url(text), two marks",
                       [] { return Url(std::string(bom) + bom + "\xC3\xA9").toString(); },
                       std::string(bom) + bom + "\xC3\xA9"},
        LeadingBomCase{"Url(text), the query of a URL behind a mark",
                       [] {
                           const Url url(std::string(bom) + "http://h/?\xC3\xA4=1");
                           return url.decodeQueryParameters().begin()->first;
                       },
                       "\xC3\xA4"},
        // Qt trims the mark from typed input, as it trims spaces.
        LeadingBomCase{
            "fromUserInput, one mark",
            [] {
                return Url::fromUserInput(std::string(bom) + "b\xC3\xBC" + "cher.de").toString();
            },
            "http://b\xC3\xBC"
            "cher.de"},
        LeadingBomCase{"fromUserInput, two marks",
                       [] {
                           return Url::fromUserInput(std::string(bom) + bom + "b\xC3\xBC" +
                                                     "cher.de")
                               .toString();
                       },
                       "http://b\xC3\xBC"
                       "cher.de"},
        LeadingBomCase{"setQueryParameter key, one mark",
                       [] {
                           Url url("http://h/");
                           url.setQueryParameter(std::string(bom) + "\xC3\xA4", "v");
                           return url.decodeQueryParameters().begin()->first;
                       },
                       std::string(bom) + "\xC3\xA4"},
        LeadingBomCase{"setQueryParameter value, two marks",
                       [] {
                           Url url("http://h/");
                           url.setQueryParameter("k", std::string(bom) + bom + "\xC3\xA4");
                           return url.decodeQueryParameters().at("k");
                       },
                       std::string(bom) + bom + "\xC3\xA4"}));

}  // namespace
