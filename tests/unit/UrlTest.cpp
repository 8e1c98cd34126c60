// The URL object: construction, the value operations, the readers, setScheme and fromUserInput.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using tesk::format::url::Url;

static_assert(!std::is_convertible_v<std::string, Url>, "the text constructor is explicit");
static_assert(std::is_nothrow_move_constructible_v<Url>);
static_assert(std::is_nothrow_move_assignable_v<Url>);
static_assert(std::is_nothrow_destructible_v<Url>);

struct ReaderCase {
    const char* text;
    const char* scheme;
    const char* host;
    const char* string;
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class Readers : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(Readers, GiveSchemeFullyDecodedHostAndPrettyDecodedText) {
    const ReaderCase& c = GetParam();
    const Url url(c.text);
    EXPECT_EQ(url.getScheme(), c.scheme);
    EXPECT_EQ(url.getHost(), c.host);
    EXPECT_EQ(url.toString(), c.string);
}

INSTANTIATE_TEST_SUITE_P(
    ValidText, Readers,
    ::testing::Values(
        ReaderCase{"https://example.com/a/b?x=1#top", "https", "example.com",
                   "https://example.com/a/b?x=1#top"},
        ReaderCase{"HTTP://EXAMPLE.com:8080/", "http", "example.com", "http://example.com:8080/"},
        // Pretty-decoded text decodes %20 and UTF-8 escapes but keeps %25 and delimiters.
        ReaderCase{"http://a.example/x%20y%25?a=%41%2B+b&c", "http", "a.example",
                   "http://a.example/x y%25?a=A%2B+b&c"},
        ReaderCase{"http://a.example/%E2%82%AC?%26=%3D", "http", "a.example",
                   "http://a.example/\u20ac?%26=%3D"},
        ReaderCase{"http://a.example/#frag%20x", "http", "a.example", "http://a.example/#frag x"},
        // International hosts: Unicode for the registries Qt trusts, ACE (punycode) otherwise.
        ReaderCase{"https://B\xc3\xbc"
                   "cher.de/suche?q=\xc3\xa4",
                   "https",
                   "b\xc3\xbc"
                   "cher.de",
                   "https://b\xc3\xbc"
                   "cher.de/suche?q=\xc3\xa4"},
        ReaderCase{"http://xn--bcher-kva.de/", "http",
                   "b\xc3\xbc"
                   "cher.de",
                   "http://b\xc3\xbc"
                   "cher.de/"},
        ReaderCase{"http://b\xc3\xbc"
                   "cher.example/",
                   "http", "xn--bcher-kva.example", "http://xn--bcher-kva.example/"},
        ReaderCase{"http://%41.com/", "http", "a.com", "http://a.com/"},
        ReaderCase{"http://[::1]:8080/p", "http", "::1", "http://[::1]:8080/p"},
        ReaderCase{"http://[::ffff:1.2.3.4]/", "http", "::ffff:1.2.3.4",
                   "http://[::ffff:1.2.3.4]/"},
        ReaderCase{"http://0x7f.1/", "http", "127.0.0.1", "http://127.0.0.1/"},
        // The zone ID tells the two decodings apart: pretty-decoded, the host would keep %25.
        ReaderCase{"http://[fe80::1%25eth0]/", "http", "fe80::1%eth0", "http://[fe80::1%25eth0]/"},
        ReaderCase{"http://user:pw@h/", "http", "h", "http://user:pw@h/"},
        ReaderCase{"mailto:a@b.c", "mailto", "", "mailto:a@b.c"},
        ReaderCase{"file:///tmp/a%20b", "file", "", "file:///tmp/a b"},
        ReaderCase{"foo bar", "", "", "foo bar"},
        // Tolerant mode: one stray % makes every % in the text literal.
        ReaderCase{"http://h/?d=%zz&c=%41", "http", "h", "http://h/?d=%25zz&c=%2541"}));

// Invalid text is not reported: the object holds an invalid URL and the readers give what Qt
// gives for it. http://[] is the empty IPv6 literal that older Qt 5.15 releases read past.
INSTANTIATE_TEST_SUITE_P(InvalidText, Readers,
                         ::testing::Values(ReaderCase{"", "", "", ""},
                                           ReaderCase{"http://[]", "http", "", ""},
                                           ReaderCase{"http://[::1", "http", "", ""},
                                           ReaderCase{"http://a b.com", "http", "", ""},
                                           ReaderCase{"http://exa mple.com/%zz", "http", "", ""},
                                           ReaderCase{"1http://x", "", "", ""},
                                           ReaderCase{"::", "", "", ""},
                                           ReaderCase{"http://h:99999/", "http", "h", ""}));

// Qt 5 follows the IDNA 2003 rules for international hosts, Qt 6 those of UTS #46 (IDNA 2008),
// so the same text can give another host on each. Everything else reads the same on both.
struct HostByQtMajorCase {
    const char* text;
    const char* qt5Host;  // empty where the host is refused and the URL invalid
    const char* qt6Host;
};

void PrintTo(const HostByQtMajorCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HostByQtMajor : public ::testing::TestWithParam<HostByQtMajorCase> {};

TEST_P(HostByQtMajor, FollowsThatQtsIdnaRules) {
    const HostByQtMajorCase& c = GetParam();
#if TESKURL_TEST_QT_MAJOR == 6
    const std::string expected = c.qt6Host;
#else
    const std::string expected = c.qt5Host;
#endif
    const Url url(c.text);
    EXPECT_EQ(url.getHost(), expected);
    EXPECT_EQ(url.toString().empty(), expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostByQtMajor,
    ::testing::Values(
        // Sharp s: mapped to "ss" (IDNA 2003), or kept (IDNA 2008)...
        HostByQtMajorCase{"http://fa\xc3\x9f.de/", "fass.de", "fa\xc3\x9f.de"},
        // ...and then shown in Unicode only where the registry allows it.
        HostByQtMajorCase{"http://fa\xc3\x9f.example/", "fass.example", "xn--fa-hia.example"},
        HostByQtMajorCase{"http://xn--fa-hia.de/", "xn--fa-hia.de", "fa\xc3\x9f.de"},
        // A zero-width joiner: dropped, or kept and encoded.
        HostByQtMajorCase{"http://a\xe2\x80\x8d"
                          "b.de/",
                          "ab.de", "xn--ab-m1t.de"},
        // A character newer than Unicode 3.2.
        HostByQtMajorCase{"http://\xf0\x9f\x98\x80.com/", "", "\xf0\x9f\x98\x80.com"},
        // A label that starts with a combining mark.
        HostByQtMajorCase{"http://\xcc\x81"
                          "a.de/",
                          "\xcc\x81"
                          "a.de",
                          "xn--a-wbb.de"},
        // Right-to-left letters beside a digit or a left-to-right letter.
        HostByQtMajorCase{"http://\xd7\x90"
                          "1.com/",
                          "",
                          "\xd7\x90"
                          "1.com"},
        HostByQtMajorCase{"http://\xd7\x90"
                          "a.com/",
                          "", "xn--a-zhc.com"},
        // The same on both.
        HostByQtMajorCase{"http://b\xc3\xbc"
                          "cher.de/",
                          "b\xc3\xbc"
                          "cher.de",
                          "b\xc3\xbc"
                          "cher.de"},
        HostByQtMajorCase{"http://\xef\xac\x81.de/", "fi.de", "fi.de"}));

TEST(Construction, DefaultIsEmpty) {
    const Url url;
    EXPECT_EQ(url.getScheme(), "");
    EXPECT_EQ(url.getHost(), "");
    EXPECT_EQ(url.toString(), "");
    EXPECT_TRUE(url.decodeQueryParameters().empty());
}

TEST(Construction, InvalidUtf8IsReplacedNotPassedThrough) {
    const Url url(
        std::string("http://h/a\xff"
                    "b"));
    EXPECT_EQ(url.toString(),
              "http://h/a\xef\xbf\xbd"
              "b");
}

TEST(Construction, EmbeddedNulIsPartOfTheText) {
    // The whole std::string is converted, not just up to the first NUL.
    const Url url(std::string("http://h/a\0b", 12));
    EXPECT_EQ(url.toString(), "http://h/a%00b");
}

TEST(ValueSemantics, CopyIsIndependentOfItsSource) {
    Url source("http://example.com/p?q=1");
    Url copy(source);
    copy.setScheme("https");
    EXPECT_EQ(source.toString(), "http://example.com/p?q=1");
    EXPECT_EQ(copy.toString(), "https://example.com/p?q=1");
    source.setQueryParameter("q", "2");
    EXPECT_EQ(copy.toString(), "https://example.com/p?q=1");
}

TEST(ValueSemantics, CopyAssignmentIsIndependentOfItsSource) {
    Url source("http://example.com/");
    Url target("ftp://other.example/");
    target = source;
    EXPECT_EQ(target.toString(), "http://example.com/");
    target.setScheme("https");
    EXPECT_EQ(source.toString(), "http://example.com/");
    source.setScheme("ws");
    EXPECT_EQ(target.toString(), "https://example.com/");
}

TEST(ValueSemantics, SelfAssignmentChangesNothing) {
    Url url("http://example.com/p?a=1");
    const Url& alias = url;
    url = alias;
    EXPECT_EQ(url.toString(), "http://example.com/p?a=1");
    Url& same = url;
    url = std::move(same);
    EXPECT_EQ(url.toString(), "http://example.com/p?a=1");
}

TEST(ValueSemantics, MoveConstructionTakesTheUrlAndEmptiesTheSource) {
    Url source("http://example.com/p?a=1");
    Url moved(std::move(source));
    EXPECT_EQ(moved.toString(), "http://example.com/p?a=1");
    source = Url("http://again.example/");  // an emptied object takes a URL again
    EXPECT_EQ(source.toString(), "http://again.example/");
}

TEST(ValueSemantics, MoveAssignmentReplacesTheTarget) {
    Url source("http://example.com/");
    Url target("ftp://other.example/");
    target = std::move(source);
    EXPECT_EQ(target.toString(), "http://example.com/");
    Url emptied(std::move(target));
    target = std::move(source);  // both emptied: the null is passed on, nothing else happens
    EXPECT_EQ(target.toString(), "");
}

// A moved-from object behaves as an empty URL in every member, and writers and copies give it
// a URL of its own again.
class MovedFrom : public ::testing::Test {
  protected:
    MovedFrom() : holder(std::move(emptied)) {}
    Url emptied{"http://example.com/p?a=1"};
    Url holder;
};

TEST_F(MovedFrom, ReadersGiveEmptyResults) {
    EXPECT_EQ(emptied.getScheme(), "");
    EXPECT_EQ(emptied.getHost(), "");
    EXPECT_EQ(emptied.toString(), "");
    EXPECT_TRUE(emptied.decodeQueryParameters().empty());
}

TEST_F(MovedFrom, SetSchemeStartsFromAnEmptyUrl) {
    emptied.setScheme("https");
    EXPECT_EQ(emptied.getScheme(), "https");
    EXPECT_EQ(emptied.toString(), "https:");
}

TEST_F(MovedFrom, SetQueryParameterStartsFromAnEmptyUrl) {
    emptied.setQueryParameter("k", "v");
    EXPECT_EQ(emptied.toString(), "?k=v");
}

TEST_F(MovedFrom, CopyOfItIsAnIndependentEmptyUrl) {
    Url copy(emptied);
    EXPECT_EQ(copy.toString(), "");
    copy.setScheme("http");
    EXPECT_EQ(copy.getScheme(), "http");
    EXPECT_EQ(emptied.getScheme(), "");
}

TEST_F(MovedFrom, CopyAssignmentFromItEmptiesTheTarget) {
    Url target("http://target.example/");
    target = emptied;
    EXPECT_EQ(target.toString(), "");
    target.setScheme("ftp");
    EXPECT_EQ(target.toString(), "ftp:");
}

TEST_F(MovedFrom, CopyAssignmentIntoItGivesItACopy) {
    emptied = holder;
    EXPECT_EQ(emptied.toString(), "http://example.com/p?a=1");
    emptied.setScheme("https");
    EXPECT_EQ(holder.toString(), "http://example.com/p?a=1");
}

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

// Writers on a URL that failed to parse leave it as it is: Qt would clear the error and make a
// different, valid URL of the parts that did parse.
struct FailedParseCase {
    const char* text;
    std::function<void(Url&)> write;
    const char* writer;
};

void PrintTo(const FailedParseCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" " << c.writer;
}

class WriterOnFailedParse : public ::testing::TestWithParam<FailedParseCase> {};

TEST_P(WriterOnFailedParse, ChangesNothing) {
    const FailedParseCase& c = GetParam();
    Url url(c.text);
    const Url before(url);
    c.write(url);
    EXPECT_EQ(url.toString(), "") << "still invalid";
    EXPECT_EQ(url.getScheme(), before.getScheme());
    EXPECT_EQ(url.getHost(), before.getHost());
    EXPECT_EQ(url.decodeQueryParameters(), before.decodeQueryParameters());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterOnFailedParse,
    ::testing::Values(
        FailedParseCase{"http://a b.com/path?x=1", [](Url& u) { u.setQueryParameter("b", "2"); },
                        "setQueryParameter"},
        FailedParseCase{"http://h:99999/p?x=1", [](Url& u) { u.setQueryParameter("b", "2"); },
                        "setQueryParameter"},
        FailedParseCase{"http://a b.com/path?x=1", [](Url& u) { u.setScheme("https"); },
                        "setScheme"},
        FailedParseCase{"http://h:99999/p?x=1", [](Url& u) { u.setScheme(""); }, "setScheme"},
        // An invalid scheme on top of a parse error must not take the parse error's place,
        // or a later valid scheme would mend the URL.
        FailedParseCase{"http://[::1/p",
                        [](Url& u) {
                            u.setScheme("1bad");
                            u.setScheme("https");
                        },
                        "setScheme twice"}));

// A URL whose parts are all held and only their combination is invalid loses nothing, so the
// writers act on it exactly as Qt's do. Results written from Qt's behaviour.
struct ValidPartsCase {
    const char* text;
    std::function<void(Url&)> write;
    const char* writer;
    const char* string;
    std::map<std::string, std::string> parameters;
};

void PrintTo(const ValidPartsCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" " << c.writer;
}

class WriterOnInvalidCombination : public ::testing::TestWithParam<ValidPartsCase> {};

TEST_P(WriterOnInvalidCombination, ActsAsQtDoes) {
    const ValidPartsCase& c = GetParam();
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
        ValidPartsCase{"urn:isbn:0451450523",
                       removeAndRestoreScheme,
                       "setScheme round trip",
                       "urn:isbn:0451450523",
                       {}},
        ValidPartsCase{
            "mailto:a:b", removeAndRestoreScheme, "setScheme round trip", "mailto:a:b", {}},
        ValidPartsCase{"tel:1:2", removeAndRestoreScheme, "setScheme round trip", "tel:1:2", {}},
        ValidPartsCase{"x:a:b/c?q=1",
                       removeAndRestoreScheme,
                       "setScheme round trip",
                       "x:a:b/c?q=1",
                       {{"q", "1"}}},
        ValidPartsCase{"1a:b", [](Url& u) { u.setScheme("x"); }, "setScheme", "x:1a:b", {}},
        ValidPartsCase{"1bad://host/p?x=1",
                       [](Url& u) { u.setScheme("http"); },
                       "setScheme",
                       "http:1bad://host/p?x=1",
                       {{"x", "1"}}},
        // Still the same invalid combination, but the parameter is held.
        ValidPartsCase{"1a:b",
                       [](Url& u) { u.setQueryParameter("k", "v"); },
                       "setQueryParameter",
                       "",
                       {{"k", "v"}}},
        ValidPartsCase{"mailto:a:b",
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
    ::testing::Values(UserInputCase{"example.com", "http://example.com"},
                      UserInputCase{"example.com/x?y=1", "http://example.com/x?y=1"},
                      UserInputCase{"  http://x.com  ", "http://x.com"},
                      UserInputCase{"localhost:8080", "http://localhost:8080"},
                      UserInputCase{"ftp.example.org", "ftp://ftp.example.org"},
                      UserInputCase{"1.2.3.4", "http://1.2.3.4"},
                      UserInputCase{"::1", "http://[::1]"},
                      // Windows Qt takes a leading '[' for a path rather than an IPv6 host.
                      UserInputCase{"[::1]:80", "http://[::1]:80", "file:///[::1]:80"},
                      UserInputCase{"user@host", "http://user@host"},
                      UserInputCase{"file:///etc", "file:///etc"},
                      UserInputCase{"mailto:a@b.c", "mailto:a@b.c"},
                      // Absolute paths become file URLs whether or not they exist.
                      UserInputCase{"/tmp/a b", "file:///tmp/a b"},
                      UserInputCase{"/no/such/dir/x", "file:///no/such/dir/x"},
                      // Relative paths cannot be resolved without a working directory.
                      UserInputCase{"../rel", ""}, UserInputCase{"~/x", ""}, UserInputCase{"", ""},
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
