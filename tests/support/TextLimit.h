// The most bytes of text a member accepts, as the library gives it: the number its
// std::length_error names for text past the limit. The tests and the check of the documents take
// the limit from here, so that the library's source holds the one definition; the size-limit
// suite checks that the refusal begins exactly one byte past it.
#ifndef TESKURL_TESTS_TEXT_LIMIT_H
#define TESKURL_TESTS_TEXT_LIMIT_H

#include <tesk/format/url/Url.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace teskurl_test {

// 2^28 bytes: past the limit, which Qt 5's int sizes keep below a ninth of 2^31. Text past it
// is refused before Qt sees it, so the probe costs its own bytes only.
inline std::size_t textLimitNamedByTheLibrary() {
    const std::string probe(std::size_t{1} << 28, 'a');
    try {
        const tesk::format::url::Url url(probe);
    } catch (const std::length_error& error) {
        // "...: text longer than N bytes", N with or without commas
        const std::string message = error.what();
        const std::string before = "text longer than ";
        const auto at = message.find(before);
        std::size_t limit = 0;
        std::size_t digits = 0;
        std::size_t end = at == std::string::npos ? message.size() : at + before.size();
        for (; end < message.size() && message.compare(end, 6, " bytes") != 0; ++end) {
            const char c = message[end];
            if (c >= '0' && c <= '9') {
                limit = limit * 10 + static_cast<std::size_t>(c - '0');
                ++digits;
            } else if (c != ',') {
                break;
            }
        }
        if (digits == 0 || end == message.size() || message.compare(end, 6, " bytes") != 0) {
            throw std::logic_error("the length_error names no limit: " + message);
        }
        return limit;
    }
    throw std::logic_error("2^28 bytes of text were not refused: the probe is not past the limit");
}

inline std::size_t textLimit() {
    static const std::size_t limit = textLimitNamedByTheLibrary();
    return limit;
}

}  // namespace teskurl_test

#endif  // TESKURL_TESTS_TEXT_LIMIT_H
