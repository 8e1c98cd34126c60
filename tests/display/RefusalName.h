// SPDX-License-Identifier: MIT
// The display policy's reasons by name, for the reports of the reference comparisons. Named here,
// not by the policy's header, so that a reason added to the policy shows up as a compiler
// warning (-Wswitch) and then as a name.
#ifndef TESKURL_TESTS_DISPLAY_REFUSALNAME_H
#define TESKURL_TESTS_DISPLAY_REFUSALNAME_H

#include <tesk/format/url/HostDisplay.h>

namespace spoofing {

inline const char* refusalName(tesk::format::url::detail::HostRefusal refusal) {
    using tesk::format::url::detail::HostRefusal;
    switch (refusal) {
        case HostRefusal::hostShown:
            return "shown";
        case HostRefusal::character:
            return "character";
        case HostRefusal::mixedScripts:
            return "mixed scripts";
        case HostRefusal::mixedDigits:
            return "mixed digits";
        case HostRefusal::repeatedMark:
            return "repeated mark";
        case HostRefusal::slashLike:
            return "slash-like";
        case HostRefusal::dottedLetter:
            return "dotted letter";
        case HostRefusal::latinAlike:
            return "Latin look-alike";
        case HostRefusal::countryLetter:
            return "country's letter";
        case HostRefusal::besideLatin:
            return "reads as Latin beside Latin";
        case HostRefusal::kanaMark:
            return "kana mark after no kana";
        case HostRefusal::middleDot:
            return "middle dot";
        case HostRefusal::leadingMark:
            return "leading mark";
        case HostRefusal::kanaLookAlike:
            return "kana look-alike";
        case HostRefusal::encodedPrefix:
            return "xn-- beyond ASCII";
        case HostRefusal::digitLookAlike:
            return "digit look-alike";
        case HostRefusal::misplacedMark:
            return "misplaced mark";
    }
    return "?";
}

}  // namespace spoofing

#endif
