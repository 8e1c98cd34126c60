// The library's contract written directly on Qt, for the tests and fuzz targets that compare
// every member with it. Where the library deliberately differs from a plain call into Qt, the
// difference is written out here once, with its reason.
#ifndef TESKURL_TESTS_QT_REFERENCE_H
#define TESKURL_TESTS_QT_REFERENCE_H

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <cstddef>
#include <map>
#include <string>

namespace teskurl_reference {

using Map = std::map<std::string, std::string>;

// UTF-8 to UTF-16, keeping a leading U+FEFF that Qt's decoder would drop: decoded behind a
// leading '.', which is then removed, the mark is no longer at the start.
inline QString toQString(const std::string& text) {
    const std::string guarded = "." + text;
    QString converted = QString::fromUtf8(guarded.data(), static_cast<int>(guarded.size()));
    converted.remove(0, 1);
    return converted;
}

inline std::string toStdString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

inline QUrl parse(const std::string& text) {
    QUrl url;
    url.setUrl(toQString(text), QUrl::TolerantMode);
    return url;
}

inline QUrl fromUserInput(const std::string& text) { return QUrl::fromUserInput(toQString(text)); }

inline std::string scheme(const QUrl& url) { return toStdString(url.scheme()); }
inline std::string host(const QUrl& url) { return toStdString(url.host(QUrl::FullyDecoded)); }
inline std::string text(const QUrl& url) { return toStdString(url.url(QUrl::PrettyDecoded)); }

// The first occurrence of a key wins.
inline Map queryMap(const QUrl& url) {
    Map parameters;
    const QString query = url.query(QUrl::PrettyDecoded);
    if (query.isEmpty()) {
        return parameters;
    }
    for (const auto& item : QUrlQuery(query).queryItems(QUrl::PrettyDecoded)) {
        parameters.emplace(toStdString(item.first), toStdString(item.second));
    }
    return parameters;
}

// Not empty, yet not valid: the URL failed to parse, or was given an invalid scheme. Qt's
// writers would clear the error and make a different URL of what is left, so the library's
// writers leave such a URL alone, except that a new scheme may mend the scheme's own error.
inline bool holdsError(const QUrl& url) { return !url.isEmpty() && !url.isValid(); }
inline bool holdsSchemeError(const QUrl& url) {
    return url.errorString().startsWith(QLatin1String("Invalid scheme"));
}

inline void setScheme(QUrl& url, const std::string& scheme) {
    if (holdsError(url) && !holdsSchemeError(url)) {
        return;
    }
    url.setScheme(toQString(scheme));
}

// The library removes every item with the key; removeAllOccurrences = false is
// QUrlQuery::removeQueryItem, which drops only the first one.
inline void setQueryParameter(QUrl& url, const std::string& key, const std::string& value,
                              bool removeAllOccurrences = true) {
    if (holdsError(url)) {
        return;
    }
    QUrlQuery query(url.query(QUrl::PrettyDecoded));
    const QString qtKey = toQString(key);
    if (removeAllOccurrences) {
        query.removeAllQueryItems(qtKey);
    } else {
        query.removeQueryItem(qtKey);
    }
    query.addQueryItem(qtKey, toQString(value));
    url.setQuery(query);
}

// The unreserved characters of RFC 3986, which percent-encoding leaves as they are.
inline bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// QUrl::toPercentEncoding of the text, for text that UTF-8 decoding leaves unchanged (the
// library encodes the caller's bytes as they are, so only there do the two agree).
inline bool survivesUtf8Decoding(const std::string& bytes) {
    return toStdString(toQString(bytes)) == bytes;
}
inline std::string qtPercentEncoding(const std::string& bytes) {
    const QByteArray encoded = QUrl::toPercentEncoding(toQString(bytes));
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

}  // namespace teskurl_reference

#endif  // TESKURL_TESTS_QT_REFERENCE_H
