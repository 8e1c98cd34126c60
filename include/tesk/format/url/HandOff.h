// SPDX-License-Identifier: MIT
/**
 * @file HandOff.h
 * @brief Deciding on a URL before handing it to another program: the rule of docs/security.md.
 *
 * An application that decides on a URL with `getScheme()` and `getHost()` and then hands the URL
 * on (to a browser control, libcurl, the system) decides on Qt's reading of the text, and the
 * next program reads the text by its own rules. These functions keep the two readings together;
 * docs/security.md gives the reason for each step and the table of inputs it was measured with.
 * It includes HostDisplay.h, so that one include gives the display form of a URL too.
 *
 * Header-only and written against Url's public members alone: it adds nothing to the library's
 * exports and needs no Qt header. Every function throws nothing but `std::bad_alloc`.
 *
 * @code
 * #include <tesk/format/url/HandOff.h>
 *
 * namespace handoff = tesk::format::url::handoff;
 * // Once, when the list is made: entries in ASCII form, refused ones reported.
 * std::set<std::string> listed;
 * for (const std::string& entry : {"good.com", "xn--bcher-kva.de"}) {
 *     if (const auto host = handoff::listedHost(entry)) listed.insert(*host);
 * }
 * const tesk::format::url::Url url(text);  // parsed once
 * if (handoff::mayOpen(url, listed)) open(url.toString());  // never `text`
 * @endcode
 */
#ifndef TESK_FORMAT_URL_HANDOFF_H
#define TESK_FORMAT_URL_HANDOFF_H

#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>
#include <tesk/format/url/detail/Characters.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace tesk {
namespace format {
namespace url {
/// The rule for handing a URL on. Free inline functions, not members: the library's exported
/// interface stays the one class Url, and other headers add functions to this namespace.
namespace handoff {

/// The step of the rule that refuses a URL; `accepted` when none does.
enum class HandOff {
    accepted = 0,
    invalid = 2,
    schemeNotListed = 3,
    hostOnFile = 4,
    emptyHost = 5,
    numberLikeHost = 6,
    hostNotItself = 7
};

/// A character that changes how the text around it reads, or that a person cannot see.
using url::detail::hiddenFromPeople;

/// `text` (a `toString()`) with each character that hiddenFromPeople() finds, and each byte that
/// is not UTF-8, percent-encoded again, so that it is still the same URL. It leaves the host as
/// it is: forDisplay(url) (HostDisplay.h) escapes the same characters and shows the host in its
/// ASCII form where a person could read it as another one.
inline std::string escapeHidden(const std::string& text) { return url::detail::escapeHidden(text); }

/// True on a Qt that reads names by IDNA 2003 (Qt 5): it alone refuses the capital sharp s, a
/// character newer than Unicode 3.2.
using url::detail::readsByIdna2003;

/// Helpers of the steps; not part of the interface.
namespace internal {

inline std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// Four decimal numbers of 0 to 255 without leading zeros: an IPv4 address as Qt writes one.
inline bool isDottedQuad(const std::string& host) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string part = host.substr(start, end - start);
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos ||
            (part.size() > 1 && part[0] == '0') || std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (end == host.size()) {
            return parts == 4;
        }
        start = end + 1;
    }
}

// Step 6: a browser reads a host whose last label (after one trailing dot) is a number, decimal
// or 0x-hexadecimal, as an IPv4 address, where Qt may keep it as a name.
inline bool endsInNumber(std::string host) {
    if (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    const std::string last = host.substr(host.rfind('.') + 1);
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string::npos) {
        return true;
    }
    return (last.rfind("0x", 0) == 0 || last.rfind("0X", 0) == 0) &&
           last.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

// Step 4: a file: URL names this machine only with an empty authority (no host, and no user info
// or port either, which a person reads as a machine: "file://evil.com@/share") and a path that
// does not start with a second slash or an escaped backslash (Windows reads "//evil.com/share" as
// a share on another machine; toString() writes every backslash escaped), and holds no dot
// segment and no empty one, since a browser removes dot segments and so may join two slashes at
// the start ("/a/..//evil.com/share").
inline bool isLocalFile(const Url& url) {
    if (!url.getHost().empty()) {
        return false;
    }
    std::string path = url.toString().substr(5);  // after "file:"
    if (path.compare(0, 2, "//") == 0) {
        if (path.size() > 2 && path.find_first_of("/?#", 2) != 2) {
            return false;  // text in the authority
        }
        path.erase(0, 2);
    }
    path = lowerAscii(path.substr(0, path.find_first_of("?#")));
    if (path.find("//") != std::string::npos) {
        return false;
    }
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "." || segment == "%2e" || segment == ".." || segment == ".%2e" ||
            segment == "%2e." || segment == "%2e%2e") {
            return false;
        }
        start = end + 1;
    }
    if (!path.empty() && path[0] == '/') {
        path.erase(0, 1);
    }
    return path.compare(0, 3, "%2f") != 0 && path.compare(0, 3, "%5c") != 0;
}

using url::detail::keptCapital;

// Step 7: every byte of the host one that a host name can hold as Qt writes it (lower-case
// letters, digits, '-', '.', '_', and UTF-8 beyond ASCII; ':' and '%' in an IPv6 address, whose
// zone ID Qt takes as it is), no label beyond ASCII that starts with "xn--" (IDNA 2003, Qt 5,
// keeps one, which a browser refuses: a label so marked must be Punycode), no character that a
// person cannot see, on Qt 5 no capital that a browser lower-cases, and the same host when
// toString() is read again.
inline bool standsForItself(const Url& url) {
    const std::string host = url.getHost();
    const bool address = host.find(':') != std::string::npos;
    for (const char c : host) {
        const bool allowed = static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                             (address && (c == ':' || c == '%'));
        if (!allowed) {
            return false;
        }
    }
    for (std::size_t start = 0; start < host.size();) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        if (host.compare(start, 4, "xn--") == 0) {
            for (std::size_t at = start; at < end; ++at) {
                if (static_cast<unsigned char>(host[at]) >= 0x80) {
                    return false;
                }
            }
        }
        start = end + 1;
    }
    for (std::size_t at = 0; at < host.size();) {
        char32_t c = 0;
        const std::size_t length = url::detail::utf8Sequence(host, at, c);
        if (length == 0 || hiddenFromPeople(c) || (keptCapital(c) && readsByIdna2003())) {
            return false;
        }
        at += length;
    }
    try {
        return Url(url.toString()).getHost() == host;
    } catch (const std::length_error&) {
        return false;  // escapes grew the text past what a Url takes: it cannot be read back
    }
}

// A combining mark of the combining blocks: IDNA 2008 and browsers refuse a label that starts
// with one, IDNA 2003 (Qt 5) does not.
inline bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// `text` below ".example", a top-level domain off Qt's list, where Qt gives the ASCII form.
inline std::string asciiForm(const std::string& text) {
    const std::string suffix = ".example";
    const std::string ascii = Url("https://" + text + suffix + "/").getHost();
    return ascii.size() < suffix.size() ? std::string()
                                        : ascii.substr(0, ascii.size() - suffix.size());
}

// An "xn--" label that Qt decodes below ".de" (on its list) to a form that reads back below
// ".example" as the label and does not start with a combining mark.
inline bool decodesExactly(const std::string& label) {
    const std::string decoded = Url("https://" + label + ".de/").getHost();
    if (decoded.size() <= 3) {
        return false;
    }
    const std::string unicode = decoded.substr(0, decoded.size() - 3);
    char32_t first = 0;
    return unicode != label && asciiForm(unicode) == label &&
           url::detail::utf8Sequence(unicode, 0, first) != 0 && !isCombiningMark(first);
}

}  // namespace internal

/// Steps 2 to 7: the step that refuses `url`, or HandOff::accepted. The schemes are the widest
/// list the rule holds for (http, https, ws, wss, ftp, file): list fewer.
inline HandOff decideHandOff(const Url& url) {
    if (url.toString().empty()) {
        return HandOff::invalid;
    }
    const std::string scheme = url.getScheme();
    const std::string host = url.getHost();
    if (scheme == "file") {
        return internal::isLocalFile(url) ? HandOff::accepted : HandOff::hostOnFile;
    }
    // file: is decided above: the others are the special schemes.
    if (!url::detail::isSpecialScheme(scheme)) {
        return HandOff::schemeNotListed;
    }
    if (host.empty()) {
        return HandOff::emptyHost;
    }
    // An IPv6 address (Qt gives it without brackets) is read alike.
    if (host.find(':') == std::string::npos && internal::endsInNumber(host) &&
        !internal::isDottedQuad(host)) {
        return HandOff::numberLikeHost;
    }
    return internal::standsForItself(url) ? HandOff::accepted : HandOff::hostNotItself;
}

/// The longest entry listedHost() takes: a name in DNS is at most 253 bytes, and one more for
/// its trailing dot.
constexpr std::size_t longestEntry = 254;

/// Step 8: an allow-list entry in the form getHost() gives, made once when the list is, or no
/// value for an entry that cannot be listed. An entry is a name in ASCII form (letters, digits,
/// '-', '_', labels that are not empty, one trailing dot at most, at most longestEntry bytes) or
/// an IPv6 address in brackets, and must give a host that decideHandOff() accepts. Each "xn--"
/// label must decode exactly (Qt 6); on Qt 5 no "xn--" label is listed, since IDNA 2003 cannot
/// tell which ones a browser refuses or reads as another name.
inline std::optional<std::string> listedHost(const std::string& entry) {
    if (entry.empty() || entry.size() > longestEntry) {
        return std::nullopt;
    }
    std::string name = internal::lowerAscii(entry);
    const bool address = name.size() > 2 && name.front() == '[' && name.back() == ']';
    const std::string allowed =
        address ? "0123456789abcdef:." : "abcdefghijklmnopqrstuvwxyz0123456789-_.";
    const std::string inside = address ? name.substr(1, name.size() - 2) : name;
    // An empty label ("a..b", ".a") needs no test of its own: Qt gives such a URL no host.
    if (inside.find_first_not_of(allowed) != std::string::npos) {
        return std::nullopt;
    }
    const Url url("https://" + entry + "/");
    const std::string host = url.getHost();
    if (decideHandOff(url) != HandOff::accepted) {
        return std::nullopt;
    }
    if (address) {
        return host;
    }
    if (name.back() == '.') {
        name.pop_back();
    }
    for (std::size_t start = 0; start < name.size();) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        const std::string label = name.substr(start, end - start);
        if (label.compare(0, 4, "xn--") == 0 &&
            (readsByIdna2003() || !internal::decodesExactly(label))) {
            return std::nullopt;
        }
        start = end + 1;
    }
    std::string stem = host;
    if (!stem.empty() && stem.back() == '.') {
        stem.pop_back();
    }
    if (stem != name && internal::asciiForm(stem) != name) {
        return std::nullopt;
    }
    return host;
}

/// Steps 2 to 8 together, for hosts that listedHost() made. A URL with no host (a file: URL)
/// matches no list.
inline bool mayOpen(const Url& url, const std::set<std::string>& listedHosts) {
    const std::string host = url.getHost();
    return !host.empty() && decideHandOff(url) == HandOff::accepted && listedHosts.count(host) == 1;
}

/// Step 10, for a next program that takes only an encoded wire form (libcurl, WinHTTP): no byte
/// of the text that is an ASCII space, an ASCII control character or DEL (libcurl rejects
/// them; characters beyond ASCII such as U+0085 or U+00A0 are not tested, and libcurl takes
/// them), "://" after the scheme (libcurl reads "file:a@b" as the host b) and a host in ASCII
/// (libcurl converts one beyond ASCII by other rules than a browser's).
inline bool isWireForm(const Url& url) {
    const std::string text = url.toString();
    if (text.compare(0, url.getScheme().size() + 3, url.getScheme() + "://") != 0) {
        return false;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    const std::string host = url.getHost();
    return std::none_of(host.begin(), host.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace handoff
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
