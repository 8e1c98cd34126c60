// SPDX-License-Identifier: MIT
#include "Text.h"

#include <QChar>
#include <stdexcept>
#include <string>

namespace tesk {
namespace format {
namespace url {
namespace internal {

// The message names the limit as people write it ("238,609,294"), made from maxTextSize so that
// the two cannot part.
void throwTextTooLong() {
    std::string limit = std::to_string(maxTextSize);
    for (std::size_t at = limit.size(); at > 3; at -= 3) {
        limit.insert(at - 3, 1, ',');
    }
    throw std::length_error("tesk::format::url::Url: text longer than " + limit + " bytes");
}

// Qt's decoder drops a leading byte order mark, which would make "\uFEFFa" the same key as
// "a"; each leading U+FEFF is kept by converting it here and decoding the rest, which then
// starts with no mark that the decoder could drop.
QString toQStringKeepingMarks(const std::string& text) {
    static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    constexpr std::size_t markSize = sizeof(byteOrderMark) - 1;
    std::size_t marks = 0;
    while (text.compare(marks * markSize, markSize, byteOrderMark) == 0) {
        ++marks;
    }
    if (marks == 0) {
        return QString::fromStdString(text);
    }
    const std::size_t restOffset = marks * markSize;
    QString converted(static_cast<int>(marks), QChar(0xFEFF));
    converted +=
        QString::fromUtf8(text.data() + restOffset, static_cast<int>(text.size() - restOffset));
    return converted;
}

// The std::string is built from the bytes' data and size rather than with
// QByteArray::toStdString: that function is inline in Qt 5 and exported by Qt 6, so a Qt 5
// program that has its own copy of it would capture the call of a Qt 6-backed library and read
// Qt 6 data with the Qt 5 layout.
std::string toStdString(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string toStdString(const QString& text) { return toStdString(text.toUtf8()); }

// Qt decides for a whole query argument whether its % signs start escapes: one % that starts
// none makes it take every % as literal, so that "%41%" would keep neither escape. Each such %
// is written as %25 instead, and the escapes beside it stay escapes.
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool startsEscape(const std::string& text, std::size_t percent) {
    return text.size() - percent >= 3 && isHexDigit(text[percent + 1]) &&
           isHexDigit(text[percent + 2]);
}

}  // namespace

std::size_t strayPercents(const std::string& text) {
    std::size_t strays = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (!startsEscape(text, at)) {
            ++strays;
        }
    }
    return strays;
}

// That is what Qt is given, so it is what the limit counts.
QString toQueryItemText(const std::string& text, std::size_t strays) {
    checkTextSize(text.size());
    if (strays == 0) {
        return toQString(text);
    }
    checkTextSize(text.size() + 2 * strays);
    std::string escaped;
    escaped.reserve(text.size() + 2 * strays);
    std::size_t copied = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (!startsEscape(text, at)) {
            escaped.append(text, copied, at + 1 - copied);
            escaped += "25";
            copied = at + 1;
        }
    }
    escaped.append(text, copied, std::string::npos);
    return toQString(escaped);
}

std::size_t utf8Size(const QString& text) {
    std::size_t size = 0;
    const QChar* const end = text.constData() + text.size();
    for (const QChar* c = text.constData(); c != end; ++c) {
        const auto unit = c->unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (c->isHighSurrogate() && c + 1 != end && (c + 1)->isLowSurrogate()) {
            size += 4;
            ++c;
        } else {
            size += 3;
        }
    }
    return size;
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
