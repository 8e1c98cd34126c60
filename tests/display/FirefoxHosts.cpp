// SPDX-License-Identifier: MIT
// The generated hosts of ReferenceHosts.h through the library and its display policy, for
// firefox-display.mjs to ask Firefox about. One line per host that the library keeps with a
// label in Unicode, tab-separated:
//
//   SET  WRITTEN  HOST  DISPLAYED  REFUSAL  BLOCKS
//
// HOST is Url("https://" + WRITTEN + "/").getHost(), DISPLAYED is displayHost(HOST), REFUSAL
// why the first refused label is refused (or `shown`), BLOCKS the Unicode blocks of each label's
// non-ASCII code points (`+` between blocks, `|` between labels, empty for an ASCII label).
// Each set ends with a line `#count SET DRAWN KEPT`: the hosts generated, and those printed;
// a first line `#unicode` gives ICU's version, whose block names these are.
#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "ReferenceHosts.h"
#include "RefusalName.h"

namespace {

namespace url = tesk::format::url;

using spoofing::refusalName;

std::string blockName(char32_t c) {
    const char* name = u_getPropertyValueName(UCHAR_BLOCK, ublock_getCode(static_cast<UChar32>(c)),
                                              U_LONG_PROPERTY_NAME);
    std::string text = name != nullptr ? name : "No_Block";
    for (char& letter : text) {
        letter = letter == '_' ? ' ' : letter;
    }
    return text;
}

// The code points of UTF-8 text, as getHost() gives it (well-formed).
std::u32string codePoints(const std::string& text) {
    std::u32string points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        points += c;
        at += length;
    }
    return points;
}

void run(const char* set, const std::vector<std::string>& hosts) {
    std::size_t kept = 0;
    for (const std::string& written : hosts) {
        const std::string host = url::Url("https://" + written + "/").getHost();
        bool plain = true;
        for (const char c : host) {
            plain = plain && static_cast<unsigned char>(c) < 0x80;
        }
        if (host.empty() || plain) {
            continue;
        }
        ++kept;
        const std::string top = host.substr(host.rfind('.') + 1);
        url::detail::HostRefusal refusal = url::detail::HostRefusal::hostShown;
        std::string blocks;
        for (std::size_t start = 0; start <= host.size();) {
            std::size_t end = host.find('.', start);
            end = end == std::string::npos ? host.size() : end;
            const std::u32string label = codePoints(host.substr(start, end - start));
            std::vector<std::string> names;
            for (const char32_t c : label) {
                if (c >= 0x80) {
                    const std::string name = blockName(c);
                    bool seen = false;
                    for (const std::string& known : names) {
                        seen = seen || known == name;
                    }
                    if (!seen) {
                        names.push_back(name);
                    }
                }
            }
            if (!names.empty() && refusal == url::detail::HostRefusal::hostShown) {
                refusal = url::detail::hostLabelRefusal(label, top);
            }
            blocks += start == 0 ? "" : "|";
            for (std::size_t i = 0; i < names.size(); ++i) {
                blocks += (i == 0 ? "" : "+") + names[i];
            }
            start = end + 1;
        }
        std::cout << set << '\t' << written << '\t' << host << '\t'
                  << url::handoff::displayHost(host) << '\t' << refusalName(refusal) << '\t'
                  << blocks << '\n';
    }
    std::cout << "#count\t" << set << '\t' << hosts.size() << '\t' << kept << '\n';
}

// Every code point from U+00A0 to U+33FFF of a script that ReferenceHosts.h writes words in,
// between two letters of that script that read as no Latin one (`λ?λ.com`; Common and
// Inherited ones between `k`): each character where its own script's words put it.
std::vector<std::string> amongItsScriptHosts() {
    struct Base {
        UScriptCode script;
        const char* letter;
    };
    // One entry a line, the same for every clang-format.
    // clang-format off
    static const Base bases[] = {
        {USCRIPT_LATIN, "k"},
        {USCRIPT_GREEK, "\u03BB"},
        {USCRIPT_CYRILLIC, "\u0436"},
        {USCRIPT_ARMENIAN, "\u056A"},
        {USCRIPT_GEORGIAN, "\u10DF"},
        {USCRIPT_HEBREW, "\u05E9"},
        {USCRIPT_ARABIC, "\u0634"},
        {USCRIPT_DEVANAGARI, "\u0915"},
        {USCRIPT_BENGALI, "\u0995"},
        {USCRIPT_GURMUKHI, "\u0A15"},
        {USCRIPT_GUJARATI, "\u0A95"},
        {USCRIPT_ORIYA, "\u0B15"},
        {USCRIPT_TAMIL, "\u0B95"},
        {USCRIPT_TELUGU, "\u0C15"},
        {USCRIPT_KANNADA, "\u0C95"},
        {USCRIPT_MALAYALAM, "\u0D15"},
        {USCRIPT_SINHALA, "\u0D9A"},
        {USCRIPT_THAI, "\u0E01"},
        {USCRIPT_LAO, "\u0E81"},
        {USCRIPT_TIBETAN, "\u0F40"},
        {USCRIPT_MYANMAR, "\u1000"},
        {USCRIPT_ETHIOPIC, "\u1200"},
        {USCRIPT_KHMER, "\u1780"},
        {USCRIPT_THAANA, "\u0780"},
        {USCRIPT_HAN, "\u4E2D"},
        {USCRIPT_HIRAGANA, "\u3042"},
        {USCRIPT_KATAKANA, "\u30A2"},
        {USCRIPT_HANGUL, "\uD55C"},
        {USCRIPT_BOPOMOFO, "\u3105"},
        {USCRIPT_COMMON, "k"},
        {USCRIPT_INHERITED, "k"},
    };
    // clang-format on
    std::vector<std::string> hosts;
    for (char32_t c = 0xA0; c < 0x34000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        for (const Base& base : bases) {
            if (base.script == script) {
                const std::string letter = base.letter;
                hosts.push_back(letter + reference::utf8(c) + letter + ".com");
                break;
            }
        }
    }
    return hosts;
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::cout << "#unicode\tICU " << U_ICU_VERSION << " (Unicode " << U_UNICODE_VERSION << ")\n";
    run("between Latin letters", reference::codePointHosts("x", "y.com"));
    run("before a Han letter", reference::codePointHosts("", "中.jp"));
    run("words", reference::wordHosts());
    run("two scripts", reference::twoScriptHosts(20261227, 40000));
    run("among its script", amongItsScriptHosts());
    return 0;
}
