// SPDX-License-Identifier: MIT
// Generated host names for the display checks: every code point of the planes that hold
// letters, alone and between Latin letters, and seeded spoofs of well-known names (look-alike
// letters of other scripts, whole-script look-alikes, look-alike delimiters, invisible
// characters, repeated marks, digits of two systems), with legitimate names of many scripts.
#ifndef TESKURL_TESTS_DISPLAY_SPOOFINGHOSTS_H
#define TESKURL_TESTS_DISPLAY_SPOOFINGHOSTS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Unicode.h"

namespace spoofing {

using teskurl_test::utf8;

// Names that must stay in Unicode: each is a word of its script, under its country's domain
// or a generic one.
inline const std::vector<std::string>& legitimateHosts() {
    static const std::vector<std::string> hosts = {
        "bücher.de",  "例え.jp",     "مثال.مصر",    "παράδειγμα.δοκιμή",
        "пример.рф",  "münchen.de",  "français.fr", "español.com",
        "日本語.jp",  "ソニー.jp",   "東京大学.jp", "한국.kr",
        "도메인.com", "中文.cn",     "网络.中国",   "ไทย.th",
        "हिन्दी.in",   "উদাহরণ.com",  "עברית.co.il", "ελληνικά.gr",
        "россия.рф",  "հայերեն.am",  "ქართული.ge",  "தமிழ்.com",
        "සිංහල.lk",    "ひらがな.jp", "カタカナ.jp", "漢字かな.jp",
        "abc日本.jp", "zürich.ch",   "øl.no",       "straße.de",
        "café.fr",    "ǆ.com",       "ελλάδα.com",  "москва.com",
        "пример.com"};
    return hosts;
}

// The code points that the single-code-point part runs through: the Basic Multilingual
// Plane, the supplementary planes of letters and ideographs (1 to 3) and the tags and
// variation selectors of plane 14; surrogates left out.
inline std::vector<std::string> singleCodePointHosts() {
    std::vector<std::string> hosts;
    const auto add = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            hosts.push_back(utf8(c) + ".com");
            hosts.push_back("ab" + utf8(c) + "cd.com");
        }
    };
    add(0xA0, 0x3FFFF);
    add(0xE0000, 0xE01EF);
    return hosts;
}

struct LookAlike {
    char letter;
    std::u32string others;  // each looks like `letter`
};

inline const std::vector<LookAlike>& lookAlikes() {
    static const std::vector<LookAlike> table = {
        {'a', U"\u0430\u03B1\u0251\u0561"},
        {'b', U"\u044C\u0184\u13CF"},
        {'c', U"\u0441\u03F2\u1D04\u217D"},
        {'d', U"\u0501\u0257\u217E"},
        {'e', U"\u0435\u04BD\u0117\u212E"},
        {'g', U"\u0261\u0581\u01E5"},
        {'h', U"\u04BB\u0570\u13C2"},
        {'i', U"\u0456\u0131\u03B9\u0269\u04CF"},
        {'j', U"\u0458\u03F3"},
        {'k', U"\u03BA\u043A\u1D0B"},
        {'l', U"\u04CF\u01C0\u0131\u217C\u05D5"},
        {'m', U"\u043C\u217F\u1D0D"},
        {'n', U"\u043F\u0578\u03B7\u0274"},
        {'o', U"\u043E\u03BF\u0585\u0665\u0966\u3147\u1D0F"},
        {'p', U"\u0440\u03C1\u0440"},
        {'q', U"\u051B\u0566"},
        {'r', U"\u0433\u1D26\u0280"},
        {'s', U"\u0455\u0282\uA731"},
        {'t', U"\u03C4\u0442"},
        {'u', U"\u03C5\u057D\u1D1C"},
        {'v', U"\u03BD\u0475\u1D20"},
        {'w', U"\u051D\u0461\u03C9"},
        {'x', U"\u0445\u03C7\u2179"},
        {'y', U"\u0443\u03B3\u04AF"},
        {'z', U"\u1D22\u0290"}};
    return table;
}

// Each stands for a delimiter of a URL or for the dot between labels.
inline const std::u32string& delimiterLookAlikes() {
    static const std::u32string table =
        U"\u2215\u2044\u2024\uFF0F\u29F8\u0338\u0337\uA789\u02D0\u0589\uFE56\uFF1F\uFE55\uFF1A"
        U"\u2236\u0703\u05C3\u00B7\u0387\u30FB\u2027\uFF0E\u3002\u1735\u2E31\uFE52\uFF03\uFE5F"
        U"\uFF20\uFE6B\u30CE\u4E3F\u3033\u06D4\u0660\u2afd\u2571\u27CB\u2F03\u31D3\u01C3\u0701";
    return table;
}

inline const std::u32string& invisibles() {
    static const std::u32string table =
        U"\u200B\u200C\u200D\u2060\u00AD\u034F\u180E\uFEFF"
        U"\u2800\u3164\u115F\u1160\uFE0F\U000E0041\u17B4\u2064";
    return table;
}

// Spoofs of well-known names, `count` of them from `seed`, with the legitimate names above.
inline std::vector<std::string> spoofedHosts(std::uint32_t seed, std::size_t count) {
    static const std::vector<std::string> names = {
        "apple",  "paypal", "google", "amazon",  "microsoft", "facebook", "example",
        "bank",   "github", "yahoo",  "netflix", "ebay",      "coinbase", "icloud",
        "office", "login",  "secure", "account", "wikipedia", "scope",    "coco"};
    static const std::vector<std::string> tops = {"com", "de", "org", "jp", "рф", "ru", "gr"};
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    const auto lookAlike = [&](char letter, std::size_t which) -> char32_t {
        for (const LookAlike& row : lookAlikes()) {
            if (row.letter == letter) {
                return row.others[which % row.others.size()];
            }
        }
        return static_cast<char32_t>(letter);
    };
    std::vector<std::string> hosts = legitimateHosts();
    while (hosts.size() < count) {
        const std::string& name = names[pick(names.size())];
        std::u32string label(name.begin(), name.end());
        const std::string top = tops[pick(tops.size())];
        switch (pick(7)) {
            case 0:  // one to three letters swapped for look-alikes
                for (std::size_t n = 1 + pick(3); n > 0; --n) {
                    const std::size_t at = pick(label.size());
                    label[at] = lookAlike(static_cast<char>(label[at]), pick(8));
                }
                break;
            case 1: {  // every letter from one alphabet of look-alikes: a whole-script spoof
                const std::size_t which = pick(3);
                for (char32_t& c : label) {
                    c = lookAlike(static_cast<char>(c), which);
                }
                break;
            }
            case 2: {  // a look-alike delimiter: a person reads a host that ends before it
                const std::u32string& table = delimiterLookAlikes();
                label = label + table[pick(table.size())] + (pick(2) == 0 ? U"com" : U"evil");
                break;
            }
            case 3: {
                const std::u32string& table = invisibles();
                label.insert(pick(label.size() + 1), 1, table[pick(table.size())]);
                break;
            }
            case 4:  // a mark drawn twice over one letter
                label.insert(1 + pick(label.size()),
                             pick(2) == 0 ? U"\u0301\u0301" : U"\u0307\u0307");
                break;
            case 5: {  // digits of two systems
                static const std::u32string digits = U"\u0661\u06F1\u0967\u09E7\uFF11\u0E51";
                label += U"1";
                label += digits[pick(digits.size())];
                break;
            }
            default: {  // a legitimate name with a Latin name mixed in
                const std::string& legitimate = legitimateHosts()[pick(legitimateHosts().size())];
                hosts.push_back(name + legitimate.substr(0, legitimate.find('.')) + "." + top);
                continue;
            }
        }
        hosts.push_back(utf8(label) + "." + top);
    }
    return hosts;
}

}  // namespace spoofing

#endif
