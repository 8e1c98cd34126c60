// SPDX-License-Identifier: MIT
#include "HostReadback.h"

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QLatin1String>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tesk {
namespace format {
namespace url {
namespace internal {

namespace {

// RFC 3492's parameters for Punycode.
constexpr std::uint32_t base = 36;
constexpr std::uint32_t tMin = 1;
constexpr std::uint32_t tMax = 26;
constexpr std::uint32_t skew = 38;
constexpr std::uint32_t damp = 700;
constexpr std::uint32_t initialBias = 72;
constexpr std::uint32_t initialN = 0x80;
constexpr std::uint32_t maxInt = 0x7FFFFFFF;
// A label holds at most 63 characters.
constexpr std::size_t maxLabel = 63;

std::uint32_t adapt(std::uint32_t delta, std::uint32_t points, bool first) {
    delta /= first ? damp : 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((base - tMin) * tMax) / 2) {
        delta /= base - tMin;
        k += base;
    }
    return k + (base - tMin + 1) * delta / (delta + skew);
}

std::uint32_t threshold(std::uint32_t k, std::uint32_t bias) {
    return k <= bias ? tMin : (k >= bias + tMax ? tMax : k - bias);
}

std::uint32_t digitValue(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint32_t>(c - 'a');
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0') + 26;
    }
    return base;
}

char digitChar(std::uint32_t digit) {
    return static_cast<char>(digit < 26 ? 'a' + digit : '0' + (digit - 26));
}

// RFC 3492's decoder, on the lower-case Punycode after "xn--": false where the RFC fails.
bool decodePunycode(const char* in, std::size_t size, char32_t* out, std::size_t& count) {
    std::size_t basic = 0;
    for (std::size_t i = size; i > 0; --i) {
        if (in[i - 1] == '-') {
            basic = i - 1;
            break;
        }
    }
    count = 0;
    for (std::size_t i = 0; i < basic; ++i) {
        out[count++] = static_cast<unsigned char>(in[i]);
    }
    std::uint32_t n = initialN;
    std::uint32_t i = 0;
    std::uint32_t bias = initialBias;
    for (std::size_t at = basic > 0 ? basic + 1 : 0; at < size;) {
        const std::uint32_t oldI = i;
        std::uint32_t w = 1;
        for (std::uint32_t k = base;; k += base) {
            if (at >= size) {
                return false;
            }
            const std::uint32_t digit = digitValue(in[at++]);
            if (digit >= base || digit > (maxInt - i) / w) {
                return false;
            }
            i += digit * w;
            const std::uint32_t t = threshold(k, bias);
            if (digit < t) {
                break;
            }
            if (w > maxInt / (base - t)) {
                return false;
            }
            w *= base - t;
        }
        const auto points = static_cast<std::uint32_t>(count + 1);
        bias = adapt(i - oldI, points, oldI == 0);
        if (i / points > maxInt - n || count == maxLabel) {
            return false;
        }
        n += i / points;
        i %= points;
        std::memmove(out + i + 1, out + i, (count - i) * sizeof(char32_t));
        out[i] = n;
        ++count;
        ++i;
    }
    return true;
}

// RFC 3492's encoder: whether the code points encode to exactly the Punycode given.
bool encodesTo(const char32_t* points, std::size_t count, const char* in, std::size_t size) {
    char encoded[2 * maxLabel + 8];
    std::size_t length = 0;
    const auto put = [&](char c) {
        if (length == sizeof(encoded)) {
            return false;
        }
        encoded[length++] = c;
        return true;
    };
    std::size_t handled = 0;
    for (std::size_t j = 0; j < count; ++j) {
        if (points[j] < 0x80) {
            put(static_cast<char>(points[j]));
            ++handled;
        }
    }
    const std::size_t basic = handled;
    if (basic > 0 && !put('-')) {
        return false;
    }
    std::uint32_t n = initialN;
    std::uint32_t delta = 0;
    std::uint32_t bias = initialBias;
    while (handled < count) {
        char32_t m = 0x10FFFF + 1;
        for (std::size_t j = 0; j < count; ++j) {
            if (points[j] >= n && points[j] < m) {
                m = points[j];
            }
        }
        delta += (m - n) * static_cast<std::uint32_t>(handled + 1);
        n = m;
        for (std::size_t j = 0; j < count; ++j) {
            if (points[j] < n) {
                ++delta;
            }
            if (points[j] == n) {
                std::uint32_t q = delta;
                for (std::uint32_t k = base;; k += base) {
                    const std::uint32_t t = threshold(k, bias);
                    if (q < t) {
                        break;
                    }
                    if (!put(digitChar(t + (q - t) % (base - t)))) {
                        return false;
                    }
                    q = (q - t) / (base - t);
                }
                if (!put(digitChar(q))) {
                    return false;
                }
                bias = adapt(delta, static_cast<std::uint32_t>(handled + 1), handled == basic);
                delta = 0;
                ++handled;
            }
        }
        ++delta;
        ++n;
    }
    return length == size && std::memcmp(encoded, in, size) == 0;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Code points that Qt 5's preparation of a name (RFC 3491: case folding, NFKC, the prohibited
// and bidirectional checks) leaves as they are wherever they stand beside each other: lower-case
// ASCII letters, digits and '-', and of the scripts most names use the lower-case letters and
// syllables that no mapping changes, compose with nothing that follows, are no combining marks
// and are written left to right. Code points outside are not wrong, only left to Qt to judge.
bool keptByPreparation(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    }
    return (c >= 0xE0 && c <= 0xFF && c != 0xF7) ||                   // Latin-1 lower case
           (c >= 0x3AC && c <= 0x3CE && c != 0x3B0 && c != 0x3C2) ||  // Greek lower case
           (c >= 0x430 && c <= 0x45F) ||                              // Cyrillic lower case
           (c >= 0x3041 && c <= 0x3094) ||                            // Hiragana
           (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC ||             // Katakana
           (c >= 0x4E00 && c <= 0x9FA5) ||                            // CJK ideographs
           (c >= 0xAC00 && c <= 0xD7A3);                              // Hangul syllables
}

#endif

}  // namespace

LabelReading readEncodedLabel(const char* label, std::size_t size) {
    if (size < 4 || size > maxLabel || std::memcmp(label, "xn--", 4) != 0) {
        return LabelReading::unknown;
    }
    char32_t points[maxLabel];
    std::size_t count = 0;
    if (!decodePunycode(label + 4, size - 4, points, count) || count == 0) {
        return LabelReading::unknown;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    bool kept = true;
    for (std::size_t j = 0; j < count; ++j) {
        const char32_t c = points[j];
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return LabelReading::lost;
        }
        kept = kept && keptByPreparation(c);
    }
    if (!kept) {
        return LabelReading::unknown;
    }
#else
    // Qt 6 holds every code point and checks what it decodes as browsers do; it only reads more
    // encodings than the canonical one.
    for (std::size_t j = 0; j < count; ++j) {
        if (points[j] > 0x10FFFF || (points[j] >= 0xD800 && points[j] <= 0xDFFF)) {
            return LabelReading::unknown;
        }
    }
#endif
    return encodesTo(points, count, label + 4, size - 4) ? LabelReading::exact
                                                         : LabelReading::unknown;
}

// Qt keeps a host name in its Unicode form: it decodes each ASCII-compatible (xn--) label when
// it parses, under the top-level domains on its list. Qt 5's decoder keeps only 16 bits of each
// code point, so a label of code points above U+FFFF decodes to other characters, delimiters
// among them: xn--ab-6l4n.de becomes a@b.de, xn--b80i.jp becomes a.jp, and a leading '['
// (U+1005B) makes QUrl::host() drop the name's first and last characters as if they were an
// IPv6 literal's brackets. Qt 6 holds every code point, but decodes more encodings than the
// canonical one (xn--b80.jp, which browsers refuse, as 膑.jp). Such a host is kept in the ASCII
// form its text gave, which the readers print instead of Qt's. Which labels those are follows
// from their Punycode alone (readEncodedLabel); the few labels that it leaves open are left to
// Qt's own proof, whether the Unicode form encodes back to the ASCII form.
namespace {

// Whether a host may hold an ASCII-compatible (xn--) label once the parse has decoded its
// escapes and prepared the name: an ASCII host only with "--", another only with two of the
// characters that the preparation makes '-' (itself, U+FE63 and U+FF0D; in UTF-8 every
// character led by the byte 0xEF is counted), and either with an escape.
template <typename Unit>
bool hostMayHoldEncodedLabel(const Unit* data, HostSpan host) {
    bool ascii = true;
    int hyphens = 0;
    for (std::size_t i = host.from; i < host.to; ++i) {
        const unsigned c = unitOf(data[i]);
        if (c == '%' || (c == '-' && i + 1 < host.to && unitOf(data[i + 1]) == '-')) {
            return true;
        }
        ascii = ascii && c < 0x80;
        if (c == '-' || (sizeof(Unit) == 1 ? c == 0xEF : (c == 0xFE63 || c == 0xFF0D))) {
            ++hyphens;
        }
    }
    return !ascii && hyphens >= 2;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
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

// Whether the UTF-8 at `b` starts with one of the dots other than '.' that a name may hold
// (U+3002, U+FF0E, U+FF61).
bool startsWideDot(const unsigned char* b, std::size_t n) {
    return n == 3 && ((b[0] == 0xE3 && b[1] == 0x80 && b[2] == 0x82) ||
                      (b[0] == 0xEF && b[1] == 0xBC && b[2] == 0x8E) ||
                      (b[0] == 0xEF && b[1] == 0xBD && b[2] == 0xA1));
}

// What in a host's text Qt 5 reads so that its printed text does not give the URL back.
enum HostTextMark : unsigned {
    // A dot other than '.'.
    wideDot = 1,
    // A character that the preparation maps to nothing: a label of those alone comes out empty
    // (http://x.\u200B.example/ has the host x..example), and Qt 5 reads the printed text of a
    // host with an empty label as no URL.
    mappedToNothing = 2,
};

// The marks of [from, to), in UTF-8 or escaped, in one pass: an ASCII byte other than '%', or
// a UTF-8 continuation byte, costs one comparison.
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
        marks |= (startsWideDot(b, n) ? wideDot : 0U) |
                 (startsMappedToNothing(b, n) ? mappedToNothing : 0U);
    }
    return marks;
}

// The marks of the parts of text that fromUserInput may read a host from, as
// userInputMayHoldEncodedLabel looks at them: the authority at its start and the one after its
// first "//". A path, whose share's host ends only at the next separator, and on Windows text
// with a backslash are looked at whole.
unsigned userInputHostTextMarks(const char* data, std::size_t size) {
    bool whole = size > 0 && data[0] == '/';
#if defined(_WIN32)
    whole = whole || std::memchr(data, '\\', size) != nullptr;
#endif
    if (whole) {
        return hostTextMarks(data, 0, size);
    }
    const auto authorityEnd = [data, size](std::size_t at) {
        while (at < size && !endsAuthority(data[at])) {
            ++at;
        }
        return at;
    };
    unsigned marks = hostTextMarks(data, 0, authorityEnd(0));
    const void* found = std::memchr(data, '/', size);
    if (found) {
        const auto slash = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (slash + 1 < size && data[slash + 1] == '/') {
            marks |= hostTextMarks(data, slash + 2, authorityEnd(slash + 2));
        }
    }
    return marks;
}

bool holdsEmptyLabel(const QUrl& url) {
    const QString host = url.host(QUrl::FullyDecoded);
    return host.startsWith(QLatin1Char('.')) || host.contains(QLatin1String(".."));
}

// Qt 5 reads the labels of a name between the dots other than '.' (U+3002, U+FF0E, U+FF61) as
// it reads them between '.', but not the name: it decodes a name only under a top-level domain
// on its list, which it takes to be what follows the last '.', so that a name whose last
// labels another dot divides stays in ASCII form (http://ü。de/ and http://ü.de．/ have the
// hosts xn--tda.de and xn--tda.de.), and a label that its preparation maps to nothing leaves
// an empty one (http://\u200C。de/ has the host .de). The printed text, with '.' there, then
// reads back as another host (ü.de) or as none. The URL is read again from that text, so that
// it is the one its text gives, or invalid where that text is, as it is for a name with a label
// that the preparation empties (mappedToNothing), which Qt 6 refuses.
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
#endif

bool isLetterDigitHyphen(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Whether every ASCII-compatible label among the names in [from, to) of ASCII text reads
// exactly on Qt 5. A label is a longest run of letters, digits, hyphens and underscores, which
// is what any host's label is in text without escapes.
bool encodedLabelsReadExactly(const char* data, std::size_t from, std::size_t to) {
    char label[maxLabel];
    for (std::size_t i = from; i < to;) {
        if (!isLetterDigitHyphen(data[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < to && isLetterDigitHyphen(data[end])) {
            ++end;
        }
        const std::size_t size = end - i;
        if (size >= 4 && (data[i] | 0x20) == 'x' && (data[i + 1] | 0x20) == 'n' &&
            data[i + 2] == '-' && data[i + 3] == '-') {
            if (size > maxLabel) {
                return false;
            }
            for (std::size_t j = 0; j < size; ++j) {
                const char c = data[i + j];
                label[j] = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
            }
            if (readEncodedLabel(label, size) != LabelReading::exact) {
                return false;
            }
        }
        i = end;
    }
    return true;
}

// Whether [from, to) is ASCII without a backslash and without an escape that a name could take
// as its own: one of a letter, a digit, '-', '.', '_' or a non-ASCII byte. Any other escaped
// byte in a host makes it invalid, and stops a label as the '%' does.
bool isAsciiWithoutNameEscapes(const char* data, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
            return false;
        }
        if (c == '%' && i + 2 < to && hexValue(data[i + 1]) >= 0 && hexValue(data[i + 2]) >= 0) {
            const auto byte = static_cast<char>(hexValue(data[i + 1]) * 16 + hexValue(data[i + 2]));
            if (isLetterDigitHyphen(byte) || byte == '.' ||
                static_cast<unsigned char>(byte) >= 0x80) {
                return false;
            }
        }
    }
    return true;
}

const ushort* unitsOf(const QString& text) { return text.utf16(); }
std::size_t sizeOf(const QString& text) { return static_cast<std::size_t>(text.size()); }

// The host text that QUrl::fromLocalFile reads from a path: what follows a leading "//" up to
// the next '/', without a WebDAV "@SSL" tag.
QString localFileHostText(const QString& path) {
    const QString separated = QDir::fromNativeSeparators(path);
    if (!separated.startsWith(QLatin1String("//"))) {
        return QString();
    }
    const auto slash = separated.indexOf(QLatin1Char('/'), 2);
    QString host = separated.mid(2, slash < 0 ? -1 : slash - 2);
    if (host.endsWith(QLatin1String("@SSL"), Qt::CaseInsensitive)) {
        host.chop(4);
    }
    return host;
}

// Only a name of letters, digits, hyphens, underscores and dots with an ASCII-compatible label may
// stand in for Qt's host. fromAce() drops what it cannot read, so that a candidate holding a NUL or
// a delimiter ("http\0]") could otherwise decode to Qt's host and be printed in its place.
bool isAsciiCompatibleName(const QString& name) {
    const bool lettersDigitsHyphensDots = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        const auto u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_';
    });
    return lettersDigitsHyphensDots &&
           (name.startsWith(QLatin1String("xn--")) || name.contains(QLatin1String(".xn--")));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Whether Qt 5 decoded an ASCII-compatible label of the name that it reads as other characters:
// one that Qt's host does not hold as a label of its own in ASCII form. Qt leaves some of them
// undecoded, and then its host may still be the name.
bool decodedLostLabel(const QString& host, const QString& ascii) {
    const QByteArray bytes = ascii.toLatin1();
    const char* data = bytes.constData();
    const auto size = static_cast<std::size_t>(bytes.size());
    for (std::size_t from = 0; from <= size;) {
        const void* dot = std::memchr(data + from, '.', size - from);
        const std::size_t to =
            dot ? static_cast<std::size_t>(static_cast<const char*>(dot) - data) : size;
        if (readEncodedLabel(data + from, to - from) == LabelReading::lost) {
            const QString label = QString::fromLatin1(data + from, static_cast<int>(to - from));
            bool held = false;
            for (int at = host.indexOf(label); at >= 0 && !held; at = host.indexOf(label, at + 1)) {
                const int after = at + label.size();
                held = (at == 0 || host.at(at - 1) == QLatin1Char('.')) &&
                       (after == host.size() || host.at(after) == QLatin1Char('.'));
            }
            if (!held) {
                return true;
            }
        }
        from = to + 1;
    }
    return false;
}

#endif

// Whether Qt's Unicode form of the host encodes back to the ASCII form. Qt 5's encoder punycodes
// each half of a surrogate pair on its own, the mirror of its decoder's fault, so a host with a
// character above U+FFFF encodes back there to the text it came from although another name
// encodes that character (xn--cd9bq2e.com reads as U+20000 .com, which browsers write as
// xn--j50i.com): such a host never counts as encoding back.
bool encodesBack(const QUrl& url, const QString& host, const QString& ascii) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (std::any_of(host.cbegin(), host.cend(), [](QChar c) { return c.isSurrogate(); })) {
        return false;
    }
#else
    Q_UNUSED(host)
#endif
    return url.host(QUrl::EncodeUnicode) == ascii;
}

// Whether Qt's host is what Qt 5 reads from the ASCII form, which makes the ASCII form the text
// Qt read the host from. A name that Qt 5 decodes to one starting with '[' loses its first and
// last characters in QUrl::host().
bool isReadFrom(const QString& host, const QString& ascii) {
    const QString decoded = QUrl::fromAce(ascii.toLatin1());
    return decoded == host || (decoded.startsWith(QLatin1Char('[')) && decoded.size() >= 2 &&
                               decoded.mid(1, decoded.size() - 2) == host);
}

// The host text with its escapes decoded, as a parse in tolerant mode decodes them: a leading
// U+FEFF stays, which QUrl::fromPercentEncoding, through QString::fromUtf8, would drop.
QString decodedKeepingByteOrderMark(const QString& hostText) {
    const QString decoded =
        QString::fromUtf8(QByteArray(".") + QByteArray::fromPercentEncoding(hostText.toUtf8()));
    return decoded.mid(1);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Where Qt 5's host is neither the name nor read from its ASCII form, the rules above have not
// told what Qt 5 made of the name (a label of Punycode beside one that Qt 5 reads otherwise
// than a browser): the URL is then the one its printed text gives, as with another dot, or
// empty where that reading does not print itself either.
// Whether Qt reads the URL's printed text as the same host and text.
bool printsBack(const QUrl& url) {
    const QString printed = url.url(QUrl::PrettyDecoded);
    const QUrl reread(printed, QUrl::TolerantMode);
    return reread.url(QUrl::PrettyDecoded) == printed &&
           reread.host(QUrl::FullyDecoded) == url.host(QUrl::FullyDecoded);
}

void settleOnPrintedText(QUrl& url) {
    if (!url.isValid() || printsBack(url)) {
        return;
    }
    const QUrl reread(url.url(QUrl::PrettyDecoded), QUrl::TolerantMode);
    if (!reread.isValid() || printsBack(reread)) {
        url = reread;
    } else {
        url.clear();
    }
}

// Whether Qt reads the name as the host. Beside a lost label, fromAce() may not tell: it keeps
// a label of Punycode that is not the shortest or is cut short (xn--td), which a parse decodes
// where the text spelled the label beyond ASCII (xn--td\u00AD, whose U+00AD the preparation
// removes, reads as ü).
bool readsAsHost(const QString& name, const QString& host) {
    QUrl probe;
    probe.setHost(name, QUrl::TolerantMode);
    return probe.host(QUrl::FullyDecoded) == host;
}
#endif

// Keeps the ASCII form of hostText's name when Qt's host is not the name it spells. hostText
// is a candidate: it counts only if Qt 5 reads its ASCII form as exactly the host the URL
// holds.
void keepAsciiHost(Holder& holder, const QString& hostText, bool percentEncoded) {
    if (hostText.isEmpty() ||
        !hostMayHoldEncodedLabel(unitsOf(hostText), HostSpan{0, sizeOf(hostText), true})) {
        return;
    }
    // A parse in tolerant mode decodes the host's escapes before it reads the name.
    const QString name = percentEncoded && hostText.contains(QLatin1Char('%'))
                             ? decodedKeepingByteOrderMark(hostText)
                             : hostText;
    // Qt's ASCII form of an ASCII name is the name in lower case.
    const bool asciiName =
        std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString ascii = asciiName ? name.toLower() : QString::fromLatin1(QUrl::toAce(name));
    if (!isAsciiCompatibleName(ascii)) {
        return;
    }
    const QString host = holder.url.host(QUrl::FullyDecoded);
    if (host == ascii) {
        return;
    }
    if (host.isEmpty()) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        // Qt 5 reads a lost label that decodes to '[' and one more character ("xn--oq7c." as
        // "[.") as an IPv6 literal's brackets, and gives no host at all.
        if (QUrl::fromAce(ascii.toLatin1()).startsWith(QLatin1Char('[')) &&
            isReadFrom(host, ascii)) {
            holder.asciiHost = ascii;
        }
#endif
        return;
    }
    // As for a host in ASCII text (keepTextAsciiHost): where each ASCII-compatible label of the
    // ASCII form reads exactly, Qt's form stands, since Qt reads the ASCII form's text as that
    // form again (Qt 6 maps a decoded U+FEFF to nothing: http://xn--a-6m0i.d%65/ and
    // http://xn--a-6m0i.de/ both have the host a.de).
    const QByteArray asciiBytes = ascii.toLatin1();
    if (encodedLabelsReadExactly(asciiBytes.constData(), 0,
                                 static_cast<std::size_t>(asciiBytes.size()))) {
        return;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const bool lost = decodedLostLabel(host, ascii);
#else
    const bool lost = false;
#endif
    if (!lost && encodesBack(holder.url, host, ascii)) {
        return;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // The ASCII form stands in where Qt reads it as the host, or where Qt reads the name itself
    // as the host and Qt's form is a lost label's or does not print back.
    if (isReadFrom(host, ascii) || ((lost || !printsBack(holder.url)) && readsAsHost(name, host))) {
        holder.asciiHost = ascii;
        return;
    }
    settleOnPrintedText(holder.url);
#else
    if (isReadFrom(host, ascii)) {
        holder.asciiHost = ascii;
    }
#endif
}

QString urlHostText(const QString& text) {
    const HostSpan host = urlHost(unitsOf(text), sizeOf(text));
    return host.found ? text.mid(static_cast<int>(host.from), static_cast<int>(host.to - host.from))
                      : QString();
}

// Whether any text that fromUserInput may read a host from holds one that may hold an
// ASCII-compatible label: the URL's host, the host of an authority at the start, or a share's
// host after two slashes or backslashes. Text that starts or ends with what may be a space
// outside ASCII takes the full check. Gives the text without ASCII spaces around it.
// The length of the space that QString::trimmed() removes (QChar::isSpace: ASCII's, U+0085
// and the separators of Unicode) at the start or the end of [begin, end), else 0.
std::size_t spaceLength(const std::string& text, std::size_t begin, std::size_t end, bool atEnd) {
    const char c = atEnd ? text[end - 1] : text[begin];
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    static const char* const spaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    if (static_cast<unsigned char>(c) < 0x80) {
        return 0;
    }
    for (const char* space : spaces) {
        const std::size_t length = std::strlen(space);
        if (end - begin >= length &&
            text.compare(atEnd ? end - length : begin, length, space) == 0) {
            return length;
        }
    }
    return 0;
}

bool userInputMayHoldEncodedLabel(const std::string& text, std::size_t& begin, std::size_t& end) {
    begin = 0;
    end = text.size();
    for (std::size_t length = 0;
         begin < end && (length = spaceLength(text, begin, end, false)) > 0;) {
        begin += length;
    }
    for (std::size_t length = 0;
         end > begin && (length = spaceLength(text, begin, end, true)) > 0;) {
        end -= length;
    }
    if (begin == end) {
        return false;
    }
    if (std::memchr(text.data(), '\\', text.size()) != nullptr) {
        return true;
    }
    const char* data = text.data() + begin;
    const std::size_t size = end - begin;
    // Every candidate host lies in the text up to the end of the authority after the first '/'
    // and the byte after it, or in the authority at the start.
    const void* first = std::memchr(data, '/', size);
    const std::size_t slash =
        first ? static_cast<std::size_t>(static_cast<const char*>(first) - data) : size;
    if (!authorityMayHoldEncodedLabel(data, size, 0) &&
        !(slash + 2 < size && authorityMayHoldEncodedLabel(data, size, slash + 2))) {
        return false;
    }
    const HostSpan asUrl = urlHost(data, size);
    if (asUrl.found && hostMayHoldEncodedLabel(data, asUrl)) {
        return true;
    }
    if (hostMayHoldEncodedLabel(data, authorityHost(data, size, 0))) {
        return true;
    }
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (size > 2 && separator(data[0]) && separator(data[1])) {
        std::size_t to = 2;
        while (to < size && !separator(data[to])) {
            ++to;
        }
        return hostMayHoldEncodedLabel(data, HostSpan{2, to, true});
    }
    return false;
}

}  // namespace

namespace {

void keepTextAsciiHost(Holder& holder, const std::string& text, const QString& converted,
                       HostSpan host) {
    const char* data = text.data();
    if (!hostMayHoldEncodedLabel(data, host)) {
        return;
    }
    // The common case, a host in ASCII without escapes, is decided from its labels alone.
    if (isAsciiWithoutNameEscapes(data, host.from, host.to) &&
        encodedLabelsReadExactly(data, host.from, host.to)) {
        return;
    }
    keepAsciiHost(holder, urlHostText(converted), true);
}

}  // namespace

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
namespace {

// Where the host's text holds another dot, or a character that the preparation removes and
// Qt's host an empty label, reads the URL again from its printed text, keeping Qt's ASCII form
// of the host where it is one; whether it did.
bool readAgainWhereMarked(Holder& holder, unsigned marks) {
    if ((marks & wideDot) == 0 &&
        ((marks & mappedToNothing) == 0 || !holdsEmptyLabel(holder.url))) {
        return false;
    }
    const QString printedHost = holder.url.host(QUrl::FullyDecoded);
    readAgainFromText(holder.url);
    keepAsciiHost(holder, printedHost, false);
    return true;
}

}  // namespace
#endif

void keepAsciiHostOfText(Holder& holder, const std::string& text, const QString& converted) {
    const HostSpan host = urlHost(text.data(), text.size());
    if (!host.found) {
        return;
    }
    keepTextAsciiHost(holder, text, converted, host);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // A kept ASCII form prints with '.' and reads back; Qt's host may not. Where Qt's host is
    // an ASCII form, the URL read again may keep that (its labels lost on Qt 5).
    if (holder.asciiHost.isNull() &&
        readAgainWhereMarked(holder, hostTextMarks(text.data(), host.from, host.to)) &&
        holder.asciiHost.isNull()) {
        keepTextAsciiHost(holder, text, converted, host);
    }
#endif
}

// After QUrl::fromUserInput(text), which reads a local path with fromLocalFile, and other text
// as a URL or as one that follows "http://". The host text is taken only from the reading Qt
// took, decided as Qt decides it: the text itself when it parses as a valid URL with a scheme
// and the other reading has no port (else "host:port" would read as a scheme). The other
// reading's host may decode on Qt 5 to the same name, and would then stand in for another.
namespace {

void keepUserInputAsciiHost(Holder& holder, const std::string& text, const QString& converted,
                            std::size_t begin, std::size_t end) {
    // Text without a backslash whose candidate hosts are ASCII without escapes is decided from
    // their labels: the host of the URL reading, of the reading after "http://", and of a share.
    const char* data = text.data() + begin;
    const std::size_t size = end - begin;
    const auto readsExactly = [data](HostSpan host) {
        return isAsciiWithoutNameEscapes(data, host.from, host.to) &&
               encodedLabelsReadExactly(data, host.from, host.to);
    };
    if (std::memchr(text.data(), '\\', text.size()) == nullptr &&
        readsExactly(authorityHost(data, size, 0))) {
        const HostSpan asUrl = urlHost(data, size);
        bool exact = !asUrl.found || readsExactly(asUrl);
        if (exact && size > 2 && data[0] == '/' && data[1] == '/') {
            const void* slash = std::memchr(data + 2, '/', size - 2);
            const std::size_t to =
                slash ? static_cast<std::size_t>(static_cast<const char*>(slash) - data) : size;
            exact = readsExactly(HostSpan{2, to, true});
        }
        if (exact) {
            return;
        }
    }
    const QString trimmed = converted.trimmed();
    if (QDir::isAbsolutePath(trimmed)) {
        keepAsciiHost(holder, localFileHostText(trimmed), false);
        return;
    }
    const QString prepended = QLatin1String("http://") + trimmed;
    const QUrl asUrl(trimmed, QUrl::TolerantMode);
    const bool tookText = asUrl.isValid() && !asUrl.scheme().isEmpty() &&
                          QUrl(prepended, QUrl::TolerantMode).port() == -1;
    keepAsciiHost(holder, urlHostText(tookText ? trimmed : prepended), true);
}

}  // namespace

void keepAsciiHostOfUserInput(Holder& holder, const std::string& text, const QString& converted) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (userInputMayHoldEncodedLabel(text, begin, end)) {
        keepUserInputAsciiHost(holder, text, converted, begin, end);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // A kept ASCII form prints with '.' and reads back; Qt's host may not.
    if (holder.asciiHost.isNull() &&
        readAgainWhereMarked(holder, userInputHostTextMarks(text.data() + begin, end - begin)) &&
        holder.asciiHost.isNull() && userInputMayHoldEncodedLabel(text, begin, end)) {
        keepUserInputAsciiHost(holder, text, converted, begin, end);
    }
#endif
}

// The URL printed with the kept ASCII form of its host: Qt prints the URL with a placeholder host
// that occurs nowhere else in its text, and the placeholder is replaced.
QString withAsciiHost(const Holder& holder) {
    QUrl placed = holder.url;
    for (int n = 0;; ++n) {
        const QString placeholder = QLatin1String("h") + QString::number(n) + QLatin1String("-x");
        placed.setHost(placeholder);
        QString text = placed.url(QUrl::PrettyDecoded);
        const auto at = text.indexOf(placeholder);
        if (at < 0) {
            return holder.url.url(QUrl::PrettyDecoded);
        }
        if (text.indexOf(placeholder, at + 1) < 0) {
            text.replace(at, placeholder.size(), holder.asciiHost);
            return text;
        }
    }
}

bool mayHoldZone(const std::string& text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    const void* open = std::memchr(data, '[', size);
    if (!open) {
        return false;
    }
    const auto percent = static_cast<const char*>(std::memchr(
        open, '%', size - static_cast<std::size_t>(static_cast<const char*>(open) - data)));
    return percent && std::memchr(percent, ']', size - static_cast<std::size_t>(percent - data));
}

// QUrl takes any text after the '%' of a bracketed literal as its zone ID, ']' and '[' too, and
// prints them as they are: http://[::1%Vz]x[::1].1]:/ prints as http://[::1%25Vz]x[::1].1]/,
// which does not parse. fromUserInput takes text that reads as an IPv6 literal whole as its
// host, and some of those print as text that reads back otherwise or not at all. Only a zone ID
// that is not RFC 6874's, one or more unreserved characters, is printed again to see.
bool holdsZoneThatDoesNotReadBack(const QUrl& url) {
    // An invalid URL prints no text.
    if (!url.isValid()) {
        return false;
    }
    const QString host = url.host(QUrl::FullyDecoded);
    const auto percent = host.indexOf(QLatin1Char('%'));
    if (percent < 0 || !host.contains(QLatin1Char(':'))) {
        return false;
    }
    const auto unreserved = [](QChar c) {
        const auto u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
               u == '-' || u == '.' || u == '_' || u == '~';
    };
    if (percent + 1 < host.size() &&
        std::all_of(host.cbegin() + percent + 1, host.cend(), unreserved)) {
        return false;
    }
    const QString text = url.url(QUrl::PrettyDecoded);
    const QUrl reread(text, QUrl::TolerantMode);
    return reread.host(QUrl::FullyDecoded) != host || reread.url(QUrl::PrettyDecoded) != text;
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
