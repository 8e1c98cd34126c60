// SPDX-License-Identifier: MIT
// What an object holds beside its QUrl, and the host read-back: where Qt 5 cannot give the name
// an ASCII-compatible (xn--) label spells, the readers print the label's ASCII form instead.
#ifndef TESKURL_SRC_HOSTREADBACK_H
#define TESKURL_SRC_HOSTREADBACK_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

// SSE2, which every x86-64 processor has, for the first look at a URL's authority.
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TESKURL_SSE2 1
#else
#define TESKURL_SSE2 0
#endif

QT_USE_NAMESPACE

namespace tesk {
namespace format {
namespace url {
namespace internal {

// What an object owns: the URL and, where Qt 5 cannot give the name of the host's ASCII form,
// that ASCII form. The class's member points at the QUrl, the first member of this
// standard-layout struct, so the two pointers convert into each other and the class layout
// stays one pointer. A QString copies without allocating, so copying the holder allocates no
// more than copying the QUrl does.
struct Holder {
    QUrl url;
    // Null unless the readers print this instead of Qt's host.
    QString asciiHost;
};
static_assert(std::is_standard_layout<Holder>::value,
              "the QUrl pointer must convert to its holder's pointer");

inline Holder* holderOf(QUrl* url) { return reinterpret_cast<Holder*>(url); }
inline const Holder* holderOf(const QUrl* url) { return reinterpret_cast<const Holder*>(url); }

// Where a host lies in a text, in code units: [from, to).
struct HostSpan {
    std::size_t from = 0;
    std::size_t to = 0;
    bool found = false;
};

// The code units of either form of a text, UTF-8 bytes or UTF-16: every delimiter is ASCII.
inline unsigned unitOf(char c) { return static_cast<unsigned char>(c); }
inline unsigned unitOf(char16_t c) { return c; }
inline unsigned unitOf(ushort c) { return c; }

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

// A first, cheap look for the common case. Whatever host the parse finds lies in the authority
// that follows the text's first '/' when a second follows it (a scheme holds no '/'), up to
// the next '/', '?' or '#'. Only a '%', "--" or a non-ASCII byte there calls for the exact look.
inline bool endsAuthority(char c) { return c == '/' || c == '?' || c == '#'; }

inline bool authorityMayHoldEncodedLabelBytewise(const char* data, std::size_t size,
                                                 std::size_t from) {
    for (std::size_t i = from; i < size && !endsAuthority(data[i]); ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) >= 0x80 || c == '%' ||
            (c == '-' && i + 1 < size && data[i + 1] == '-')) {
            return true;
        }
    }
    return false;
}

#if TESKURL_SSE2
// Sixteen bytes at a time: each test is a bit mask of the block's bytes.
inline bool authorityMayHoldEncodedLabel(const char* data, std::size_t size, std::size_t from) {
    if (size < 16) {
        return authorityMayHoldEncodedLabelBytewise(data, size, from);
    }
    bool hyphenBefore = false;
    for (std::size_t block = from; block < size;) {
        // The last block is the text's last 16 bytes, its bytes before `block` dropped.
        const std::size_t at = size - block >= 16 ? block : size - 16;
        const auto skip = static_cast<unsigned>(block - at);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const auto equal = [bytes](char c) {
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
        };
        const unsigned ends = (equal('/') | equal('?') | equal('#')) >> skip;
        const unsigned hyphens = equal('-') >> skip;
        unsigned interest = (static_cast<unsigned>(_mm_movemask_epi8(bytes)) >> skip) |
                            (equal('%') >> skip) | (hyphens & (hyphens >> 1));
        if (hyphenBefore && (hyphens & 1U) != 0) {
            interest |= 1U;
        }
        const unsigned count = 16 - skip;
        if (ends != 0) {
            return (interest & ((ends & (0U - ends)) - 1)) != 0;
        }
        if (interest != 0) {
            return true;
        }
        hyphenBefore = ((hyphens >> (count - 1)) & 1U) != 0;
        block += count;
    }
    return false;
}
#else
inline bool authorityMayHoldEncodedLabel(const char* data, std::size_t size, std::size_t from) {
    return authorityMayHoldEncodedLabelBytewise(data, size, from);
}
#endif

// The first look at URL text, inline in the constructor: whether the authority after its
// first '/', when a second follows, may hold an ASCII-compatible label or a zone ID (whose '%'
// it holds).
inline bool textMayHoldEncodedLabel(const std::string& text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    const void* found = std::memchr(data, '/', size);
    if (!found) {
        return false;
    }
    const auto slash = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    return slash + 1 < size && data[slash + 1] == '/' &&
           authorityMayHoldEncodedLabel(data, size, slash + 2);
}

// The first look at text that fromUserInput reads: whether the authority at its start or the
// one after its first '/', when a second follows, may hold an ASCII-compatible label or a
// zone ID. Every host it may read lies in one of them (a URL's, a web address's, "http://"
// before the text, and an IPv6 address that is the whole text) or in a path's share.
inline bool userInputMayHoldEncodedLabel(const std::string& text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    // A path (a leading '/', or on Windows a backslash anywhere) may name a share, whose host
    // QUrl's fromLocalFile ends only at the next separator: it takes the full look.
    std::size_t first = 0;
    while (first < size && (data[first] == ' ' || (data[first] >= '\t' && data[first] <= '\r'))) {
        ++first;
    }
#if defined(_WIN32)
    // Only Windows reads a backslash as a separator, of a share's host too.
    if (std::memchr(data, '\\', size) != nullptr) {
        return true;
    }
#endif
    if ((first < size && data[first] == '/') || authorityMayHoldEncodedLabel(data, size, 0)) {
        return true;
    }
    const void* found = std::memchr(data, '/', size);
    if (!found) {
        return false;
    }
    const auto slash = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    return slash + 1 < size && data[slash + 1] == '/' &&
           authorityMayHoldEncodedLabel(data, size, slash + 2);
}

// What the label's Punycode (RFC 3492) says about Qt 5's reading of an ASCII-compatible label,
// given in lower case with its "xn--".
enum class LabelReading {
    // The canonical encoding of code points that Qt holds exactly and, on Qt 5, that its
    // preparation of the name leaves as they are: Qt's Unicode form reads back as itself.
    exact,
    // A code point above U+FFFF or a surrogate, which Qt 5 reads as other characters (never
    // on Qt 6).
    lost,
    // Anything else: not Punycode, not canonical, or code points the name's preparation may
    // change. Only Qt can tell.
    unknown,
};
LabelReading readEncodedLabel(const char* label, std::size_t size);

// After a parse of `text` (converted to UTF-16 as `converted`) into holder.url, where the
// first look finds something: keeps the ASCII form of the host where Qt's form is not the name
// the text gives.
void keepAsciiHostOfText(Holder& holder, const std::string& text, const QString& converted);
// The same after QUrl::fromUserInput(converted).
void keepAsciiHostOfUserInput(Holder& holder, const std::string& text, const QString& converted);

// The URL printed with the kept ASCII form of its host.
QString withAsciiHost(const Holder& holder);

// Whether URL text may give an IPv6 host with a zone ID: the host's brackets lie between the
// text's first '[' and its last ']', and so does the zone's '%'.
bool mayHoldZone(const std::string& text);

// Whether the URL's IPv6 host holds a zone ID that its printed text does not give back.
bool holdsZoneThatDoesNotReadBack(const QUrl& url);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
