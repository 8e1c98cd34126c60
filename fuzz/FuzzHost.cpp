// Fuzz target for the host: every valid URL that Url(text) and Url::fromUserInput make reads
// back (Url(toString()) gives the same host and text), and the host boundaries that the library
// copies from Qt's parser (authorityHost, urlHost) find the host QUrl finds, and the first
// look's SSE2 and byte-wise scans agree.
#include <tesk/format/url/Url.h>

#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "HostScan.h"

using tesk::format::url::Url;
namespace internal = tesk::format::url::internal;

namespace {

void checkReadsBack(const Url& url) {
    const std::string printed = url.toString();
    if (printed.empty()) {
        return;
    }
    const Url reread(printed);
    FUZZ_CHECK(reread.getHost() == url.getHost());
    FUZZ_CHECK(reread.toString() == printed);
}

// The host text found in the UTF-8 bytes and in the UTF-16 form holds the host QUrl holds.
void checkHostBounds(const std::string& text) {
    const QString converted = QString::fromStdString(text);
    const QUrl url(converted, QUrl::TolerantMode);
    const QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty() ||
        converted.toUtf8() != QByteArray(text.data(), static_cast<int>(text.size()))) {
        return;
    }
    const internal::HostSpan bytes = internal::urlHost(text.data(), text.size());
    const internal::HostSpan units =
        internal::urlHost(converted.utf16(), static_cast<std::size_t>(converted.size()));
    FUZZ_CHECK(bytes.found && units.found);
    QUrl fromSpan;
    fromSpan.setHost(
        converted.mid(static_cast<int>(units.from), static_cast<int>(units.to - units.from)),
        QUrl::TolerantMode);
    FUZZ_CHECK(fromSpan.host(QUrl::FullyDecoded) == host);
    // The same code points: the UTF-8 of the units found is the bytes found (decoding the bytes
    // instead would drop a byte order mark that starts them).
    const QByteArray unitsText =
        converted.mid(static_cast<int>(units.from), static_cast<int>(units.to - units.from))
            .toUtf8();
    FUZZ_CHECK(std::string(unitsText.constData(), static_cast<std::size_t>(unitsText.size())) ==
               text.substr(bytes.from, bytes.to - bytes.from));
}

// The first look's two ways, sixteen bytes at a time and byte-wise, agree at the two places it
// looks from.
void checkFirstLooksAgree(const std::string& text) {
#if TESKURL_SSE2
    const char* data = text.data();
    const std::size_t size = text.size();
    for (const std::size_t from :
         {std::size_t{0}, internal::authorityAfterFirstDoubleSlash(data, size)}) {
        FUZZ_CHECK(internal::authorityMayHoldEncodedLabelSse2(data, size, from) ==
                   internal::authorityMayHoldEncodedLabelBytewise(data, size, from));
    }
#else
    static_cast<void>(text);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkReadsBack(Url(text));
    checkReadsBack(Url::fromUserInput(text));
    checkHostBounds(text);
    checkFirstLooksAgree(text);
    return 0;
}
