// SPDX-License-Identifier: MIT
#include "ZoneId.h"

#include <tesk/format/url/detail/Characters.h>

#include <QChar>
#include <QLatin1Char>
#include <QString>
#include <algorithm>
#include <cstring>

namespace tesk {
namespace format {
namespace url {
namespace internal {

bool mayHoldZone(const std::string& text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    const void* open = std::memchr(data, '[', size);
    if (!open) {
        return false;
    }
    const auto percent = static_cast<const char*>(std::memchr(
        open, '%', size - static_cast<std::size_t>(static_cast<const char*>(open) - data)));
    return percent && std::memchr(percent, ']', size - static_cast<std::size_t>(percent - data));
}

// QUrl takes any text after the '%' of a bracketed literal as its zone ID, ']' and '[' too, and
// prints them as they are: http://[::1%Vz]x[::1].1]:/ prints as http://[::1%25Vz]x[::1].1]/,
// which does not parse. fromUserInput takes text that reads as an IPv6 literal whole as its
// host, and some of those print as text that reads back otherwise or not at all. Only a zone ID
// that is not RFC 6874's, one or more unreserved characters, is printed again to see.
bool holdsZoneThatDoesNotReadBack(const QUrl& url) {
    // An invalid URL prints no text.
    if (!url.isValid()) {
        return false;
    }
    const QString host = url.host(QUrl::FullyDecoded);
    const auto percent = host.indexOf(QLatin1Char('%'));
    if (percent < 0 || !host.contains(QLatin1Char(':'))) {
        return false;
    }
    const auto unreserved = [](QChar c) { return detail::isUnreserved(c.unicode()); };
    if (percent + 1 < host.size() &&
        std::all_of(host.cbegin() + percent + 1, host.cend(), unreserved)) {
        return false;
    }
    const QString text = url.url(QUrl::PrettyDecoded);
    const QUrl reread(text, QUrl::TolerantMode);
    return reread.host(QUrl::FullyDecoded) != host || reread.url(QUrl::PrettyDecoded) != text;
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
