// Large input: a 10 MB URL and a query of 100,000 items parse, print and decode correctly, and
// memory stays proportional to the input (checked by peak resident size, not by time).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tesk/format/url/Url.h>

#include <string>

namespace {

using tesk::format::url::Url;

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(LargeInput, TenMegabyteUrl) {
    const std::string path(10 * 1000 * 1000, 'a');
    const std::string text = "http://example.com/" + path + "?k=v";
    const long peakBefore = peakResidentKilobytes();
    const Url url(text);
    EXPECT_EQ(url.toString(), text);
    EXPECT_EQ(url.getHost(), "example.com");
    EXPECT_EQ(url.decodeQueryParameters().at("k"), "v");
    // Qt holds the text as UTF-16 (2 bytes a character), and a copy or two is made on the way
    // in and out: well under 100 bytes per input byte.
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 1000L * 1000);
}

TEST(LargeInput, HundredThousandQueryItems) {
    std::string text = "http://example.com/?";
    for (int i = 0; i < 100000; ++i) {
        text += "key" + std::to_string(i) + "=value" + std::to_string(i) + "&";
    }
    text += "key0=duplicate";
    Url url(text);
    const auto parameters = url.decodeQueryParameters();
    ASSERT_EQ(parameters.size(), 100000u);
    EXPECT_EQ(parameters.at("key0"), "value0");
    EXPECT_EQ(parameters.at("key99999"), "value99999");

    url.setQueryParameter("key0", "new");
    const auto updated = url.decodeQueryParameters();
    EXPECT_EQ(updated.size(), 100000u);
    EXPECT_EQ(updated.at("key0"), "new");
    const std::string printed = url.toString();
    EXPECT_EQ(printed.substr(printed.size() - 9), "&key0=new");
}

TEST(LargeInput, TextBeyondQtsLimitIsRefused) {
    // Qt 5 sizes are int; a longer string must not be silently cut.
    std::string huge;
    try {
        huge.assign((1UL << 31) + 4, 'a');
    } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "not enough memory for a 2 GiB string";
    }
    EXPECT_THROW(Url{huge}, std::length_error);
    Url url("http://h/");
    EXPECT_THROW(url.setQueryParameter("k", huge), std::length_error);
    EXPECT_EQ(url.toString(), "http://h/");
}

}  // namespace
