// setQueryParameter and decodeQueryParameters on a URL, a key and a value split from the input.
#include <fuzzer/FuzzedDataProvider.h>
#include <tesk/format/url/Url.h>

#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"

using tesk::format::url::Url;

namespace {

bool unreservedOnly(const std::string& text) {
    for (const char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (!unreserved) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string text = provider.ConsumeRandomLengthString(4096);
    const std::string key = provider.ConsumeRandomLengthString(256);
    const std::string value = provider.ConsumeRemainingBytesAsString();

    Url url(text);
    (void)url.decodeQueryParameters();
    url.setQueryParameter(key, value);

    // The same steps directly on Qt give the same URL.
    QUrl expected;
    expected.setUrl(QString::fromStdString(text), QUrl::TolerantMode);
    QUrlQuery query(expected.query(QUrl::PrettyDecoded));
    query.removeAllQueryItems(QString::fromStdString(key));
    query.addQueryItem(QString::fromStdString(key), QString::fromStdString(value));
    expected.setQuery(query);
    FUZZ_CHECK(url.toString() == expected.url(QUrl::PrettyDecoded).toStdString());

    const auto parameters = url.decodeQueryParameters();
    if (unreservedOnly(key) && unreservedOnly(value)) {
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
