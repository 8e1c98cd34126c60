// The library's copy of where QUrl's parser finds a URL's host (authorityHost, urlHost), in
// UTF-8 bytes and in UTF-16, against the host QUrl itself finds.
#include <gtest/gtest.h>

#include <QString>
#include <QUrl>
#include <string>

#include "HostScan.h"

namespace {

namespace internal = tesk::format::url::internal;

struct BoundsCase {
    const char* text;
    // The host text as the text spells it, or null where the text has no authority.
    const char* host;
};

void PrintTo(const BoundsCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HostBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(HostBounds, FindTheHostQUrlFinds) {
    const BoundsCase& c = GetParam();
    const std::string text = c.text;
    const QString converted = QString::fromStdString(text);
    const internal::HostSpan bytes = internal::urlHost(text.data(), text.size());
    const internal::HostSpan units =
        internal::urlHost(converted.utf16(), static_cast<std::size_t>(converted.size()));
    if (c.host == nullptr) {
        EXPECT_FALSE(bytes.found);
        EXPECT_FALSE(units.found);
        EXPECT_TRUE(QUrl(converted, QUrl::TolerantMode).host().isEmpty());
        return;
    }
    ASSERT_TRUE(bytes.found);
    ASSERT_TRUE(units.found);
    EXPECT_EQ(text.substr(bytes.from, bytes.to - bytes.from), c.host);
    EXPECT_EQ(converted.mid(static_cast<int>(units.from), static_cast<int>(units.to - units.from))
                  .toStdString(),
              c.host);
    // The text found is the host Qt holds.
    QUrl fromSpan;
    fromSpan.setHost(QString::fromStdString(c.host), QUrl::TolerantMode);
    EXPECT_EQ(fromSpan.host(QUrl::FullyDecoded).toStdString(),
              QUrl(converted, QUrl::TolerantMode).host(QUrl::FullyDecoded).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostBounds,
    ::testing::Values(
        BoundsCase{"http://example.com/p", "example.com"},
        BoundsCase{"HTTP://Example.COM", "Example.COM"},
        BoundsCase{"http://u:p@host.de:81/p?q#f", "host.de"},
        // The user info ends at the first '@', the port starts at the last ':'.
        BoundsCase{"http://a@b@c.de/", "b@c.de"}, BoundsCase{"http://a:b:c.de:80/", "a:b:c.de"},
        // The authority ends at '/', '?' or '#'; a backslash is no separator.
        BoundsCase{"http://a.de?b.de/", "a.de"}, BoundsCase{"http://a.de#b.de/", "a.de"},
        BoundsCase{"http://a.de\\b.de/", "a.de\\b.de"},
        // A bracketed literal holds its ':'; a port follows its ']'.
        BoundsCase{"http://[::1]:8080/", "[::1]"},
        BoundsCase{"http://[fe80::1%25eth0]/", "[fe80::1%25eth0]"},
        BoundsCase{"http://[::1]/", "[::1]"},
        // A scheme is a letter, then letters, digits, '+', '-' and '.'; without one the text
        // may still start with "//".
        BoundsCase{"a+b-c.d://host.de/", "host.de"}, BoundsCase{"//host.de/x", "host.de"},
        BoundsCase{"http://xn--b80i.jp@xn--e80ifaya.com/", "xn--e80ifaya.com"},
        BoundsCase{"http://%78n--b80i.jp/", "%78n--b80i.jp"},
        BoundsCase{"http://b\xc3\xbc"
                   "cher.de/",
                   "b\xc3\xbc"
                   "cher.de"},
        // No authority: text after the scheme without "//", or a first ':' after other text.
        BoundsCase{"http:host.de/", nullptr}, BoundsCase{"1http://host.de/", nullptr},
        BoundsCase{"mailto:a@b.de", nullptr}, BoundsCase{"host.de", nullptr}));

}  // namespace
