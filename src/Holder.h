// SPDX-License-Identifier: MIT
// What an object owns beside its QUrl.
#ifndef TESKURL_SRC_HOLDER_H
#define TESKURL_SRC_HOLDER_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <QString>
#include <QUrl>
#include <type_traits>

QT_USE_NAMESPACE

namespace tesk {
namespace format {
namespace url {
namespace internal {

// The URL and, where Qt 5 cannot give the name of the host's ASCII form, that ASCII form. The
// class's member points at the QUrl, the first member of this standard-layout struct, so the
// two pointers convert into each other and the class layout stays one pointer. A QString
// copies without allocating, so copying the holder allocates no more than copying the QUrl
// does.
struct Holder {
    QUrl url;
    // Null unless the readers print this instead of Qt's host.
    QString asciiHost;
};
static_assert(std::is_standard_layout<Holder>::value,
              "the QUrl pointer must convert to its holder's pointer");

inline Holder* holderOf(QUrl* url) { return reinterpret_cast<Holder*>(url); }
inline const Holder* holderOf(const QUrl* url) { return reinterpret_cast<const Holder*>(url); }

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
