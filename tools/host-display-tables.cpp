// SPDX-License-Identifier: MIT
// Writes include/tesk/format/url/detail/HostDisplayTables.h from ICU's copy of Unicode's
// security data (UTS #39) and CLDR, and from the Unihan database's source references.
//
//   host-display-tables IRG_SOURCES [--check HEADER | --write HEADER]
//
// IRG_SOURCES is the Unihan database's Unihan_IRGSources.txt (plain or .bz2, from Debian's
// unicode-data). Without an option the header goes to standard output. With --check it is
// not written: the command fails where HEADER differs from what it would write, and exits
// with 77 (a skipped test) where HEADER was written from another ICU or Unicode version.
//
// A code point may show in Unicode when
// - UTS #39 allows it in identifiers (ICU's recommended and inclusion sets), it is no capital
//   (Qt has mapped names to lower case) and no delimiter's look-alike (below);
// - a language writes it: it is in the standard exemplar characters of a locale of ICU's CLDR
//   data, or a digit of a locale's default numbering system, or a numeral letter, or of a
//   recommended script that no locale's exemplars write but Bopomofo (Thaana). A
//   unified Han ideograph is written instead where a national character set of everyday use encodes
//   it (below): the exemplar sets hold a few thousand of them, the languages tens of thousands.
// Each range carries its scripts (Script_Extensions, Han, Hiragana, Katakana, Hangul and
// Bopomofo augmented by the writing systems they take part in, as UTS #39 section 5.1 does),
// the zero of its decimal digits and flags: a nonspacing mark, a letter of a script other than
// Latin whose UTS #39 skeleton (ICU's confusables) is one ASCII letter or digit, and the
// hand-made lists below of what neither set tells.
#include <tesk/format/url/detail/Characters.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/unumsys.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/usetiter.h>
#include <unicode/uspoof.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// UAX #31 Table 5, Recommended Scripts, then the writing systems of UTS #39 section 5.1:
// one bit each, in this order.
constexpr std::array<const char*, 32> scriptBits = {
    "Arab", "Armn", "Beng", "Bopo", "Cyrl", "Deva", "Ethi", "Geor", "Grek", "Gujr", "Guru",
    "Hani", "Hang", "Hebr", "Hira", "Knda", "Kana", "Khmr", "Laoo", "Latn", "Mlym", "Mymr",
    "Orya", "Sinh", "Taml", "Telu", "Thaa", "Thai", "Tibt", "Jpan", "Kore", "Hanb"};

const std::map<std::string, std::vector<std::string>> augmented = {
    {"Hani", {"Hanb", "Jpan", "Kore"}},
    {"Hira", {"Jpan"}},
    {"Kana", {"Jpan"}},
    {"Hang", {"Kore"}},
    {"Bopo", {"Hanb"}}};

// Identifier characters that read as a URL's delimiter or as the dot between labels, and the
// quotation-mark letters U+02BB and U+02BC: a person would see another host, a path or user
// info in them.
const std::set<UChar32> delimiterLike = {
    0x00B7, 0x0387, 0x02BB, 0x02BC, 0x02D0, 0x02D1, 0x0337, 0x0338, 0x05C3, 0x0589, 0x0701, 0x0702,
    0x0703, 0x0704, 0x06D4, 0x0660, 0x06F0, 0x1735, 0x0294, 0x0903, 0x0A83, 0x097D, 0x01C0, 0x01C3,
    0x2027, 0x20EB, 0x2E31, 0x30A0, 0x30FB, 0x3033, 0x3035, 0xA789, 0xA78F, 0xFF65, 0x0F7F, 0x1038,
    0x4E36, 0xFE68, 0xFF3C, 0x2216, 0x29F5, 0x29F9, 0x244A, 0x16EC, 0x2236, 0xFE13, 0xFE55, 0xFF1A};

// Written by a language though its exemplar characters, being letters, leave it out: Tibetan's
// tsheg, which every word of more than one syllable holds (`བོད་ཡིག`).
const std::set<UChar32> writtenUnlisted = {0x0F0B};

// Shown only where the label's neighbours allow it (the policy's code holds the rule): the
// middle dots of Catalan (`l·l`) and of Japanese names (`ジョン・スミス`).
const std::set<UChar32> shownInContext = {0x00B7, 0x30FB};

// Letters that, in a label of their script alone, read as a Latin name, as Chromium's lists of
// Latin look-alikes have them, and `ĸ`-like and `ᴛ`-like ones: many have a skeleton that is no
// ASCII letter (`ъ` and `ь` as `b`, `τ` as `t`, `η` as `n`).
const std::u32string latinAlikeExtra =
    U"асԁеһіјӏорԗԛѕԝхуүъьҽпгѵѡкбӕтмыюз"
    U"αικνορστυχγωηϱϲ"
    U"ազհոսցօգռք"
    U"ดทนบปพฟมรลหเแ";

// Letters that read as a digit (Chromium's list of digit look-alikes: θ as 0, з and ვ as 3,
// २ as 2): a label of digits and these alone reads as a number.
const std::u32string digitLookAlikes = U"θ२২੨૨೩೭շճзҙӡउওਤ੩૩౩ဒვკპੜ੫ઽ";

// Han and kana that read as a Latin letter, a digit, `/`, `-`, `+` or `\` beside Latin
// letters (丁 T, 七 t, 工 I, 〇 O, 丨 l, 十 +, 口 and ロ o, 凵 u, 冂 n, 乙 Z, 卜 F), and
// Bopomofo ㄧ (`-`), 讠 (`i`), 卄 (H), 匚 (C), 乂 (X), 丫 (Y), 彐 (E), 亅 (J), and the Katakana
// twins of 工 and 卜 (エ, ト): shown only in a label without Latin letters.
const std::u32string readsAsLatinBesideIt = U"丁七工〇丨十口ロ凵冂乙卜ㄧ丄丅讠卄匚乂丫彐亅エト";

// Read as a slash (ノ丿ソゾン乀乁) or a hyphen (ー一) beside a character that is not Japanese:
// each needs Hiragana, Katakana or Han on both sides (Chromium's display policy).
const std::u32string slashLike = U"ノ丿ソゾン乀乁ー一";

// The prolonged sound mark and the kana iteration marks stand after Hiragana or Katakana.
const std::u32string afterKana = U"ーヽヾゝゞ";

// Hiragana and Katakana he, be and pe look the same: shown only in a label of one kana script.
const std::u32string kanaHe = U"へべぺヘベペ";

// Letters that read as an ASCII one or that few languages write, shown only under the
// domains of the countries that write them (the policy's code holds the list of domains).
const std::u32string countryBound = U"ıðþə";

// The national character sets whose ideographs show in Unicode, by the Unihan database's
// source prefixes: GB 2312 (G0), GB 12345 (G1), GB 8565.2 (G8), the Hanyu Da Zidian sample
// (GH), JIS X 0208 (J0), CNS 11643 planes 1 and 2 (T1, T2: Big5), the Hong Kong sets (HB0,
// HB1, HB2), KS X 1001 (K0) and KPS 9566 (KP0).
const std::set<std::string> everydayHanSources = {"G0", "G1",  "G8",  "GH",  "J0", "T1",
                                                  "T2", "HB0", "HB1", "HB2", "K0", "KP0"};

constexpr std::uint16_t flagMark = 1, flagLatinAlike = 2, flagSlashLike = 4, flagCountryBound = 8,
                        flagReadsAsLatinBeside = 16, flagAfterKana = 32, flagInContext = 64,
                        flagKanaHe = 128, flagDigitLookAlike = 256, flagLgcMark = 512,
                        flagVowelIndependent = 1024, flagVowelDependent = 2048;

bool has(const std::u32string& list, UChar32 c) {
    return list.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

std::set<UChar32> everydayHan(const std::string& path) {
    std::string command;
    std::unique_ptr<FILE, int (*)(FILE*)> file(nullptr, pclose);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bz2") == 0) {
        command = "bzcat '" + path + "'";
        file.reset(popen(command.c_str(), "r"));
    } else {
        command = "cat '" + path + "'";
        file.reset(popen(command.c_str(), "r"));
    }
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::set<UChar32> found;
    char line[4096];
    while (std::fgets(line, sizeof line, file.get()) != nullptr) {
        if (std::strncmp(line, "U+", 2) != 0) {
            continue;
        }
        std::istringstream fields(line + 2);
        std::string code, key, value;
        std::getline(fields, code, '\t');
        std::getline(fields, key, '\t');
        if (key.rfind("kIRG_", 0) != 0) {
            continue;
        }
        while (fields >> value) {
            if (everydayHanSources.count(value.substr(0, value.find('-'))) != 0) {
                found.insert(static_cast<UChar32>(std::stoul(code, nullptr, 16)));
            }
        }
    }
    if (found.size() < 15000) {
        std::fprintf(stderr, "%s: only %zu ideographs of everyday sets\n", path.c_str(),
                     found.size());
        std::exit(2);
    }
    return found;
}

// Every code point of every locale's standard exemplar characters (the auxiliary ones are
// loanwords' and scholars' letters: polytonic Greek, Ethiopic's extended syllables), and the
// digits of each locale's default numbering system: the digits its numbers are written in.
icu::UnicodeSet writtenByLanguages() {
    icu::UnicodeSet written;
    const auto addText = [&](const icu::UnicodeString& text) {
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            written.add(text.char32At(i));
        }
    };
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        const char* locale = uloc_getAvailable(i);
        UErrorCode status = U_ZERO_ERROR;
        ULocaleData* data = ulocdata_open(locale, &status);
        if (U_FAILURE(status)) {
            continue;
        }
        ulocdata_setNoSubstitute(data, true);
        status = U_ZERO_ERROR;
        USet* set = ulocdata_getExemplarSet(data, nullptr, USET_CASE_INSENSITIVE,
                                            ULOCDATA_ES_STANDARD, &status);
        if (U_SUCCESS(status) && set != nullptr) {
            const icu::UnicodeSet* items = icu::UnicodeSet::fromUSet(set);
            for (int32_t r = 0; r < items->getRangeCount(); ++r) {
                written.add(items->getRangeStart(r), items->getRangeEnd(r));
            }
            icu::UnicodeSetIterator strings(*items);
            while (strings.next()) {
                if (strings.isString()) {
                    addText(strings.getString());
                }
            }
        }
        if (set != nullptr) {
            uset_close(set);
        }
        ulocdata_close(data);
        status = U_ZERO_ERROR;
        UNumberingSystem* numbers = unumsys_open(locale, &status);
        if (U_SUCCESS(status) && !unumsys_isAlgorithmic(numbers)) {
            UChar digits[32];
            status = U_ZERO_ERROR;
            const int32_t length = unumsys_getDescription(numbers, digits, 32, &status);
            if (U_SUCCESS(status)) {
                addText(icu::UnicodeString(digits, length));
            }
        }
        unumsys_close(numbers);
    }
    return written;
}

struct Value {
    std::uint64_t scripts;
    UChar32 zero;
    std::uint16_t flags;
    bool operator==(const Value& other) const {
        return scripts == other.scripts && zero == other.zero && flags == other.flags;
    }
};

struct Range {
    UChar32 first, last;
    Value value;
};

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string header(const std::vector<Range>& ranges,
                   const std::vector<std::pair<UChar32, std::array<UChar32, 3>>>& marked) {
    std::ostringstream out;
    const auto bit = [](std::size_t at) { return "std::uint64_t{1} << " + std::to_string(at); };
    out << "// SPDX-License-Identifier: MIT\n"
           "/// @file\n"
           "/// Written by tools/host-display-tables.cpp from ICU's Unicode security data and the\n"
           "/// Unihan database; do not edit. The code points that a host label may show in\n"
           "/// Unicode, with their scripts. Not part of the Url class; nothing here is exported\n"
           "/// from the library.\n"
           "#ifndef TESK_FORMAT_URL_DETAIL_HOSTDISPLAYTABLES_H\n"
           "#define TESK_FORMAT_URL_DETAIL_HOSTDISPLAYTABLES_H\n\n"
           "#include <cstdint>\n\n"
           "namespace tesk {\nnamespace format {\nnamespace url {\nnamespace detail {\n\n"
           "/// The ICU and Unicode versions of the data the tables were written from.\n"
        << "inline constexpr const char* hostDisplayIcuVersion = \"" << U_ICU_VERSION << "\";\n"
        << "inline constexpr const char* hostDisplayUnicodeVersion = \"" << U_UNICODE_VERSION
        << "\";\n\n"
           "/// Bits of HostDisplayRange::scripts, one a script or writing system.\n";
    for (std::size_t at = 0; at < scriptBits.size(); ++at) {
        out << "inline constexpr std::uint64_t hostScript" << scriptBits[at] << " = " << bit(at)
            << ";\n";
    }
    out << "inline constexpr std::uint64_t hostScriptsAll = (std::uint64_t{1} << "
        << scriptBits.size() << ") - 1;\n\n"
        << "/// Bits of HostDisplayRange::flags.\n"
           "inline constexpr std::uint16_t hostNonspacingMark = 1;\n"
           "/// Not Latin, and reads as an ASCII letter or digit (its skeleton is one).\n"
           "inline constexpr std::uint16_t hostLatinAlike = 2;\n"
           "/// Reads as `/` or `-` beside a character that is not Japanese.\n"
           "inline constexpr std::uint16_t hostSlashOutsideJapanese = 4;\n"
           "/// Shown only under the domains of the countries that write it.\n"
           "inline constexpr std::uint16_t hostCountryBound = 8;\n"
           "/// Han or kana that reads as a Latin letter or symbol beside Latin letters.\n"
           "inline constexpr std::uint16_t hostReadsAsLatinBeside = 16;\n"
           "/// Stands after Hiragana or Katakana only.\n"
           "inline constexpr std::uint16_t hostAfterKana = 32;\n"
           "/// A middle dot, shown between the letters of its language only.\n"
           "inline constexpr std::uint16_t hostInContext = 64;\n"
           "/// Hiragana or Katakana he, be or pe, which look alike in both scripts.\n"
           "inline constexpr std::uint16_t hostKanaHe = 128;\n"
           "/// Reads as a digit (`θ`, `з`, `२`).\n"
           "inline constexpr std::uint16_t hostDigitLookAlike = 256;\n"
           "/// A mark of the Combining Diacritical Marks, for Latin, Greek and Cyrillic letters.\n"
           "inline constexpr std::uint16_t hostLgcMark = 512;\n"
           "/// An independent vowel of an Indic script, and a vowel sign "
           "(Indic_Syllabic_Category).\n"
           "inline constexpr std::uint16_t hostVowelIndependent = 1024;\n"
           "inline constexpr std::uint16_t hostVowelDependent = 2048;\n\n"
           "struct HostDisplayRange {\n"
           "    char32_t first;\n"
           "    char32_t last;\n"
           "    std::uint64_t scripts;  ///< hostScriptsAll for Common and Inherited\n"
           "    char32_t zero;          ///< of a decimal digit, else 0\n"
           "    std::uint16_t flags;\n"
           "};\n\n"
           "// One entry a line, as the generator writes them.\n"
           "// clang-format off\n"
        << "inline constexpr HostDisplayRange hostDisplayRanges[" << ranges.size() << "] = {\n";
    for (const Range& range : ranges) {
        out << "    {" << hex(static_cast<std::uint64_t>(range.first)) << ", "
            << hex(static_cast<std::uint64_t>(range.last)) << ", " << hex(range.value.scripts)
            << ", " << hex(static_cast<std::uint64_t>(range.value.zero)) << ", "
            << int{range.value.flags} << "},\n";
    }
    out << "};\n\n"
           "/// A character whose canonical decomposition holds nonspacing marks, with the first "
           "three.\n"
           "struct HostDecomposedMarks {\n"
           "    char32_t character;\n"
           "    char32_t marks[3];  ///< 0 past the last\n"
           "};\n\n"
        << "inline constexpr HostDecomposedMarks hostDecomposedMarks[" << marked.size()
        << "] = {\n";
    for (const auto& [c, marks] : marked) {
        out << "    {" << hex(static_cast<std::uint64_t>(c)) << ", {"
            << hex(static_cast<std::uint64_t>(marks[0])) << ", "
            << hex(static_cast<std::uint64_t>(marks[1])) << ", "
            << hex(static_cast<std::uint64_t>(marks[2])) << "}},\n";
    }
    out << "};\n"
           "// clang-format on\n\n"
           "}  // namespace detail\n}  // namespace url\n}  // namespace format\n"
           "}  // namespace tesk\n\n#endif\n";
    return out.str();
}

std::string tables(const std::string& irgSources) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's sets are frozen, and so is a copy of one: added to an empty set.
    icu::UnicodeSet identifiers;
    identifiers.addAll(*icu::UnicodeSet::fromUSet(uspoof_getRecommendedSet(&status)));
    identifiers.addAll(*icu::UnicodeSet::fromUSet(uspoof_getInclusionSet(&status)));
    USpoofChecker* checker = uspoof_open(&status);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
        std::exit(2);
    }
    const std::set<UChar32> han = everydayHan(irgSources);
    const icu::UnicodeSet written = writtenByLanguages();
    // The recommended scripts that no locale's exemplars write (Thaana: ICU has no Dhivehi).
    std::set<UScriptCode> unlistedScripts;
    {
        std::set<UScriptCode> listed;
        for (int32_t r = 0; r < written.getRangeCount(); ++r) {
            for (UChar32 c = written.getRangeStart(r); c <= written.getRangeEnd(r); ++c) {
                UErrorCode error = U_ZERO_ERROR;
                listed.insert(uscript_getScript(c, &error));
            }
        }
        for (int32_t r = 0; r < identifiers.getRangeCount(); ++r) {
            for (UChar32 c = identifiers.getRangeStart(r); c <= identifiers.getRangeEnd(r); ++c) {
                UErrorCode error = U_ZERO_ERROR;
                const UScriptCode script = uscript_getScript(c, &error);
                const std::string name = uscript_getShortName(script);
                const bool recommended =
                    std::find(scriptBits.begin(), scriptBits.end(), name) != scriptBits.end();
                if (listed.count(script) == 0 && recommended) {
                    unlistedScripts.insert(script);
                }
            }
        }
    }

    std::map<std::string, std::uint64_t> bitOf;
    for (std::size_t at = 0; at < scriptBits.size(); ++at) {
        bitOf[scriptBits[at]] = std::uint64_t{1} << at;
    }
    const std::uint64_t every = (std::uint64_t{1} << scriptBits.size()) - 1;

    const auto mayShow = [&](UChar32 c) {
        // What a person cannot see, by the library's own test, never shows.
        if (tesk::format::url::detail::hiddenFromPeople(static_cast<char32_t>(c))) {
            return false;
        }
        if (!identifiers.contains(c) || delimiterLike.count(c) != 0) {
            return shownInContext.count(c) != 0;
        }
        const int8_t category = u_charType(c);
        if (category == U_UPPERCASE_LETTER || category == U_TITLECASE_LETTER) {
            return false;
        }
        if (u_hasBinaryProperty(c, UCHAR_UNIFIED_IDEOGRAPH)) {
            return han.count(c) != 0;
        }
        // Numeral letters (〇) are written with every language of their script, and a script of
        // which no locale has exemplar characters keeps UTS #39's set.
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &error);
        return written.contains(c) != 0 || category == U_LETTER_NUMBER ||
               writtenUnlisted.count(c) != 0 ||
               (unlistedScripts.count(script) != 0 && script != USCRIPT_BOPOMOFO);
    };
    const auto skeletonIsAsciiAlnum = [&](UChar32 c) {
        UErrorCode error = U_ZERO_ERROR;
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(checker, 0, icu::UnicodeString(c), skeleton, &error);
        if (U_FAILURE(error) || skeleton.length() != 1) {
            return false;
        }
        const UChar unit = skeleton.charAt(0);
        return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
    };

    std::vector<Range> ranges;
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
        if (!mayShow(c)) {
            continue;
        }
        UScriptCode codes[32];
        UErrorCode error = U_ZERO_ERROR;
        const int32_t count = uscript_getScriptExtensions(c, codes, 32, &error);
        std::uint64_t mask = 0;
        bool common = false;
        for (int32_t i = 0; i < count; ++i) {
            if (codes[i] == USCRIPT_COMMON || codes[i] == USCRIPT_INHERITED) {
                common = true;
                continue;
            }
            const std::string name = uscript_getShortName(codes[i]);
            mask |= bitOf.count(name) != 0 ? bitOf[name] : 0;
            const auto more = augmented.find(name);
            for (const std::string& member :
                 more != augmented.end() ? more->second : std::vector<std::string>{}) {
                mask |= bitOf[member];
            }
        }
        if (common) {
            mask = every;
        } else if (mask == 0) {
            continue;  // of no recommended script
        }
        std::uint16_t flags = 0;
        flags |= u_charType(c) == U_NON_SPACING_MARK ? flagMark : 0;
        const bool latin = (mask & bitOf["Latn"]) != 0;
        if (!latin && !common && (skeletonIsAsciiAlnum(c) || has(latinAlikeExtra, c))) {
            flags |= flagLatinAlike;
        }
        flags |= has(slashLike, c) ? flagSlashLike : 0;
        flags |= has(countryBound, c) ? flagCountryBound : 0;
        flags |= has(readsAsLatinBesideIt, c) ? flagReadsAsLatinBeside : 0;
        flags |= has(afterKana, c) ? flagAfterKana : 0;
        flags |= shownInContext.count(c) != 0 ? flagInContext : 0;
        flags |= has(kanaHe, c) ? flagKanaHe : 0;
        flags |= has(digitLookAlikes, c) ? flagDigitLookAlike : 0;
        // The marks of the Combining Diacritical Marks blocks go over Latin, Greek and Cyrillic
        // letters; over another script's letter or a digit they are no part of its writing.
        const UBlockCode block = ublock_getCode(c);
        if (u_charType(c) == U_NON_SPACING_MARK &&
            (block == UBLOCK_COMBINING_DIACRITICAL_MARKS ||
             block == UBLOCK_COMBINING_DIACRITICAL_MARKS_SUPPLEMENT ||
             block == UBLOCK_COMBINING_DIACRITICAL_MARKS_EXTENDED)) {
            flags |= flagLgcMark;
        }
        const int32_t syllabic = u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY);
        flags |= syllabic == U_INSC_VOWEL_INDEPENDENT ? flagVowelIndependent : 0;
        flags |= syllabic == U_INSC_VOWEL_DEPENDENT ? flagVowelDependent : 0;
        const UChar32 zero = u_charType(c) == U_DECIMAL_DIGIT_NUMBER ? c - u_charDigitValue(c) : 0;
        const Value value{mask, zero, flags};
        if (!ranges.empty() && ranges.back().last == c - 1 && ranges.back().value == value) {
            ranges.back().last = c;
        } else {
            ranges.push_back({c, c, value});
        }
    }
    const auto allowed = [&](UChar32 c) {
        for (const Range& range : ranges) {
            if (range.first <= c && c <= range.last) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::pair<UChar32, std::array<UChar32, 3>>> marked;
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
        icu::UnicodeString decomposition;
        if (u_charType(c) == U_NON_SPACING_MARK || !nfd->getDecomposition(c, decomposition)) {
            continue;
        }
        std::array<UChar32, 3> marks = {0, 0, 0};
        std::size_t found = 0;
        for (int32_t i = 0; i < decomposition.length(); i = decomposition.moveIndex32(i, 1)) {
            const UChar32 part = decomposition.char32At(i);
            if (u_charType(part) == U_NON_SPACING_MARK && found < marks.size()) {
                marks[found++] = part;
            }
        }
        if (found > 0 && allowed(c)) {
            marked.push_back({c, marks});
        }
    }
    uspoof_close(checker);
    return header(ranges, marked);
}

std::string versionIn(const std::string& text, const std::string& name) {
    const std::string key = name + " = \"";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    return text.substr(start, text.find('"', start) - start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s IRG_SOURCES [--check HEADER | --write HEADER]\n", argv[0]);
        return 2;
    }
    if (argc == 2) {
        std::cout << tables(argv[1]);
        return 0;
    }
    const std::string option = argv[2];
    const std::string path = argv[3];
    if (option == "--write") {
        std::ofstream(path, std::ios::binary) << tables(argv[1]);
        return 0;
    }
    if (option != "--check") {
        std::fprintf(stderr, "unknown option %s\n", option.c_str());
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream current;
    current << in.rdbuf();
    const std::string icu = versionIn(current.str(), "hostDisplayIcuVersion");
    const std::string unicode = versionIn(current.str(), "hostDisplayUnicodeVersion");
    if (icu != U_ICU_VERSION || unicode != U_UNICODE_VERSION) {
        std::printf(
            "%s was written from ICU %s (Unicode %s), this is ICU %s (Unicode %s): "
            "not compared\n",
            path.c_str(), icu.c_str(), unicode.c_str(), U_ICU_VERSION, U_UNICODE_VERSION);
        return 77;
    }
    if (current.str() != tables(argv[1])) {
        std::fprintf(stderr, "%s is not what this generator writes from ICU %s: write it again\n",
                     path.c_str(), U_ICU_VERSION);
        return 1;
    }
    std::printf("%s: current for ICU %s\n", path.c_str(), U_ICU_VERSION);
    return 0;
}
