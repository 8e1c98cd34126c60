// SPDX-License-Identifier: MIT
// The display policy of HostDisplay.h against ICU's spoof checker (uspoof), as the reference
// reader, on generated hosts (SpoofingHosts.h): prints how many hosts each shows in ASCII form
// or flags, where the two differ and why, and fails where a host that ICU finds spoofed in a way
// the policy means to catch is shown in Unicode.
//
//   display_icu_reference [--list]   (--list: every host where the two differ)
#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>
#include <unicode/uset.h>
#include <unicode/uspoof.h>
#include <unicode/uversion.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RefusalName.h"
#include "SpoofingHosts.h"

namespace {

namespace url = tesk::format::url;

// What ICU finds in one label: its checker's results, a skeleton that holds a delimiter, a
// skeleton made of ASCII alone (the label reads as an ASCII name).
struct IcuFinding {
    int checks = 0;
    bool delimiter = false;
    bool asciiName = false;
};

class Icu {
  public:
    Icu() {
        // The scripts, invisible marks and digits with every character allowed: ICU's restriction
        // level counts a character outside the allowed set as mixing, which the second
        // checker, of the character limit alone, tells apart.
        UErrorCode status = U_ZERO_ERROR;
        checker_ = uspoof_open(&status);
        uspoof_setRestrictionLevel(checker_, USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(
            checker_, USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS, &status);
        limit_ = uspoof_open(&status);
        uspoof_setChecks(limit_, USPOOF_CHAR_LIMIT, &status);
        // UTS #39's identifier characters: the recommended set and the inclusion set.
        USet* allowed = uset_cloneAsThawed(uspoof_getRecommendedSet(&status));
        uset_addAll(allowed, uspoof_getInclusionSet(&status));
        uspoof_setAllowedChars(limit_, allowed, &status);
        uset_close(allowed);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
            std::exit(2);
        }
    }
    ~Icu() {
        uspoof_close(checker_);
        uspoof_close(limit_);
    }
    Icu(const Icu&) = delete;
    Icu& operator=(const Icu&) = delete;

    IcuFinding check(const std::string& label) const {
        IcuFinding finding;
        UErrorCode status = U_ZERO_ERROR;
        finding.checks = uspoof_checkUTF8(checker_, label.data(),
                                          static_cast<int32_t>(label.size()), nullptr, &status);
        status = U_ZERO_ERROR;
        finding.checks |= uspoof_checkUTF8(limit_, label.data(), static_cast<int32_t>(label.size()),
                                           nullptr, &status);
        char skeleton[1024];
        status = U_ZERO_ERROR;
        const int32_t length =
            uspoof_getSkeletonUTF8(checker_, 0, label.data(), static_cast<int32_t>(label.size()),
                                   skeleton, sizeof skeleton, &status);
        if (U_SUCCESS(status)) {
            const std::string text(skeleton, static_cast<std::size_t>(length));
            finding.delimiter = text.find_first_of("/.@?#:") != std::string::npos;
            bool ascii = true;
            for (const char c : text) {
                const auto byte = static_cast<unsigned char>(c);
                ascii = ascii && (std::isalnum(byte) != 0 || c == '-');
            }
            finding.asciiName = ascii;
        }
        return finding;
    }

  private:
    USpoofChecker* checker_ = nullptr;
    USpoofChecker* limit_ = nullptr;
};

using spoofing::refusalName;

std::string icuName(const IcuFinding& finding) {
    std::string name;
    const auto add = [&](bool on, const char* word) {
        if (on) {
            name += (name.empty() ? "" : "+") + std::string(word);
        }
    };
    add((finding.checks & USPOOF_RESTRICTION_LEVEL) != 0, "restriction level");
    add((finding.checks & USPOOF_CHAR_LIMIT) != 0, "character limit");
    add((finding.checks & USPOOF_INVISIBLE) != 0, "invisible");
    add((finding.checks & USPOOF_MIXED_NUMBERS) != 0, "mixed numbers");
    add(finding.delimiter, "delimiter skeleton");
    add(finding.asciiName, "ASCII-name skeleton");
    return name.empty() ? "none" : name;
}

struct Tally {
    std::size_t drawn = 0, refused = 0, ascii = 0, aceByQt = 0, unicode = 0;
    std::size_t policyAscii = 0, icuFlags = 0, both = 0;
    // ICU's finding that the policy means to catch, on a host the policy shows in Unicode.
    std::size_t missed = 0;
    std::map<std::string, std::size_t> differences;
    std::map<std::string, std::string> example;
};

void run(const char* title, const std::vector<std::string>& hosts, const Icu& icu, bool list,
         Tally& tally) {
    for (const std::string& written : hosts) {
        ++tally.drawn;
        const std::string host = url::Url("https://" + written + "/").getHost();
        if (host.empty()) {
            ++tally.refused;
            continue;
        }
        bool plain = true;
        for (const char c : host) {
            plain = plain && static_cast<unsigned char>(c) < 0x80;
        }
        if (plain) {
            // No label left in Unicode: ASCII from the start, or Qt's ACE form for a top-level
            // domain off its list.
            ++(host.find("xn--") == std::string::npos ? tally.ascii : tally.aceByQt);
            continue;
        }
        ++tally.unicode;
        const bool shownAscii = url::handoff::displayHost(host) != host;
        const std::string top = host.substr(host.rfind('.') + 1);
        url::detail::HostRefusal refusal = url::detail::HostRefusal::hostShown;
        IcuFinding found;
        bool japaneseNo = false;
        for (std::size_t start = 0; start <= host.size();) {
            std::size_t end = host.find('.', start);
            end = end == std::string::npos ? host.size() : end;
            const std::string label = host.substr(start, end - start);
            std::u32string points;
            for (std::size_t at = 0; at < label.size();) {
                char32_t c = 0;
                at += url::detail::utf8Sequence(label, at, c);
                points += c;
            }
            bool labelPlain = true;
            for (const char32_t c : points) {
                labelPlain = labelPlain && c < 0x80;
            }
            if (!labelPlain) {
                const auto why = url::detail::hostLabelRefusal(points, top);
                if (refusal == url::detail::HostRefusal::hostShown) {
                    refusal = why;
                }
                const IcuFinding finding = icu.check(label);
                // KATAKANA LETTER NO among other Japanese is the letter it is (as Chromium also
                // lets it be), though ICU's skeleton reads it as a slash.
                std::string withoutNo;
                for (const char32_t c : points) {
                    withoutNo += c == 0x30CE ? std::string() : spoofing::utf8(c);
                }
                if (finding.delimiter && withoutNo != label && !icu.check(withoutNo).delimiter &&
                    why == url::detail::HostRefusal::hostShown) {
                    japaneseNo = true;
                } else {
                    found.checks |= finding.checks;
                    found.delimiter = found.delimiter || finding.delimiter;
                    found.asciiName = found.asciiName || finding.asciiName;
                }
            }
            start = end + 1;
        }
        const bool icuFlags = found.checks != 0 || found.delimiter || found.asciiName || japaneseNo;
        tally.policyAscii += shownAscii ? 1 : 0;
        tally.icuFlags += icuFlags ? 1 : 0;
        tally.both += shownAscii && icuFlags ? 1 : 0;
        const int meant = USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS;
        if (!shownAscii && ((found.checks & meant) != 0 || found.delimiter)) {
            ++tally.missed;
            std::printf("MISSED %s: %s (ICU: %s)\n", title, host.c_str(), icuName(found).c_str());
        }
        if (shownAscii != icuFlags || japaneseNo) {
            const std::string key =
                std::string(shownAscii ? "policy ASCII (" : "policy Unicode (") +
                refusalName(refusal) + "), ICU " +
                (japaneseNo ? "delimiter skeleton from KATAKANA LETTER NO among kana"
                            : icuName(found));
            ++tally.differences[key];
            tally.example.emplace(key, host);
            if (list) {
                std::printf("%s\t%s\n", key.c_str(), host.c_str());
            }
        }
    }
}

void report(const char* title, const Tally& tally) {
    std::printf("\n%s\n", title);
    std::printf(
        "  hosts drawn: %zu; refused by the library: %zu; all ASCII: %zu; "
        "in ACE form from Qt: %zu; with a label in Unicode: %zu\n",
        tally.drawn, tally.refused, tally.ascii, tally.aceByQt, tally.unicode);
    std::printf(
        "  of those, the policy shows in ASCII: %zu; ICU flags: %zu; both: %zu; "
        "ICU finding the policy means to catch but shown in Unicode: %zu\n",
        tally.policyAscii, tally.icuFlags, tally.both, tally.missed);
    for (const auto& [key, count] : tally.differences) {
        std::printf("  %7zu  %s, e.g. %s\n", count, key.c_str(), tally.example.at(key).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool list = argc > 1 && std::strcmp(argv[1], "--list") == 0;
    const Icu icu;
    std::printf("ICU %s (Unicode %s), tables of Unicode %s\n", U_ICU_VERSION, U_UNICODE_VERSION,
                url::detail::hostDisplayUnicodeVersion);
    Tally single, spoofed, legitimate;
    run("single code points", spoofing::singleCodePointHosts(), icu, list, single);
    run("spoofs", spoofing::spoofedHosts(20261226, 20000), icu, list, spoofed);
    run("legitimate", spoofing::legitimateHosts(), icu, list, legitimate);
    report(
        "Single code points (U+00A0 to U+3FFFF and U+E0000 to U+E01EF, alone and between Latin "
        "letters, under .com)",
        single);
    report("Spoofs of well-known names (seed 20261226)", spoofed);
    report("Legitimate names", legitimate);
    const bool failed = single.missed + spoofed.missed + legitimate.missed > 0 ||
                        legitimate.policyAscii > 0 || legitimate.unicode == 0;
    std::printf("\n%s\n", failed ? "FAILED" : "passed");
    return failed ? 1 : 0;
}
