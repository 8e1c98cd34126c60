// SPDX-License-Identifier: MIT
#include "EncodedLabel.h"

#include <tesk/format/url/detail/Punycode.h>

#include <cstring>

namespace tesk {
namespace format {
namespace url {
namespace internal {

namespace punycode = detail::punycode;

namespace {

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

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the code points encode to exactly the Punycode given.
bool encodesTo(const char32_t* points, std::size_t count, const char* in, std::size_t size) {
    std::size_t length = 0;
    return punycode::encode(points, count,
                            [&](char c) { return length < size && in[length++] == c; }) &&
           length == size;
}

}  // namespace

LabelClass classifyEncodedLabel(const char* label, std::size_t size) {
    if (size < 4 || size > maxLabel || std::memcmp(label, "xn--", 4) != 0) {
        return LabelClass::notPunycode;
    }
    char32_t points[maxLabel];
    std::size_t count = 0;
    if (!punycode::decode(label + 4, size - 4, points, maxLabel, count) || count == 0) {
        return LabelClass::notPunycode;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    bool kept = true;
    bool aboveBasicPlane = false;
    for (std::size_t j = 0; j < count; ++j) {
        const char32_t c = points[j];
        if (isSurrogate(c)) {
            return LabelClass::surrogateHalves;
        }
        aboveBasicPlane = aboveBasicPlane || c > 0xFFFF;
        kept = kept && keptByPreparation(c);
    }
    if (aboveBasicPlane) {
        return points[0] > 0xFFFF && (points[0] & 0xFFFF) == '[' ? LabelClass::leadingBracket
                                                                 : LabelClass::aboveBasicPlane;
    }
    if (!kept) {
        return LabelClass::leftToQt;
    }
#else
    // Qt 6 holds every code point and checks what it decodes as browsers do; it only reads more
    // encodings than the canonical one.
    for (std::size_t j = 0; j < count; ++j) {
        if (isSurrogate(points[j])) {
            return LabelClass::surrogateHalves;
        }
        if (points[j] > 0x10FFFF) {
            return LabelClass::notPunycode;
        }
    }
#endif
    return encodesTo(points, count, label + 4, size - 4) ? LabelClass::exact
                                                         : LabelClass::notShortest;
}

bool encodedLabelsReadExactly(const char* data, std::size_t from, std::size_t to) {
    char label[maxLabel];
    for (std::size_t i = from; i < to;) {
        if (!isLabelCharacter(data[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < to && isLabelCharacter(data[end])) {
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
            if (classifyEncodedLabel(label, size) != LabelClass::exact) {
                return false;
            }
        }
        i = end;
    }
    return true;
}

bool isAsciiWithoutNameEscapes(const char* data, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
            return false;
        }
        if (c == '%' && i + 2 < to && hexValue(data[i + 1]) >= 0 && hexValue(data[i + 2]) >= 0) {
            const auto byte = static_cast<char>(hexValue(data[i + 1]) * 16 + hexValue(data[i + 2]));
            if (isLabelCharacter(byte) || byte == '.' || static_cast<unsigned char>(byte) >= 0x80) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
