// Every member against the same calls made directly on QUrl and QUrlQuery, over a generated set
// of URLs: IDN and IPv6 hosts, odd escapes, duplicate, case-differing and empty keys, invalid
// UTF-8. Where the library departs from Qt on purpose (a leading U+FEFF, a URL that lost part of
// its text, a key that stands more than once) these comparisons stand back, and the literal
// tables of the unit suites (ReadersTest, WritersTest, QueryTest and the rest) say what the library
// does. Only this test links Qt; the library's clients never need it.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QtReference.h"

namespace {

using tesk::format::url::Url;
using teskurl_reference::Map;
namespace reference = teskurl_reference;

std::vector<std::string> urlCorpus() {
    const std::vector<std::string> prefixes = {"http://example.com",
                                               "https://WWW.Example.COM:8443",
                                               "http://b\xc3\xbc"
                                               "cher.de",
                                               "http://xn--mnchen-3ya.de",
                                               "http://\xe4\xbe\x8b\xe3\x81\x88.jp",
                                               "http://b\xc3\xbc"
                                               "cher.example",
                                               "http://[::1]",
                                               "http://[2001:db8::7]:8080",
                                               "http://[::ffff:192.0.2.1]",
                                               "http://[]",
                                               "http://[::1",
                                               "http://192.0.2.10",
                                               "http://0x7f.1",
                                               "ftp://user:p%40ss@host",
                                               "file://",
                                               "mailto:",
                                               "",
                                               "//relative.host",
                                               "http://a b.com",
                                               "http://%41%42.com",
                                               "http://h\xff",
                                               "HTTP://H"};
    const std::vector<std::string> paths = {"",
                                            "/",
                                            "/a/b/c",
                                            "/x%20y%25",
                                            "/%E2%82%AC/%e2%82%ac",
                                            "/a%zz",
                                            "/caf\xc3\xa9",
                                            "/bad\xc3(",
                                            "/a//b/../c/./d",
                                            "/%2F%3F%23"};
    const std::vector<std::string> queries = {"",
                                              "?",
                                              "?a=1",
                                              "?b=2&a=1",
                                              "?k=1&k=2&k=3",
                                              "?key=1&KEY=2&Key=3",
                                              "?=e&&novalue&x==y",
                                              "?a=%25&b=%2525&c=%41&d=a+b&e=%2B&f=%20",
                                              "?g=%26&h=%3D&i=%23",
                                              "?e=%zz&c=%41",
                                              "?\xc3\xa4=%C3%A4&l=%ff",
                                              "?a=1;b=2&x y=z w",
                                              "?a=\xff\xfe&b=\xef\xbb\xbf"};
    const std::vector<std::string> fragments = {"", "#", "#top", "#a%20b", "#x?y=1"};

    std::vector<std::string> corpus;
    for (const auto& prefix : prefixes) {
        for (std::size_t p = 0; p < paths.size(); ++p) {
            for (std::size_t q = 0; q < queries.size(); ++q) {
                // Every prefix meets every path and every query; the fragment rotates.
                corpus.push_back(prefix + paths[p] + queries[q] +
                                 fragments[(p + q) % fragments.size()]);
            }
        }
    }
    return corpus;
}

// Qt holds every part of such a URL, so the library's writers act exactly as Qt's.
bool heldWhole(const QUrl& url) { return url.isValid() || url.isEmpty(); }

// A writer on an invalid URL either does what Qt does or leaves the URL as it was; which of the
// two, the literal tables say.
void expectQtsResultOrUnchanged(const Url& written, const QUrl& byQt, const Url& before) {
    const bool asQt = written.toString() == reference::text(byQt) &&
                      written.getScheme() == reference::scheme(byQt) &&
                      written.decodeQueryParameters() == reference::queryMap(byQt);
    const bool unchanged = written.getScheme() == before.getScheme() &&
                           written.getHost() == before.getHost() &&
                           written.decodeQueryParameters() == before.decodeQueryParameters();
    EXPECT_TRUE(asQt || unchanged) << written.toString() << " vs Qt's " << reference::text(byQt);
}

TEST(QtAgreement, ReadersMatchQUrl) {
    for (const std::string& text : urlCorpus()) {
        SCOPED_TRACE(text);
        const QUrl expected = reference::parse(text);
        const Url url(text);
        EXPECT_EQ(url.getScheme(), reference::scheme(expected));
        EXPECT_EQ(url.getHost(), reference::host(expected));
        EXPECT_EQ(url.toString(), reference::text(expected));
        EXPECT_EQ(url.decodeQueryParameters(), reference::queryMap(expected));
    }
}

TEST(QtAgreement, SetSchemeMatchesQUrl) {
    for (const std::string& text : urlCorpus()) {
        for (const std::string scheme : {"https", "WS", "", "git+ssh", "1bad", "s\xc3\xa9"}) {
            SCOPED_TRACE(text + " <- " + scheme);
            QUrl expected = reference::parse(text);
            const bool whole = heldWhole(expected);
            reference::setScheme(expected, scheme);
            Url url(text);
            url.setScheme(scheme);
            if (whole) {
                EXPECT_EQ(url.toString(), reference::text(expected));
                EXPECT_EQ(url.getScheme(), reference::scheme(expected));
            } else {
                expectQtsResultOrUnchanged(url, expected, Url(text));
            }
        }
    }
}

TEST(QtAgreement, SetQueryParameterMatchesQUrlQuery) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"k", "v"},       {"a", "new"},   {"KEY", "x"}, {"", ""},
        {"x", "%41%2b"},  {"y", "50%zz"}, {"&", "=#"},  {"\xc3\xa4", "\xe2\x82\xac"},
        {"key", "a b+c"}, {"l", "\xff"}};
    for (const std::string& text : urlCorpus()) {
        const QUrl parsed = reference::parse(text);
        for (const auto& [key, value] : pairs) {
            SCOPED_TRACE(text + " <- " + key + "=" + value);
            Url url(text);
            url.setQueryParameter(key, value);
            QUrl expected = parsed;
            reference::setQueryParameter(expected, key, value);
            // An empty item that leads what remains is a departure that literal tables check.
            if (reference::leadsWithEmptyItemWithout(parsed, key)) {
                continue;
            }
            if (reference::occurrences(parsed, key) <= 1 && !heldWhole(parsed)) {
                expectQtsResultOrUnchanged(url, expected, Url(text));
            } else if (reference::occurrences(parsed, key) <= 1) {
                EXPECT_EQ(url.toString(), reference::text(expected));
                EXPECT_EQ(url.decodeQueryParameters(), reference::queryMap(expected));
            } else if (heldWhole(parsed)) {
                // Qt leaves the later occurrences ahead of the new pair; the library keeps only
                // the new pair, which reads back as Qt's last item.
                EXPECT_EQ(reference::occurrences(reference::parse(url.toString()), key), 1);
                const auto qtValues = QUrlQuery(expected.query(QUrl::PrettyDecoded))
                                          .allQueryItemValues(reference::toQString(key));
                EXPECT_EQ(url.decodeQueryParameters().at(key),
                          reference::toStdString(qtValues.last()));
            }
        }
    }
}

TEST(QtAgreement, FromUserInputMatchesQUrl) {
    const std::vector<std::string> typed = {"example.com",
                                            "www.example.com/a b?c=d#e",
                                            "localhost",
                                            "localhost:8080",
                                            "host:65536",
                                            "ftp.example.org/pub",
                                            "1.2.3.4",
                                            "1.2.3.4:80/x",
                                            "::1",
                                            "[::1]",
                                            "[::1]:8080/p",
                                            "2001:db8::1",
                                            "user@host",
                                            "user:pw@host:21",
                                            "http://example.com",
                                            "HTTPS://X.ORG",
                                            "mailto:a@b.c",
                                            "file:///etc/passwd",
                                            "/",
                                            "/tmp/a b",
                                            "/no/such/path/%41",
                                            "//server/share",
                                            "C:\\Windows\\path",
                                            "c:/x",
                                            "./rel",
                                            "../rel",
                                            "~/x",
                                            "rel/path",
                                            "",
                                            "   ",
                                            " x.org ",
                                            "b\xc3\xbc"
                                            "cher.de",
                                            "\xe4\xbe\x8b\xe3\x81\x88.jp/\xe3\x83\x91",
                                            "a b",
                                            "?q=1",
                                            "#f",
                                            "http://[]",
                                            "http://a b.com",
                                            "\xff\xfe",
                                            "\xef\xbb\xbf"
                                            "example.com",
                                            "javascript:alert(1)",
                                            "data:text/plain,x"};
    for (const std::string& text : typed) {
        SCOPED_TRACE(text);
        if (reference::startsWithByteOrderMark(text)) {
            continue;
        }
        const QUrl expected = reference::fromUserInput(text);
        const Url url = Url::fromUserInput(text);
        EXPECT_EQ(url.toString(), reference::text(expected));
        EXPECT_EQ(url.getScheme(), reference::scheme(expected));
        EXPECT_EQ(url.getHost(), reference::host(expected));
    }
}

TEST(QtAgreement, PercentEncodeMatchesQUrlForValidUtf8AndKeepsEveryOtherByte) {
    std::vector<std::string> inputs = urlCorpus();
    for (int byte = 0; byte < 256; ++byte) {
        inputs.emplace_back(1, static_cast<char>(byte));
        inputs.push_back("x" + std::string(1, static_cast<char>(byte)) + "\xc3\xa9");
    }
    inputs.insert(inputs.end(), {"\xef\xbb\xbf",
                                 "\xef\xbb\xbf"
                                 "abc",
                                 "a\xef\xbb\xbf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\x80"});
    for (const std::string& text : inputs) {
        SCOPED_TRACE(text);
        const std::string encoded = Url::percentEncode(text);
        const QByteArray raw = QByteArray::fromStdString(text);
        EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(encoded)), raw);
        // Text that survives UTF-8 decoding unchanged is encoded exactly as QUrl encodes it.
        if (reference::survivesUtf8Decoding(text)) {
            EXPECT_EQ(encoded, reference::qtPercentEncoding(text));
        }
    }
}

}  // namespace
