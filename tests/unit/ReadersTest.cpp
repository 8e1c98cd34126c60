// The readers on parsed text: scheme, fully decoded host, pretty-decoded text, and hosts by
// Qt major; construction from text.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <string>

#include "QtVersion.h"

namespace {

using tesk::format::url::Url;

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
    const char* qt6Host;  // from Qt 6.4
    // From Qt 6.8, where it differs: 6.8 checks joiners and leading marks as UTS #46 says, and
    // maps U+1E9E to the sharp s. (Versions between 6.4 and 6.8 are not tested.)
    const char* qt68Host = nullptr;
};

void PrintTo(const HostByQtMajorCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HostByQtMajor : public ::testing::TestWithParam<HostByQtMajorCase> {};

TEST_P(HostByQtMajor, FollowsThatQtsIdnaRules) {
    const HostByQtMajorCase& c = GetParam();
#if TESKURL_TEST_QT_MAJOR == 6
    const bool from68 =
        c.qt68Host != nullptr && teskurl_test::runtimeQtVersion() >= teskurl_test::qtVersion(6, 8);
    const std::string expected = from68 ? c.qt68Host : c.qt6Host;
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
        // The capital sharp s, newer than Unicode 3.2: refused, mapped to "ss", or mapped to
        // the sharp s.
        HostByQtMajorCase{"http://\xe1\xba\x9e.de/", "", "ss.de", "\xc3\x9f.de"},
        HostByQtMajorCase{"http://\xe1\xba\x9e.example/", "", "ss.example", "xn--zca.example"},
        // A zero-width joiner: dropped, kept and encoded, or refused (no virama before it).
        HostByQtMajorCase{"http://a\xe2\x80\x8d"
                          "b.de/",
                          "ab.de", "xn--ab-m1t.de", ""},
        // A character newer than Unicode 3.2.
        HostByQtMajorCase{"http://\xf0\x9f\x98\x80.com/", "", "\xf0\x9f\x98\x80.com"},
        // A label that starts with a combining mark: kept, encoded, or refused.
        HostByQtMajorCase{"http://\xcc\x81"
                          "a.de/",
                          "\xcc\x81"
                          "a.de",
                          "xn--a-wbb.de", ""},
        // Right-to-left letters beside a digit or a left-to-right letter.
        HostByQtMajorCase{"http://\xd7\x90"
                          "1.com/",
                          "",
                          "\xd7\x90"
                          "1.com"},
        HostByQtMajorCase{"http://\xd7\x90"
                          "a.com/",
                          "", "xn--a-zhc.com"},
        // A last label that the preparation removes: no URL, or the name's final dot.
        HostByQtMajorCase{"https://x.\xe2\x80\x8b/", "", "x."},
        HostByQtMajorCase{"https://x.%E2%80%8B/", "", "x."},
        HostByQtMajorCase{"https://x.y.\xc2\xad/", "", "x.y."},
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

}  // namespace
