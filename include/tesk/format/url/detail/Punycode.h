// SPDX-License-Identifier: MIT
/// @file
/// RFC 3492's Punycode, the encoding of an ASCII-compatible (`xn--`) label after its prefix:
/// header-only, standard C++ alone. The library reads Qt's decoding of a label with it, and
/// HostDisplay.h writes a label's ASCII form with it.
#ifndef TESK_FORMAT_URL_DETAIL_PUNYCODE_H
#define TESK_FORMAT_URL_DETAIL_PUNYCODE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tesk {
namespace format {
namespace url {
namespace detail {
namespace punycode {

// RFC 3492's parameters, section 5.
constexpr std::uint32_t base = 36;
constexpr std::uint32_t tMin = 1;
constexpr std::uint32_t tMax = 26;
constexpr std::uint32_t skew = 38;
constexpr std::uint32_t damp = 700;
constexpr std::uint32_t initialBias = 72;
constexpr std::uint32_t initialN = 0x80;
// The decoder's overflow bound, 2^31 - 1 as the RFC's sample code has it.
constexpr std::uint32_t maxInt = 0x7FFFFFFF;

// Section 6.1. The encoder's deltas are 64 bits wide, which no label's can overflow.
inline std::uint64_t adapt(std::uint64_t delta, std::uint64_t points, bool first) {
    delta /= first ? damp : 2;
    delta += delta / points;
    std::uint64_t k = 0;
    while (delta > ((base - tMin) * tMax) / 2) {
        delta /= base - tMin;
        k += base;
    }
    return k + (base - tMin + 1) * delta / (delta + skew);
}

inline std::uint32_t threshold(std::uint64_t k, std::uint64_t bias) {
    return k <= bias ? tMin : (k >= bias + tMax ? tMax : static_cast<std::uint32_t>(k - bias));
}

// A digit's value, either case, or `base` for a character that is no digit.
inline std::uint32_t digitValue(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint32_t>(c - 'a');
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::uint32_t>(c - 'A');
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0') + 26;
    }
    return base;
}

// The lower-case digit of a value below `base`.
inline char digitChar(std::uint64_t digit) {
    return static_cast<char>(digit < 26 ? 'a' + digit : '0' + (digit - 26));
}

/// Encodes `count` code points (section 6.3), each character through `put(char)`, which
/// returns false to stop the encoding; then the encoder returns false too. Basic code points
/// keep their case, digits are written in lower case.
template <typename Put>
bool encode(const char32_t* points, std::size_t count, Put&& put) {
    std::size_t handled = 0;
    for (std::size_t j = 0; j < count; ++j) {
        if (points[j] < initialN) {
            if (!put(static_cast<char>(points[j]))) {
                return false;
            }
            ++handled;
        }
    }
    const std::size_t basic = handled;
    if (basic > 0 && !put('-')) {
        return false;
    }
    std::uint64_t n = initialN;
    std::uint64_t delta = 0;
    std::uint64_t bias = initialBias;
    while (handled < count) {
        std::uint64_t m = UINT64_MAX;
        for (std::size_t j = 0; j < count; ++j) {
            if (points[j] >= n && points[j] < m) {
                m = points[j];
            }
        }
        delta += (m - n) * (handled + 1);
        n = m;
        for (std::size_t j = 0; j < count; ++j) {
            if (points[j] < n) {
                ++delta;
            } else if (points[j] == n) {
                std::uint64_t q = delta;
                for (std::uint64_t k = base;; k += base) {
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
                bias = adapt(delta, handled + 1, handled == basic);
                delta = 0;
                ++handled;
            }
        }
        ++delta;
        ++n;
    }
    return true;
}

/// Decodes the Punycode `in` (section 6.2, digits of either case) into at most `capacity`
/// code points at `out`, their number in `count`; false where the RFC's decoder fails (a
/// character that is no digit, a number cut short, an overflow past 2^31 - 1, a basic code
/// point outside ASCII) or the code points would not fit. A code point above U+10FFFF or a
/// surrogate is given back as it is: the caller judges it.
inline bool decode(const char* in, std::size_t size, char32_t* out, std::size_t capacity,
                   std::size_t& count) {
    std::size_t basic = 0;
    for (std::size_t i = size; i > 0; --i) {
        if (in[i - 1] == '-') {
            basic = i - 1;
            break;
        }
    }
    count = 0;
    if (basic > capacity) {
        return false;
    }
    for (std::size_t i = 0; i < basic; ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c >= initialN) {
            return false;
        }
        out[count++] = c;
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
        bias = static_cast<std::uint32_t>(adapt(i - oldI, points, oldI == 0));
        if (i / points > maxInt - n || count == capacity) {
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

}  // namespace punycode
}  // namespace detail
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
