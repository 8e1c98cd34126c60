// Every member at the sizes where Qt 5's int arithmetic runs out. Text arguments are accepted up
// to the limit the library names, (2^31 - 1) / 9 bytes, in all; past that every member refuses them
// with std::length_error before Qt sees them. At the limit, with content that grows when Qt encodes
// it (spaces, stray
// %, non-ASCII, many query items), each member gives the right result or, where a row says so
// for that Qt major, std::bad_alloc, or std::length_error where setQueryParameter's query with
// its escapes would pass the limit: never a crash, never a silently wrong result. percentEncode
// has no limit. These need gigabytes each, so they run one at a time, under the size-limit label.
#include <gtest/gtest.h>
#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "TextLimit.h"

namespace {

using tesk::format::url::Url;

// The most text accepted, as the library names it: the rows at it and one byte past it check
// that the refusal starts there.
const std::size_t maxText = teskurl_test::textLimit();
constexpr std::size_t thirdOfInt = 715827882;  // (2^31 - 1) / 3: the most Qt 5 can triple
constexpr std::size_t twoTo30 = std::size_t{1} << 30;
constexpr std::size_t pastInt = (std::size_t{1} << 31) + 5;

// Appends whole copies of `piece`, then 'a', `size` bytes in all.
void appendRepeated(std::string& text, const std::string& piece, std::size_t size) {
    const std::size_t start = text.size();
    const std::size_t whole = size - size % piece.size();
    if (piece.size() == 1) {
        text.append(whole, piece[0]);
    } else {
        text += piece;
        while (text.size() - start <= whole / 2) {  // a few large copies, not one per piece
            text.append(text, start, text.size() - start);
        }
        text.append(text, start, whole - (text.size() - start));
    }
    text.append(size - whole, 'a');
}

// How Qt's pretty-decoded form shows text made of these pieces: each literal % as %25.
std::string prettyDecoded(const std::string& text) {
    std::string shown;
    shown.reserve(text.size() +
                  2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '%')));
    for (const char c : text) {
        if (c == '%') {
            shown += "%25";
        } else {
            shown += c;
        }
    }
    return shown;
}

class PercentEncodeAtSize : public ::testing::TestWithParam<std::size_t> {};

// Spaces at both ends, letters between: the result is 4 bytes longer, with %20 at each end.
TEST_P(PercentEncodeAtSize, EncodesEveryByte) {
    const std::size_t size = GetParam();
    std::string encoded;
    try {
        std::string text(size, 'a');
        text.front() = ' ';
        text.back() = ' ';
        encoded = Url::percentEncode(text);
    } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "cannot allocate " << size << " bytes of input and their encoding";
    }
    ASSERT_EQ(encoded.size(), size + 4);
    EXPECT_EQ(encoded.compare(0, 4, "%20a"), 0);
    EXPECT_EQ(encoded.compare(encoded.size() - 4, 4, "a%20"), 0);
    EXPECT_EQ(encoded.find('%', 4), encoded.size() - 3) << "no escape in between";
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PercentEncodeAtSize,
                         ::testing::Values(thirdOfInt, thirdOfInt + 1, pastInt),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return "bytes_" + std::to_string(info.param);
                         });

enum class Outcome { correct, outOfMemory, refused };

const char* describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::correct:
            return "correct";
        case Outcome::outOfMemory:
            return "std::bad_alloc";
        case Outcome::refused:
            return "std::length_error";
    }
    return "?";
}

// One member given `size` bytes of text in all: `call` gets head + pieces + tail, made one
// buffer so that text past the limit costs no more than one copy, and `aside` bytes short of
// `size` where the call adds those itself. It checks the result where there is one. `qt5` and
// `qt6` are the outcomes on each Qt major.
struct SizeCase {
    std::string name;
    std::string piece;
    std::size_t size;
    std::function<void(const std::string& text)> call;
    std::string head = "";
    std::string tail = "";
    std::size_t aside = 0;
    Outcome qt5 = Outcome::correct;
    Outcome qt6 = Outcome::correct;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class MemberAtSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MemberAtSize, GivesItsOutcome) {
    const SizeCase& c = GetParam();
    std::string text;
    try {
        text.reserve(c.size - c.aside);
        text = c.head;
        appendRepeated(text, c.piece, c.size - c.aside - c.head.size() - c.tail.size());
        text += c.tail;
    } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "cannot allocate " << c.size << " bytes of input";
    }
    Outcome outcome = Outcome::correct;
    try {
        c.call(text);
    } catch (const std::bad_alloc&) {
        outcome = Outcome::outOfMemory;
    } catch (const std::length_error&) {
        outcome = Outcome::refused;
    }
    std::cout << c.name << ": " << describe(outcome) << std::endl;
    const Outcome expected = TESKURL_TEST_QT_MAJOR == 6 ? c.qt6 : c.qt5;
    EXPECT_EQ(outcome, expected) << "gave " << describe(outcome) << ", expected "
                                 << describe(expected);
}

// head + body + tail, printed back.
void checkParsed(const Url& url, const std::string& head, const std::string& body,
                 const std::string& tail) {
    EXPECT_EQ(url.getHost(), "h");
    const std::string printed = url.toString();
    ASSERT_FALSE(printed.empty()) << "a valid URL printed as empty text";
    EXPECT_TRUE(printed == head + prettyDecoded(body) + tail) << "printed text differs";
}

std::vector<SizeCase> sizeCases() {
    // Past the limit every member refuses the text. At it, every member gives the right result,
    // but setQueryParameter, whose query counts as it is written: a % that starts no escape is
    // the three bytes of %25, and '&' (and '=' in a key) an escape too, so that stray % and
    // query items make a query past the limit.
    struct Run {
        const char* pieceName;
        const char* piece;
        std::size_t size;
        Outcome queryWriterQt5 = Outcome::correct;
        Outcome queryWriterQt6 = Outcome::correct;
    };
    // Each growing piece at the limit; past it, the content no longer matters.
    const std::vector<Run> runs = {{"spaces", " ", maxText},
                                   {"percent", "%", maxText, Outcome::refused, Outcome::refused},
                                   {"nonascii", "\xc3\xa9", maxText},
                                   {"items", "a=b&", maxText, Outcome::refused, Outcome::refused},
                                   {"spaces", " ", maxText + 1},
                                   {"spaces", " ", thirdOfInt + 1},
                                   {"spaces", " ", twoTo30},
                                   {"spaces", " ", pastInt},
                                   {"percent", "%", thirdOfInt + 1}};
    std::vector<SizeCase> cases;
    for (const Run& run : runs) {
        const std::string name = std::string(run.pieceName) + "_" + std::to_string(run.size) + "_";
        // Query items go into the query, where the map reader meets them; the rest into the
        // path, between slashes so that fromUserInput trims nothing.
        const bool inQuery = std::string(run.piece) == "a=b&";
        const std::string head = inQuery ? "http://h/?" : "http://h/";
        const std::string tail = inQuery ? "" : "/x";
        const std::size_t around = head.size() + tail.size();
        const auto checkReaders = [=](const Url& url, const std::string& body) {
            checkParsed(url, head, body, tail);
            if (inQuery) {
                EXPECT_EQ(url.decodeQueryParameters().at("a"), "b");
            }
        };
        const auto bodyOf = [=](const std::string& text) {
            return text.substr(head.size(), text.size() - around);
        };
        const bool past = run.size > maxText;
        const Outcome reader = past ? Outcome::refused : Outcome::correct;
        const Outcome writerQt5 = past ? Outcome::refused : run.queryWriterQt5;
        const Outcome writerQt6 = past ? Outcome::refused : run.queryWriterQt6;
        cases.push_back({name + "Url_text", run.piece, run.size,
                         [=](const std::string& text) {
                             const Url url(text);
                             checkReaders(url, bodyOf(text));
                         },
                         head, tail, 0, reader, reader});
        cases.push_back({name + "fromUserInput", run.piece, run.size,
                         [=](const std::string& text) {
                             const Url url = Url::fromUserInput(text);
                             checkReaders(url, bodyOf(text));
                         },
                         head, tail, 0, reader, reader});
        cases.push_back({name + "setScheme", run.piece, run.size,
                         [](const std::string& text) {
                             Url url("http://h/");
                             url.setScheme(text);
                             EXPECT_EQ(url.toString(), "") << "no such scheme is valid";
                         },
                         "", "", 0, reader, reader});
        // The query made counts in full: "x=1", '&', the other argument and '=' are 6 bytes
        // aside.
        cases.push_back({name + "setQueryParameter_key", run.piece, run.size,
                         [](const std::string& text) {
                             const std::string& key = text;
                             Url url("http://h/?x=1");
                             url.setQueryParameter(key, "v");
                             const auto parameters = url.decodeQueryParameters();
                             EXPECT_EQ(parameters.size(), 2u);
                             EXPECT_EQ(parameters.at("x"), "1");
                             EXPECT_TRUE(parameters.at(prettyDecoded(key)) == "v");
                         },
                         "", "", 6, writerQt5, writerQt6});
        cases.push_back({name + "setQueryParameter_value", run.piece, run.size,
                         [](const std::string& text) {
                             const std::string& value = text;
                             Url url("http://h/?x=1");
                             url.setQueryParameter("k", value);
                             const auto parameters = url.decodeQueryParameters();
                             EXPECT_EQ(parameters.at("x"), "1");
                             EXPECT_TRUE(parameters.at("k") == prettyDecoded(value));
                         },
                         "", "", 6, writerQt5, writerQt6});
    }
    // A key and a value that together make a query at the limit; a path and a query each at
    // the limit; and a query grown past the limit by a second call, which changes nothing.
    cases.push_back({"spaces_key_and_value", " ", maxText, [](const std::string& text) {
                         const std::string half = text.substr(0, text.size() / 2 - 1);
                         Url url("http://h/");
                         url.setQueryParameter(half, half);
                         EXPECT_TRUE(url.decodeQueryParameters().at(half) == half);
                     }});
    cases.push_back({"spaces_path_then_query", " ", maxText, [](const std::string& text) {
                         const std::string path = text.substr(0, text.size() - 9);
                         const std::string value = text.substr(0, text.size() - 2);
                         Url url("http://h/" + path);
                         url.setQueryParameter("k", value);
                         EXPECT_TRUE(url.decodeQueryParameters().at("k") == value);
                         EXPECT_EQ(url.toString().size(), 9 + path.size() + 3 + value.size());
                     }});
    cases.push_back(
        {"spaces_query_grown_past_the_limit", " ", maxText, [](const std::string& text) {
             const std::string half = text.substr(0, text.size() / 2);
             Url url("http://h/");
             url.setQueryParameter("a", half);
             const std::string before = url.toString();
             EXPECT_THROW(url.setQueryParameter("b", half), std::length_error);
             EXPECT_TRUE(url.toString() == before) << "a refused call changes nothing";
         }});
    // The limit counts UTF-8 bytes of the query, not UTF-16 units: 0.6 of it in two-byte
    // characters already there, then 0.45 of it in ASCII, passes in bytes though not in units.
    cases.push_back({"two_byte_query_grown_past_the_limit", "\xc3\xa9", maxText * 6 / 10,
                     [](const std::string& text) {
                         Url url("http://h/");
                         url.setQueryParameter("a", text);
                         const std::string before = url.toString();
                         EXPECT_THROW(
                             url.setQueryParameter("b", std::string(maxText * 45 / 100, 'x')),
                             std::length_error);
                         EXPECT_TRUE(url.toString() == before) << "a refused call changes nothing";
                     }});
    // Three-byte characters are one UTF-16 unit each: a query of them at the limit in bytes is a
    // third of it in units, and a 4-byte item more passes the limit.
    cases.push_back({"three_byte_query_at_the_limit_grown_by_an_item", "\xe2\x82\xac", maxText - 2,
                     [](const std::string& text) {
                         Url url("http://h/");
                         url.setQueryParameter("a", text);
                         EXPECT_EQ(url.toString().size(), 10 + maxText);
                         EXPECT_THROW(url.setQueryParameter("b", "x"), std::length_error);
                         EXPECT_EQ(url.toString().size(), 10 + maxText)
                             << "a refused call changes nothing";
                     }});
    // The query made at the limit and one byte past it: a key with its '=', a value that
    // replaces one as long, and a value beside an item that remains.
    for (const std::size_t past : {std::size_t{0}, std::size_t{1}}) {
        const std::string suffix = past == 0 ? "_at_the_limit" : "_one_byte_past_the_limit";
        const Outcome outcome = past == 0 ? Outcome::correct : Outcome::refused;
        cases.push_back({"query_of_a_key" + suffix, "a", maxText - 1 + past,
                         [](const std::string& key) {
                             Url url("http://h/");
                             url.setQueryParameter(key, "");
                             EXPECT_EQ(url.toString().size(), 10 + key.size() + 1);
                         },
                         "", "", 0, outcome, outcome});
        cases.push_back({"query_of_a_replaced_value" + suffix, "a", maxText - 2 + past,
                         [](const std::string& value) {
                             Url url("http://h/");
                             url.setQueryParameter("k", std::string(maxText - 2, 'b'));
                             url.setQueryParameter("k", value);
                             EXPECT_TRUE(url.decodeQueryParameters().at("k") == value);
                         },
                         "", "", 0, outcome, outcome});
        cases.push_back({"query_of_a_value_beside_an_item" + suffix, "a", maxText - 6 + past,
                         [](const std::string& value) {
                             Url url("http://h/?x=1");
                             url.setQueryParameter("k", value);
                             EXPECT_EQ(url.decodeQueryParameters().at("x"), "1");
                             EXPECT_TRUE(url.decodeQueryParameters().at("k") == value);
                         },
                         "", "", 0, outcome, outcome});
    }
    // Escapes count: each '&' of a value is written as %26, so as many of them as "k=" and two
    // letters leave room for, and the letters that fill the rest, make the query exactly the
    // limit, and one letter more passes it; so does a value of 80,000,000 '&'. A refused call
    // leaves the URL as it was, and the next call works.
    const std::size_t ampersandCount = (maxText - 4) / 3;
    const std::size_t fillingLetters = maxText - 2 - 3 * ampersandCount;
    const auto ampersandsThenLetters = [](std::size_t letters) {
        return [letters](const std::string& ampersands) {
            Url url("http://h/");
            try {
                url.setQueryParameter("k", ampersands + std::string(letters, 'a'));
            } catch (const std::length_error&) {
                EXPECT_EQ(url.toString(), "http://h/");
                url.setQueryParameter("b", "1");
                EXPECT_EQ(url.toString(), "http://h/?b=1");
                throw;
            }
            EXPECT_EQ(url.toString().size(), 10 + 2 + 3 * ampersands.size() + letters);
        };
    };
    cases.push_back(
        {"escaped_query_at_the_limit", "&", ampersandCount, ampersandsThenLetters(fillingLetters)});
    cases.push_back({"escaped_query_one_byte_past_the_limit", "&", ampersandCount,
                     ampersandsThenLetters(fillingLetters + 1), "", "", 0, Outcome::refused,
                     Outcome::refused});
    cases.push_back({"escaped_query_of_80000000_ampersands", "&", 80000000,
                     ampersandsThenLetters(0), "", "", 0, Outcome::refused, Outcome::refused});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sweep, MemberAtSize, ::testing::ValuesIn(sizeCases()),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return info.param.name;
                         });

// forDisplay() shows some refused hosts percent-escaped (under a scheme that WHATWG parsers read
// as opaque, and on Qt 5 one above U+FFFF) and reads the escaped text again. Each such host here
// grows by 8 bytes so escaped: a text that still fits once escaped shows the escapes, and one
// that does not shows the host's ASCII form, where it would throw std::length_error.
struct DisplayCase {
    std::string name;
    std::string head;  // up to the path, which 'a's fill to the size
    std::string escaped;
    std::string qt5Ascii;
    std::string qt6Ascii;
    bool qt6Escapes;  // Qt 6 shows the escapes too, while they fit
};

class ForDisplayAtSize : public ::testing::TestWithParam<std::tuple<DisplayCase, std::ptrdiff_t>> {
};

TEST_P(ForDisplayAtSize, ShowsTheAsciiFormWhereTheEscapesWouldPassTheLimit) {
    const DisplayCase& c = std::get<0>(GetParam());
    const std::size_t size = maxText - static_cast<std::size_t>(-std::get<1>(GetParam()));
    const bool escapes = TESKURL_TEST_QT_MAJOR == 5 || c.qt6Escapes;
    const std::string ascii = TESKURL_TEST_QT_MAJOR == 5 ? c.qt5Ascii : c.qt6Ascii;
    const std::string hostOf = c.head.substr(0, c.head.rfind('/'));
    const std::string scheme = hostOf.substr(0, hostOf.find("//") + 2);
    std::string shown;
    try {
        std::string text = c.head;
        text.append(size - c.head.size(), 'a');
        const Url parsed(text);
        text.clear();
        ASSERT_EQ(parsed.toString().size(), size);
        shown = tesk::format::url::handoff::forDisplay(parsed);
    } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "cannot allocate for " << size << " bytes of text";
    } catch (const std::length_error& error) {
        FAIL() << "forDisplay() threw std::length_error: " << error.what();
    }
    const bool fits = size + 8 <= maxText;
    const std::string host = escapes && fits ? c.escaped : ascii;
    EXPECT_EQ(shown.substr(0, scheme.size() + host.size() + 1), scheme + host + "/");
    EXPECT_EQ(shown.size(), size - (c.head.size() - scheme.size() - 1) + host.size());
    EXPECT_EQ(shown.find_first_not_of('a', scheme.size() + host.size() + 1), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ForDisplayAtSize,
    ::testing::Combine(
        ::testing::Values(
            DisplayCase{"ssh", "ssh://g\xD0\xBE\xD0\xBEgle.com/", "g%D0%BE%D0%BEgle.com",
                        "xn--ggle-55da.com", "xn--ggle-55da.com", true},
            DisplayCase{"above_U_FFFF",
                        "https://a\xF0\x90\x8C\x80"
                        "b.com/",
                        "a%F0%90%8C%80b.com", "xn--ab-zd9k67t.com", "xn--ab-jc6n.com", false}),
        // 8 bytes short of the limit (the escaped text is at it), 7 short, and at it.
        ::testing::Values(std::ptrdiff_t{-8}, std::ptrdiff_t{-7}, std::ptrdiff_t{0})),
    [](const ::testing::TestParamInfo<std::tuple<DisplayCase, std::ptrdiff_t>>& info) {
        const std::ptrdiff_t offset = std::get<1>(info.param);
        return std::get<0>(info.param).name +
               (offset == 0 ? "_at_the_limit" : "_" + std::to_string(-offset) + "_short");
    });

}  // namespace
