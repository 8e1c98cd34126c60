// SPDX-License-Identifier: MIT
// What the Punycode of an ASCII-compatible (xn--) label says about Qt's reading of it, and the
// look at a host's text for such labels.
#ifndef TESKURL_SRC_ENCODEDLABEL_H
#define TESKURL_SRC_ENCODEDLABEL_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <cstddef>

#include "HostScan.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

// A label holds at most 63 characters.
constexpr std::size_t maxLabel = 63;

// The classes of a label's Punycode that decide how the Qt the library is built on reads it
// (docs/host-readback.md, "Qt 5's failures", names each with its example).
enum class LabelClass {
    // RFC 3492's own encoding of code points that Qt holds exactly and, on Qt 5, that its
    // preparation of the name leaves as they are: Qt's Unicode form reads back as itself.
    exact,
    // Qt 5: a code point above U+FFFF, which Qt 5 reads as the code point of its low 16 bits.
    aboveBasicPlane,
    // Qt 5: aboveBasicPlane with a first code point whose low 16 bits are '[', which makes
    // QUrl::host() drop the name's first and last characters.
    leadingBracket,
    // The two UTF-16 halves of a code point above U+FFFF, encoded each on its own: Qt 5 reads
    // the code point and writes the halves again, every other encoder the code point. Qt 6
    // leaves the label to its own checks.
    surrogateHalves,
    // Punycode that decodes, but not to what RFC 3492 encodes as this label (an encoding
    // that is not the shortest): Qt's Unicode form encodes to another label.
    notShortest,
    // Not Punycode (cut short, a character that is no digit, too long, an overflow): Qt's
    // fromAce() keeps it in ASCII, while a parse may still read it, as Qt 5 does where the
    // text spells it beyond ASCII.
    notPunycode,
    // Qt 5: code points that the name's preparation may change. Only Qt can tell.
    leftToQt,
};

// The class of a label given in lower case with its "xn--"; notPunycode without "xn--".
LabelClass classifyEncodedLabel(const char* label, std::size_t size);

// Whether Qt 5 reads the label as other characters than it encodes.
inline bool isLostOnQt5(LabelClass c) {
    return c == LabelClass::aboveBasicPlane || c == LabelClass::leadingBracket ||
           c == LabelClass::surrogateHalves;
}

// A label's characters in text without escapes: letters, digits, '-' and '_'.
inline bool isLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Whether every ASCII-compatible label among the names in [from, to) of ASCII text is exact.
// A label is a longest run of label characters, which is what any host's label is in text
// without escapes.
bool encodedLabelsReadExactly(const char* data, std::size_t from, std::size_t to);

// Whether [from, to) is ASCII without a backslash and without an escape that a name could take
// as its own: one of a letter, a digit, '-', '.', '_' or a non-ASCII byte. Any other escaped
// byte in a host makes it invalid, and stops a label as the '%' does.
bool isAsciiWithoutNameEscapes(const char* data, std::size_t from, std::size_t to);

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

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
