// Hosts in ASCII-compatible (xn--) form: the readers give a host's Unicode form only where it
// encodes back to the ASCII form of the text, and otherwise that ASCII form. Qt 5's punycode
// decoder keeps 16 bits of each code point, so on Qt 5 these labels read as other characters,
// delimiters among them; Qt 6 decodes them exactly.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <string>
#include <utility>

#include "QtVersion.h"

namespace {

using tesk::format::url::Url;

struct ReadbackCase {
    const char* text;
    const char* qt5Host;
    const char* qt5String;
    const char* qt6Host;
    const char* qt6String;

    std::string host() const {
        return TESKURL_TEST_QT_MAJOR == 6 ? std::string(qt6Host) : std::string(qt5Host);
    }
    std::string string() const {
        return TESKURL_TEST_QT_MAJOR == 6 ? std::string(qt6String) : std::string(qt5String);
    }
};

void PrintTo(const ReadbackCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HostReadback : public ::testing::TestWithParam<ReadbackCase> {};

TEST_P(HostReadback, GivesTheUnicodeFormOnlyWhereItEncodesBackToTheText) {
    const ReadbackCase& c = GetParam();
    const Url url(c.text);
    EXPECT_EQ(url.getHost(), c.host());
    EXPECT_EQ(url.toString(), c.string());
    // What toString() prints reads back with the same host and text.
    const Url reread(url.toString());
    EXPECT_EQ(reread.getHost(), c.host());
    EXPECT_EQ(reread.toString(), c.string());
}

INSTANTIATE_TEST_SUITE_P(
    AboveBasicPlane, HostReadback,
    ::testing::Values(
        // a U+10040 b: Qt 5 reads a@b.de, which names the host b.de.
        ReadbackCase{"http://xn--ab-6l4n.de/", "xn--ab-6l4n.de", "http://xn--ab-6l4n.de/",
                     "a\xf0\x90\x81\x80"
                     "b.de",
                     "http://a\xf0\x90\x81\x80"
                     "b.de/"},
        // Qt 5: evil.com/.good.com.
        ReadbackCase{"http://xn--evilcom-bq14bma.good.com/", "xn--evilcom-bq14bma.good.com",
                     "http://xn--evilcom-bq14bma.good.com/",
                     "evil\xf0\x90\x80\xae"
                     "com\xf0\x90\x80\xaf.good.com",
                     "http://evil\xf0\x90\x80\xae"
                     "com\xf0\x90\x80\xaf.good.com/"},
        // Qt 5: 127.0.0.1/.de.
        ReadbackCase{"http://xn--127001-5978ababl.de/", "xn--127001-5978ababl.de",
                     "http://xn--127001-5978ababl.de/",
                     "127\xf0\x90\x80\xae"
                     "0\xf0\x90\x80\xae"
                     "0\xf0\x90\x80\xae"
                     "1\xf0\x90\x80\xaf.de",
                     "http://127\xf0\x90\x80\xae"
                     "0\xf0\x90\x80\xae"
                     "0\xf0\x90\x80\xae"
                     "1\xf0\x90\x80\xaf.de/"},
        // U+20061: Qt 5 reads a.jp, another domain.
        ReadbackCase{"http://xn--b80i.jp/", "xn--b80i.jp", "http://xn--b80i.jp/",
                     "\xf0\xa0\x81\xa1.jp", "http://\xf0\xa0\x81\xa1.jp/"},
        // U+20000: Qt 5 reads a NUL.
        ReadbackCase{"http://xn--j50i.com/", "xn--j50i.com", "http://xn--j50i.com/",
                     "\xf0\xa0\x80\x80.com", "http://\xf0\xa0\x80\x80.com/"},
        // Qt 5: good.com, another domain.
        ReadbackCase{
            "http://xn--e80ifaya.com/", "xn--e80ifaya.com", "http://xn--e80ifaya.com/",
            "\xf0\xa0\x81\xa7\xf0\xa0\x81\xaf\xf0\xa0\x81\xaf\xf0\xa0\x81\xa4.com",
            "http://\xf0\xa0\x81\xa7\xf0\xa0\x81\xaf\xf0\xa0\x81\xaf\xf0\xa0\x81\xa4.com/"},
        // A trailing dot stays.
        ReadbackCase{"http://xn--b80i.com./", "xn--b80i.com.", "http://xn--b80i.com./",
                     "\xf0\xa0\x81\xa1.com.", "http://\xf0\xa0\x81\xa1.com./"}));

// A first code point whose low 16 bits are '[' (U+1005B, U+2005B): Qt 5 decodes it to '[', and
// QUrl::host() then drops the name's first and last characters as an IPv6 literal's brackets.
INSTANTIATE_TEST_SUITE_P(
    LeadingBracket, HostReadback,
    ::testing::Values(
        ReadbackCase{"https://xn--paypal-2j88a.net/login", "xn--paypal-2j88a.net",
                     "https://xn--paypal-2j88a.net/login", "\xf0\x90\x81\x9bpaypal.net",
                     "https://\xf0\x90\x81\x9bpaypal.net/login"},
        ReadbackCase{"http://xn--k-260i.jp/x", "xn--k-260i.jp", "http://xn--k-260i.jp/x",
                     "\xf0\x90\x81\x9bk.jp", "http://\xf0\x90\x81\x9bk.jp/x"},
        ReadbackCase{"http://xn--470i.com/", "xn--470i.com", "http://xn--470i.com/",
                     "\xf0\xa0\x81\x9b.com", "http://\xf0\xa0\x81\x9b.com/"},
        // A name of that one label and a dot: "[." loses both, and Qt 5 gives no host at all.
        ReadbackCase{"http://xn--oq7c./", "xn--oq7c.", "http://xn--oq7c./", "\xf0\x90\x81\x9b.",
                     "http://\xf0\x90\x81\x9b./"},
        ReadbackCase{"file://xn--oq7c\xe3\x80\x82/etc/passwd", "xn--oq7c.",
                     "file://xn--oq7c./etc/passwd", "\xf0\x90\x81\x9b.",
                     "file://\xf0\x90\x81\x9b./etc/passwd"},
        // Qt 6 does not decode this one either (.ch is not on its list).
        ReadbackCase{"ws://xn--c-y511m.ch:80/", "xn--c-y511m.ch", "ws://xn--c-y511m.ch:80/",
                     "xn--c-y511m.ch", "ws://xn--c-y511m.ch:80/"},
        // Escaped and full-width spellings of the same label.
        ReadbackCase{"https://%78n--paypal-2j88a.net/", "xn--paypal-2j88a.net",
                     "https://xn--paypal-2j88a.net/", "\xf0\x90\x81\x9bpaypal.net",
                     "https://\xf0\x90\x81\x9bpaypal.net/"},
        ReadbackCase{"https://\xef\xbd\x98\xef\xbd\x8e--paypal-2j88a.net/", "xn--paypal-2j88a.net",
                     "https://xn--paypal-2j88a.net/", "\xf0\x90\x81\x9bpaypal.net",
                     "https://\xf0\x90\x81\x9bpaypal.net/"}));

// Dots other than '.' between the last labels or at the end: Qt 5 alone keeps such a name in
// ASCII form, whose printed text reads back in Unicode; the library gives what the text with
// '.' there gives.
INSTANTIATE_TEST_SUITE_P(
    OtherDot, HostReadback,
    ::testing::Values(
        ReadbackCase{"http://\xc3\xbc\xef\xbc\x8e/", "\xc3\xbc.", "http://\xc3\xbc./", "\xc3\xbc.",
                     "http://\xc3\xbc./"},
        ReadbackCase{"http://xn--tda\xef\xbc\x8e/", "\xc3\xbc.", "http://\xc3\xbc./", "\xc3\xbc.",
                     "http://\xc3\xbc./"},
        ReadbackCase{"http://\xc3\xbc\xe3\x80\x82"
                     "de/",
                     "\xc3\xbc.de", "http://\xc3\xbc.de/", "\xc3\xbc.de", "http://\xc3\xbc.de/"},
        ReadbackCase{"http://\xc3\xbc.de%EF%BD%A1/", "\xc3\xbc.de.", "http://\xc3\xbc.de./",
                     "\xc3\xbc.de.", "http://\xc3\xbc.de./"},
        // Qt 5 reads this name's label as 256.ev ilcom.de, whose text does not parse: the ASCII
        // form, which reads back, is kept, with '.' for the other dot.
        ReadbackCase{"https://256\xef\xbd\xa1xn--evilcom-bk569a.de/", "256.xn--evilcom-bk569a.de",
                     "https://256.xn--evilcom-bk569a.de/", "256.xn--evilcom-bk569a.de",
                     "https://256.xn--evilcom-bk569a.de/"},
        // A lost label keeps its ASCII form, with '.' for the other dot.
        ReadbackCase{"http://xn--b80i.jp\xef\xbd\xa1/", "xn--b80i.jp.", "http://xn--b80i.jp./",
                     "\xf0\xa0\x81\xa1.jp.", "http://\xf0\xa0\x81\xa1.jp./"}));

// Labels that encode the two UTF-16 halves of a character above U+FFFF. Qt 5 decodes them to
// that character and its encoder writes the halves again, but every other encoder writes the
// character itself, another name (U+20000 is xn--j50i); Qt 6 does not decode them.
INSTANTIATE_TEST_SUITE_P(
    SurrogateHalves, HostReadback,
    ::testing::Values(
        ReadbackCase{"https://xn--cd9bq2e.com/", "xn--cd9bq2e.com", "https://xn--cd9bq2e.com/",
                     "xn--cd9bq2e.com", "https://xn--cd9bq2e.com/"},
        ReadbackCase{"https://xn--he9bs6i.com/", "xn--he9bs6i.com", "https://xn--he9bs6i.com/",
                     "xn--he9bs6i.com", "https://xn--he9bs6i.com/"},
        ReadbackCase{"https://xn--jb9b09e.de/", "xn--jb9b09e.de", "https://xn--jb9b09e.de/",
                     "xn--jb9b09e.de", "https://xn--jb9b09e.de/"}));

// On Qt 5 a label that the name's preparation empties, before another dot, leaves an empty
// label: the text it would print (http://.de/) does not parse, so the URL is invalid, as with
// '.' there. Qt 6 keeps the joiner in ASCII form.
// Qt 6.4 keeps a label of a zero-width non-joiner alone in its ASCII form; Qt 6.8 refuses it,
// as the joiner stands next to no letter that allows it.
TEST(OtherDot, EmptyLabelBeforeAnotherDotMakesAnInvalidUrlOnQt5) {
    const bool keptInAsciiForm = TESKURL_TEST_QT_MAJOR == 6 &&
                                 teskurl_test::runtimeQtVersion() < teskurl_test::qtVersion(6, 8);
    const Url url(
        "http://\xe2\x80\x8c\xe3\x80\x82"
        "de/");
    EXPECT_EQ(url.toString(), keptInAsciiForm ? "http://xn--0ug.de/" : "");
    EXPECT_EQ(Url::fromUserInput("\xe2\x80\x8c\xe3\x80\x82"
                                 "de")
                  .toString(),
              keptInAsciiForm ? "http://xn--0ug.de" : "");
}

// A label of characters that the name's preparation removes (U+200B, U+00AD, U+FEFF) leaves
// Qt 5 a host with an empty label (x..example), whose printed text it reads as no URL; Qt 6
// refuses such a URL, and the library does on either major. Each writing of the label, each
// place of it, and both ways in: Url(text) and fromUserInput.
TEST(MappedToNothing, ALabelOfThoseAloneMakesTheUrlInvalidOnEitherMajor) {
    for (const char* text : {"https://x.\xe2\x80\x8b.example/", "https://x.%E2%80%8B.example/",
                             "https://\xe2\x80\x8b.example/", "https://x.\xc2\xad.example/p",
                             "https://a.\xef\xbb\xbf\xe2\x80\x8b.b\xc3\xbc"
                             "cher.de/",
                             "https://x.\xe2\x80\x8b.exaple\xc4\xb0/"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Url(text).toString(), "");
        EXPECT_EQ(Url(text).getHost(), "");
        // Where the URL is invalid, fromUserInput may read the text after "http://" (the host
        // "https"), and that reading reads back.
        const std::string typed = Url::fromUserInput(text).toString();
        EXPECT_EQ(Url(typed).toString(), typed);
    }
    for (const char* typed : {"x.\xe2\x80\x8b.example", "//x.\xe2\x80\x8b.example/share"}) {
        SCOPED_TRACE(typed);
        const Url url = Url::fromUserInput(typed);
        EXPECT_EQ(url.getHost().find(".."), std::string::npos);
        EXPECT_EQ(Url(url.toString()).toString(), url.toString());
    }
    // Labels of other characters beyond ASCII are names like any other.
    EXPECT_EQ(Url("http://\xe4\xbe\x8b\xe3\x81\x88.jp/").getHost(), "\xe4\xbe\x8b\xe3\x81\x88.jp");
}

// Beside a lost label, a label that the text spells beyond ASCII (a character that the
// preparation removes, a fullwidth letter) and whose Punycode is cut short: Qt 5 decodes it
// there (xn--td as \u00FC), fromAce() does not, and the name's ASCII form is kept all the same.
INSTANTIATE_TEST_SUITE_P(
    NotPunycodeBesideALostLabel, HostReadback,
    ::testing::Values(
        ReadbackCase{"http://xn--j50i.xn--td\xc2\xad.de/", "xn--j50i.xn--td.de",
                     "http://xn--j50i.xn--td.de/", "xn--j50i.xn--td.de",
                     "http://xn--j50i.xn--td.de/"},
        ReadbackCase{"http://xn--ab-6l4n.xn--td%C2%AD.de/", "xn--ab-6l4n.xn--td.de",
                     "http://xn--ab-6l4n.xn--td.de/", "xn--ab-6l4n.xn--td.de",
                     "http://xn--ab-6l4n.xn--td.de/"},
        ReadbackCase{"http://xn--paypal-2j88a.\xef\xbd\x98n--td.net/",
                     "xn--paypal-2j88a.xn--td.net", "http://xn--paypal-2j88a.xn--td.net/",
                     "xn--paypal-2j88a.xn--td.net", "http://xn--paypal-2j88a.xn--td.net/"},
        ReadbackCase{"http://xn--b80i.xn--td\xe2\x80\x8b.jp/", "xn--b80i.xn--td.jp",
                     "http://xn--b80i.xn--td.jp/", "xn--b80i.xn--td.jp",
                     "http://xn--b80i.xn--td.jp/"},
        // The same after a leading U+FEFF, which decoding the host's escapes must keep.
        ReadbackCase{"http://\xef\xbb\xbfxn--td.xn--ab-6l4n.d%65/", "xn--td.xn--ab-6l4n.de",
                     "http://xn--td.xn--ab-6l4n.de/", "xn--td.xn--ab-6l4n.de",
                     "http://xn--td.xn--ab-6l4n.de/"},
        // Beside a label of Punycode that is not the shortest (xn---qq7c, U+1005D).
        ReadbackCase{"http://xn---qq7c.xn--td\xc2\xad.de/", "xn---qq7c.xn--td.de",
                     "http://xn---qq7c.xn--td.de/", "xn---qq7c.xn--td.de",
                     "http://xn---qq7c.xn--td.de/"},
        // A lost label of '[' and an escape's '%' (U+1005B U+10025) before another dot: Qt 5
        // keeps the ASCII form, and reads its printed text as http://[A.de/, which it prints
        // as no URL; the library keeps the ASCII form through the reading again.
        ReadbackCase{"http://xn--41-uj4nxg\xe3\x80\x82"
                     "de/",
                     "xn--41-uj4nxg.de", "http://xn--41-uj4nxg.de/",
                     "\xf0\x90\x81\x9b\xf0\x90\x80\xa5"
                     "41.de",
                     "http://\xf0\x90\x81\x9b\xf0\x90\x80\xa5"
                     "41.de/"}));

// A label that Qt 6 decodes to U+FEFF and a letter, and then maps the U+FEFF away: where the
// host text is not plain ASCII (an escape, another label beyond ASCII) the host is Qt's too,
// as for the same name in ASCII, so that its text reads back.
INSTANTIATE_TEST_SUITE_P(
    DecodedByteOrderMark, HostReadback,
    ::testing::Values(ReadbackCase{"http://xn--a-6m0i.d%65/", "xn--a-6m0i.de",
                                   "http://xn--a-6m0i.de/", "a.de", "http://a.de/"},
                      ReadbackCase{"http://\xc3\xa9.xn--a-6m0i.de/", "\xc3\xa9.xn--a-6m0i.de",
                                   "http://\xc3\xa9.xn--a-6m0i.de/", "\xc3\xa9.a.de",
                                   "http://\xc3\xa9.a.de/"}));

INSTANTIATE_TEST_SUITE_P(
    NotShortestAndLeftToQt, HostReadback,
    ::testing::Values(
        // U+3002 inside a label: Qt 5 keeps it, a browser splits the label there.
        ReadbackCase{"http://xn--ab-r13a.de/", "xn--ab-r13a.de", "http://xn--ab-r13a.de/",
                     "xn--ab-r13a.de", "http://xn--ab-r13a.de/"},
        // A shortened encoding, which Qt decodes and encodes back as xn--bcher-kza.de; the
        // upper-case letter of the text is lowered.
        ReadbackCase{"http://xn--bcher-kZ.de/", "xn--bcher-kz.de", "http://xn--bcher-kz.de/",
                     "xn--bcher-kz.de", "http://xn--bcher-kz.de/"},
        // e and a combining acute: Qt 5 keeps it decomposed, a browser composes it (xn--9ca.de).
        ReadbackCase{"http://xn--e-xbb.de/", "xn--e-xbb.de", "http://xn--e-xbb.de/", "xn--e-xbb.de",
                     "http://xn--e-xbb.de/"}));

INSTANTIATE_TEST_SUITE_P(
    OtherSpellingsOfTheLabel, HostReadback,
    ::testing::Values(
        // Upper case, beside user info, port, path, query and fragment.
        ReadbackCase{"http://u:p@XN--B80I.JP:81/p%20q?k=v#f", "xn--b80i.jp",
                     "http://u:p@xn--b80i.jp:81/p q?k=v#f", "\xf0\xa0\x81\xa1.jp",
                     "http://u:p@\xf0\xa0\x81\xa1.jp:81/p q?k=v#f"},
        // A user name of the same form: only the host is read as a name.
        ReadbackCase{"http://xn--b80i.jp@xn--e80ifaya.com/", "xn--e80ifaya.com",
                     "http://xn--b80i.jp@xn--e80ifaya.com/",
                     "\xf0\xa0\x81\xa7\xf0\xa0\x81\xaf\xf0\xa0\x81\xaf\xf0\xa0\x81\xa4.com",
                     "http://xn--b80i.jp@\xf0\xa0\x81\xa7\xf0\xa0\x81\xaf\xf0\xa0\x81\xaf\xf0\xa0"
                     "\x81\xa4.com/"},
        // Escaped hyphens: the text holds no "--" that the first look could see.
        ReadbackCase{"http://xn%2D%2Db80i.jp/", "xn--b80i.jp", "http://xn--b80i.jp/",
                     "\xf0\xa0\x81\xa1.jp", "http://\xf0\xa0\x81\xa1.jp/"},
        // An escaped x, which the parse decodes before it reads the name.
        ReadbackCase{"http://%78n--b80i.jp/", "xn--b80i.jp", "http://xn--b80i.jp/",
                     "\xf0\xa0\x81\xa1.jp", "http://\xf0\xa0\x81\xa1.jp/"},
        // Full-width x and n, which the name's preparation maps to ASCII.
        ReadbackCase{"http://\xef\xbd\x98\xef\xbd\x8e--b80i.jp/", "xn--b80i.jp",
                     "http://xn--b80i.jp/", "\xf0\xa0\x81\xa1.jp", "http://\xf0\xa0\x81\xa1.jp/"},
        // Full-width and small hyphen-minus (U+FF0D, U+FE63).
        ReadbackCase{"http://xn\xef\xbc\x8d\xef\xb9\xa3"
                     "b80i.jp/",
                     "xn--b80i.jp", "http://xn--b80i.jp/", "\xf0\xa0\x81\xa1.jp",
                     "http://\xf0\xa0\x81\xa1.jp/"},
        // A soft hyphen between the two, which the preparation drops.
        ReadbackCase{"http://xn-\xc2\xad-b80i.jp/", "xn--b80i.jp", "http://xn--b80i.jp/",
                     "\xf0\xa0\x81\xa1.jp", "http://\xf0\xa0\x81\xa1.jp/"}));

// The printer of a kept ASCII form puts a placeholder host (h0-x, h1-x, ...) in Qt's text and
// replaces it: a placeholder that the text holds elsewhere is passed over, else the user info
// would be printed as the host.
INSTANTIATE_TEST_SUITE_P(
    PlaceholderElsewhereInTheText, HostReadback,
    ::testing::Values(ReadbackCase{"http://h0-x@xn--b80i.jp/", "xn--b80i.jp",
                                   "http://h0-x@xn--b80i.jp/", "\xf0\xa0\x81\xa1.jp",
                                   "http://h0-x@\xf0\xa0\x81\xa1.jp/"},
                      ReadbackCase{"http://h0-x:h1-x@xn--b80i.jp/h2-x?h3-x", "xn--b80i.jp",
                                   "http://h0-x:h1-x@xn--b80i.jp/h2-x?h3-x", "\xf0\xa0\x81\xa1.jp",
                                   "http://h0-x:h1-x@\xf0\xa0\x81\xa1.jp/h2-x?h3-x"}));

// Where the decoding is exact, or the domain is not on Qt's list, nothing changes.
INSTANTIATE_TEST_SUITE_P(
    UnchangedHosts, HostReadback,
    ::testing::Values(ReadbackCase{"http://xn--bcher-kva.de/",
                                   "b\xc3\xbc"
                                   "cher.de",
                                   "http://b\xc3\xbc"
                                   "cher.de/",
                                   "b\xc3\xbc"
                                   "cher.de",
                                   "http://b\xc3\xbc"
                                   "cher.de/"},
                      ReadbackCase{"http://b\xc3\xbc"
                                   "cher.de/",
                                   "b\xc3\xbc"
                                   "cher.de",
                                   "http://b\xc3\xbc"
                                   "cher.de/",
                                   "b\xc3\xbc"
                                   "cher.de",
                                   "http://b\xc3\xbc"
                                   "cher.de/"},
                      ReadbackCase{"http://xn--b80i.example/", "xn--b80i.example",
                                   "http://xn--b80i.example/", "xn--b80i.example",
                                   "http://xn--b80i.example/"},
                      // A "--" elsewhere in the text.
                      ReadbackCase{"http://a.de/x--y?q=%41", "a.de", "http://a.de/x--y?q=A", "a.de",
                                   "http://a.de/x--y?q=A"}));

// An IPvFuture literal is no name: Qt keeps its text as it is, capitals too, although it holds
// a lost label. Its ASCII form would keep the brackets, which are no name's
// (isAsciiCompatibleName).
INSTANTIATE_TEST_SUITE_P(IpvFutureLiteral, HostReadback,
                         ::testing::Values(ReadbackCase{"http://[v1.XN--B80I.]/", "v1.XN--B80I.",
                                                        "http://[v1.XN--B80I.]/", "v1.XN--B80I.",
                                                        "http://[v1.XN--B80I.]/"}));

// Qt 5 reads a name with another dot again from its printed text, where a label it kept in
// ASCII form may now decode: the host is then Qt's host of that text, neither Qt's host of the
// text (xn--9-e8t.xn--9a.com.) nor that of the text with '.' (9\u304A.\u00A3.com.).
INSTANTIATE_TEST_SUITE_P(
    ReadAgainFromThePrintedText, HostReadback,
    ::testing::Values(ReadbackCase{"https://XN--9-e8t.xn--9\xef\xbc\xa1.com\xef\xbc\x8e/",
                                   "9\xe3\x81\x8a.xn--9a.com.",
                                   "https://9\xe3\x81\x8a.xn--9a.com./",
                                   "9\xe3\x81\x8a.\xc2\xa3.com.",
                                   "https://9\xe3\x81\x8a.\xc2\xa3.com./"},
                      // An escaped dot and another dot: the same name as its text gives it.
                      ReadbackCase{"https://1.a%2Eb.xn--bcher-kva\xef\xbc\x8e"
                                   "de/",
                                   "1.a.b.b\xc3\xbc"
                                   "cher.de",
                                   "https://1.a.b.b\xc3\xbc"
                                   "cher.de/",
                                   "1.a.b.b\xc3\xbc"
                                   "cher.de",
                                   "https://1.a.b.b\xc3\xbc"
                                   "cher.de/"}));

// An invalid URL prints no text, but its host can still be read: it is Qt's, also where the
// ASCII form of the name differs from it. Qt's parse of the name alone gives another host
// (qtReadsNameAsHost), so that the ASCII form does not stand in: here an IPvFuture literal
// with another dot, which Qt refuses and whose host it reads without its last character.
struct InvalidUrlHostCase {
    const char* text;
    const char* qt5Host;
    const char* qt6Host;

    std::string host() const {
        return TESKURL_TEST_QT_MAJOR == 6 ? std::string(qt6Host) : std::string(qt5Host);
    }
};

void PrintTo(const InvalidUrlHostCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HostOfAnInvalidUrl : public ::testing::TestWithParam<InvalidUrlHostCase> {};

TEST_P(HostOfAnInvalidUrl, IsQtsHost) {
    const InvalidUrlHostCase& c = GetParam();
    const Url url(c.text);
    EXPECT_EQ(url.toString(), "");
    EXPECT_EQ(url.getHost(), c.host());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostOfAnInvalidUrl,
                         ::testing::Values(InvalidUrlHostCase{"http://[v1.XN--B80I\xe3\x80\x82]/",
                                                              "v1.XN--B80", "v1.XN--B80"},
                                           InvalidUrlHostCase{
                                               "http://[v1.XN--BCHER-KZ\xef\xbc\x8e]/",
                                               "v1.XN--BCHER-K", "v1.XN--BCHER-K"}));

// The ASCII form is kept through every operation of the value.
TEST(HostReadbackValue, KeepsTheAsciiFormThroughCopiesMovesAndWriters) {
    const std::string ascii = TESKURL_TEST_QT_MAJOR == 6 ? "\xf0\xa0\x81\xa1.jp" : "xn--b80i.jp";
    const Url source("http://xn--b80i.jp/p?a=1");

    Url copy(source);
    EXPECT_EQ(copy.getHost(), ascii);
    copy.setScheme("https");
    copy.setQueryParameter("b", "2");
    EXPECT_EQ(copy.getHost(), ascii);
    EXPECT_EQ(copy.toString(), "https://" + ascii + "/p?a=1&b=2");
    EXPECT_EQ(source.toString(), "http://" + ascii + "/p?a=1");

    Url assigned("http://other.example/");
    assigned = source;
    EXPECT_EQ(assigned.toString(), "http://" + ascii + "/p?a=1");
    // Assigning an ordinary URL drops the kept form.
    assigned = Url("http://a.jp/");
    EXPECT_EQ(assigned.getHost(), "a.jp");
    EXPECT_EQ(assigned.toString(), "http://a.jp/");

    Url moved(std::move(copy));
    EXPECT_EQ(moved.toString(), "https://" + ascii + "/p?a=1&b=2");
    Url moveAssigned;
    moveAssigned = std::move(moved);
    EXPECT_EQ(moveAssigned.getHost(), ascii);

    // Copying a moved-from object empties the target, kept ASCII form and all.
    Url keeping("http://xn--b80i.jp/");
    keeping = moved;
    EXPECT_EQ(keeping.getHost(), "");
    EXPECT_EQ(keeping.toString(), "");
    keeping.setScheme("http");
    EXPECT_EQ(keeping.toString(), "http:");

    // A moved-from object given a URL again holds no ASCII form of an earlier one.
    moved.setScheme("http");
    EXPECT_EQ(moved.getHost(), "");
    EXPECT_EQ(moved.toString(), "http:");
}

struct UserInputReadbackCase {
    const char* typed;
    const char* qt5String;
    const char* qt6String;
    // Where Windows reads the text otherwise (as a path).
    const char* windowsQt5String = nullptr;
    const char* windowsQt6String = nullptr;

    std::string expected() const {
        const bool qt6 = TESKURL_TEST_QT_MAJOR == 6;
#if defined(_WIN32)
        if (windowsQt5String != nullptr) {
            return qt6 ? windowsQt6String : windowsQt5String;
        }
#endif
        return qt6 ? qt6String : qt5String;
    }
};

void PrintTo(const UserInputReadbackCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class HostReadbackFromUserInput : public ::testing::TestWithParam<UserInputReadbackCase> {};

TEST_P(HostReadbackFromUserInput, GivesTheUnicodeFormOnlyWhereItEncodesBackToTheText) {
    const UserInputReadbackCase& c = GetParam();
    EXPECT_EQ(Url::fromUserInput(c.typed).toString(), c.expected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostReadbackFromUserInput,
    ::testing::Values(
        // A URL with spaces around it.
        UserInputReadbackCase{"  http://xn--ab-6l4n.de/x  ", "http://xn--ab-6l4n.de/x",
                              "http://a\xf0\x90\x81\x80"
                              "b.de/x"},
        // A web address without a scheme, and one with a port.
        UserInputReadbackCase{"xn--b80i.jp/x", "http://xn--b80i.jp/x",
                              "http://\xf0\xa0\x81\xa1.jp/x"},
        UserInputReadbackCase{"XN--E80IFAYA.com:8080", "http://xn--e80ifaya.com:8080",
                              "http://\xf0\xa0\x81\xa7\xf0\xa0\x81\xaf\xf0\xa0\x81\xaf\xf0\xa0"
                              "\x81\xa4.com:8080"},
        // A path to a share, which fromLocalFile reads.
        UserInputReadbackCase{"//xn--b80i.jp/share", "file://xn--b80i.jp/share",
                              "file://\xf0\xa0\x81\xa1.jp/share"},
        // On Windows only, a share written with backslashes.
        UserInputReadbackCase{"\\\\xn--b80i.jp\\share", "", "", "file://xn--b80i.jp/share",
                              "file://\xf0\xa0\x81\xa1.jp/share"},
        // Text whose escape would decode to a NUL in the host reads as Qt reads it. No
        // candidate host of it reaches the check that a kept ASCII form is a name
        // (isAsciiCompatibleName): none holds an ASCII-compatible label.
        UserInputReadbackCase{"http://http%00]", "http://http//http%00]", "http://http//http%00]"},
        // The host text comes only from the reading fromUserInput takes: the text itself when
        // it is a valid URL with a scheme and "http://" before it gives no port, else that.
        // On Qt 5 the other reading's label may decode to the same name as the host taken.
        UserInputReadbackCase{"a.jp://xn--b80i.jp:99999/", "http://a.jp//xn--b80i.jp:99999/",
                              "http://a.jp//xn--b80i.jp:99999/"},
        UserInputReadbackCase{"good.com://xn--e80ifaya.com:99999/",
                              "http://good.com//xn--e80ifaya.com:99999/",
                              "http://good.com//xn--e80ifaya.com:99999/"},
        UserInputReadbackCase{"xn--b80i.jp://a.jp", "xn--b80i.jp://a.jp", "xn--b80i.jp://a.jp"},
        UserInputReadbackCase{"xn--b80i.jp://a%2Ejp:99999", "http://xn--b80i.jp//a.jp:99999",
                              "http://\xf0\xa0\x81\xa1.jp//a.jp:99999"},
        UserInputReadbackCase{"xn--ab-r13a.de://a%2Eb.de:99999",
                              "http://xn--ab-r13a.de//a.b.de:99999",
                              "http://xn--ab-r13a.de//a.b.de:99999"},
        // Qt 5 reads the first as [evil.com, and prints it so.
        UserInputReadbackCase{"xn--evil-9l1y.com", "http://xn--evil-9l1y.com",
                              "http://\xf0\x90\x81\x9b"
                              "evil.com"},
        UserInputReadbackCase{"\xc3\xbc\xef\xbc\x8e", "http://\xc3\xbc.", "http://\xc3\xbc."},
        UserInputReadbackCase{"xn--cd9bq2e.com", "http://xn--cd9bq2e.com",
                              "http://xn--cd9bq2e.com"},
        UserInputReadbackCase{"http://xn--bcher-kva.de/",
                              "http://b\xc3\xbc"
                              "cher.de/",
                              "http://b\xc3\xbc"
                              "cher.de/"}));

// A URL whose IPv6 host holds a zone ID that its printed text does not give back is empty. Qt
// takes any text after the '%' of a bracketed literal as the zone ID, and fromUserInput takes
// text that reads as an IPv6 literal whole as the host.
TEST(ZoneIdReadback, GivesAnEmptyUrlWhereThePrintedTextDoesNotReadBack) {
    // Qt prints http://[::1%25Vz]x[::1].1]/, which does not parse.
    const Url parsed("http://[::1%Vz]x[::1].1]:/");
    EXPECT_EQ(parsed.toString(), "");
    EXPECT_EQ(parsed.getHost(), "");
    // Qt prints http://[::2f%25\xef\xbf\xbd]]...]\xef\xbf\xbd;K:%5C]//, which reads back with
    // another host.
    const Url typed = Url::fromUserInput("[::2f%\xb2]]]]]]]]]]]]]]]]]]]]]]]]\xa0;K:\\]://");
#if defined(_WIN32)
    // Windows takes the text, which starts with "[:", for a path.
    EXPECT_EQ(typed.toString(),
              "file:///[::2f%25\xef\xbf\xbd]]]]]]]]]]]]]]]]]]]]]]]]\xef\xbf\xbd;K:/]://");
#else
    EXPECT_EQ(typed.toString(), "");
#endif
    EXPECT_EQ(typed.getHost(), "");
}

TEST(ZoneIdReadback, KeepsZoneIdsThatReadBack) {
    EXPECT_EQ(Url::fromUserInput("[fe80::1%25eth0]").toString(), "http://[fe80::1%25eth0]");
    EXPECT_EQ(Url::fromUserInput("[fe80::1%25eth0]").getHost(), "fe80::1%eth0");
#if defined(_WIN32)
    // Windows takes the text, which starts with "[:", for a path.
    EXPECT_EQ(Url::fromUserInput("[::1%]]]").toString(), "file:///[::1%25]]]");
    EXPECT_EQ(Url::fromUserInput("[::1%]]]").getHost(), "");
#else
    EXPECT_EQ(Url::fromUserInput("[::1%]]]").toString(), "http://[::1%25]]]");
    EXPECT_EQ(Url::fromUserInput("[::1%]]]").getHost(), "::1%]]");
#endif
    EXPECT_EQ(Url::fromUserInput("[fe80::1%25a%20b]").toString(), "http://[fe80::1%25a b]");
    EXPECT_EQ(Url("http://[::1%25a]x]/").toString(), "http://[::1%25a]x]/");
    EXPECT_EQ(Url("http://[::1%25a]x]/").getHost(), "::1%a]x");
    EXPECT_EQ(Url("http://[fe80::1%25%5D]/").toString(), "http://[fe80::1%25%5D]/");
    EXPECT_EQ(Url("http://[fe80::1%25a-b.c_d~9]/p").toString(), "http://[fe80::1%25a-b.c_d~9]/p");
}

}  // namespace
