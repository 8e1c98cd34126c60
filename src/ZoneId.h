// SPDX-License-Identifier: MIT
// IPv6 hosts with a zone ID whose printed text does not give the URL back.
#ifndef TESKURL_SRC_ZONEID_H
#define TESKURL_SRC_ZONEID_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <QUrl>
#include <string>

QT_USE_NAMESPACE

namespace tesk {
namespace format {
namespace url {
namespace internal {

// Whether URL text may give an IPv6 host with a zone ID: the host's brackets lie between the
// text's first '[' and its last ']', and so does the zone's '%'.
bool mayHoldZone(const std::string& text);

// Whether the URL's IPv6 host holds a zone ID that its printed text does not give back.
bool holdsZoneThatDoesNotReadBack(const QUrl& url);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
