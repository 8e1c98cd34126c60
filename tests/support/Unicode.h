// SPDX-License-Identifier: MIT
// UTF-8 and RFC 3492 encoders for the generators of test inputs, written from the standards and
// kept apart from the library's headers, so that an input does not share a fault with the code
// it checks.
#ifndef TESKURL_TEST_UNICODE_H
#define TESKURL_TEST_UNICODE_H

#include <cstdint>
#include <string>

namespace teskurl_test {

// Each continuation byte carries six bits and the lead byte the rest: U+20AC gives E2 82 AC. The
// range is not checked, so c must be at most 0x10FFFF.
inline std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

inline std::string utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        out += utf8(c);
    }
    return out;
}

// RFC 3492's Punycode of one label's code points, without the "xn--" prefix.
inline std::string punycode(const std::u32string& input) {
    constexpr std::uint32_t base = 36, tMin = 1, tMax = 26, skew = 38, damp = 700;
    // Turns the delta just written into the next bias; points includes the code point just
    // inserted. The first delta is divided by 700, later ones by 2, then k grows by 36 for each
    // division by 35 until delta is at most 455.
    const auto adapt = [&](std::uint32_t delta, std::uint32_t points, bool first) {
        delta = first ? delta / damp : delta / 2;
        delta += delta / points;
        std::uint32_t k = 0;
        for (; delta > ((base - tMin) * tMax) / 2; k += base) {
            delta /= base - tMin;
        }
        return k + (base - tMin + 1) * delta / (delta + skew);
    };
    const auto digit = [](std::uint32_t d) {
        return static_cast<char>(d < 26 ? 'a' + d : '0' + d - 26);
    };
    std::string out;
    for (const char32_t c : input) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        }
    }
    // ASCII code points come first, in input order, and count as handled: "bücher" starts as
    // "bcher-".
    const std::size_t basic = out.size();
    std::size_t handled = basic;
    if (basic > 0) {
        out += '-';
    }
    std::uint32_t n = 0x80, delta = 0, bias = 72;
    while (handled < input.size()) {
        std::uint32_t m = 0xFFFFFFFF;
        for (const char32_t c : input) {
            if (c >= n && c < m) {
                m = c;
            }
        }
        // m is the smallest code point still to insert. Raising n to it passes handled + 1
        // insertion places per value: for "bücher", (0xFC - 0x80) * 6 = 744, and the b before ü
        // makes it 745, written as "kva".
        delta += (m - n) * static_cast<std::uint32_t>(handled + 1);
        n = m;
        for (const char32_t c : input) {
            if (c < n) {
                ++delta;
            } else if (c == n) {
                std::uint32_t q = delta;
                for (std::uint32_t k = base;; k += base) {
                    // Testing k <= bias first keeps the unsigned k - bias from wrapping.
                    const std::uint32_t t = k <= bias ? tMin : (k >= bias + tMax ? tMax : k - bias);
                    if (q < t) {
                        break;
                    }
                    out += digit(t + (q - t) % (base - t));
                    q = (q - t) / (base - t);
                }
                out += digit(q);
                bias = adapt(delta, static_cast<std::uint32_t>(handled + 1), handled == basic);
                // A repeat of n later in this pass is counted from the place just written.
                delta = 0;
                ++handled;
            }
        }
        // Steps past the place after the last code point, to the first place for the next n.
        ++delta;
        ++n;
    }
    return out;
}

}  // namespace teskurl_test

#endif
