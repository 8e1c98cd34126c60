#include <tesk/format/url/Url.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tesk {
namespace format {
namespace url {

namespace {

constexpr std::size_t maxQtSize = static_cast<std::size_t>(std::numeric_limits<int>::max());

// Qt 5 sizes are int: QString::fromStdString would cast a longer size and silently read a
// different number of bytes, so such text is refused the way the standard library refuses it.
void checkQtSize(const std::string& text) {
    if (text.size() > maxQtSize) {
        throw std::length_error("tesk::format::url::Url: text longer than 2^31 - 1 bytes");
    }
}

QString toQString(const std::string& text) {
    checkQtSize(text);
    return QString::fromStdString(text);
}

// Writers give a moved-from object a fresh empty URL before they change it.
QUrl& holdingUrl(QUrl*& url) {
    if (!url) {
        url = new QUrl;
    }
    return *url;
}

}  // namespace

Url::Url() : url_(new QUrl) {}

// Delegating to the default constructor makes the object complete before setUrl runs, so an
// exception from the parse or the conversion still frees the QUrl through the destructor.
Url::Url(const std::string& text) : Url() { url_->setUrl(toQString(text), QUrl::TolerantMode); }

Url::Url(const Url& other) : url_(other.url_ ? new QUrl(*other.url_) : new QUrl) {}

Url::Url(Url&& other) noexcept : url_(std::exchange(other.url_, nullptr)) {}

// Reuses the QUrl this object holds; only a moved-from object needs a new one. Assigning an
// object to itself is QUrl's self-assignment, which is safe.
Url& Url::operator=(const Url& other) {
    if (other.url_) {
        holdingUrl(url_) = *other.url_;
    } else if (url_) {
        url_->clear();
    }
    return *this;
}

Url& Url::operator=(Url&& other) noexcept {
    if (this != &other) {
        delete std::exchange(url_, std::exchange(other.url_, nullptr));
    }
    return *this;
}

Url::~Url() { delete url_; }

Url Url::fromUserInput(const std::string& text) {
    Url result;
    *result.url_ = QUrl::fromUserInput(toQString(text));
    return result;
}

std::string Url::getScheme() const { return url_ ? url_->scheme().toStdString() : std::string(); }

void Url::setScheme(const std::string& scheme) {
    const QString converted = toQString(scheme);
    holdingUrl(url_).setScheme(converted);
}

std::string Url::getHost() const {
    return url_ ? url_->host(QUrl::FullyDecoded).toStdString() : std::string();
}

std::string Url::toString() const {
    return url_ ? url_->url(QUrl::PrettyDecoded).toStdString() : std::string();
}

std::map<std::string, std::string> Url::decodeQueryParameters() const {
    std::map<std::string, std::string> parameters;
    if (!url_) {
        return parameters;
    }
    const QString query = url_->query(QUrl::PrettyDecoded);
    if (query.isEmpty()) {
        return parameters;
    }
    const auto items = QUrlQuery(query).queryItems(QUrl::PrettyDecoded);
    for (const auto& item : items) {
        std::string key = item.first.toStdString();
        // The first occurrence of a key wins; later ones are skipped before their value is
        // converted.
        const auto position = parameters.lower_bound(key);
        if (position == parameters.end() || position->first != key) {
            parameters.emplace_hint(position, std::move(key), item.second.toStdString());
        }
    }
    return parameters;
}

void Url::setQueryParameter(const std::string& key, const std::string& value) {
    const QString convertedKey = toQString(key);
    const QString convertedValue = toQString(value);
    QUrl& url = holdingUrl(url_);
    QUrlQuery query(url.query(QUrl::PrettyDecoded));
    // Every earlier item with this key goes, so that the value just set is the one read back.
    query.removeAllQueryItems(convertedKey);
    query.addQueryItem(convertedKey, convertedValue);
    url.setQuery(query);
}

std::string Url::percentEncode(const std::string& text) {
    checkQtSize(text);
    // The bytes are encoded as they are: a UTF-8 decode first would drop a leading byte order
    // mark and turn invalid bytes into U+FFFD, so the output would no longer encode the input.
    return QByteArray::fromRawData(text.data(), static_cast<int>(text.size()))
        .toPercentEncoding(QByteArray(), QByteArray(), '%')
        .toStdString();
}

}  // namespace url
}  // namespace format
}  // namespace tesk
