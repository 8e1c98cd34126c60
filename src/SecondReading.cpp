// SPDX-License-Identifier: MIT
#include "SecondReading.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QLatin1String>
#include <QString>
#include <QUrl>
#include <cstring>

#include "AsciiHostChoice.h"
#include "EncodedLabel.h"
#include "HostScan.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

namespace {

// Whether the UTF-8 at `b` (n bytes) starts with a character that IDNA 2003's preparation maps
// to nothing (RFC 3454's table B.1: U+00AD, U+034F, U+1806, U+180B to U+180D, U+200B to
// U+200D, U+2060, U+FE00 to U+FE0F, U+FEFF).
bool startsMappedToNothing(const unsigned char* b, std::size_t n) {
    if (n >= 2 && ((b[0] == 0xC2 && b[1] == 0xAD) || (b[0] == 0xCD && b[1] == 0x8F))) {
        return true;
    }
    if (n < 3) {
        return false;
    }
    switch (b[0]) {
        case 0xE1:
            return b[1] == 0xA0 && (b[2] == 0x86 || (b[2] >= 0x8B && b[2] <= 0x8D));
        case 0xE2:
            return (b[1] == 0x80 && b[2] >= 0x8B && b[2] <= 0x8D) || (b[1] == 0x81 && b[2] == 0xA0);
        case 0xEF:
            return (b[1] == 0xB8 && b[2] >= 0x80 && b[2] <= 0x8F) || (b[1] == 0xBB && b[2] == 0xBF);
        default:
            return false;
    }
}

// Whether the UTF-8 at `b` is one of the dots other than '.' that a name may hold (U+3002,
// U+FF0E, U+FF61).
bool startsOtherDot(const unsigned char* b, std::size_t n) {
    return n == 3 && ((b[0] == 0xE3 && b[1] == 0x80 && b[2] == 0x82) ||
                      (b[0] == 0xEF && b[1] == 0xBC && b[2] == 0x8E) ||
                      (b[0] == 0xEF && b[1] == 0xBD && b[2] == 0xA1));
}

bool holdsEmptyLabel(const QUrl& url) {
    const QString host = url.host(QUrl::FullyDecoded);
    return host.startsWith(QLatin1Char('.')) || host.contains(QLatin1String(".."));
}

// Qt 5 reads the labels of a name between the dots other than '.' as it reads them between
// '.', but not the name: it decodes a name only under a top-level domain on its list, which it
// takes to be what follows the last '.', so that a name whose last labels another dot divides
// stays in ASCII form (http://ü。de/ and http://ü.de．/ have the hosts xn--tda.de and
// xn--tda.de.), and a label that its preparation maps to nothing leaves an empty one
// (http://\u200C。de/ has the host .de). The printed text, with '.' there, then reads back as
// another host (ü.de) or as none. The URL is read again from that text, so that it is the one
// its text gives, or invalid where that text is, as it is for a name with a label that the
// preparation empties, which Qt 6 refuses.
void readAgainFromText(QUrl& url) {
    // An invalid URL prints no text.
    if (!url.isValid()) {
        return;
    }
    const QString host = url.host(QUrl::FullyDecoded);
    if (!host.isEmpty() && !host.contains(QLatin1Char(':'))) {
        url = QUrl(url.url(QUrl::PrettyDecoded), QUrl::TolerantMode);
    }
}

}  // namespace

// In one pass: an ASCII byte other than '%', or a UTF-8 continuation byte, costs one
// comparison.
unsigned hostTextMarks(const char* data, std::size_t from, std::size_t to) {
    unsigned marks = 0;
    for (std::size_t i = from; i < to; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0xC2 && c != '%') {
            continue;
        }
        unsigned char b[3] = {0, 0, 0};
        std::size_t n = 0;
        if (c == '%') {
            for (std::size_t k = i; n < 3 && to - k >= 3 && data[k] == '%' &&
                                    hexValue(data[k + 1]) >= 0 && hexValue(data[k + 2]) >= 0;
                 k += 3) {
                b[n++] =
                    static_cast<unsigned char>(hexValue(data[k + 1]) * 16 + hexValue(data[k + 2]));
            }
        } else {
            for (; n < 3 && i + n < to; ++n) {
                b[n] = static_cast<unsigned char>(data[i + n]);
            }
        }
        marks |= (startsOtherDot(b, n) ? otherDot : 0U) |
                 (startsMappedToNothing(b, n) ? mappedToNothing : 0U);
    }
    return marks;
}

// As the first look (userInputMayNeedHostReadback) takes them: the authority at its start and
// the one after its first "//". A path, whose share's host ends only at the next separator,
// and on Windows text with a backslash are looked at whole.
unsigned userInputHostTextMarks(const char* data, std::size_t size) {
    bool whole = size > 0 && data[0] == '/';
#if defined(_WIN32)
    whole = whole || std::memchr(data, '\\', size) != nullptr;
#endif
    if (whole) {
        return hostTextMarks(data, 0, size);
    }
    unsigned marks = hostTextMarks(data, 0, authorityEnd(data, size, 0));
    const std::size_t authority = authorityAfterFirstDoubleSlash(data, size);
    if (authority < size) {
        marks |= hostTextMarks(data, authority, authorityEnd(data, size, authority));
    }
    return marks;
}

bool readAgainWhereMarked(Holder& holder, unsigned marks) {
    if ((marks & otherDot) == 0 &&
        ((marks & mappedToNothing) == 0 || !holdsEmptyLabel(holder.url))) {
        return false;
    }
    const QString printedHost = holder.url.host(QUrl::FullyDecoded);
    readAgainFromText(holder.url);
    keepAsciiHost(holder, printedHost, false);
    return true;
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
#endif
