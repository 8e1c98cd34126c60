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

// The promise of setQueryParameter: text without '%' and control characters reads back exactly
// as given. Bytes that are not UTF-8 are replaced on the way in, so only UTF-8 text can.
bool readsBackAsGiven(const std::string& text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '%' || byte < 0x20 || byte == 0x7F;
    });
    // Qt's decoder drops leading marks, which the library keeps: the rest must be UTF-8.
    std::size_t marks = 0;
    while (reference::startsWithByteOrderMark(text.substr(marks))) {
        marks += 3;
    }
    const std::string rest = text.substr(marks);
    return plain && reference::toStdString(reference::toQString(rest)) == rest;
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

    // Where Qt holds the whole URL, the key stands at most once, no argument mixes an escape
    // with a stray % and no empty item leads what remains, the library's writer is Qt's. The other
    // cases are the library's deliberate departures, which literal tables check; here the result
    // must at least be Qt's or the URL unchanged.
    const QUrl parsed = reference::parse(text);
    QUrl expected = parsed;
    reference::setQueryParameter(expected, key, value);
    const bool plainText = !reference::startsWithByteOrderMark(text) &&
                           !reference::startsWithByteOrderMark(key) &&
                           !reference::startsWithByteOrderMark(value);
    // The library may hold no URL in place of Qt's valid one only where Qt's printed text does
    // not read back: an empty URL (a zone ID), on which the writer acts, or on Qt 5 the invalid
    // URL that the printed text gives (a name with another dot or an emptied label), which it
    // leaves as it is. Qt's writer is no reference for either.
    const Url held(text);
    const bool heldNoneInPlaceOfQts = !reference::startsWithByteOrderMark(text) &&
                                      held.toString().empty() && !reference::text(parsed).empty();
    if (heldNoneInPlaceOfQts) {
        FUZZ_CHECK(!reference::printedTextReadsBack(parsed));
        Url onEmpty;
        onEmpty.setQueryParameter(key, value);
        FUZZ_CHECK(url.toString() == onEmpty.toString() || url.toString().empty());
    }
    const bool heldWhole = (parsed.isValid() || parsed.isEmpty()) && !heldNoneInPlaceOfQts;
    const bool writerIsQts = !heldNoneInPlaceOfQts && reference::occurrences(parsed, key) <= 1 &&
                             !reference::mixesEscapeAndStrayPercent(key) &&
                             !reference::mixesEscapeAndStrayPercent(value) &&
                             !reference::leadsWithEmptyItemWithout(parsed, key);
    // Where the library keeps a host in its ASCII form, Qt's text holds its Unicode form instead.
    const std::string host = url.getHost();
    const bool asciiHost = reference::isAsciiFormOf(host, expected);
    // On Qt 5 the library may hold what Qt reads from its own printed text, where Qt 5 reads
    // that text as another host (a name whose dots are not '.'; see FuzzText): the writer is then
    // Qt's on that reading.
    QUrl reread = reference::parse(reference::text(parsed));
    reference::setQueryParameter(reread, key, value);
    const bool rereadHost = QT_VERSION < QT_VERSION_CHECK(6, 0, 0) && !asciiHost &&
                            host != reference::host(expected) && host == reference::host(reread);
    const auto textIsQts = [&](const std::string& written) {
        if (asciiHost) {
            return reference::isQtTextWithAsciiHost(written, host, expected);
        }
        return written == reference::text(rereadHost ? reread : expected);
    };
    if (heldWhole && plainText && writerIsQts) {
        FUZZ_CHECK(textIsQts(url.toString()));
        FUZZ_CHECK(url.decodeQueryParameters() == reference::queryMap(expected));
    }
    if (!heldWhole && plainText && writerIsQts) {
        const Url before(text);
        const bool asQt = textIsQts(url.toString()) &&
                          url.decodeQueryParameters() == reference::queryMap(expected);
        FUZZ_CHECK(asQt || url.decodeQueryParameters() == before.decodeQueryParameters());
    }

    // A writer that acted leaves the key standing once, with the value as given.
    const auto parameters = url.decodeQueryParameters();
    if (heldWhole && readsBackAsGiven(key) && readsBackAsGiven(value)) {
        const auto entry = parameters.find(key);
        FUZZ_CHECK(entry != parameters.end());
        FUZZ_CHECK(entry->second == value);
    }
    // The text the writer leaves reads back as the same URL, its parameters included.
    const std::string once = url.toString();
    if (!once.empty() && url.getHost().find("..") == std::string::npos &&
        (url.getHost().empty() || url.getHost().front() != '.')) {
        const Url readBack(once);
        FUZZ_CHECK(readBack.toString() == once);
        FUZZ_CHECK(readBack.decodeQueryParameters() == parameters);
    }
    // Setting the same pair again changes nothing: the key stands once, last.
    url.setQueryParameter(key, value);
    FUZZ_CHECK(url.toString() == once);
    return 0;
}
