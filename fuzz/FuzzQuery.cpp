// setQueryParameter and decodeQueryParameters on a URL, a key and a value split from the input.
#include <tesk/format/url/Url.h>

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "QtReference.h"

using tesk::format::url::Url;
namespace reference = teskurl_reference;

namespace {

bool unreservedOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(), reference::isUnreserved);
}

// Splits the input the way libFuzzer's FuzzedDataProvider::ConsumeRandomLengthString does, so
// that the seeds mean the same with and without libFuzzer: a string ends at a backslash that is
// followed by anything but a second backslash ("\\" stands for one), or after maxLength bytes.
class InputSplitter {
  public:
    InputSplitter(const std::uint8_t* data, std::size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    std::string take(std::size_t maxLength) {
        std::string result;
        for (std::size_t i = 0; i < maxLength && position_ < size_; ++i) {
            char next = data_[position_++];
            if (next == '\\' && position_ < size_) {
                next = data_[position_++];
                if (next != '\\') {
                    break;
                }
            }
            result += next;
        }
        return result;
    }

    std::string rest() {
        std::string result(data_ + position_, size_ - position_);
        position_ = size_;
        return result;
    }

  private:
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputSplitter input(data, size);
    const std::string text = input.take(4096);
    const std::string key = input.take(256);
    const std::string value = input.rest();

    Url url(text);
    (void)url.decodeQueryParameters();
    url.setQueryParameter(key, value);

    // The same steps directly on Qt give the same URL.
    QUrl expected = reference::parse(text);
    const bool failedToParse = reference::holdsError(expected);
    reference::setQueryParameter(expected, key, value);
    FUZZ_CHECK(url.toString() == reference::text(expected));
    FUZZ_CHECK(url.decodeQueryParameters() == reference::queryMap(expected));
    // A URL that failed to parse stays invalid.
    if (failedToParse) {
        FUZZ_CHECK(url.toString().empty());
    }

    const auto parameters = url.decodeQueryParameters();
    if (!failedToParse && unreservedOnly(key) && unreservedOnly(value)) {
        const auto entry = parameters.find(key);
        FUZZ_CHECK(entry != parameters.end());
        FUZZ_CHECK(entry->second == value);
    }
    // Setting the same pair again changes nothing: the key stands once, last.
    const std::string once = url.toString();
    url.setQueryParameter(key, value);
    FUZZ_CHECK(url.toString() == once);
    return 0;
}
