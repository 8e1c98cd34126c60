// SPDX-License-Identifier: MIT
// HostDisplay.h: the display table of docs/security.md ("Showing a host as what it is") on the
// Qt version the suite runs on, the ASCII form against Qt's own, and the shown text read back.
#include <gtest/gtest.h>
#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>

#include <QString>
#include <QUrl>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QtCell.h"
#include "QtVersion.h"
#include "SpoofingHosts.h"

namespace {

namespace url = tesk::format::url;

struct Row {
    std::string input;
    std::string shown;
    std::string why;
};

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// `text` (the backticks taken off), or "empty" as the empty string.
std::string value(const std::string& cell) {
    const std::string text = trim(cell);
    if (text == "empty") {
        return {};
    }
    if (text.size() < 2 || text.front() != '`' || text.back() != '`') {
        ADD_FAILURE() << "docs/security.md: a cell is neither `text` nor empty: " << text;
        return text;
    }
    return text.substr(1, text.size() - 2);
}

// A cell, or of a cell "Qt 5: `a`<br>Qt 6.8: `b`" the value on the Qt version the suite runs
// on (QtCell.h: a key holds within its own major only).
std::string forThisQt(const std::string& cell) {
    const std::string text = trim(cell);
    teskurl_test::QtCell parsed;
    try {
        parsed = teskurl_test::parseQtCell(text);
    } catch (const std::invalid_argument& error) {
        ADD_FAILURE() << "docs/security.md: " << error.what();
        return {};
    }
    const std::optional<std::string> chosen = teskurl_test::qtCellValue(
        parsed, teskurl_test::qtReleaseOf(teskurl_test::runtimeQtVersion()));
    EXPECT_TRUE(chosen.has_value()) << "no value for this Qt in " << text;
    return chosen ? value(*chosen) : std::string();
}

// The rows of the first table under the page's heading "## Showing a host as what it is".
std::vector<Row> displayTable() {
    std::ifstream page(TESKURL_SECURITY_DOC);
    std::string line;
    bool inSection = false;
    std::vector<Row> rows;
    while (std::getline(page, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Showing a host as what it is";
            continue;
        }
        if (!inSection || line.rfind("| `", 0) != 0) {
            if (inSection && !rows.empty() && line.rfind("|", 0) != 0) {
                break;
            }
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream split(line.substr(1));
        std::string cell;
        while (std::getline(split, cell, '|')) {
            cells.push_back(cell);
        }
        if (cells.size() < 3) {
            ADD_FAILURE() << "docs/security.md: a row of fewer than three cells: " << line;
            continue;
        }
        rows.push_back({value(cells[0]), forThisQt(cells[1]), trim(cells[2])});
    }
    return rows;
}

// The same host for the library: the same text, or the same ASCII form (Qt keeps a label in
// ASCII form where it would not write it in Unicode, as `xn--7a` for `¡`).
bool sameHost(const std::string& a, const std::string& b) {
    return a == b ||
           QUrl::toAce(QString::fromStdString(a)) == QUrl::toAce(QString::fromStdString(b));
}

TEST(HostDisplay, TableOfThePage) {
    const std::vector<Row> rows = displayTable();
    ASSERT_GE(rows.size(), 20u) << "the display table of docs/security.md was not found";
    for (const Row& row : rows) {
        const url::Url parsed(row.input);
        const std::string shown = url::handoff::forDisplay(parsed);
        EXPECT_EQ(shown, row.shown) << row.input << " (" << row.why << ")";
        // The shown text is the same URL: the library reads the same host from it.
        EXPECT_TRUE(sameHost(url::Url(shown).getHost(), parsed.getHost())) << row.input;
    }
}

// A host's ASCII form as this header writes it, which displayHost() gives where a label fails.
std::string asciiForm(const std::string& host) {
    std::string ascii;
    for (std::size_t start = 0; start <= host.size();) {
        std::size_t end = host.find('.', start);
        end = end == std::string::npos ? host.size() : end;
        const std::string label = host.substr(start, end - start);
        std::u32string points;
        bool plain = true;
        for (std::size_t at = 0; at < label.size();) {
            char32_t c = 0;
            at += url::detail::utf8Sequence(label, at, c);
            points += c;
            plain = plain && c < 0x80;
        }
        ascii += plain ? label : url::detail::hostAsciiLabel(points);
        ascii += end < host.size() ? "." : "";
        start = end + 1;
    }
    return ascii;
}

// Under a sanitizer the whole set below takes minutes: every sixteenth host of it checks the
// same property there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t hostStride = 16;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::size_t hostStride = 16;
#else
constexpr std::size_t hostStride = 1;
#endif
#else
constexpr std::size_t hostStride = 1;
#endif

// Every host of the generated sets that the library keeps in Unicode: its ASCII form is Qt's
// (QUrl::toAce: on Qt 5 that of the UTF-16 surrogates above U+FFFF), the library reads the same
// host back from it, and displayHost() gives either the host itself or that form.
TEST(HostDisplay, AsciiFormIsQtsAndReadsBack) {
    std::vector<std::string> hosts = spoofing::singleCodePointHosts();
    const std::vector<std::string> spoofs = spoofing::spoofedHosts(20261226, 20000);
    hosts.insert(hosts.end(), spoofs.begin(), spoofs.end());
    std::size_t unicode = 0, shownAscii = 0, failures = 0;
    for (std::size_t at = 0; at < hosts.size(); at += hostStride) {
        const std::string& written = hosts[at];
        const std::string host = url::Url("https://" + written + "/").getHost();
        const std::string ascii = asciiForm(host);
        if (ascii == host) {
            continue;
        }
        ++unicode;
        const std::string qt = QUrl::toAce(QString::fromStdString(host)).toStdString();
        const std::string shown = url::handoff::displayHost(host);
        shownAscii += shown == ascii ? 1 : 0;
        const bool good = ascii == qt && (shown == host || shown == ascii) &&
                          sameHost(url::Url("https://" + ascii + "/").getHost(), host);
        if (!good && ++failures <= 20) {
            ADD_FAILURE() << host << ": ASCII form " << ascii << ", Qt's " << qt << ", shown "
                          << shown << ", read back as "
                          << url::Url("https://" + ascii + "/").getHost();
        }
    }
    EXPECT_EQ(failures, 0u);
    // Both kinds occur, or the comparison above has not tried what it is for.
    EXPECT_GT(unicode, 100000u / hostStride);
    EXPECT_GT(shownAscii, 10000u / hostStride);
    EXPECT_LT(shownAscii, unicode);
}

// An IPv6 address, which getHost() gives without brackets, has no labels: displayHost() gives it
// as it is, with a zone ID beyond ASCII too, where an ASCII form of its "labels" would be no host.
TEST(HostDisplay, LeavesAnIpv6AddressAsItIs) {
    for (const std::string text :
         {"http://[::1]/", "http://[::ffff:127.0.0.1]/", "http://[fe80::1%25g\xD0\xBE\xD0\xBEgle]/",
          "http://[fe80::1%25x.g\xD0\xBE\xD0\xBEgle]/"}) {
        const std::string host = url::Url(text).getHost();
        ASSERT_NE(host.find(':'), std::string::npos) << text;
        EXPECT_EQ(url::handoff::displayHost(host), host) << text;
    }
}

// forDisplay() puts the shown host where the host is, whatever surrounds it.
TEST(HostDisplay, ForDisplayReplacesTheHostOnly) {
    const std::vector<std::string> around = {"https://",     "https://user@", "https://u:p@",
                                             "http://u%40@", "ftp://",        "wss://a:b%3A@",
                                             "//",           "//u:p@",        "x-y.z+1://"};
    const std::vector<std::string> after = {
        "/", ":8080/", "/p?q#f", "?x=g\xD0\xBE\xD0\xBEgle.com", "#g\xD0\xBE\xD0\xBE", ":1/a@b"};
    for (const std::string& before : around) {
        for (const std::string& tail : after) {
            const url::Url parsed(before + "g\xD0\xBE\xD0\xBEgle.com" + tail);
            const std::string shown = url::handoff::forDisplay(parsed);
            // A scheme that is not special to WHATWG parsers gets the opaque host's escapes.
            const bool special = before.rfind("x-y", 0) != 0;
            EXPECT_NE(shown.find(special ? "xn--ggle-55da.com" : "g%D0%BE%D0%BEgle.com"),
                      std::string::npos)
                << shown;
            EXPECT_EQ(url::Url(shown).getHost(), parsed.getHost()) << shown;
            EXPECT_EQ(url::Url(shown).toString(), parsed.toString()) << shown;
        }
    }
}

}  // namespace
