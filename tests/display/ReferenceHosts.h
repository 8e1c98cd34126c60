// SPDX-License-Identifier: MIT
// Generated host names for comparing the display policy with a browser's own: every code point
// between Latin letters and before a Han letter, words of real languages under their countries'
// and generic top-level domains, and seeded labels that mix the letters of two scripts.
#ifndef TESKURL_TESTS_DISPLAY_REFERENCEHOSTS_H
#define TESKURL_TESTS_DISPLAY_REFERENCEHOSTS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Unicode.h"

namespace reference {

using teskurl_test::utf8;

// Every code point from U+00A0 to U+33FFF but the surrogates, between `before` and `after`:
// `x?y.com` between Latin letters, `?中.jp` before a Han letter.
inline std::vector<std::string> codePointHosts(const std::string& before,
                                               const std::string& after) {
    // The hosts come in code point order, one for each value kept, so the same arguments give the
    // same list: 212,832 values in the range less 2,048 surrogates make 210,784 hosts.
    std::vector<std::string> hosts;
    // Both ends are included. Nothing is filtered by what a code point is, so upper-case letters,
    // combining marks and unassigned values get a host too, and a caller must expect some that a
    // URL parser refuses or maps to other text.
    for (char32_t c = 0xA0; c <= 0x33FFF; ++c) {
        // U+D800 to U+DFFF are halves of UTF-16 pairs and no characters of their own; well-formed
        // UTF-8 has no encoding for them.
        if (c < 0xD800 || c > 0xDFFF) {
            // The parts are joined as bytes and no dot is added, so `after` must bring the rest of
            // the label and the domain: "x", U+00E9 and "y.com" give `xéy.com`.
            hosts.push_back(before + utf8(c) + after);
        }
    }
    return hosts;
}

// One row of the table in languages(). The rows are filled by position, and both lists have the
// same type, so swapping words and top-level domains would still compile and wordHosts() would
// then build its hosts the wrong way round.
struct Language {
    const char* name;
    // Each word is a single label without a dot, since wordHosts() adds the dot and the domain.
    std::vector<std::string> words;
    // Four top-level domains besides .com, the language's country's among them.
    std::vector<std::string> tops;
};

// Words as their languages write them, in lower case.
inline const std::vector<Language>& languages() {
    // Built at the first call and kept until the program ends, so references into it stay valid.
    // Some rows hold a domain in the language's own script beside the ASCII ones, as `рф` beside
    // `ru`, which puts the same word under both kinds.
    static const std::vector<Language> table = {
        {"German",
         {"bücher", "müller", "straße", "größe", "schön", "übersetzung"},
         {"de", "at", "ch", "net"}},
        {"French",
         {"français", "café", "élève", "château", "forêt", "garçon"},
         {"fr", "be", "ca", "org"}},
        {"Spanish", {"español", "niño", "mañana", "corazón", "canción"}, {"es", "mx", "ar", "org"}},
        {"Portuguese", {"coração", "informação", "são", "pão", "avó"}, {"pt", "br", "net", "org"}},
        {"Polish", {"łódź", "źródło", "żółw", "gęś", "książka"}, {"pl", "eu", "net", "org"}},
        {"Czech", {"čeština", "příliš", "žluťoučký", "kůň", "řeka"}, {"cz", "sk", "eu", "net"}},
        {"Turkish", {"türkçe", "ışık", "çiçek", "güneş", "ağaç"}, {"tr", "az", "net", "org"}},
        {"Vietnamese",
         {"tiếngviệt", "việtnam", "hànội", "phở", "nước"},
         {"vn", "net", "org", "info"}},
        {"Hungarian",
         {"magyarország", "őrült", "ünnep", "tűz", "köszönöm"},
         {"hu", "eu", "net", "org"}},
        {"Icelandic", {"íslenska", "þakka", "bær", "ferðalag"}, {"is", "eu", "net", "org"}},
        {"Danish and Norwegian",
         {"blåbær", "øl", "ærlig", "smørrebrød"},
         {"dk", "no", "net", "org"}},
        {"Romanian", {"românia", "știință", "țară", "învățământ"}, {"ro", "md", "net", "org"}},
        {"Latvian and Lithuanian",
         {"latviešu", "rīga", "lietuvių", "ačiū"},
         {"lv", "lt", "eu", "net"}},
        {"Maltese", {"ħajja", "għawdex", "żebbuġ"}, {"mt", "eu", "net", "org"}},
        {"Welsh", {"tŷ", "dŵr", "gŵyl"}, {"uk", "cymru", "net", "org"}},
        {"Greek",
         {"ελληνικά", "αθήνα", "θάλασσα", "φιλοσοφία", "καλημέρα"},
         {"gr", "cy", "net", "org"}},
        {"Russian", {"пример", "россия", "москва", "книга", "спасибо"}, {"ru", "рф", "net", "org"}},
        {"Ukrainian", {"україна", "київ", "їжак", "ґанок"}, {"ua", "укр", "net", "org"}},
        {"Serbian", {"србија", "београд", "љубав", "џеп"}, {"rs", "срб", "net", "org"}},
        {"Bulgarian", {"българия", "софия", "щастие"}, {"bg", "бг", "net", "org"}},
        {"Kazakh", {"қазақстан", "алматы", "қала"}, {"kz", "қаз", "net", "org"}},
        {"Mongolian", {"монгол", "улаанбаатар"}, {"mn", "мон", "net", "org"}},
        {"Armenian", {"հայերեն", "երևան", "հայաստան", "բարև"}, {"am", "հայ", "net", "org"}},
        {"Georgian", {"ქართული", "თბილისი", "საქართველო", "გამარჯობა"}, {"ge", "გე", "net", "org"}},
        {"Hebrew", {"עברית", "ישראל", "שלום", "ירושלים", "ספר"}, {"il", "net", "org", "info"}},
        {"Yiddish", {"ייִדיש"}, {"il", "net", "org", "info"}},
        {"Arabic", {"مثال", "العربية", "مرحبا", "كتاب", "مصر"}, {"eg", "sa", "ae", "net"}},
        {"Persian", {"فارسی", "ایران", "تهران", "کتاب", "سلام"}, {"ir", "net", "org", "info"}},
        {"Urdu", {"اردو", "پاکستان", "لاہور"}, {"pk", "net", "org", "info"}},
        {"Hindi", {"हिन्दी", "भारत", "नमस्ते", "दिल्ली", "पुस्तक"}, {"in", "भारत", "net", "org"}},
        {"Marathi", {"मराठी", "महाराष्ट्र", "पुणे"}, {"in", "भारत", "net", "org"}},
        {"Nepali", {"नेपाल", "काठमाडौं"}, {"np", "net", "org", "info"}},
        {"Bengali", {"বাংলা", "বাংলাদেশ", "কলকাতা", "উদাহরণ"}, {"bd", "in", "net", "org"}},
        {"Punjabi", {"ਪੰਜਾਬੀ", "ਅੰਮ੍ਰਿਤਸਰ"}, {"in", "net", "org", "info"}},
        {"Gujarati", {"ગુજરાતી", "અમદાવાદ"}, {"in", "net", "org", "info"}},
        {"Tamil", {"தமிழ்", "இந்தியா", "சென்னை", "வணக்கம்"}, {"in", "lk", "sg", "net"}},
        {"Telugu", {"తెలుగు", "హైదరాబాద్"}, {"in", "net", "org", "info"}},
        {"Kannada", {"ಕನ್ನಡ", "ಬೆಂಗಳೂರು"}, {"in", "net", "org", "info"}},
        {"Malayalam", {"മലയാളം", "കേരളം"}, {"in", "net", "org", "info"}},
        {"Sinhala", {"සිංහල", "ලංකාව", "කොළඹ"}, {"lk", "net", "org", "info"}},
        {"Thai", {"ไทย", "ภาษาไทย", "กรุงเทพ", "สวัสดี"}, {"th", "net", "org", "asia"}},
        {"Lao", {"ລາວ", "ພາສາລາວ", "ວຽງຈັນ", "ສະບາຍດີ"}, {"la", "net", "org", "asia"}},
        {"Khmer", {"ខ្មែរ", "កម្ពុជា", "ភ្នំពេញ", "សួស្តី"}, {"kh", "net", "org", "asia"}},
        {"Burmese", {"မြန်မာ", "ရန်ကုန်", "ပုဂံ"}, {"mm", "net", "org", "asia"}},
        {"Tibetan", {"བོད", "བོད་ཡིག", "ལྷ་ས", "བཀྲ་ཤིས"}, {"cn", "bt", "net", "org"}},
        {"Dhivehi", {"ދިވެހި", "މާލެ"}, {"mv", "net", "org", "info"}},
        {"Amharic", {"አማርኛ", "ኢትዮጵያ", "አዲስአበባ", "ሰላም"}, {"et", "net", "org", "info"}},
        {"Chinese", {"中文", "中国", "北京", "网络", "学习"}, {"cn", "中国", "net", "org"}},
        {"Chinese, traditional", {"臺灣", "香港", "繁體", "台北"}, {"tw", "hk", "net", "org"}},
        {"Japanese",
         {"日本語", "東京", "ひらがな", "カタカナ", "ありがとう", "例え", "すし", "漢字かな混じり",
          "ソニー", "ラーメン"},
         {"jp", "net", "org", "info"}},
        {"Korean",
         {"한국", "한국어", "서울", "안녕하세요", "도메인"},
         {"kr", "한국", "net", "org"}},
    };
    return table;
}

// Each word under .com and its language's four top-level domains.
inline std::vector<std::string> wordHosts() {
    std::vector<std::string> hosts;
    // Hosts follow the order of the table, five to a word: `bücher` gives bücher.com, bücher.de,
    // bücher.at, bücher.ch and bücher.net.
    for (const Language& language : languages()) {
        for (const std::string& word : language.words) {
            // As .com is added here for every word, a row that also listed it among its own
            // domains would produce the same host twice.
            hosts.push_back(word + ".com");
            for (const std::string& top : language.tops) {
                hosts.push_back(word + "." + top);
            }
        }
    }
    return hosts;
}

// The letters are held as UTF-32 so that one index is one code point, which lets twoScriptHosts()
// draw a letter by its position. An empty set would break that draw, which needs at least one
// letter to choose from.
struct ScriptLetters {
    const char* name;
    std::u32string letters;  // lower-case letters of the script, or its syllables
};

// Both ends are included and gaps are not skipped, so a block with something other than letters in
// it is given as several ranges: the Latin row stops at U+00F6 and resumes at U+00F8 to leave out
// the division sign U+00F7. If `first` is above `last` the result is empty.
inline std::u32string letterRange(char32_t first, char32_t last) {
    std::u32string letters;
    for (char32_t c = first; c <= last; ++c) {
        letters += c;
    }
    return letters;
}

inline const std::vector<ScriptLetters>& scriptLetters() {
    // twoScriptHosts() picks rows and letters by index, so adding, removing or reordering either
    // changes the hosts that a given seed yields.
    static const std::vector<ScriptLetters> table = {
        {"Latin", letterRange(U'a', U'z') + letterRange(0xE0, 0xF6) + letterRange(0xF8, 0xFF)},
        {"Greek", letterRange(0x03B1, 0x03C9)},
        {"Cyrillic", letterRange(0x0430, 0x044F)},
        {"Armenian", letterRange(0x0561, 0x0586)},
        {"Georgian", letterRange(0x10D0, 0x10F0)},
        {"Hebrew", letterRange(0x05D0, 0x05EA)},
        {"Arabic", letterRange(0x0627, 0x063A) + letterRange(0x0641, 0x064A)},
        {"Devanagari", letterRange(0x0915, 0x0939)},
        {"Bengali", letterRange(0x0995, 0x09A8)},
        {"Tamil",
         U"\u0B95\u0B99\u0B9A\u0B9E\u0B9F\u0BA3\u0BA4\u0BA8\u0BAA\u0BAE\u0BAF\u0BB0\u0BB2"
         U"\u0BB5\u0BB4\u0BB3\u0BB1\u0BA9"},
        {"Thai", letterRange(0x0E01, 0x0E2E)},
        {"Lao",
         U"\u0E81\u0E82\u0E84\u0E87\u0E88\u0E8A\u0E8D\u0E94\u0E95\u0E96\u0E97\u0E99\u0E9A"
         U"\u0E9B\u0E9C\u0E9D\u0E9E\u0E9F\u0EA1\u0EA2\u0EA3\u0EA5\u0EA7\u0EAA\u0EAB\u0EAD"
         U"\u0EAE"},
        {"Khmer", letterRange(0x1780, 0x17A2)},
        {"Myanmar", letterRange(0x1000, 0x1020)},
        {"Sinhala", letterRange(0x0D9A, 0x0DB1)},
        {"Ethiopic", letterRange(0x1200, 0x1248)},
        {"Tibetan", letterRange(0x0F40, 0x0F47) + letterRange(0x0F49, 0x0F6C)},
        {"Thaana", letterRange(0x0780, 0x07A5)},
        {"Han", letterRange(0x4E00, 0x9FA5)},
        {"Hiragana", letterRange(0x3041, 0x3096)},
        {"Katakana", letterRange(0x30A1, 0x30FA)},
        {"Hangul", letterRange(0xAC00, 0xD7A3)},
        {"Bopomofo", letterRange(0x3105, 0x312F)},
    };
    return table;
}

// `count` labels of two to eight letters drawn from two scripts (both in each), from `seed`,
// under .com, .org, .jp or .de.
inline std::vector<std::string> twoScriptHosts(std::uint32_t seed, std::size_t count) {
    // The draw at the end of the loop has this array's length written out as 4; a change here must
    // be made there too.
    static const char* const tops[] = {"com", "org", "jp", "de"};
    // The standard fixes this generator's sequence for a seed but not how uniform_int_distribution
    // maps it to a range, so the same seed may give other hosts with another standard library.
    std::mt19937 random(seed);
    // Gives an index from 0 to size - 1. `size` must not be 0, as the subtraction would wrap round
    // to the largest value. Every call advances the one shared generator, so adding or moving a
    // call changes all hosts after it.
    const auto pick = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    const std::vector<ScriptLetters>& scripts = scriptLetters();
    std::vector<std::string> hosts;
    // Each pass adds exactly one host, and a host drawn twice is kept twice; a `count` of 0 gives
    // an empty list.
    while (hosts.size() < count) {
        const std::size_t first = pick(scripts.size());
        // Draws from one row fewer and then steps over `first`, which gives two different scripts
        // without a retry and each other script the same chance. With `first` 5, a draw of 4 stays
        // 4, while 5 becomes 6.
        std::size_t second = pick(scripts.size() - 1);
        second += second >= first ? 1 : 0;
        // pick(7) gives 0 to 6, hence lengths 2 to 8. Two is the least that has room for both
        // scripts, and it keeps length - 1 below at 1 or more.
        const std::size_t length = 2 + pick(7);
        std::u32string label;
        const std::u32string& a = scripts[first].letters;
        const std::u32string& b = scripts[second].letters;
        // The first letter of the first script, one of the second at a drawn place after it.
        const std::size_t secondAt = 1 + pick(length - 1);
        for (std::size_t i = 0; i < length; ++i) {
            // Position 0 fails both tests and so comes from the first script, while `secondAt`, at
            // least 1, comes from the second; the other places are an even choice. With length 4
            // and `secondAt` 2, the label is a, either, b, either. pick(2) is not called for the
            // two fixed places.
            const bool fromSecond = i == secondAt || (i != 0 && pick(2) == 0);
            const std::u32string& from = fromSecond ? b : a;
            label += from[pick(from.size())];
        }
        // Not every pair is a suspicious one: Han with Hiragana, for instance, is how ordinary
        // Japanese is written.
        hosts.push_back(utf8(label) + "." + tops[pick(4)]);
    }
    return hosts;
}

}  // namespace reference

#endif
