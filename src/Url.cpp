// SPDX-License-Identifier: MIT
// Qt's configuration first: a Qt built with -qtnamespace defines QT_NAMESPACE there, and the
// header then declares QUrl in that namespace too.
// clang-format off
#include <QtGlobal>
// clang-format on

#include <tesk/format/url/Url.h>
#include <tesk/format/url/detail/Characters.h>

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstring>
#include <utility>

#include "HostReadback.h"
#include "Text.h"
#include "ZoneId.h"

QT_USE_NAMESPACE

namespace tesk {
namespace format {
namespace url {

namespace {

using internal::checkTextSize;
using internal::Holder;
using internal::holderOf;
using internal::maxTextSize;
using internal::toQString;
using internal::toStdString;

QUrl* newUrl() { return &(new Holder)->url; }

// Writers give a moved-from object a fresh empty URL before they change it.
QUrl& holdingUrl(QUrl*& url) {
    if (!url) {
        url = newUrl();
    }
    return *url;
}

// Qt has two kinds of invalid URL, and errorString() is the only API that tells them apart.
// - The URL lost part of its text: a parse or a setter could not take it (an invalid host, port,
//   user name, IPv6 literal or scheme, or characters a component cannot hold). Qt stores that
//   error, and its writers clear it, which would make a different, valid URL of what is left
//   (http://a b.com/p?x=1 would become http:///p?x=1). The library's writers refuse these.
// - Every part is held and only their combination is invalid. Qt stores nothing then: it
//   checks the combination afresh on each call, reports a stored error first, and names the
//   combinations with the three messages below. Nothing is lost, so the writers act as Qt's.
//   Through this class's members Qt 5.15 and 6.4 report only the third (a parse, fromUserInput
//   or setScheme can leave no relative path beside an authority, nor a path starting with //
//   without one); the other two are kept for Qt versions that report them.
// The message is read only for an invalid URL, since it costs a print of the whole URL.
enum class Invalidity { none, lostPart, lostScheme };

Invalidity invalidity(const QUrl& url) {
    if (url.isValid() || url.isEmpty()) {
        return Invalidity::none;
    }
    const QString error = url.errorString();
    for (const char* combination : {"Path component is relative and authority is present",
                                    "Path component starts with '//' and authority is absent",
                                    "Relative URL's path component contains ':' before any '/'"}) {
        if (error.startsWith(QLatin1String(combination))) {
            return Invalidity::none;
        }
    }
    // The one error setScheme itself stores. A parse error is never this one: the parser takes
    // text before an invalid scheme for a path instead.
    if (url.scheme().isEmpty() && error.startsWith(QLatin1String("Invalid scheme"))) {
        return Invalidity::lostScheme;
    }
    return Invalidity::lostPart;
}

// Qt 5 sizes its percent-encoded output as three times the input in int, which overflows past
// 715,827,882 bytes. Each byte is encoded on its own, so pieces well below that encode to the
// same bytes as the whole.
constexpr std::size_t percentEncodePiece = std::size_t{1} << 28;

void appendPercentEncoded(std::string& out, const char* data, std::size_t size) {
    const QByteArray encoded = QByteArray::fromRawData(data, static_cast<int>(size))
                                   .toPercentEncoding(QByteArray(), QByteArray(), '%');
    out.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

}  // namespace

Url::Url() : url_(newUrl()) {}

// Delegating to the default constructor makes the object complete before setUrl runs, so an
// exception from the parse or the conversion still frees the QUrl through the destructor.
Url::Url(const std::string& text) : Url() {
    const QString converted = toQString(text);
    url_->setUrl(converted, QUrl::TolerantMode);
    // The common case ends at the first look: a zone ID's '%' is in the authority it looks at.
    if (!internal::textMayNeedHostReadback(text)) {
        return;
    }
    if (internal::mayHoldZone(text) && internal::holdsZoneThatDoesNotReadBack(*url_)) {
        url_->clear();
        return;
    }
    internal::keepAsciiHostOfText(*holderOf(url_), text, converted);
}

Url::Url(const Url& other)
    : url_(other.url_ ? &(new Holder(*holderOf(other.url_)))->url : newUrl()) {}

Url::Url(Url&& other) noexcept : url_(std::exchange(other.url_, nullptr)) {}

// Reuses the QUrl this object holds; only a moved-from object needs a new one. Assigning an
// object to itself is QUrl's self-assignment, which is safe.
Url& Url::operator=(const Url& other) {
    if (other.url_) {
        Holder& holder = *holderOf(&holdingUrl(url_));
        const Holder& source = *holderOf(other.url_);
        holder.url = source.url;
        if (!holder.asciiHost.isNull() || !source.asciiHost.isNull()) {
            holder.asciiHost = source.asciiHost;
        }
    } else if (url_) {
        url_->clear();
        holderOf(url_)->asciiHost = QString();
    }
    return *this;
}

Url& Url::operator=(Url&& other) noexcept {
    if (this != &other) {
        delete holderOf(std::exchange(url_, std::exchange(other.url_, nullptr)));
    }
    return *this;
}

Url::~Url() { delete holderOf(url_); }

Url Url::fromUserInput(const std::string& text) {
    Url result;
    const QString converted = toQString(text);
    *result.url_ = QUrl::fromUserInput(converted);
    // As in the constructor, the first look ends the common case.
    if (!internal::userInputMayNeedHostReadback(text)) {
        return result;
    }
    if (std::memchr(text.data(), '%', text.size()) != nullptr &&
        internal::holdsZoneThatDoesNotReadBack(*result.url_)) {
        result.url_->clear();
        return result;
    }
    internal::keepAsciiHostOfUserInput(*holderOf(result.url_), text, converted);
    return result;
}

std::string Url::getScheme() const { return url_ ? toStdString(url_->scheme()) : std::string(); }

void Url::setScheme(const std::string& scheme) {
    const QString converted = toQString(scheme);
    QUrl& url = holdingUrl(url_);
    // A new scheme may take the place of an invalid one, but mends no other lost part.
    if (invalidity(url) == Invalidity::lostPart) {
        return;
    }
    url.setScheme(converted);
}

std::string Url::getHost() const {
    if (!url_) {
        return std::string();
    }
    const Holder& holder = *holderOf(url_);
    return toStdString(holder.asciiHost.isNull() ? holder.url.host(QUrl::FullyDecoded)
                                                 : holder.asciiHost);
}

std::string Url::toString() const {
    if (!url_) {
        return std::string();
    }
    const Holder& holder = *holderOf(url_);
    return toStdString(holder.asciiHost.isNull() || !holder.url.isValid()
                           ? holder.url.url(QUrl::PrettyDecoded)
                           : internal::withAsciiHost(holder));
}

std::map<std::string, std::string> Url::decodeQueryParameters() const {
    std::map<std::string, std::string> parameters;
    if (!url_) {
        return parameters;
    }
    // The query text and the parsed query are released once the items are taken, so that only
    // the items and the map are alive while the map is filled.
    const auto items = [this] {
        const QString query = url_->query(QUrl::PrettyDecoded);
        return query.isEmpty() ? QList<QPair<QString, QString>>()
                               : QUrlQuery(query).queryItems(QUrl::PrettyDecoded);
    }();
    for (const auto& item : items) {
        std::string key = toStdString(item.first);
        // The first occurrence of a key wins; later ones are skipped before their value is
        // converted.
        const auto position = parameters.lower_bound(key);
        if (position == parameters.end() || position->first != key) {
            parameters.emplace_hint(position, std::move(key), toStdString(item.second));
        }
    }
    return parameters;
}

void Url::setQueryParameter(const std::string& key, const std::string& value) {
    const std::size_t keyStrays = internal::strayPercents(key);
    const std::size_t valueStrays = internal::strayPercents(value);
    const QString convertedKey = internal::toQueryItemText(key, keyStrays);
    const QString convertedValue = internal::toQueryItemText(value, valueStrays);
    QUrl& url = holdingUrl(url_);
    if (invalidity(url) != Invalidity::none) {
        return;
    }
    QUrlQuery query;
    std::size_t boundOfRemaining = 0;
    {
        const QString queryText = url.query(QUrl::PrettyDecoded);
        // UTF-16 units: Qt writes each as at most three UTF-8 bytes.
        boundOfRemaining = 3 * static_cast<std::size_t>(queryText.size());
        query.setQuery(queryText);
    }
    // Every earlier item with this key goes, so that no older value is read back instead.
    query.removeAllQueryItems(convertedKey);
    query.addQueryItem(convertedKey, convertedValue);
    // Qt writes an item with an empty key and no '=' as nothing, and puts no '&' after
    // nothing: items of that kind that lead the query would vanish, or merge with the next.
    // Their '&' are written here.
    int emptyLeaders = 0;
    // Const, so that iterating shares the items rather than copying them.
    const auto items = query.queryItems(QUrl::PrettyDecoded);
    for (const auto& item : items) {
        if (!item.first.isEmpty() || !item.second.isNull()) {
            break;
        }
        ++emptyLeaders;
    }
    // The query this call makes must stay within the limit as it is written, escapes and
    // delimiters included, or repeated calls would grow it past what Qt can encode. Qt writes
    // each byte of an argument in at most three (itself, its escape, or U+FFFD for a byte that
    // is not UTF-8), so the whole is measured only when three times the arguments could pass
    // the limit.
    const std::size_t boundOfAdded =
        3 * (key.size() + 2 * keyStrays + value.size() + 2 * valueStrays) + 1;
    const auto leaders = static_cast<std::size_t>(emptyLeaders);
    if (boundOfRemaining + leaders + 1 + boundOfAdded > maxTextSize) {
        checkTextSize(leaders + internal::utf8Size(query.query(QUrl::PrettyDecoded)));
    }
    if (emptyLeaders == 0) {
        url.setQuery(query);
    } else {
        url.setQuery(QString(emptyLeaders, QLatin1Char('&')) + query.query(QUrl::PrettyDecoded),
                     QUrl::TolerantMode);
    }
}

std::string Url::percentEncode(const std::string& text) {
    // The bytes are encoded as they are: a UTF-8 decode first would drop a leading byte order
    // mark and turn invalid bytes into U+FFFD, so the output would no longer encode the input.
    std::string encoded;
    if (text.size() > percentEncodePiece) {
        // Several pieces: sized exactly up front, one byte for each byte that stays and three
        // for each escape, so that the result is never copied while it grows.
        const auto stays = [](char c) {
            return detail::isUnreserved(static_cast<unsigned char>(c));
        };
        const auto staying =
            static_cast<std::size_t>(std::count_if(text.begin(), text.end(), stays));
        encoded.reserve(staying + 3 * (text.size() - staying));
    }
    for (std::size_t offset = 0; offset < text.size(); offset += percentEncodePiece) {
        appendPercentEncoded(encoded, text.data() + offset,
                             std::min(percentEncodePiece, text.size() - offset));
    }
    return encoded;
}

}  // namespace url
}  // namespace format
}  // namespace tesk
