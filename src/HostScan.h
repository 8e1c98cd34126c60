// SPDX-License-Identifier: MIT
// Byte scans of URL text, without Qt: where QUrl's parser finds a host (authorityHost,
// urlHost), and the first look, which ends the common case before any host read-back: only a
// '%', "--" or a byte beyond ASCII in an authority calls for the exact look.
#ifndef TESKURL_SRC_HOSTSCAN_H
#define TESKURL_SRC_HOSTSCAN_H

#include <cstddef>
#include <cstring>
#include <string>

// SSE2, which every x86-64 processor has, for the first look at a URL's authority.
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TESKURL_SSE2 1
#else
#define TESKURL_SSE2 0
#endif
#if TESKURL_SSE2 && defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace tesk {
namespace format {
namespace url {
namespace internal {

#if TESKURL_SSE2
// The index of the lowest bit set in a mask that is not 0.
inline unsigned lowestSetBit(unsigned mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long index = 0;
    _BitScanForward(&index, mask);
    return static_cast<unsigned>(index);
#else
    return static_cast<unsigned>(__builtin_ctz(mask));
#endif
}
#endif

// Where a host lies in a text, in code units: [from, to).
struct HostSpan {
    std::size_t from = 0;
    std::size_t to = 0;
    bool found = false;
};

// The code units of either form of a text, UTF-8 bytes or UTF-16 (QString::utf16()): every
// delimiter is ASCII.
inline unsigned unitOf(char c) { return static_cast<unsigned char>(c); }
inline unsigned unitOf(char16_t c) { return c; }
inline unsigned unitOf(unsigned short c) { return c; }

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

#if TESKURL_SSE2
// The index of the highest bit set in a mask that is not 0.
inline unsigned highestSetBit(unsigned mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long index = 0;
    _BitScanReverse(&index, mask);
    return static_cast<unsigned>(index);
#else
    return 31U - static_cast<unsigned>(__builtin_clz(mask));
#endif
}

// The same for UTF-8 text, sixteen bytes at a time: one pass finds the authority's end, its
// first '@' and its last ':'.
inline HostSpan authorityHost(const char* data, std::size_t size, std::size_t from) {
    if (size < 16) {
        return authorityHost<char>(data, size, from);
    }
    constexpr std::size_t none = ~std::size_t{0};
    std::size_t at = none;
    std::size_t colon = none;
    std::size_t end = size;
    for (std::size_t block = from; block < size; block += 16) {
        // The last block is the text's last 16 bytes, its bytes before `block` dropped.
        const bool last = size - block <= 16;
        const std::size_t start = last ? size - 16 : block;
        const auto skip = static_cast<unsigned>(block - start);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
        const auto mask = [bytes, skip](char c) {
            return static_cast<unsigned>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))) >>
                   skip;
        };
        const unsigned ends = mask('/') | mask('?') | mask('#');
        // Only the bytes before the authority's end.
        const unsigned before = ends != 0 ? (ends & (0U - ends)) - 1 : ~0U;
        const unsigned ats = mask('@') & before;
        const unsigned colons = mask(':') & before;
        if (at == none && ats != 0) {
            at = block + lowestSetBit(ats);
        }
        if (colons != 0) {
            colon = block + highestSetBit(colons);
        }
        if (ends != 0) {
            end = block + lowestSetBit(ends);
            break;
        }
        if (last) {
            break;
        }
    }
    if (at != none) {
        from = at + 1;
    }
    std::size_t to = colon != none && colon >= from ? colon : end;
    if (to < end && data[from] == '[') {
        const void* bracket = std::memchr(data + from, ']', to - from);
        if (!bracket) {
            to = end;
        }
    }
    return {from, to, true};
}
#endif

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

inline bool endsAuthority(char c) { return c == '/' || c == '?' || c == '#'; }

// Where the authority after the text's first '/' starts, when a second '/' follows that one,
// else `size`. Whatever host a parse finds lies there (a scheme holds no '/'), up to the next
// '/', '?' or '#'.
inline std::size_t authorityAfterFirstDoubleSlash(const char* data, std::size_t size) {
#if TESKURL_SSE2
    // A scheme is short: the first '/' is most often in the first sixteen bytes.
    if (size >= 16) {
        const unsigned slashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), _mm_set1_epi8('/'))));
        if (slashes != 0) {
            const std::size_t slash = lowestSetBit(slashes);
            return slash + 1 < size && data[slash + 1] == '/' ? slash + 2 : size;
        }
    }
#endif
    const void* found = std::memchr(data, '/', size);
    if (!found) {
        return size;
    }
    const auto slash = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    return slash + 1 < size && data[slash + 1] == '/' ? slash + 2 : size;
}

// Where the authority that starts at `from` ends: sixteen bytes at a time where SSE2 is there.
inline std::size_t authorityEnd(const char* data, std::size_t size, std::size_t from) {
#if TESKURL_SSE2
    if (size >= 16) {
        for (std::size_t block = from; block < size; block += 16) {
            // The last block is the text's last 16 bytes, its bytes before `block` dropped.
            const std::size_t at = size - block <= 16 ? size - 16 : block;
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('?'))),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'))))) >>
                                  (block - at);
            if (ends != 0) {
                return block + lowestSetBit(ends);
            }
        }
        return size;
    }
#endif
    while (from < size && !endsAuthority(data[from])) {
        ++from;
    }
    return from;
}

// Whether the authority from `from` holds a '%', "--" or a byte beyond ASCII: one byte at a
// time.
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
// The same, sixteen bytes at a time: each test is a bit mask of the block's bytes, and a byte
// beyond ASCII or a '%' is one whose mask bit the block's own high bits and the '%' test share.
inline bool authorityMayHoldEncodedLabelSse2(const char* data, std::size_t size, std::size_t from) {
    if (size < 16) {
        return authorityMayHoldEncodedLabelBytewise(data, size, from);
    }
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i hash = _mm_set1_epi8('#');
    const __m128i percent = _mm_set1_epi8('%');
    const __m128i hyphen = _mm_set1_epi8('-');
    unsigned hyphenBefore = 0;
    for (std::size_t block = from; block < size; block += 16) {
        // The last block is the text's last 16 bytes, its bytes before `block` dropped.
        const bool last = size - block <= 16;
        const std::size_t at = last ? size - 16 : block;
        const auto skip = static_cast<unsigned>(block - at);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const unsigned ends =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, slash), _mm_cmpeq_epi8(bytes, question)),
                _mm_cmpeq_epi8(bytes, hash)))) >>
            skip;
        const unsigned hyphens =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, hyphen))) >> skip;
        const unsigned interest = (static_cast<unsigned>(_mm_movemask_epi8(
                                       _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, percent)))) >>
                                   skip) |
                                  (hyphens & ((hyphens >> 1) | hyphenBefore));
        if (ends != 0) {
            return (interest & ((ends & (0U - ends)) - 1)) != 0;
        }
        if (interest != 0 || last) {
            return interest != 0;
        }
        hyphenBefore = (hyphens >> 15) & 1U;
    }
    return false;
}
#endif

inline bool authorityMayHoldEncodedLabel(const char* data, std::size_t size, std::size_t from) {
#if TESKURL_SSE2
    return authorityMayHoldEncodedLabelSse2(data, size, from);
#else
    return authorityMayHoldEncodedLabelBytewise(data, size, from);
#endif
}

// The first look at URL text, inline in the constructor: whether the authority after its
// first "//" may hold an ASCII-compatible label or a zone ID (whose '%' it holds). Where it
// cannot, the URL needs no host read-back.
inline bool textMayNeedHostReadback(const std::string& text) {
    const std::size_t authority = authorityAfterFirstDoubleSlash(text.data(), text.size());
    return authority < text.size() &&
           authorityMayHoldEncodedLabel(text.data(), text.size(), authority);
}

// The first look at text that fromUserInput reads: whether the authority at its start or the
// one after its first "//" may hold an ASCII-compatible label or a zone ID. Every host it may
// read lies in one of them (a URL's, a web address's, "http://" before the text, and an IPv6
// address that is the whole text) or in a path's share.
inline bool userInputMayNeedHostReadback(const std::string& text) {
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
    const std::size_t authority = authorityAfterFirstDoubleSlash(data, size);
    return authority < size && authorityMayHoldEncodedLabel(data, size, authority);
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
