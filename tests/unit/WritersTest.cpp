// The writers: setScheme, and setScheme and setQueryParameter on URLs that lost part of their
// text or hold an invalid combination of parts. setQueryParameter's own table is in
// QueryTest.cpp.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

using tesk::format::url::Url;

TEST(SetScheme, ReplacesOnlyTheScheme) {
    Url url("http://example.com:81/p?q#f");
    url.setScheme("HTTPS");
    EXPECT_EQ(url.getScheme(), "https");
    EXPECT_EQ(url.toString(), "https://example.com:81/p?q#f");
}

TEST(SetScheme, InvalidSchemeMakesTheUrlInvalid) {
    Url url("http://example.com/x");
    url.setScheme("1bad");
    EXPECT_EQ(url.getScheme(), "");
    EXPECT_EQ(url.toString(), "");
    url.setScheme("http");  // a valid scheme repairs it; the rest was kept
    EXPECT_EQ(url.toString(), "http://example.com/x");
}

TEST(SetScheme, EmptySchemeRemovesIt) {
    Url url("http://example.com/x");
    url.setScheme("");
    EXPECT_EQ(url.toString(), "//example.com/x");
}

// Writers on a URL that lost part of its text leave it as it is: Qt would clear the error and
// make a different, valid URL of the parts that are left.
struct LostPartCase {
    const char* text;
    std::function<void(Url&)> write;
    const char* writer;
};

void PrintTo(const LostPartCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" " << c.writer;
}

class WriterOnLostPart : public ::testing::TestWithParam<LostPartCase> {};

TEST_P(WriterOnLostPart, ChangesNothing) {
    const LostPartCase& c = GetParam();
    Url url(c.text);
    const Url before(url);
    c.write(url);
    EXPECT_EQ(url.toString(), "") << "still invalid";
    EXPECT_EQ(url.getScheme(), before.getScheme());
    EXPECT_EQ(url.getHost(), before.getHost());
    EXPECT_EQ(url.decodeQueryParameters(), before.decodeQueryParameters());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterOnLostPart,
    ::testing::Values(
        LostPartCase{"http://a b.com/path?x=1", [](Url& u) { u.setQueryParameter("b", "2"); },
                     "setQueryParameter"},
        LostPartCase{"http://h:99999/p?x=1", [](Url& u) { u.setQueryParameter("b", "2"); },
                     "setQueryParameter"},
        LostPartCase{"http://a b.com/path?x=1", [](Url& u) { u.setScheme("https"); }, "setScheme"},
        LostPartCase{"http://h:99999/p?x=1", [](Url& u) { u.setScheme(""); }, "setScheme"},
        // An invalid scheme on top of a parse error must not take the parse error's place,
        // or a later valid scheme would mend the URL.
        LostPartCase{"http://[::1/p",
                     [](Url& u) {
                         u.setScheme("1bad");
                         u.setScheme("https");
                     },
                     "setScheme twice"}));

// A URL whose parts are all held and only their combination is invalid loses nothing, so the
// writers act on it exactly as Qt's do. Results written from Qt's behaviour.
struct InvalidCombinationCase {
    const char* text;
    std::function<void(Url&)> write;
    const char* writer;
    const char* string;
    std::map<std::string, std::string> parameters;
};

void PrintTo(const InvalidCombinationCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" " << c.writer;
}

class WriterOnInvalidCombination : public ::testing::TestWithParam<InvalidCombinationCase> {};

TEST_P(WriterOnInvalidCombination, ActsAsQtDoes) {
    const InvalidCombinationCase& c = GetParam();
    Url url(c.text);
    c.write(url);
    EXPECT_EQ(url.toString(), c.string);
    EXPECT_EQ(url.decodeQueryParameters(), c.parameters);
}

const auto removeAndRestoreScheme = [](Url& url) {
    const std::string scheme = url.getScheme();
    url.setScheme("");  // leaves a relative path with ':' before any '/': invalid, nothing lost
    url.setScheme(scheme);
};

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterOnInvalidCombination,
    ::testing::Values(
        InvalidCombinationCase{"urn:isbn:0451450523",
                               removeAndRestoreScheme,
                               "setScheme round trip",
                               "urn:isbn:0451450523",
                               {}},
        InvalidCombinationCase{
            "mailto:a:b", removeAndRestoreScheme, "setScheme round trip", "mailto:a:b", {}},
        InvalidCombinationCase{
            "tel:1:2", removeAndRestoreScheme, "setScheme round trip", "tel:1:2", {}},
        InvalidCombinationCase{"x:a:b/c?q=1",
                               removeAndRestoreScheme,
                               "setScheme round trip",
                               "x:a:b/c?q=1",
                               {{"q", "1"}}},
        InvalidCombinationCase{"1a:b", [](Url& u) { u.setScheme("x"); }, "setScheme", "x:1a:b", {}},
        InvalidCombinationCase{"1bad://host/p?x=1",
                               [](Url& u) { u.setScheme("http"); },
                               "setScheme",
                               "http:1bad://host/p?x=1",
                               {{"x", "1"}}},
        // Still the same invalid combination, but the parameter is held.
        InvalidCombinationCase{"1a:b",
                               [](Url& u) { u.setQueryParameter("k", "v"); },
                               "setQueryParameter",
                               "",
                               {{"k", "v"}}},
        InvalidCombinationCase{"mailto:a:b",
                               [](Url& u) {
                                   u.setScheme("");
                                   u.setQueryParameter("k", "v");
                                   u.setScheme("mailto");
                               },
                               "setQueryParameter between",
                               "mailto:a:b?k=v",
                               {{"k", "v"}}}));

TEST(SetScheme, OnlyTheSchemesOwnErrorIsMendedByANewScheme) {
    Url url("http://h/?x=1");
    url.setScheme("1bad");
    EXPECT_EQ(url.toString(), "");
    url.setQueryParameter("b", "2");  // a writer other than setScheme leaves it invalid
    EXPECT_EQ(url.toString(), "");
    url.setScheme("https");
    EXPECT_EQ(url.toString(), "https://h/?x=1");
}

TEST(Writers, EmptyAndMovedFromUrlsTakeEveryWriter) {
    Url empty;
    empty.setQueryParameter("k", "v");
    empty.setScheme("https");
    EXPECT_EQ(empty.toString(), "https:?k=v");
    Url source("http://a b.com/");
    Url taken(std::move(source));
    source.setQueryParameter("k", "v");
    EXPECT_EQ(source.toString(), "?k=v");
}

}  // namespace
