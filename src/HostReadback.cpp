// SPDX-License-Identifier: MIT
#include "HostReadback.h"

#include <QDir>
#include <QLatin1String>
#include <QUrl>
#include <cstring>

#include "AsciiHostChoice.h"
#include "EncodedLabel.h"
#include "SecondReading.h"
#include "TypedText.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

namespace {

void keepTextAsciiHost(Holder& holder, const std::string& text, const QString& converted,
                       HostSpan host) {
    const char* data = text.data();
    if (!hostMayHoldEncodedLabel(data, host)) {
        return;
    }
    // The common case, a host in ASCII without escapes, is decided from its labels alone.
    if (isAsciiWithoutNameEscapes(data, host.from, host.to) &&
        encodedLabelsReadExactly(data, host.from, host.to)) {
        return;
    }
    keepAsciiHost(holder, urlHostText(converted), true);
}

// The host text that QUrl::fromLocalFile reads from a path: what follows a leading "//" up to
// the next '/', without a WebDAV "@SSL" tag.
QString localFileHostText(const QString& path) {
    const QString separated = QDir::fromNativeSeparators(path);
    if (!separated.startsWith(QLatin1String("//"))) {
        return QString();
    }
    const auto slash = separated.indexOf(QLatin1Char('/'), 2);
    QString host = separated.mid(2, slash < 0 ? -1 : slash - 2);
    if (host.endsWith(QLatin1String("@SSL"), Qt::CaseInsensitive)) {
        host.chop(4);
    }
    return host;
}

// After QUrl::fromUserInput(text), which reads a local path with fromLocalFile, and other text
// as a URL or as one that follows "http://". The host text is taken only from the reading Qt
// took, decided as Qt decides it: the text itself when it parses as a valid URL with a scheme
// and the other reading has no port (else "host:port" would read as a scheme). The other
// reading's host may decode on Qt 5 to the same name, and would then stand in for another.
void keepUserInputAsciiHost(Holder& holder, const std::string& text, const QString& converted,
                            TextRange trimmed) {
    // Text without a backslash whose candidate hosts are ASCII without escapes is decided from
    // their labels: the host of the URL reading, of the reading after "http://", and of a share.
    const char* data = text.data() + trimmed.begin;
    const std::size_t size = trimmed.end - trimmed.begin;
    const auto readsExactly = [data](HostSpan host) {
        return isAsciiWithoutNameEscapes(data, host.from, host.to) &&
               encodedLabelsReadExactly(data, host.from, host.to);
    };
    if (std::memchr(text.data(), '\\', text.size()) == nullptr &&
        readsExactly(authorityHost(data, size, 0))) {
        const HostSpan asUrl = urlHost(data, size);
        bool exact = !asUrl.found || readsExactly(asUrl);
        if (exact && size > 2 && data[0] == '/' && data[1] == '/') {
            const void* slash = std::memchr(data + 2, '/', size - 2);
            const std::size_t to =
                slash ? static_cast<std::size_t>(static_cast<const char*>(slash) - data) : size;
            exact = readsExactly(HostSpan{2, to, true});
        }
        if (exact) {
            return;
        }
    }
    const QString trimmedText = converted.trimmed();
    if (QDir::isAbsolutePath(trimmedText)) {
        keepAsciiHost(holder, localFileHostText(trimmedText), false);
        return;
    }
    const QString prepended = QLatin1String("http://") + trimmedText;
    const QUrl asUrl(trimmedText, QUrl::TolerantMode);
    const bool tookText = asUrl.isValid() && !asUrl.scheme().isEmpty() &&
                          QUrl(prepended, QUrl::TolerantMode).port() == -1;
    keepAsciiHost(holder, urlHostText(tookText ? trimmedText : prepended), true);
}

}  // namespace

void keepAsciiHostOfText(Holder& holder, const std::string& text, const QString& converted) {
    const HostSpan host = urlHost(text.data(), text.size());
    if (!host.found) {
        return;
    }
    keepTextAsciiHost(holder, text, converted, host);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // A kept ASCII form prints with '.' and reads back; Qt's host may not. Where Qt's host is
    // an ASCII form, the URL read again may keep that (its labels lost on Qt 5).
    if (holder.asciiHost.isNull() &&
        readAgainWhereMarked(holder, hostTextMarks(text.data(), host.from, host.to)) &&
        holder.asciiHost.isNull()) {
        keepTextAsciiHost(holder, text, converted, host);
    }
#endif
}

void keepAsciiHostOfUserInput(Holder& holder, const std::string& text, const QString& converted) {
    const TextRange trimmed = trimmedTypedText(text);
    if (typedHostsMayHoldEncodedLabel(text, trimmed)) {
        keepUserInputAsciiHost(holder, text, converted, trimmed);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // A kept ASCII form prints with '.' and reads back; Qt's host may not.
    if (holder.asciiHost.isNull() &&
        readAgainWhereMarked(holder, userInputHostTextMarks(text.data() + trimmed.begin,
                                                            trimmed.end - trimmed.begin)) &&
        holder.asciiHost.isNull() && typedHostsMayHoldEncodedLabel(text, trimmed)) {
        keepUserInputAsciiHost(holder, text, converted, trimmed);
    }
#endif
}

// Qt prints the URL with a placeholder host that occurs nowhere else in its text, and the
// placeholder is replaced.
QString withAsciiHost(const Holder& holder) {
    QUrl placed = holder.url;
    for (int n = 0;; ++n) {
        const QString placeholder = QLatin1String("h") + QString::number(n) + QLatin1String("-x");
        placed.setHost(placeholder);
        QString text = placed.url(QUrl::PrettyDecoded);
        const auto at = text.indexOf(placeholder);
        if (at < 0) {
            return holder.url.url(QUrl::PrettyDecoded);
        }
        if (text.indexOf(placeholder, at + 1) < 0) {
            text.replace(at, placeholder.size(), holder.asciiHost);
            return text;
        }
    }
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
