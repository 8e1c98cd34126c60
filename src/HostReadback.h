// SPDX-License-Identifier: MIT
// The host read-back: where Qt cannot give the name that an ASCII-compatible (xn--) label
// spells (docs/host-readback.md), the readers print the label's ASCII form instead. The first
// looks (HostScan.h) end the common case before any of it.
#ifndef TESKURL_SRC_HOSTREADBACK_H
#define TESKURL_SRC_HOSTREADBACK_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <QString>
#include <string>

#include "Holder.h"
#include "HostScan.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

// After a parse of `text` (converted to UTF-16 as `converted`) into holder.url, where the
// first look finds something: keeps the ASCII form of the host where Qt's form is not the name
// the text gives.
void keepAsciiHostOfText(Holder& holder, const std::string& text, const QString& converted);
// The same after QUrl::fromUserInput(converted).
void keepAsciiHostOfUserInput(Holder& holder, const std::string& text, const QString& converted);

// The URL printed with the kept ASCII form of its host.
QString withAsciiHost(const Holder& holder);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
