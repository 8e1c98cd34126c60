// percentEncode on arbitrary bytes: only unreserved characters and upper-case escapes come out,
// and decoding the output gives the input bytes exactly.
#include <tesk/format/url/Url.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "QtReference.h"

namespace {

int upperHexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string encoded = tesk::format::url::Url::percentEncode(input);

    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            FUZZ_CHECK(i + 2 < encoded.size());
            const int high = upperHexValue(encoded[i + 1]);
            const int low = upperHexValue(encoded[i + 2]);
            FUZZ_CHECK(high >= 0 && low >= 0);
            const char byte = static_cast<char>(high * 16 + low);
            FUZZ_CHECK(
                !teskurl_reference::isUnreserved(byte));  // unreserved characters are never escaped
            decoded += byte;
            i += 2;
        } else {
            FUZZ_CHECK(teskurl_reference::isUnreserved(c));
            decoded += c;
        }
    }
    FUZZ_CHECK(decoded == input);

    // Text that survives UTF-8 decoding unchanged is encoded exactly as QUrl encodes it.
    if (teskurl_reference::survivesUtf8Decoding(input)) {
        FUZZ_CHECK(encoded == teskurl_reference::qtPercentEncoding(input));
    }
    return 0;
}
