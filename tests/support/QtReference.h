// The same calls made directly on Qt, for the tests and fuzz targets that compare the library
// with them. This is plain Qt only: where the library deliberately differs, the comparisons
// skip those inputs, and literal tables of inputs and results written from Qt's behaviour
// check the library there instead.
#ifndef TESKURL_TESTS_QT_REFERENCE_H
#define TESKURL_TESTS_QT_REFERENCE_H

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace teskurl_reference {

using Map = std::map<std::string, std::string>;

// Plain Qt conversions. The library keeps a leading U+FEFF that QString::fromStdString drops;
// that departure has literal tables of its own, so comparisons skip text that starts with one.
inline QString toQString(const std::string& text) { return QString::fromStdString(text); }

inline bool startsWithByteOrderMark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0;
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

// Qt's own writers. The library departs from them on purpose in five places, each checked by
// literal tables rather than here: it removes every item with the key, not only the first; it
// leaves alone a URL that lost a part of its text; it keeps a leading U+FEFF; it takes each %
// of a query argument on its own, where Qt takes every % as literal once one starts no escape;
// and it keeps the empty items that lead a query, which Qt writes as nothing.
inline void setScheme(QUrl& url, const std::string& scheme) { url.setScheme(toQString(scheme)); }

inline void setQueryParameter(QUrl& url, const std::string& key, const std::string& value) {
    QUrlQuery query(url.query(QUrl::PrettyDecoded));
    query.removeQueryItem(toQString(key));
    query.addQueryItem(toQString(key), toQString(value));
    url.setQuery(query);
}

// Whether the text holds both a % that starts an escape and one that starts none: there Qt
// takes every % as literal, and the library only the second kind.
inline bool mixesEscapeAndStrayPercent(const std::string& text) {
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    bool escape = false;
    bool stray = false;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        const bool starts = at + 2 < text.size() && isHex(text[at + 1]) && isHex(text[at + 2]);
        (starts ? escape : stray) = true;
    }
    return escape && stray;
}

// Whether, once Qt's writer has removed the key, the query starts with an empty item (an
// empty key without '='), which Qt then writes as nothing.
inline bool leadsWithEmptyItemWithout(const QUrl& url, const std::string& key) {
    QUrlQuery query(url.query(QUrl::PrettyDecoded));
    query.removeQueryItem(toQString(key));
    const auto items = query.queryItems(QUrl::PrettyDecoded);
    return !items.isEmpty() && items.first().first.isEmpty() && items.first().second.isNull();
}

// How often the key stands in the URL's query, as Qt counts it.
inline int occurrences(const QUrl& url, const std::string& key) {
    return static_cast<int>(
        QUrlQuery(url.query(QUrl::PrettyDecoded)).allQueryItemValues(toQString(key)).size());
}

// The unreserved characters of RFC 3986, which percent-encoding leaves as they are.
inline bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Whether Qt's decoding of an ASCII form gave Qt's host: as it is, or, on Qt 5, with its first
// and last characters dropped, which Qt 5 does when a label decodes to a leading '[' (a code
// point above U+FFFF whose low 16 bits are '[') and it takes the host for an IPv6 literal.
inline bool decodesTo(const QString& printed, const QString& host) {
    const auto gives = [&host](const QString& decoded) {
        return decoded == host ||
               (QT_VERSION < QT_VERSION_CHECK(6, 0, 0) && decoded.size() >= 2 &&
                decoded.startsWith(QLatin1Char('[')) && decoded.mid(1, decoded.size() - 2) == host);
    };
    // As printed, a decoded '@' is percent-encoded (`[%40.de.`), which host() decodes; a '%'
    // that Qt decoded from the label itself stays as it is (`%4[0.de.`).
    return gives(printed) || gives(QUrl::fromPercentEncoding(printed.toUtf8()));
}

// Qt's decodings of an ASCII name: fromAce(), and on Qt 5 also a parse of the name with the 'x'
// of each "xn--" written as a fullwidth letter, which the preparation maps back: a label spelled
// beyond ASCII so is decoded also where its Punycode is cut short or not the shortest (xn--td as
// \u00FC), which fromAce() keeps as it is. Each as Qt prints it, so with the leading '[' that
// QUrl::host() drops.
inline std::vector<QString> decodingsOf(const std::string& ascii) {
    std::vector<QString> decodings{QUrl::fromAce(QByteArray::fromStdString(ascii))};
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QString spelled = toQString(ascii);
    for (int at = spelled.indexOf(QLatin1String("xn--")); at >= 0;
         at = spelled.indexOf(QLatin1String("xn--"), at + 1)) {
        if (at == 0 || spelled.at(at - 1) == QLatin1Char('.')) {
            spelled[at] = QChar(0xFF58);
        }
    }
    QUrl probe;
    probe.setHost(spelled, QUrl::TolerantMode);
    const QString printed = probe.url(QUrl::PrettyDecoded);
    decodings.push_back(printed.startsWith(QLatin1String("//")) ? printed.mid(2) : printed);
#endif
    return decodings;
}

// Whether a host the library gives in place of Qt's is an ASCII form of it: an ASCII name that
// Qt decodes to the host Qt holds. The library keeps that form where Qt's Unicode form does not
// encode back to it; literal tables check where it does so.
inline bool isAsciiFormOf(const std::string& ascii, const QUrl& url) {
    const QString host = url.host(QUrl::FullyDecoded);
    if (ascii.empty() || toQString(ascii) == host ||
        !std::all_of(ascii.begin(), ascii.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    const std::vector<QString> decodings = decodingsOf(ascii);
    if (std::any_of(decodings.begin(), decodings.end(),
                    [&host](const QString& decoded) { return decodesTo(decoded, host); })) {
        return true;
    }
    // Qt 5 decodes each label by how the text spells it: a label spelled beyond ASCII may be
    // decoded where another of the same host is kept (`ü.xn--td.`). So label by label too, each
    // as Qt decodes it within the host (the top-level domain decides whether Qt decodes).
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QStringList asciiLabels = toQString(ascii).split(QLatin1Char('.'));
    const QStringList hostLabels = host.split(QLatin1Char('.'));
    if (asciiLabels.size() != hostLabels.size()) {
        return false;
    }
    for (int i = 0; i < asciiLabels.size(); ++i) {
        if (asciiLabels[i] == hostLabels[i]) {
            continue;
        }
        if (!asciiLabels[i].startsWith(QLatin1String("xn--"))) {
            return false;
        }
        QStringList spelled = asciiLabels;
        spelled[i][0] = QChar(0xFF58);
        QUrl probe;
        probe.setHost(spelled.join(QLatin1Char('.')), QUrl::TolerantMode);
        const QStringList decoded = probe.host(QUrl::FullyDecoded).split(QLatin1Char('.'));
        if (decoded.size() != hostLabels.size() || decoded[i] != hostLabels[i]) {
            return false;
        }
    }
    return true;
#else
    return false;
#endif
}

// Whether the text is Qt's text of the URL with the ASCII form of its host in the place of Qt's
// Unicode form (see isAsciiFormOf).
inline bool isQtTextWithAsciiHost(const std::string& text, const std::string& ascii,
                                  const QUrl& url) {
    const std::string expected = toStdString(url.url(QUrl::PrettyDecoded));
    // An invalid URL prints no text, either way.
    if (text.empty() || expected.empty()) {
        return text == expected;
    }
    // The host is the first occurrence that stands between '/' or '@' and a delimiter or the
    // end; user info ends with '@', so it is never taken for it.
    const auto isBefore = [](char c) { return c == '/' || c == '@'; };
    const auto isAfter = [](char c) { return c == ':' || c == '/' || c == '?' || c == '#'; };
    std::size_t at = text.find(ascii);
    while (at != std::string::npos &&
           !(at > 0 && isBefore(text[at - 1]) &&
             (at + ascii.size() == text.size() || isAfter(text[at + ascii.size()])))) {
        at = text.find(ascii, at + 1);
    }
    if (at == std::string::npos) {
        return false;
    }
    // Qt prints the host it decoded, which is more than the host it gives where it dropped a
    // leading '[' and the last character (see decodesTo).
    std::vector<QString> printedForms = decodingsOf(ascii);
    printedForms.push_back(url.host(QUrl::PrettyDecoded));
    for (const QString& printed : printedForms) {
        std::string replaced = text;
        replaced.replace(at, ascii.size(), toStdString(printed));
        if (replaced == expected) {
            return true;
        }
    }
    return false;
}

// Whether Qt's printed text of the URL parses back, in Qt, to a URL that reads the same: an
// invalid URL prints nothing and so reads back as itself.
inline bool printedTextReadsBack(const QUrl& url) {
    const std::string printed = text(url);
    if (printed.empty()) {
        return true;
    }
    const QUrl reread = parse(printed);
    return text(reread) == printed && scheme(reread) == scheme(url) && host(reread) == host(url) &&
           queryMap(reread) == queryMap(url);
}

// QUrl::toPercentEncoding of the text, for text that UTF-8 decoding leaves unchanged (the
// library encodes the caller's bytes as they are, so only there do the two agree; Qt's decoder
// drops a leading U+FEFF, so such text does not count as unchanged).
inline bool survivesUtf8Decoding(const std::string& bytes) {
    return toStdString(toQString(bytes)) == bytes;
}
inline std::string qtPercentEncoding(const std::string& bytes) {
    const QByteArray encoded = QUrl::toPercentEncoding(toQString(bytes));
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

}  // namespace teskurl_reference

#endif  // TESKURL_TESTS_QT_REFERENCE_H
