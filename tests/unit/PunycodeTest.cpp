// RFC 3492's codec (detail/Punycode.h) on its own: the RFC's samples both ways, and the inputs
// its decoder refuses.
#include <gtest/gtest.h>
#include <tesk/format/url/detail/Punycode.h>

#include <string>
#include <vector>

namespace {

namespace punycode = tesk::format::url::detail::punycode;

std::string encoded(const std::u32string& points) {
    std::string out;
    EXPECT_TRUE(punycode::encode(points.data(), points.size(), [&out](char c) {
        out += c;
        return true;
    }));
    return out;
}

// The code points of `in`, or U"!" where the decoder refuses it.
std::u32string decoded(const std::string& in, std::size_t capacity = 64) {
    std::vector<char32_t> out(capacity);
    std::size_t count = 0;
    if (!punycode::decode(in.data(), in.size(), out.data(), capacity, count)) {
        return U"!";
    }
    return std::u32string(out.data(), count);
}

struct Sample {
    const char32_t* points;
    const char* punycode;
};

// RFC 3492, section 7.1, by the RFC's letters. (I)'s capital D is the RFC's: a decoder reads
// digits of either case.
const Sample samples[] = {
    // (A) Arabic (Egyptian)
    {U"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628"
     U"\u064A\u061F",
     "egbpdaj6bu4bxfgehfvwxn"},
    // (B) Chinese (simplified), (C) Chinese (traditional)
    {U"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
    {U"\u4ED6\u5011\u7232\u4EC0\u9EBD\u4E0D\u8AAA\u4E2D\u6587", "ihqwctvzc91f659drss3x8bo0yb"},
    // (D) Czech
    {U"Pro\u010Dprost\u011Bnemluv\u00ED\u010Desky", "Proprostnemluvesky-uyb24dma41a"},
    // (E) Hebrew
    {U"\u05DC\u05DE\u05D4\u05D4\u05DD\u05E4\u05E9\u05D5\u05D8\u05DC\u05D0\u05DE\u05D3\u05D1\u05E8"
     U"\u05D9\u05DD\u05E2\u05D1\u05E8\u05D9\u05EA",
     "4dbcagdahymbxekheh6e0a7fei0b"},
    // (G) Japanese (kanji and hiragana)
    {U"\u306A\u305C\u307F\u3093\u306A\u65E5\u672C\u8A9E\u3092\u8A71\u3057\u3066\u304F\u308C\u306A"
     U"\u3044\u306E\u304B",
     "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
    // (I) Russian (Cyrillic)
    {U"\u043F\u043E\u0447\u0435\u043C\u0443\u0436\u0435\u043E\u043D\u0438\u043D\u0435\u0433\u043E"
     U"\u0432\u043E\u0440\u044F\u0442\u043F\u043E\u0440\u0443\u0441\u0441\u043A\u0438",
     "b1abfaaepdrnnbgefbaDotcwatmq2g4l"},
    // (J) Spanish
    {U"Porqu\u00E9nopuedensimplementehablarenEspa\u00F1ol",
     "PorqunopuedensimplementehablarenEspaol-fmd56a"},
    // (L), (M), (O), (R): Japanese with basic code points in both cases, and without.
    {U"3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
    {U"\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS",
     "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
    {U"\u3072\u3068\u3064\u5C4B\u6839\u306E\u4E0B2", "2-u9tlzr9756bt3uc0v"},
    {U"\u305D\u306E\u30B9\u30D4\u30FC\u30C9\u3067", "d9juau41awczczp"},
    // (S) basic code points alone
    {U"-> $1.00 <-", "-> $1.00 <--"},
};

TEST(Punycode, EncodesTheRfcSamples) {
    for (const Sample& sample : samples) {
        std::string lower = sample.punycode;
        // The encoder writes its digits in lower case (only (I) has a capital digit).
        if (lower == "b1abfaaepdrnnbgefbaDotcwatmq2g4l") {
            lower = "b1abfaaepdrnnbgefbadotcwatmq2g4l";
        }
        EXPECT_EQ(encoded(sample.points), lower);
    }
}

TEST(Punycode, DecodesTheRfcSamples) {
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.punycode);
        EXPECT_TRUE(decoded(sample.punycode) == sample.points);
    }
}

TEST(Punycode, RefusesWhatIsNotPunycode) {
    for (const char* in : {
             "ab-!",           // a character that is no digit
             "9",              // a number cut short: 35 is no final digit
             "egbpdaj6bu4b9",  // cut short after valid numbers
             "99999999999",    // past 2^31 - 1
             "\xc3\xbc-tda",   // a basic code point beyond ASCII
         }) {
        SCOPED_TRACE(in);
        EXPECT_TRUE(decoded(in) == U"!");
    }
}

TEST(Punycode, DecodesOnlyIntoTheRoomGiven) {
    EXPECT_TRUE(decoded("-> $1.00 <--", 11) == U"-> $1.00 <-");
    EXPECT_TRUE(decoded("-> $1.00 <--", 10) == U"!");
    EXPECT_TRUE(decoded("tda", 1) == U"\u00FC");
    EXPECT_TRUE(decoded("bcher-kva", 5) == U"!");
}

// A sink that refuses a character stops the encoder, which says so.
TEST(Punycode, EncoderStopsWhereTheSinkRefuses) {
    const std::u32string points = U"b\u00FCcher";
    for (std::size_t room = 0; room < 9; ++room) {
        std::string out;
        const bool whole = punycode::encode(points.data(), points.size(), [&](char c) {
            if (out.size() == room) {
                return false;
            }
            out += c;
            return true;
        });
        EXPECT_FALSE(whole) << room;
        EXPECT_EQ(out, std::string("bcher-kva").substr(0, room));
    }
}

}  // namespace
