// SPDX-License-Identifier: MIT
// Qt keeps a host name in its Unicode form: it decodes each ASCII-compatible (xn--) label when
// it parses, under the top-level domains on its list. Where Qt 5 reads such a label as other
// characters (docs/host-readback.md names each way it does), or Qt 6 decodes an encoding other
// than the canonical one, the host is kept in the ASCII form its text gave, which the readers
// print instead of Qt's. Which labels those are follows from their Punycode alone
// (classifyEncodedLabel); the few labels that it leaves open are left to Qt's own proof,
// whether the Unicode form encodes back to the ASCII form.
#include "AsciiHostChoice.h"

#include <QByteArray>
#include <QChar>
#include <QLatin1String>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "EncodedLabel.h"
#include "HostScan.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

namespace {

const ushort* unitsOf(const QString& text) { return text.utf16(); }
std::size_t sizeOf(const QString& text) { return static_cast<std::size_t>(text.size()); }

// Only a name of letters, digits, hyphens, underscores and dots with an ASCII-compatible label
// may stand in for Qt's host. fromAce() drops what it cannot read, so that a candidate holding
// a NUL or a delimiter ("http\0]") could otherwise decode to Qt's host and be printed in its
// place.
bool isAsciiCompatibleName(const QString& name) {
    const bool lettersDigitsHyphensDots = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        const auto u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_';
    });
    return lettersDigitsHyphensDots &&
           (name.startsWith(QLatin1String("xn--")) || name.contains(QLatin1String(".xn--")));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Whether Qt's host holds the label as a label of its own, in ASCII form.
bool holdsLabel(const QString& host, const QString& label) {
    for (int at = host.indexOf(label); at >= 0; at = host.indexOf(label, at + 1)) {
        const int after = at + label.size();
        if ((at == 0 || host.at(at - 1) == QLatin1Char('.')) &&
            (after == host.size() || host.at(after) == QLatin1Char('.'))) {
            return true;
        }
    }
    return false;
}
#endif

// The class that decides between Qt's host and the ASCII form of the name (its letters in lower
// case): exact where every ASCII-compatible label is. On Qt 5 a lost label (isLostOnQt5) that
// Qt decoded, one that Qt's host does not hold in ASCII form, decides before any other; Qt
// leaves some of them undecoded, and such a label counts as leftToQt. Otherwise the first
// label that is not exact decides.
LabelClass decidingClass(const QString& host, const QByteArray& ascii) {
    const char* data = ascii.constData();
    const auto size = static_cast<std::size_t>(ascii.size());
    LabelClass deciding = LabelClass::exact;
    for (std::size_t from = 0; from <= size;) {
        const void* dot = std::memchr(data + from, '.', size - from);
        const std::size_t to =
            dot ? static_cast<std::size_t>(static_cast<const char*>(dot) - data) : size;
        if (to - from >= 4 && std::memcmp(data + from, "xn--", 4) == 0) {
            LabelClass labelClass = classifyEncodedLabel(data + from, to - from);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
            if (isLostOnQt5(labelClass)) {
                if (!holdsLabel(host,
                                QString::fromLatin1(data + from, static_cast<int>(to - from)))) {
                    return labelClass;
                }
                labelClass = LabelClass::leftToQt;
            }
#else
            Q_UNUSED(host)
#endif
            if (deciding == LabelClass::exact) {
                deciding = labelClass;
            }
        }
        from = to + 1;
    }
    return deciding;
}

// Whether Qt's encoder writes Qt's Unicode form of the host as the ASCII form. Qt 5's encoder
// punycodes each half of a surrogate pair on its own, the mirror of its decoder's fault, so a
// host with a character above U+FFFF encodes back there to the text it came from although
// another name encodes that character (xn--cd9bq2e.com reads as U+20000 .com, which browsers
// write as xn--j50i.com). Such a host never gets here as encoding back: the label it encodes
// back to is RFC 3492's encoding of the halves, which classifyEncodedLabel calls
// surrogateHalves, and so decidingClass has answered first. A label that Qt 5 alone reads as
// the halves (xn---he9bs6i, after a delimiter that no basic code point precedes) encodes to
// another label.
bool hostEncodesToAsciiForm(const QUrl& url, const QString& host, const QString& ascii) {
    const bool encodes = url.host(QUrl::EncodeUnicode) == ascii;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    Q_ASSERT(!encodes ||
             std::none_of(host.cbegin(), host.cend(), [](QChar c) { return c.isSurrogate(); }));
#else
    Q_UNUSED(host)
#endif
    return encodes;
}

// Whether Qt's decoder (fromAce) reads the ASCII form as Qt's host, which makes the ASCII form
// the text Qt read the host from. A name that Qt 5 decodes to one starting with '['
// (LabelClass::leadingBracket) loses its first and last characters in QUrl::host().
bool asciiFormDecodesToHost(const QString& host, const QString& ascii) {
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
// Whether Qt reads the URL's printed text as the same host and text.
bool printedTextReadsBack(const QUrl& url) {
    const QString printed = url.url(QUrl::PrettyDecoded);
    const QUrl reread(printed, QUrl::TolerantMode);
    return reread.url(QUrl::PrettyDecoded) == printed &&
           reread.host(QUrl::FullyDecoded) == url.host(QUrl::FullyDecoded);
}

// Whether Qt's parse of the name alone (setHost) gives Qt's host. Beside a lost label,
// fromAce() may not tell: it keeps a label of Punycode that is not the shortest or is cut
// short (xn--td), which a parse decodes where the text spelled the label beyond ASCII
// (xn--td\u00AD, whose U+00AD the preparation removes, reads as ü).
bool qtReadsNameAsHost(const QString& name, const QString& host) {
    QUrl probe;
    probe.setHost(name, QUrl::TolerantMode);
    return probe.host(QUrl::FullyDecoded) == host;
}
#endif

}  // namespace

QString urlHostText(const QString& text) {
    const HostSpan host = urlHost(unitsOf(text), sizeOf(text));
    return host.found ? text.mid(static_cast<int>(host.from), static_cast<int>(host.to - host.from))
                      : QString();
}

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
        // LabelClass::leadingBracket: Qt 5 reads a lost label that decodes to '[' and one more
        // character ("xn--oq7c." as "[.") as an IPv6 literal's brackets, and gives no host.
        if (QUrl::fromAce(ascii.toLatin1()).startsWith(QLatin1Char('[')) &&
            asciiFormDecodesToHost(host, ascii)) {
            holder.asciiHost = ascii;
        }
#endif
        return;
    }
    switch (decidingClass(host, ascii.toLatin1())) {
        case LabelClass::exact:
            // As for a host in ASCII text, Qt's form stands, since Qt reads the ASCII form's
            // text as that form again (Qt 6 maps a decoded U+FEFF to nothing:
            // http://xn--a-6m0i.d%65/ and http://xn--a-6m0i.de/ both have the host a.de).
            return;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        case LabelClass::aboveBasicPlane:
        case LabelClass::leadingBracket:
        case LabelClass::surrogateHalves:
            // Qt 5 decoded a lost label: the ASCII form stands in where Qt reads it, or the name
            // itself, as the host.
            if (asciiFormDecodesToHost(host, ascii) || qtReadsNameAsHost(name, host)) {
                holder.asciiHost = ascii;
                return;
            }
            break;
        case LabelClass::notShortest:
        case LabelClass::notPunycode:
        case LabelClass::leftToQt:
            // Qt's form stands where it encodes back to the ASCII form; else the ASCII form
            // stands in where Qt reads it as the host, or where Qt reads the name itself as the
            // host and Qt's form does not print back.
            if (hostEncodesToAsciiForm(holder.url, host, ascii)) {
                return;
            }
            if (asciiFormDecodesToHost(host, ascii) ||
                (!printedTextReadsBack(holder.url) && qtReadsNameAsHost(name, host))) {
                holder.asciiHost = ascii;
                return;
            }
            break;
    }
    // Otherwise Qt's form stands, and it is one that prints back: Qt's parse of the name alone
    // gives another host only where the URL is invalid (an IPvFuture literal whose port or
    // characters Qt refuses), which prints no text.
    Q_ASSERT(!holder.url.isValid() || printedTextReadsBack(holder.url));
#else
        case LabelClass::surrogateHalves:
        case LabelClass::notShortest:
        case LabelClass::notPunycode:
            // Qt's form stands where it encodes back to the ASCII form; else the ASCII form
            // stands in where Qt reads it as the host.
            if (!hostEncodesToAsciiForm(holder.url, host, ascii) &&
                asciiFormDecodesToHost(host, ascii)) {
                holder.asciiHost = ascii;
            }
            return;
        case LabelClass::aboveBasicPlane:
        case LabelClass::leadingBracket:
        case LabelClass::leftToQt:
            // Qt 5's classes: Qt 6 holds every code point and keeps its own checks.
            return;
    }
#endif
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
