// The first look at an authority (HostScan.h), sixteen bytes at a time and one byte at a time,
// against where the marks and terminators were put: a '%', "--" or a byte beyond ASCII at or
// after `from` and before the first '/', '?' or '#' there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HostScan.h"

namespace {

namespace internal = tesk::format::url::internal;

constexpr std::size_t longest = 48;
// What each mark is; a single '-' is none.
const char* const marks[] = {"--", "%", "\x80", "\xff", "-"};
const char terminators[] = {'/', '?', '#'};

// text: `length` letters with `mark` at `at` and, where `stop` < length, `terminator` at
// `stop` (over a mark's byte).
std::string textOf(std::size_t length, const char* mark, std::size_t at, char terminator,
                   std::size_t stop) {
    std::string text(length, 'a');
    text.replace(at, std::string(mark).size(), mark);
    text.resize(length);
    if (stop < length) {
        text[stop] = terminator;
    }
    return text;
}

void expectBothLooks(const std::string& text, std::size_t from, bool expected) {
    const bool bytewise =
        internal::authorityMayHoldEncodedLabelBytewise(text.data(), text.size(), from);
    EXPECT_EQ(bytewise, expected) << '"' << text << "\" from " << from;
#if TESKURL_SSE2
    const bool sse2 = internal::authorityMayHoldEncodedLabelSse2(text.data(), text.size(), from);
    EXPECT_EQ(sse2, expected) << '"' << text << "\" from " << from;
#endif
}

// Whether a mark that starts at `at` (whole within the text) counts, from `from`, with the
// authority ending at `end`.
bool counts(const std::string& mark, std::size_t at, std::size_t length, std::size_t from,
            std::size_t end) {
    return mark != "-" && at >= from && at < end && at + mark.size() <= length;
}

TEST(HostScan, FirstLooksFindEachMarkAtEveryOffset) {
    for (std::size_t length = 0; length <= longest; ++length) {
        for (std::size_t from = 0; from <= length; ++from) {
            expectBothLooks(std::string(length, 'a'), from, false);
            for (const char* mark : marks) {
                for (std::size_t at = 0; at < length; ++at) {
                    const std::string text = textOf(length, mark, at, '/', length);
                    expectBothLooks(text, from, counts(mark, at, length, from, length));
                }
            }
        }
    }
}

TEST(HostScan, FirstLooksStopAtEachTerminatorAtEveryOffset) {
    for (std::size_t length = 1; length <= longest; ++length) {
        for (const std::size_t from :
             {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, length / 2}) {
            if (from > length) {
                continue;
            }
            for (const char terminator : terminators) {
                for (std::size_t stop = 0; stop < length; ++stop) {
                    // A terminator before `from` ends nothing.
                    const std::size_t end = stop >= from ? stop : length;
                    for (const char* mark : marks) {
                        for (std::size_t at = 0; at < length; ++at) {
                            const std::string text = textOf(length, mark, at, terminator, stop);
                            // The terminator over the mark's first byte leaves no mark; over
                            // the second byte of "--", a single '-'.
                            const bool whole = stop < at || stop >= at + std::string(mark).size();
                            expectBothLooks(text, from,
                                            whole && counts(mark, at, length, from, end));
                        }
                    }
                }
            }
        }
    }
}

// The authority after the first "//" (found in a mask of the first sixteen bytes where the
// text has as many), where an authority ends, and the looks that the constructor and fromUserInput
// make from it, against the first '/' that std::string finds and the byte-wise look: texts with
// "//" (or a lone '/', a '?' or a '#' first) at each offset of the first blocks and a mark at each
// offset.
TEST(HostScan, FirstLooksAtTheTextAgreeWithTheLooksByteByByte) {
    int compared = 0;
    for (std::size_t length = 0; length <= longest; ++length) {
        for (std::size_t slash = 0; slash + 1 < length && slash < 20; ++slash) {
            for (const char* opening : {"//", "/a", "?/", "#/", "-/"}) {
                for (const char* mark : marks) {
                    for (std::size_t at = 0; at < length; ++at) {
                        std::string text = textOf(length, mark, at, '/', length);
                        text.replace(slash, 2, opening);
                        text.resize(length);
                        const std::size_t first = text.find('/');
                        const std::size_t authority = first != std::string::npos &&
                                                              first + 1 < length &&
                                                              text[first + 1] == '/'
                                                          ? first + 2
                                                          : length;
                        EXPECT_EQ(internal::authorityAfterFirstDoubleSlash(text.data(), length),
                                  authority)
                            << '"' << text << '"';
                        for (const std::size_t from : {std::size_t{0}, authority}) {
                            EXPECT_EQ(internal::authorityEnd(text.data(), length, from),
                                      std::min(text.find_first_of("/?#", from), length))
                                << '"' << text << "\" from " << from;
                        }
                        const bool afterSlashes =
                            authority < length && internal::authorityMayHoldEncodedLabelBytewise(
                                                      text.data(), length, authority);
                        EXPECT_EQ(internal::textMayNeedHostReadback(text), afterSlashes)
                            << '"' << text << '"';
                        const bool leading =
                            internal::authorityMayHoldEncodedLabelBytewise(text.data(), length, 0);
                        EXPECT_EQ(internal::userInputMayNeedHostReadback(text),
                                  (length > 0 && text[0] == '/') || leading || afterSlashes)
                            << '"' << text << '"';
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 10000);
}

// The host of an authority in UTF-8 text, found sixteen bytes at a time, against the same
// rule applied one code unit at a time (authorityHost<char>): user info, ports, brackets and
// terminators, two of them at every pair of offsets of texts up to 48 bytes.
TEST(HostScan, AuthorityHostOfBytesAgreesWithTheOneOfCodeUnits) {
    int compared = 0;
    const char delimiters[] = {'@', ':', '[', ']', '/', '?', '#'};
    for (std::size_t length = 0; length <= longest; ++length) {
        for (std::size_t from = 0; from <= length; from += (length > 20 ? 7 : 1)) {
            for (const char first : delimiters) {
                for (const char second : delimiters) {
                    for (std::size_t i = 0; i < length; ++i) {
                        for (std::size_t j = i; j < length; j += 3) {
                            std::string text(length, 'a');
                            text[i] = first;
                            text[j] = second;
                            if (from < length && (i % 5 == 0)) {
                                text[from] = '[';
                            }
                            const internal::HostSpan sse2 =
                                internal::authorityHost(text.data(), text.size(), from);
                            const internal::HostSpan units =
                                internal::authorityHost<char>(text.data(), text.size(), from);
                            EXPECT_TRUE(sse2.from == units.from && sse2.to == units.to)
                                << '"' << text << "\" from " << from << ": [" << sse2.from << ", "
                                << sse2.to << ") for [" << units.from << ", " << units.to << ")";
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 100000);
}

// The authority after the first "//", which the first look at URL text takes.
TEST(HostScan, AuthorityAfterTheFirstDoubleSlash) {
    const auto at = [](const std::string& text) {
        return internal::authorityAfterFirstDoubleSlash(text.data(), text.size());
    };
    EXPECT_EQ(at("http://a.de/"), 7U);
    EXPECT_EQ(at("//a"), 2U);
    // Only the first '/' counts; without a second after it, the text's size.
    EXPECT_EQ(at("a/b//c"), 6U);
    EXPECT_EQ(at("http:/"), 6U);
    EXPECT_EQ(at(""), 0U);
}

}  // namespace
