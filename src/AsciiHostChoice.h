// SPDX-License-Identifier: MIT
// The choice between Qt's host and the ASCII form of the name a text gives, made by asking Qt.
#ifndef TESKURL_SRC_ASCIIHOSTCHOICE_H
#define TESKURL_SRC_ASCIIHOSTCHOICE_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <QString>

#include "Holder.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

// Keeps the ASCII form of hostText's name in the holder when Qt's host is not the name it
// spells. hostText is a candidate: it counts only if Qt reads its ASCII form as exactly the
// host the URL holds. percentEncoded: hostText is a URL's, whose escapes the parse decodes.
void keepAsciiHost(Holder& holder, const QString& hostText, bool percentEncoded);

// The host text of URL text, as QUrl's parser delimits it, or null.
QString urlHostText(const QString& text);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
