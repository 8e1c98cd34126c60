// SPDX-License-Identifier: MIT
// Text across the interface: UTF-8 in and out of Qt's UTF-16, and the most text Qt 5 can take.
#ifndef TESKURL_SRC_TEXT_H
#define TESKURL_SRC_TEXT_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <limits>
#include <string>

QT_USE_NAMESPACE

namespace tesk {
namespace format {
namespace url {
namespace internal {

// Qt 5 sizes are int. On its way through Qt text may be percent-encoded twice (a member's
// argument, then the component it joins), and each time a space or a stray % triples, so Qt's
// int arithmetic is safe only for text of at most a ninth of INT_MAX. Near the int limit Qt
// does not fail cleanly: it crashes or drops data. Longer text is refused as the standard
// library refuses what it cannot hold. Text that fits can still grow past the most one Qt 5
// string holds (about 2^30 UTF-16 units); Qt then throws std::bad_alloc.
constexpr std::size_t maxTextSize = static_cast<std::size_t>(std::numeric_limits<int>::max()) / 9;

[[noreturn]] void throwTextTooLong();

// Throws std::length_error for text longer than maxTextSize.
inline void checkTextSize(std::size_t size) {
    if (size > maxTextSize) {
        throwTextTooLong();
    }
}

// UTF-8 to UTF-16 for text that starts with a byte order mark, every leading one kept.
QString toQStringKeepingMarks(const std::string& text);

// UTF-8 to UTF-16, every leading byte order mark kept. A mark starts with the byte 0xEF, which
// no ASCII text does: the common case costs one test, inline.
inline QString toQString(const std::string& text) {
    checkTextSize(text.size());
    if (text.empty() || static_cast<unsigned char>(text.front()) != 0xEF) {
        return QString::fromStdString(text);
    }
    return toQStringKeepingMarks(text);
}

std::string toStdString(const QByteArray& bytes);
std::string toStdString(const QString& text);

// The number of % in the text that start no escape.
std::size_t strayPercents(const std::string& text);

// A query item's text as Qt is to take it: each of its `strays` stray % as %25.
QString toQueryItemText(const std::string& text, std::size_t strays);

// The length of the text's UTF-8 form, without making it.
std::size_t utf8Size(const QString& text);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
