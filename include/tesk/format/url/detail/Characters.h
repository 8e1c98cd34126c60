// SPDX-License-Identifier: MIT
/// @file
/// Character-level helpers shared by the header-only companions of Url.h: one UTF-8 decoder
/// the test for characters that a person cannot see and their escaping. Not part of the Url class;
/// nothing here is exported from the library.
#ifndef TESK_FORMAT_URL_DETAIL_CHARACTERS_H
#define TESK_FORMAT_URL_DETAIL_CHARACTERS_H

#include <cstddef>
#include <string>

namespace tesk {
namespace format {
namespace url {
namespace detail {

/// The length of the UTF-8 sequence that starts at `text[at]`, with its code point in
/// `codePoint`, or 0 where the bytes there are not UTF-8 (overlong forms, surrogates and code
/// points past U+10FFFF included). `at` must be less than `text.size()`.
inline std::size_t utf8Sequence(const std::string& text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < minimum || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

/// A character that changes how the text around it reads, or that a person cannot see: the
/// controls, the format characters (Unicode's category Cf), the default-ignorable code points
/// and the characters drawn as a space or as nothing.
inline bool hiddenFromPeople(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x034F ||
           (c >= 0x0600 && c <= 0x0605) || c == 0x061C || c == 0x06DD || c == 0x070F ||
           c == 0x0890 || c == 0x0891 || c == 0x08E2 || c == 0x115F || c == 0x1160 || c == 0x1680 ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x2800 || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFB) || c == 0x110BD || c == 0x110CD ||
           (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

/// An unreserved character of RFC 3986 (letters, digits, `-`, `.`, `_`, `~`): one that URL text
/// never needs to escape.
inline bool isUnreserved(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           c == U'-' || c == U'.' || c == U'_' || c == U'~';
}

/// Whether a scheme, in lower case, is one that WHATWG parsers treat as special: its host is a
/// domain to them, where another scheme's host is opaque.
inline bool isSpecialScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp" || scheme == "file";
}

/// Appends `byte` as a percent escape, in upper-case hex as Url::percentEncode() writes it.
inline void appendPercentEscape(std::string& text, unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    text += '%';
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
}

/// `text` with each character that hiddenFromPeople() finds, and each byte that is not UTF-8,
/// written as its percent escapes (upper-case hex, as Url::percentEncode() writes them), so that
/// URL text stays the same URL. Everything else is kept as it is.
inline std::string escapeHidden(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = utf8Sequence(text, at, c);
        const bool escaped = length == 0 || hiddenFromPeople(c);
        if (length == 0) {
            length = 1;
        }
        for (std::size_t i = at; i < at + length; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (escaped) {
                appendPercentEscape(shown, byte);
            } else {
                shown += static_cast<char>(byte);
            }
        }
        at += length;
    }
    return shown;
}

}  // namespace detail
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
