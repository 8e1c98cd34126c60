// SPDX-License-Identifier: MIT
// Qt's configuration first: a Qt built with -qtnamespace defines QT_NAMESPACE there, and the
// header then declares QUrl in that namespace too.
// clang-format off
#include <QtGlobal>
// clang-format on

#include <tesk/format/url/Url.h>

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

QT_USE_NAMESPACE

namespace tesk {
namespace format {
namespace url {

namespace {

// Qt 5 sizes are int. On its way through Qt text may be percent-encoded twice (a member's
// argument, then the component it joins), and each time a space or a stray % triples, so Qt's
// int arithmetic is safe only for text of at most a ninth of INT_MAX. Near the int limit Qt
// does not fail cleanly: it crashes or drops data. Longer text is refused as the standard
// library refuses what it cannot hold. Text that fits can still grow past the most one Qt 5
// string holds (about 2^30 UTF-16 units); Qt then throws std::bad_alloc.
constexpr std::size_t maxTextSize = static_cast<std::size_t>(std::numeric_limits<int>::max()) / 9;

// The message names the limit; the assertion keeps the two in step.
static_assert(maxTextSize == 238609294, "the length_error message names the limit");

void checkTextSize(std::size_t size) {
    if (size > maxTextSize) {
        throw std::length_error("tesk::format::url::Url: text longer than 238,609,294 bytes");
    }
}

// UTF-8 to UTF-16. Qt's decoder drops a leading byte order mark, which would make "\uFEFFa" the
// same key as "a"; each leading U+FEFF is kept by converting it here and decoding the rest,
// which then starts with no mark that the decoder could drop.
QString toQString(const std::string& text) {
    checkTextSize(text.size());
    // A mark starts with the byte 0xEF, which no ASCII text does: the common case costs one test.
    if (text.empty() || static_cast<unsigned char>(text.front()) != 0xEF) {
        return QString::fromStdString(text);
    }
    static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    constexpr std::size_t markSize = sizeof(byteOrderMark) - 1;
    std::size_t marks = 0;
    while (text.compare(marks * markSize, markSize, byteOrderMark) == 0) {
        ++marks;
    }
    if (marks == 0) {
        return QString::fromStdString(text);
    }
    const std::size_t restOffset = marks * markSize;
    QString converted(static_cast<int>(marks), QChar(0xFEFF));
    converted +=
        QString::fromUtf8(text.data() + restOffset, static_cast<int>(text.size() - restOffset));
    return converted;
}

// The std::string is built from the bytes' data and size rather than with
// QByteArray::toStdString: that function is inline in Qt 5 and exported by Qt 6, so a Qt 5
// program that has its own copy of it would capture the call of a Qt 6-backed library and read
// Qt 6 data with the Qt 5 layout.
std::string toStdString(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string toStdString(const QString& text) { return toStdString(text.toUtf8()); }

// Qt decides for a whole query argument whether its % signs start escapes: one % that starts
// none makes it take every % as literal, so that "%41%" would keep neither escape. Each such %
// is written as %25 here instead, and the escapes beside it stay escapes.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool startsEscape(const std::string& text, std::size_t percent) {
    return text.size() - percent >= 3 && isHexDigit(text[percent + 1]) &&
           isHexDigit(text[percent + 2]);
}

std::size_t strayPercents(const std::string& text) {
    std::size_t strays = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (!startsEscape(text, at)) {
            ++strays;
        }
    }
    return strays;
}

// The argument as Qt is to take it, each stray % as %25. That is what Qt is given, so it is
// what the limit counts.
QString toQueryItemText(const std::string& text, std::size_t strays) {
    checkTextSize(text.size());
    if (strays == 0) {
        return toQString(text);
    }
    checkTextSize(text.size() + 2 * strays);
    std::string escaped;
    escaped.reserve(text.size() + 2 * strays);
    std::size_t copied = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (!startsEscape(text, at)) {
            escaped.append(text, copied, at + 1 - copied);
            escaped += "25";
            copied = at + 1;
        }
    }
    escaped.append(text, copied, std::string::npos);
    return toQString(escaped);
}

// The length of the text's UTF-8 form, without making it.
std::size_t utf8Size(const QString& text) {
    std::size_t size = 0;
    const QChar* const end = text.constData() + text.size();
    for (const QChar* c = text.constData(); c != end; ++c) {
        const auto unit = c->unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (c->isHighSurrogate() && c + 1 != end && (c + 1)->isLowSurrogate()) {
            size += 4;
            ++c;
        } else {
            size += 3;
        }
    }
    return size;
}
// What an object owns: the URL and, where Qt's Unicode form of its host does not encode back to
// the ASCII form the text gave, that ASCII form. The header's member points at the QUrl, the
// first member of this standard-layout struct, so the two pointers convert into each other and
// the class layout stays one pointer. A QString copies without allocating, so copying the
// holder allocates no more than copying the QUrl does.
struct Holder {
    QUrl url;
    // Null unless the readers print this instead of Qt's host.
    QString asciiHost;
};
static_assert(std::is_standard_layout<Holder>::value,
              "the QUrl pointer must convert to its holder's pointer");

Holder* holderOf(QUrl* url) { return reinterpret_cast<Holder*>(url); }

QUrl* newUrl() { return &(new Holder)->url; }

// Writers give a moved-from object a fresh empty URL before they change it.
QUrl& holdingUrl(QUrl*& url) {
    if (!url) {
        url = newUrl();
    }
    return *url;
}

// Qt keeps a host name in its Unicode form: it decodes each ASCII-compatible (xn--) label when
// it parses, under the top-level domains on its list. Qt 5's decoder keeps only 16 bits of each
// code point, so a label of code points above U+FFFF decodes to other characters, delimiters
// among them: xn--ab-6l4n.de becomes a@b.de, xn--b80i.jp becomes a.jp. Such a host is kept in
// the ASCII form its text gave, which the readers print instead of Qt's; a host whose Unicode
// form encodes back to that ASCII form is left to Qt, as every host on Qt 6 where it decodes
// exactly.

// Where a host lies in a text, in code units: [from, to).
struct HostSpan {
    std::size_t from = 0;
    std::size_t to = 0;
    bool found = false;
};

// The code units of either form of a text, UTF-8 bytes or UTF-16: every delimiter is ASCII.
unsigned unitOf(char c) { return static_cast<unsigned char>(c); }
unsigned unitOf(ushort c) { return c; }

// The host of an authority that starts at `from`, as QUrl's parser (Qt 5.15 and 6.4 alike)
// delimits it: the authority ends at the first '/', '?' or '#', the user info at its first '@',
// and the port starts at its last ':' unless a bracketed literal holds that ':'.
template <typename Unit>
HostSpan authorityHost(const Unit* data, std::size_t size, std::size_t from) {
    std::size_t end = from;
    while (end < size && unitOf(data[end]) != '/' && unitOf(data[end]) != '?' &&
           unitOf(data[end]) != '#') {
        ++end;
    }
    for (std::size_t i = from; i < end; ++i) {
        if (unitOf(data[i]) == '@') {
            from = i + 1;
            break;
        }
    }
    std::size_t to = end;
    for (std::size_t i = end; i > from; --i) {
        if (unitOf(data[i - 1]) == ':') {
            to = i - 1;
            break;
        }
    }
    if (to < end && unitOf(data[from]) == '[') {
        std::size_t bracket = from;
        while (bracket < to && unitOf(data[bracket]) != ']') {
            ++bracket;
        }
        if (bracket == to) {
            to = end;
        }
    }
    return {from, to, true};
}

// The host of URL text, as QUrl's parser finds it: the text starts with a scheme when its first
// ':' follows only scheme characters (a letter, then letters, digits, '+', '-' and '.'), and an
// authority follows the scheme's "//" (or the text's, without a scheme).
template <typename Unit>
HostSpan urlHost(const Unit* data, std::size_t size) {
    std::size_t i = 0;
    for (; i < size; ++i) {
        const unsigned c = unitOf(data[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
            break;
        }
    }
    const std::size_t start = i > 0 && i < size && unitOf(data[i]) == ':' ? i + 1 : 0;
    if (size - start < 2 || unitOf(data[start]) != '/' || unitOf(data[start + 1]) != '/') {
        return {};
    }
    return authorityHost(data, size, start + 2);
}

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

// A first, cheap look for the common case. Whatever host the parse finds lies in the authority
// that follows the text's first '/' when a second follows it (a scheme holds no '/'), up to
// the next '/', '?' or '#'. Only a '%', "--" or a non-ASCII byte there calls for the exact look.
enum ByteKind : unsigned char { plainByte, endByte, hyphenByte, interestingByte };

struct ByteKinds {
    unsigned char of[256] = {};
    constexpr ByteKinds() {
        of[static_cast<unsigned char>('/')] = endByte;
        of[static_cast<unsigned char>('?')] = endByte;
        of[static_cast<unsigned char>('#')] = endByte;
        of[static_cast<unsigned char>('-')] = hyphenByte;
        of[static_cast<unsigned char>('%')] = interestingByte;
        for (int c = 0x80; c < 0x100; ++c) {
            of[c] = interestingByte;
        }
    }
};
constexpr ByteKinds byteKinds;

bool authorityMayHoldEncodedLabel(const char* data, std::size_t size, std::size_t from) {
    for (std::size_t i = from; i < size; ++i) {
        const unsigned char kind = byteKinds.of[static_cast<unsigned char>(data[i])];
        if (kind == plainByte) {
            continue;
        }
        if (kind == endByte) {
            return false;
        }
        if (kind == interestingByte || (i + 1 < size && data[i + 1] == '-')) {
            return true;
        }
    }
    return false;
}

bool urlMayHoldEncodedLabel(const std::string& text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    const void* found = std::memchr(data, '/', size);
    if (!found) {
        return false;
    }
    const auto slash = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    if (slash + 1 >= size || data[slash + 1] != '/' ||
        !authorityMayHoldEncodedLabel(data, size, slash + 2)) {
        return false;
    }
    const HostSpan host = urlHost(data, size);
    return host.found && hostMayHoldEncodedLabel(data, host);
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

// Whether Qt's Unicode form of the host encodes back to the ASCII form. Qt 5's encoder punycodes
// each half of a surrogate pair on its own, the mirror of its decoder's fault, so a host with a
// character above U+FFFF encodes back there to the text it came from although another name
// encodes that character (xn--cd9bq2e.com reads as U+20000 .com, which browsers write as
// xn--j50i.com): on Qt 5 such a host never counts as encoding back.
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

// Keeps the ASCII form of hostText's name when Qt's Unicode form of the URL's host does not
// encode back to it. hostText is a candidate: it counts only if Qt decodes its ASCII form to
// exactly the host the URL holds, which makes it the text Qt read the host from. Returns
// whether it counted.
bool keepAsciiHost(Holder& holder, const QString& hostText, bool percentEncoded) {
    if (hostText.isEmpty() ||
        !hostMayHoldEncodedLabel(unitsOf(hostText), HostSpan{0, sizeOf(hostText), true})) {
        return false;
    }
    // A parse in tolerant mode decodes the host's escapes before it reads the name.
    const QString name = percentEncoded && hostText.contains(QLatin1Char('%'))
                             ? QUrl::fromPercentEncoding(hostText.toUtf8())
                             : hostText;
    // Qt's ASCII form of an ASCII name is the name in lower case.
    const bool asciiName =
        std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString ascii = asciiName ? name.toLower() : QString::fromLatin1(QUrl::toAce(name));
    if (!isAsciiCompatibleName(ascii)) {
        return false;
    }
    const QString host = holder.url.host(QUrl::FullyDecoded);
    if (encodesBack(holder.url, host, ascii)) {
        return true;
    }
    if (host.isEmpty() || QUrl::fromAce(ascii.toLatin1()) != host) {
        return false;
    }
    holder.asciiHost = ascii;
    return true;
}

QString urlHostText(const QString& text) {
    const HostSpan host = urlHost(unitsOf(text), sizeOf(text));
    return host.found ? text.mid(static_cast<int>(host.from), static_cast<int>(host.to - host.from))
                      : QString();
}

// After QUrl::fromUserInput(text), which reads a local path with fromLocalFile, and other text
// as a URL or as one that follows "http://". The host text is taken only from the reading Qt
// took, decided as Qt decides it: the text itself when it parses as a valid URL with a scheme
// and the other reading has no port (else "host:port" would read as a scheme). The other
// reading's host may decode on Qt 5 to the same name, and would then stand in for another.
void keepUserInputAsciiHost(Holder& holder, const QString& text) {
    const QString trimmed = text.trimmed();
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

// Whether any text that fromUserInput may read a host from holds one that may hold an
// ASCII-compatible label: the URL's host, the host of an authority at the start, or a share's
// host after two slashes or backslashes. Text that starts or ends with what may be a space
// outside ASCII takes the full check.
bool userInputMayHoldEncodedLabel(const std::string& text) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && space(text[begin])) {
        ++begin;
    }
    while (end > begin && space(text[end - 1])) {
        --end;
    }
    if (begin == end) {
        return false;
    }
    if (unitOf(text[begin]) >= 0x80 || unitOf(text[end - 1]) >= 0x80 ||
        std::memchr(text.data(), '\\', text.size()) != nullptr) {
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

// Whether the URL's IPv6 host holds a zone ID that its printed text does not give back. QUrl
// takes any text after the '%' of a bracketed literal as its zone ID, ']' and '[' too, and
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

// Qt has two kinds of invalid URL, and errorString() is the only API that tells them apart.
// - The URL lost part of its text: a parse or a setter could not take it (an invalid host, port,
//   user name, IPv6 literal or scheme, or characters a component cannot hold). Qt stores that
//   error, and its writers clear it, which would make a different, valid URL of what is left
//   (http://a b.com/p?x=1 would become http:///p?x=1). The library's writers refuse these.
// - Every part is held and only their combination is invalid. Qt stores nothing then: it
//   checks the combination afresh on each call, reports a stored error first, and names the
//   combinations with the three messages below. Nothing is lost, so the writers act as Qt's.
//   Through this class's members Qt 5.15 and 6.4 report only the third (a parse, fromUserInput
//   or setScheme can leave no relative path beside an authority, nor a path starting with //
//   without one); the other two are kept for Qt versions that report them.
// The message is read only for an invalid URL, since it costs a print of the whole URL.
enum class Invalidity { none, lostPart, lostScheme };

Invalidity invalidity(const QUrl& url) {
    if (url.isValid() || url.isEmpty()) {
        return Invalidity::none;
    }
    const QString error = url.errorString();
    for (const char* combination : {"Path component is relative and authority is present",
                                    "Path component starts with '//' and authority is absent",
                                    "Relative URL's path component contains ':' before any '/'"}) {
        if (error.startsWith(QLatin1String(combination))) {
            return Invalidity::none;
        }
    }
    // The one error setScheme itself stores. A parse error is never this one: the parser takes
    // text before an invalid scheme for a path instead.
    if (url.scheme().isEmpty() && error.startsWith(QLatin1String("Invalid scheme"))) {
        return Invalidity::lostScheme;
    }
    return Invalidity::lostPart;
}

// Qt 5 sizes its percent-encoded output as three times the input in int, which overflows past
// 715,827,882 bytes. Each byte is encoded on its own, so pieces well below that encode to the
// same bytes as the whole.
constexpr std::size_t percentEncodePiece = std::size_t{1} << 28;

void appendPercentEncoded(std::string& out, const char* data, std::size_t size) {
    const QByteArray encoded = QByteArray::fromRawData(data, static_cast<int>(size))
                                   .toPercentEncoding(QByteArray(), QByteArray(), '%');
    out.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

}  // namespace

Url::Url() : url_(newUrl()) {}

// Delegating to the default constructor makes the object complete before setUrl runs, so an
// exception from the parse or the conversion still frees the QUrl through the destructor.
Url::Url(const std::string& text) : Url() {
    const QString converted = toQString(text);
    url_->setUrl(converted, QUrl::TolerantMode);
    if (std::memchr(text.data(), '%', text.size()) != nullptr &&
        std::memchr(text.data(), '[', text.size()) != nullptr &&
        holdsZoneThatDoesNotReadBack(*url_)) {
        url_->clear();
        return;
    }
    if (urlMayHoldEncodedLabel(text)) {
        keepAsciiHost(*holderOf(url_), urlHostText(converted), true);
    }
}

Url::Url(const Url& other)
    : url_(other.url_ ? &(new Holder(*holderOf(other.url_)))->url : newUrl()) {}

Url::Url(Url&& other) noexcept : url_(std::exchange(other.url_, nullptr)) {}

// Reuses the QUrl this object holds; only a moved-from object needs a new one. Assigning an
// object to itself is QUrl's self-assignment, which is safe.
Url& Url::operator=(const Url& other) {
    if (other.url_) {
        Holder& holder = *holderOf(&holdingUrl(url_));
        const Holder& source = *holderOf(other.url_);
        holder.url = source.url;
        if (!holder.asciiHost.isNull() || !source.asciiHost.isNull()) {
            holder.asciiHost = source.asciiHost;
        }
    } else if (url_) {
        url_->clear();
        holderOf(url_)->asciiHost = QString();
    }
    return *this;
}

Url& Url::operator=(Url&& other) noexcept {
    if (this != &other) {
        delete holderOf(std::exchange(url_, std::exchange(other.url_, nullptr)));
    }
    return *this;
}

Url::~Url() { delete holderOf(url_); }

Url Url::fromUserInput(const std::string& text) {
    Url result;
    const QString converted = toQString(text);
    *result.url_ = QUrl::fromUserInput(converted);
    if (std::memchr(text.data(), '%', text.size()) != nullptr &&
        holdsZoneThatDoesNotReadBack(*result.url_)) {
        result.url_->clear();
        return result;
    }
    if (userInputMayHoldEncodedLabel(text)) {
        keepUserInputAsciiHost(*holderOf(result.url_), converted);
    }
    return result;
}

std::string Url::getScheme() const { return url_ ? toStdString(url_->scheme()) : std::string(); }

void Url::setScheme(const std::string& scheme) {
    const QString converted = toQString(scheme);
    QUrl& url = holdingUrl(url_);
    // A new scheme may take the place of an invalid one, but mends no other lost part.
    if (invalidity(url) == Invalidity::lostPart) {
        return;
    }
    url.setScheme(converted);
}

std::string Url::getHost() const {
    if (!url_) {
        return std::string();
    }
    const Holder& holder = *reinterpret_cast<const Holder*>(url_);
    return toStdString(holder.asciiHost.isNull() ? holder.url.host(QUrl::FullyDecoded)
                                                 : holder.asciiHost);
}

std::string Url::toString() const {
    if (!url_) {
        return std::string();
    }
    const Holder& holder = *reinterpret_cast<const Holder*>(url_);
    return toStdString(holder.asciiHost.isNull() || !holder.url.isValid()
                           ? holder.url.url(QUrl::PrettyDecoded)
                           : withAsciiHost(holder));
}

std::map<std::string, std::string> Url::decodeQueryParameters() const {
    std::map<std::string, std::string> parameters;
    if (!url_) {
        return parameters;
    }
    // The query text and the parsed query are released once the items are taken, so that only
    // the items and the map are alive while the map is filled.
    const auto items = [this] {
        const QString query = url_->query(QUrl::PrettyDecoded);
        return query.isEmpty() ? QList<QPair<QString, QString>>()
                               : QUrlQuery(query).queryItems(QUrl::PrettyDecoded);
    }();
    for (const auto& item : items) {
        std::string key = toStdString(item.first);
        // The first occurrence of a key wins; later ones are skipped before their value is
        // converted.
        const auto position = parameters.lower_bound(key);
        if (position == parameters.end() || position->first != key) {
            parameters.emplace_hint(position, std::move(key), toStdString(item.second));
        }
    }
    return parameters;
}

void Url::setQueryParameter(const std::string& key, const std::string& value) {
    const std::size_t keyStrays = strayPercents(key);
    const std::size_t valueStrays = strayPercents(value);
    const QString convertedKey = toQueryItemText(key, keyStrays);
    const QString convertedValue = toQueryItemText(value, valueStrays);
    QUrl& url = holdingUrl(url_);
    if (invalidity(url) != Invalidity::none) {
        return;
    }
    QUrlQuery query;
    std::size_t boundOfRemaining = 0;
    {
        const QString queryText = url.query(QUrl::PrettyDecoded);
        // UTF-16 units: Qt writes each as at most three UTF-8 bytes.
        boundOfRemaining = 3 * static_cast<std::size_t>(queryText.size());
        query.setQuery(queryText);
    }
    // Every earlier item with this key goes, so that no older value is read back instead.
    query.removeAllQueryItems(convertedKey);
    query.addQueryItem(convertedKey, convertedValue);
    // Qt writes an item with an empty key and no '=' as nothing, and puts no '&' after
    // nothing: items of that kind that lead the query would vanish, or merge with the next.
    // Their '&' are written here.
    int emptyLeaders = 0;
    // Const, so that iterating shares the items rather than copying them.
    const auto items = query.queryItems(QUrl::PrettyDecoded);
    for (const auto& item : items) {
        if (!item.first.isEmpty() || !item.second.isNull()) {
            break;
        }
        ++emptyLeaders;
    }
    // The query this call makes must stay within the limit as it is written, escapes and
    // delimiters included, or repeated calls would grow it past what Qt can encode. Qt writes
    // each byte of an argument in at most three (itself, its escape, or U+FFFD for a byte that
    // is not UTF-8), so the whole is measured only when three times the arguments could pass
    // the limit.
    const std::size_t boundOfAdded =
        3 * (key.size() + 2 * keyStrays + value.size() + 2 * valueStrays) + 1;
    const auto leaders = static_cast<std::size_t>(emptyLeaders);
    if (boundOfRemaining + leaders + 1 + boundOfAdded > maxTextSize) {
        checkTextSize(leaders + utf8Size(query.query(QUrl::PrettyDecoded)));
    }
    if (emptyLeaders == 0) {
        url.setQuery(query);
    } else {
        url.setQuery(QString(emptyLeaders, QLatin1Char('&')) + query.query(QUrl::PrettyDecoded),
                     QUrl::TolerantMode);
    }
}

std::string Url::percentEncode(const std::string& text) {
    // The bytes are encoded as they are: a UTF-8 decode first would drop a leading byte order
    // mark and turn invalid bytes into U+FFFD, so the output would no longer encode the input.
    std::string encoded;
    if (text.size() > percentEncodePiece) {
        // Several pieces: sized exactly up front, one byte for each byte that stays and three
        // for each escape, so that the result is never copied while it grows.
        const auto stays = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '.' || c == '_' || c == '~';
        };
        const auto staying =
            static_cast<std::size_t>(std::count_if(text.begin(), text.end(), stays));
        encoded.reserve(staying + 3 * (text.size() - staying));
    }
    for (std::size_t offset = 0; offset < text.size(); offset += percentEncodePiece) {
        appendPercentEncoded(encoded, text.data() + offset,
                             std::min(percentEncodePiece, text.size() - offset));
    }
    return encoded;
}

}  // namespace url
}  // namespace format
}  // namespace tesk
