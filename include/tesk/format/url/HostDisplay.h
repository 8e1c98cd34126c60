// SPDX-License-Identifier: MIT
/// @file
/// A host as a person should see it: in Unicode where each of its labels passes a spoof policy
/// of the kind browsers apply before they show a host in Unicode, else in its ASCII form
/// (`xn--` labels). Header-only, written against Url's public members; not part of the Url
/// class, and nothing here is exported from the library.
///
/// A label shows in Unicode when each of its characters is on the table of
/// detail/HostDisplayTables.h (identifier characters of UTS #39 that a language writes, none
/// that reads as `/`, `.`, `:` or another delimiter, none that is invisible), when its scripts
/// mix no more than UTS #39's "highly restrictive" level allows (one script, or Latin with Han
/// and Japanese kana, with Han and Bopomofo, or with Han and Hangul) and each mark follows a
/// letter of its script and no digit, when its decimal digits are of one system and it is not
/// made of digits and letters that read as digits alone, when no mark starts it or
/// comes twice over one letter and no dot above stands over `i`, `j`, `l`, `ı`, `ȷ`, when the
/// Japanese letters that read as `/` or `-` stand between Japanese ones and the kana marks after
/// kana, when no Han or kana letter that reads as a Latin one stands beside Latin letters
/// (`goog丨e.com`), when it is not made of letters and digits of another script that read as
/// ASCII ones under a top-level domain not of that script or its countries (`аррӏе.com`,
/// `৪৪.com`), and when its
/// country-bound letters (`ı`, `ð`, `þ`, `ə`) and middle dots stand where their languages
/// write them. docs/security.md gives each rule with its rows.
#ifndef TESK_FORMAT_URL_HOSTDISPLAY_H
#define TESK_FORMAT_URL_HOSTDISPLAY_H

#include <tesk/format/url/Url.h>
#include <tesk/format/url/detail/Characters.h>
#include <tesk/format/url/detail/HostDisplayTables.h>
#include <tesk/format/url/detail/Punycode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tesk {
namespace format {
namespace url {
namespace detail {

/// Capitals that have no lower case in Unicode 3.2: IDNA 2003 (Qt 5) keeps them in a name, and a
/// browser lower-cases them, so it reads another domain from the URL's text.
inline bool keptCapital(char32_t c) {
    return c == 0x04C0 || (c >= 0x10A0 && c <= 0x10C5) || c == 0x2132 || c == 0x2183;
}

/// The table's range that holds `c`, or nullptr where `c` may not show in Unicode.
inline const HostDisplayRange* hostDisplayRange(char32_t c) {
    const HostDisplayRange* const end = std::end(hostDisplayRanges);
    const HostDisplayRange* const found = std::lower_bound(
        std::begin(hostDisplayRanges), end, c,
        [](const HostDisplayRange& range, char32_t point) { return range.last < point; });
    return found != end && found->first <= c ? found : nullptr;
}

/// The nonspacing marks of `c`'s canonical decomposition (up to three, 0 past the last), or
/// nullptr where it has none.
inline const char32_t* hostDecomposedMarksOf(char32_t c) {
    const auto* const end = std::end(hostDecomposedMarks);
    const auto* const found =
        std::lower_bound(std::begin(hostDecomposedMarks), end, c,
                         [](const auto& entry, char32_t point) { return entry.character < point; });
    return found != end && found->character == c ? found->marks : nullptr;
}

/// Whether `c` is Hiragana, Katakana or Han (by Script_Extensions), not Common or Inherited.
inline bool hostJapanese(char32_t c) {
    const HostDisplayRange* range = c < 0x80 ? nullptr : hostDisplayRange(c);
    return range != nullptr && range->scripts != hostScriptsAll &&
           (range->scripts & hostScriptJpan) != 0;
}

/// Whether `mark` may follow `before`: the prolonged sound mark follows Hiragana or Katakana,
/// an iteration mark kana of its own script, which `lastKana` (the script of the last letter
/// of one kana script, or 0) tells where `before` is of both (`カーヽ`, not `あーヽ`).
inline bool hostKanaBefore(char32_t mark, char32_t before, std::uint64_t lastKana) {
    const HostDisplayRange* range = before < 0x80 ? nullptr : hostDisplayRange(before);
    if (range == nullptr || range->scripts == hostScriptsAll ||
        (range->scripts & (hostScriptHira | hostScriptKana)) == 0) {
        return false;
    }
    const bool katakanaMark = mark == 0x30FD || mark == 0x30FE;
    const bool hiraganaMark = mark == 0x309D || mark == 0x309E;
    return katakanaMark ? lastKana == hostScriptKana : !hiraganaMark || lastKana == hostScriptHira;
}

/// Whether a letter that few languages write, or that reads as an ASCII one, may show under
/// `topLevel`: the domains of the countries that write it.
inline bool hostShownUnder(char32_t c, const std::string& topLevel) {
    switch (c) {
        case 0x0131:  // ı, which reads as i: Turkish and Azerbaijani
            return topLevel == "tr" || topLevel == "az";
        case 0x00F0:  // ð and þ: Icelandic and Faroese
        case 0x00FE:
            return topLevel == "is" || topLevel == "fo";
        case 0x0259:  // ə: Azerbaijani
            return topLevel == "az";
        default:
            return false;
    }
}

/// Why a label may not be shown in Unicode, or hostShown where it may.
enum class HostRefusal {
    hostShown,
    character,       ///< one not on the table: a symbol, a delimiter's look-alike, an invisible one
    mixedScripts,    ///< more than "highly restrictive" allows, or a mark of another script
    mixedDigits,     ///< decimal digits of two systems
    repeatedMark,    ///< a nonspacing mark after itself
    slashLike,       ///< a Japanese letter that reads as `/` or `-`, beside one that is not
                     ///< Japanese or with no other Japanese
    dottedLetter,    ///< a dot above over `i`, `j`, `l`, `ı` or `ȷ`, or a mark over `ı`
    latinAlike,      ///< made of letters and digits of another script that read as ASCII ones,
                     ///< under a top-level domain not of that script
    countryLetter,   ///< a letter shown only under its countries' domains (`ı`, `ð`, `þ`, `ə`)
    besideLatin,     ///< a Han or kana letter that reads as a Latin one, beside Latin letters
    kanaMark,        ///< the prolonged sound mark or an iteration mark after no kana
    middleDot,       ///< `·` outside Catalan's `l·l`, `・` outside Japanese
    leadingMark,     ///< a combining mark with no letter before it
    kanaLookAlike,   ///< Hiragana and Katakana with `へ`, `べ`, `ぺ` or their Katakana twins
    encodedPrefix,   ///< beyond ASCII after `xn--`, which browsers refuse (Qt 5 keeps it)
    digitLookAlike,  ///< digits and letters that read as digits alone (`зз`, `θ0θ`)
    misplacedMark    ///< a mark over a digit, one for Latin, Greek and Cyrillic over another
                     ///< script's letter, a vowel sign after an independent vowel
};

/// The scripts written in the countries of an ASCII top-level domain, for the labels of look-alikes
/// of ASCII letters that are words of those scripts there (`рука.ua`, `και.gr`).
inline std::uint64_t hostCountryScripts(const std::string& topLevel) {
    static const struct {
        const char* domain;
        std::uint64_t scripts;
    } countries[] = {{"ru", hostScriptCyrl}, {"su", hostScriptCyrl}, {"ua", hostScriptCyrl},
                     {"by", hostScriptCyrl}, {"bg", hostScriptCyrl}, {"kz", hostScriptCyrl},
                     {"kg", hostScriptCyrl}, {"tj", hostScriptCyrl}, {"mk", hostScriptCyrl},
                     {"rs", hostScriptCyrl}, {"mn", hostScriptCyrl}, {"gr", hostScriptGrek},
                     {"cy", hostScriptGrek}, {"il", hostScriptHebr}, {"am", hostScriptArmn},
                     {"ge", hostScriptGeor}, {"th", hostScriptThai}, {"bd", hostScriptBeng},
                     {"in", hostScriptDeva}, {"np", hostScriptDeva}, {"mm", hostScriptMymr}};
    for (const auto& country : countries) {
        if (topLevel == country.domain) {
            return country.scripts;
        }
    }
    return 0;
}

/// Whether the label starts with the ASCII-compatible prefix `xn--`, in either case.
inline bool hostEncodedPrefix(const std::u32string& label) {
    return label.size() >= 4 && (label[0] == U'x' || label[0] == U'X') &&
           (label[1] == U'n' || label[1] == U'N') && label[2] == U'-' && label[3] == U'-';
}

/// Whether the label, given as its code points, may be shown in Unicode, and if not why.
/// `topLevel`: the host's top-level domain, as getHost() gives it.
inline HostRefusal hostLabelRefusal(const std::u32string& label, const std::string& topLevel) {
    // The scripts of a top-level domain beyond ASCII: a label of look-alikes of ASCII letters
    // under it is a name of its own script (`аррӏе.рф`).
    std::uint64_t topLevelScripts = hostCountryScripts(topLevel);
    for (std::size_t at = 0; at < topLevel.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(topLevel, at, c);
        if (length == 0) {
            break;
        }
        const HostDisplayRange* range = c < 0x80 ? nullptr : hostDisplayRange(c);
        if (range != nullptr && range->scripts != hostScriptsAll) {
            topLevelScripts |= range->scripts;
        }
        at += length;
    }
    std::uint64_t resolved = hostScriptsAll;
    std::uint64_t resolvedWithoutLatin = hostScriptsAll;
    // The scripts of the last character that is neither Common nor Inherited, for the marks.
    std::uint64_t lastScripts = hostScriptsAll;
    char32_t zero = 0;
    // The nonspacing marks over the current letter, its own decomposition's first.
    char32_t marks[8] = {};
    std::size_t markCount = 0;
    bool latinAlikeOnly = true;
    bool latinAlike = false;
    bool slashLike = false;
    bool japanese = false;
    bool latinLetter = false;
    bool readsAsLatin = false;
    bool kanaHe = false;
    // Arabic-Indic digits, and an Arabic letter for them.
    bool arabicDigits = false;
    bool arabicLetter = false;
    bool hiragana = false;
    bool katakana = false;
    std::uint64_t lastKana = 0;
    bool ascii = true;
    // ASCII digits and characters that read as digits alone, with one of the latter (`з0`).
    bool digitsOnly = true;
    bool digitLike = false;
    // The last letter that is no mark, for U+0307 over it, its scripts and flags.
    char32_t base = 0;
    std::uint64_t baseScripts = hostScriptsAll;
    std::uint16_t baseFlags = 0;
    bool baseIsDigit = false;
    for (std::size_t index = 0; index < label.size(); ++index) {
        const char32_t c = label[index];
        const char32_t before = index == 0 ? 0 : label[index - 1];
        const char32_t after = index + 1 == label.size() ? 0 : label[index + 1];
        std::uint64_t scripts = hostScriptsAll;
        char32_t digitZero = 0;
        std::uint16_t flags = 0;
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                scripts = hostScriptLatn;
                latinAlikeOnly = false;
                latinLetter = true;
            } else if (c >= '0' && c <= '9') {
                digitZero = U'0';
            }
        } else {
            ascii = false;
            const HostDisplayRange* range = hostDisplayRange(c);
            // The table holds nothing that hiddenFromPeople() finds: its generator leaves it out.
            if (range == nullptr) {
                return HostRefusal::character;
            }
            scripts = range->scripts;
            digitZero = range->zero;
            flags = range->flags;
            if ((flags & hostLatinAlike) != 0) {
                latinAlike = true;
            } else if (scripts != hostScriptsAll) {
                latinAlikeOnly = false;
            }
            latinLetter = latinLetter || scripts == hostScriptLatn;
            readsAsLatin = readsAsLatin || (flags & hostReadsAsLatinBeside) != 0;
            digitLike = digitLike || (flags & hostDigitLookAlike) != 0;
            arabicDigits = arabicDigits || range->zero == 0x0660 || range->zero == 0x06F0;
            arabicLetter =
                arabicLetter || (range->zero == 0 && (flags & hostNonspacingMark) == 0 &&
                                 scripts != hostScriptsAll && (scripts & hostScriptArab) != 0);
            kanaHe = kanaHe || (flags & hostKanaHe) != 0;
            // Of one kana script: the prolonged sound mark goes with both.
            const std::uint64_t kana = scripts & (hostScriptHira | hostScriptKana);
            hiragana = hiragana || kana == hostScriptHira;
            katakana = katakana || kana == hostScriptKana;
            if ((flags & hostCountryBound) != 0 && !hostShownUnder(c, topLevel)) {
                return HostRefusal::countryLetter;
            }
            if ((flags & hostAfterKana) != 0 && !hostKanaBefore(c, before, lastKana)) {
                return HostRefusal::kanaMark;
            }
            if (kana == hostScriptHira || kana == hostScriptKana) {
                lastKana = kana;
            }
            if ((flags & hostInContext) != 0) {
                const bool catalan =
                    c == 0x00B7 && topLevel == "cat" && before == U'l' && after == U'l';
                const bool japaneseName =
                    c == 0x30FB && hostJapanese(before) && hostJapanese(after);
                if (!catalan && !japaneseName) {
                    return HostRefusal::middleDot;
                }
            }
            if ((flags & hostSlashOutsideJapanese) != 0) {
                slashLike = true;
                if ((index != 0 && !hostJapanese(before)) || (after != 0 && !hostJapanese(after))) {
                    return HostRefusal::slashLike;
                }
            } else if (scripts != hostScriptsAll && (scripts & hostScriptJpan) != 0) {
                japanese = true;
            }
        }
        digitsOnly = digitsOnly && ((c >= U'0' && c <= U'9') || (flags & hostDigitLookAlike) != 0);
        resolved &= scripts;
        if ((scripts & hostScriptLatn) == 0) {
            resolvedWithoutLatin &= scripts;
        }
        if (digitZero != 0) {
            if (zero != 0 && zero != digitZero) {
                return HostRefusal::mixedDigits;
            }
            zero = digitZero;
        }
        // A vowel sign goes after a consonant, not after an independent vowel (`अॢ`).
        if ((flags & hostVowelDependent) != 0 && (baseFlags & hostVowelIndependent) != 0 &&
            before == base) {
            return HostRefusal::misplacedMark;
        }
        // A mark drawn twice over one letter looks like one (ICU's invisible check).
        if ((flags & hostNonspacingMark) != 0) {
            if (index == 0) {
                return HostRefusal::leadingMark;
            }
            // Over a digit or a hyphen a mark is no part of a letter; the marks of the Combining
            // Diacritical Marks blocks go over Latin letters (Greek and Cyrillic ones have their
            // own precomposed letters, and browsers refuse the others).
            if (baseIsDigit || base == U'-' ||
                ((flags & hostLgcMark) != 0 && (baseScripts & hostScriptLatn) == 0)) {
                return HostRefusal::misplacedMark;
            }
            // A mark of a script goes over a letter of that script.
            if (scripts != hostScriptsAll && lastScripts != hostScriptsAll &&
                (scripts & lastScripts) == 0) {
                return HostRefusal::mixedScripts;
            }
            // A dot above over i, j, l or a dotless i or j reads as the letter alone (`i̇`), and
            // a mark over a dotless i as one over i.
            if ((c == 0x0307 && (base == U'i' || base == U'j' || base == U'l' || base == 0x0131 ||
                                 base == 0x0237)) ||
                (base == 0x0131 && ((c >= 0x0300 && c <= 0x0314) || c == 0x031A))) {
                return HostRefusal::dottedLetter;
            }
            for (std::size_t i = 0; i < markCount; ++i) {
                if (marks[i] == c) {
                    return HostRefusal::repeatedMark;
                }
            }
            if (markCount < sizeof marks / sizeof marks[0]) {
                marks[markCount++] = c;
            }
        } else {
            base = c;
            baseScripts = scripts;
            baseFlags = flags;
            baseIsDigit = digitZero != 0;
            markCount = 0;
            const char32_t* own = hostDecomposedMarksOf(c);
            for (std::size_t i = 0; own != nullptr && i < 3 && own[i] != 0; ++i) {
                marks[markCount++] = own[i];
            }
        }
        if (scripts != hostScriptsAll) {
            lastScripts = scripts;
        }
    }
    const std::uint64_t writingSystems = hostScriptJpan | hostScriptKore | hostScriptHanb;
    if (ascii) {
        return HostRefusal::hostShown;
    }
    if (hostEncodedPrefix(label)) {
        return HostRefusal::encodedPrefix;
    }
    if (resolved == 0 && (resolvedWithoutLatin & writingSystems) == 0) {
        return HostRefusal::mixedScripts;
    }
    if (slashLike && !japanese) {
        return HostRefusal::slashLike;
    }
    if (readsAsLatin && latinLetter) {
        return HostRefusal::besideLatin;
    }
    if (kanaHe && hiragana && katakana) {
        return HostRefusal::kanaLookAlike;
    }
    if (digitsOnly && digitLike) {
        return HostRefusal::digitLookAlike;
    }
    // Arabic-Indic digits go with Arabic letters: beside Thaana's or alone they are no number of
    // the label's writing (browsers refuse them there too).
    if (arabicDigits && !arabicLetter) {
        return HostRefusal::mixedScripts;
    }
    if (latinAlike && latinAlikeOnly && (topLevelScripts & resolved) == 0) {
        return HostRefusal::latinAlike;
    }
    return HostRefusal::hostShown;
}

/// RFC 3492's Punycode of the code points of one label, without the `xn--` prefix.
inline std::string hostPunycode(const std::u32string& label) {
    std::string out;
    punycode::encode(label.data(), label.size(), [&out](char c) {
        out += c;
        return true;
    });
    return out;
}

/// True on a Qt that reads names by IDNA 2003 (Qt 5): it alone refuses the capital sharp s, a
/// character newer than Unicode 3.2. Such a Qt also writes a code point above U+FFFF in an
/// ASCII-form label as its two UTF-16 surrogates, where RFC 3492 (Qt 6, browsers) encodes the
/// code point. Asked once, of the library.
inline bool readsByIdna2003() {
    static const bool qt5 = Url("http://\xE1\xBA\x9E.de/").toString().empty();
    return qt5;
}

/// The ASCII form of one label, as the library's Qt writes it.
inline std::string hostAsciiLabel(const std::u32string& label) {
    if (!readsByIdna2003()) {
        return "xn--" + hostPunycode(label);
    }
    std::u32string units;
    for (const char32_t c : label) {
        if (c > 0xFFFF) {
            units += static_cast<char32_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char32_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += c;
        }
    }
    return "xn--" + hostPunycode(units);
}

/// Whether a browser reads the host's ASCII form as another name or refuses it, where it reads
/// the host's percent-escaped text as it reads toString(): a label beyond ASCII after `xn--`
/// (its ASCII form is `xn--xn--...`), or a capital that IDNA 2003 keeps (Qt 5 keeps both).
inline bool hostAsciiFormMisleads(const std::string& host) {
    for (std::size_t start = 0; start <= host.size();) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        std::u32string label;
        bool plain = true;
        for (std::size_t at = start; at < end;) {
            char32_t c = 0;
            const std::size_t length = utf8Sequence(host, at, c);
            if (length == 0) {
                return false;
            }
            if (keptCapital(c)) {
                return true;
            }
            plain = plain && c < 0x80;
            label += c;
            at += length;
        }
        if (!plain && hostEncodedPrefix(label)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace detail

namespace handoff {

/// `host`, as Url::getHost() gives it (UTF-8, mapped and normalised by Qt), as a person should
/// see it: unchanged where every label passes the policy above, else with each non-ASCII label
/// in its ASCII form (`xn--` and its Punycode), as the library's Qt writes it (QUrl::toAce), so
/// that the library reads the same host from it. An IPv6 address (getHost() gives it without
/// brackets, the only host that holds `:`) has no labels and comes back unchanged, a zone ID
/// too, and so does text that is not UTF-8 (getHost() gives none).
inline std::string displayHost(const std::string& host) {
    if (host.find(':') != std::string::npos) {
        return host;
    }
    std::string topLevel = host;
    if (!topLevel.empty() && topLevel.back() == '.') {
        topLevel.pop_back();
    }
    topLevel =
        topLevel.substr(topLevel.rfind('.') == std::string::npos ? 0 : topLevel.rfind('.') + 1);
    std::string ascii;
    bool unicode = true;
    for (std::size_t start = 0; start <= host.size();) {
        std::size_t end = host.find('.', start);
        if (end == std::string::npos) {
            end = host.size();
        }
        std::u32string label;
        bool plain = true;
        for (std::size_t at = start; at < end;) {
            char32_t c = 0;
            const std::size_t length = detail::utf8Sequence(host, at, c);
            if (length == 0) {
                return host;
            }
            plain = plain && c < 0x80;
            label += c;
            at += length;
        }
        if (plain) {
            ascii.append(host, start, end - start);
        } else {
            unicode = unicode &&
                      detail::hostLabelRefusal(label, topLevel) == detail::HostRefusal::hostShown;
            ascii += detail::hostAsciiLabel(label);
        }
        if (end < host.size()) {
            ascii += '.';
        }
        start = end + 1;
    }
    return unicode ? host : ascii;
}

/// url.toString() for a person to read: its host as displayHost() shows it, and each character
/// that a person cannot see (detail::hiddenFromPeople()) percent-encoded again. The text is
/// still the same URL: the library and a browser read the same host from it as from toString().
/// An IPv6 literal stays as toString() writes it. A refused host is written percent-escaped
/// (its UTF-8 bytes as `%XX`) instead of in ASCII form where a browser would read the ASCII form
/// as another host and the library reads the escaped one as the same: under a scheme that is
/// not special to WHATWG parsers (`ssh:`, whose host is opaque to them), and on Qt 5 for a host
/// with a code point above U+FFFF (whose ASCII form Qt 5 writes of UTF-16 surrogates), unless
/// the escaped text would be longer than a Url takes: then the ASCII form. Throws nothing but
/// std::bad_alloc.
inline std::string forDisplay(const Url& url) {
    std::string text = url.toString();
    const std::string host = url.getHost();
    const std::string shown = displayHost(host);
    // The authority follows `scheme://`, or the `//` of a URL without a scheme; a scheme holds
    // none of `/`, `?`, `#`.
    std::size_t authority = std::string::npos;
    const std::size_t colon = text.find(':');
    if (text.compare(0, 2, "//") == 0) {
        authority = 2;
    } else if (colon != std::string::npos && colon < text.find_first_of("/?#") &&
               text.compare(colon + 1, 2, "//") == 0) {
        authority = colon + 3;
    }
    if (shown != host && authority != std::string::npos) {
        std::size_t end = text.find_first_of("/?#", authority);
        if (end == std::string::npos) {
            end = text.size();
        }
        // The user info ends at the last `@` (Qt writes one inside it as %40).
        const std::size_t at = text.rfind('@', end - 1);
        const std::size_t start = at != std::string::npos && at >= authority ? at + 1 : authority;
        // The port's `:` comes after the `]` of a bracketed host.
        const std::size_t bracket =
            text.compare(start, 1, "[") == 0 ? text.find(']', start) : std::string::npos;
        std::size_t hostEnd =
            text.find(':', bracket != std::string::npos && bracket < end ? bracket : start);
        if (hostEnd == std::string::npos || hostEnd > end) {
            hostEnd = end;
        }
        std::string scheme = url.getScheme();
        for (char& c : scheme) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        const bool special = detail::isSpecialScheme(scheme) || authority == 2;
        bool astral = false;
        std::string escaped;
        for (const char c : host) {
            const auto byte = static_cast<unsigned char>(c);
            astral = astral || byte >= 0xF0;
            if (byte < 0x80) {
                escaped += c;
            } else {
                detail::appendPercentEscape(escaped, byte);
            }
        }
        std::string ascii = text;
        ascii.replace(start, hostEnd - start, shown);
        if (!special || detail::hostAsciiFormMisleads(host) ||
            (astral && detail::readsByIdna2003())) {
            text.replace(start, hostEnd - start, escaped);
            // The library may read the escaped host in its ASCII form, as Qt 5 does of U+10300.
            // Escapes may grow text near the limit past what a Url takes: then the ASCII form.
            try {
                const std::string readBack = Url(text).getHost();
                if (readBack != host && readBack != shown) {
                    text = ascii;
                }
            } catch (const std::length_error&) {
                text = ascii;
            }
        } else {
            text = ascii;
        }
    }
    return detail::escapeHidden(text);
}

}  // namespace handoff
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
