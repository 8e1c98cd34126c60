// Large input: a 10 MB URL and a query of 100,000 items parse, print and decode correctly, and
// the memory each call takes at its peak stays a small multiple of the input (measured, not
// timed).
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <fstream>
#include <functional>
#include <string>

#include "TextLimit.h"

namespace {

using tesk::format::url::Url;

#if !defined(_WIN32)
// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field + ":") {
            long value = -1;
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}
#endif

// How far the resident size rises above where it stood while `call` runs, in bytes: the peak
// is reset to the current size first (Linux 4.0 and later), so it is the call's own. -1 when
// the peak cannot be reset.
long peakGrowthBytes(const std::function<void()>& call) {
#if defined(_WIN32)
    // Under Wine, /proc would be the emulator's, not this program's.
    call();
    return -1;
#else
    {
        std::ofstream clearRefs("/proc/self/clear_refs");
        clearRefs << "5";
        if (!clearRefs.flush()) {
            return -1;
        }
    }
    const long before = statusKilobytes("VmRSS");
    call();
    const long peak = statusKilobytes("VmHWM");
    return before < 0 || peak < 0 ? -1 : (peak - before) * 1024;
#endif
}

TEST(LargeInput, TenMegabyteUrl) {
    const std::string path(10 * 1000 * 1000, 'a');
    const std::string text = "http://example.com/" + path + "?k=v";
    Url url;
    const long parsing = peakGrowthBytes([&] { url = Url(text); });
    std::string printed;
    const long printing = peakGrowthBytes([&] { printed = url.toString(); });
    EXPECT_EQ(printed, text);
    EXPECT_EQ(url.getHost(), "example.com");
    EXPECT_EQ(url.decodeQueryParameters().at("k"), "v");
    if (parsing < 0 || printing < 0) {
        GTEST_SKIP() << "the peak resident size cannot be reset here (Linux /proc only)";
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps freed memory: no bound on resident size";
#endif
    // Qt holds the text as UTF-16 (2 bytes a character) and makes a copy or two on the way in
    // and out: about 2 to 5 bytes per input byte. 8 leaves room for the allocator, and still
    // catches an extra copy of the whole text in UTF-16, let alone anything quadratic.
    const auto bound = static_cast<long>(8 * text.size());
    EXPECT_LT(parsing, bound) << "parsing took " << parsing << " bytes";
    EXPECT_LT(printing, bound) << "printing took " << printing << " bytes";
    std::cout << "peak growth per input byte: parsing " << parsing / static_cast<long>(text.size())
              << ", printing " << printing / static_cast<long>(text.size()) << std::endl;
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

TEST(LargeInput, TextPastTheLimitIsRefused) {
    // One byte past the limit the library names: refused before Qt sees it, and the URL
    // left as it was. The size-limit suite takes every member past 2^31 bytes, where Qt 5's
    // int sizes would cut the text; that takes gigabytes, this 228 MiB.
    std::string huge;
    try {
        huge.assign(teskurl_test::textLimit() + 1, 'a');
    } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "not enough memory for a 228 MiB string";
    }
    EXPECT_THROW(Url{huge}, std::length_error);
    Url url("http://h/");
    EXPECT_THROW(url.setQueryParameter("k", huge), std::length_error);
    EXPECT_EQ(url.toString(), "http://h/");
}

}  // namespace
