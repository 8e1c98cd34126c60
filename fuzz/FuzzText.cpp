// Url(text) and fromUserInput(text) against the same calls on Qt, then every reader and every
// value operation, and toString() read back.
#include <tesk/format/url/Url.h>

#include <QUrl>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "QtReference.h"

using tesk::format::url::Url;

namespace {

struct Readings {
    std::string scheme, host, text;
    std::map<std::string, std::string> parameters;

    explicit Readings(const Url& url)
        : scheme(url.getScheme()),
          host(url.getHost()),
          text(url.toString()),
          parameters(url.decodeQueryParameters()) {}

    bool operator==(const Readings& other) const {
        return scheme == other.scheme && host == other.host && text == other.text &&
               parameters == other.parameters;
    }
    bool empty() const {
        return scheme.empty() && host.empty() && text.empty() && parameters.empty();
    }
};

void exercise(Url url) {
    const Readings original(url);
    FUZZ_CHECK(Readings(url) == original);  // readers have no side effects

    const Url copy(url);
    FUZZ_CHECK(copy.toString() == original.text);
    FUZZ_CHECK(Readings(copy) == original);

    Url assigned("http://other.example/?a=1");
    assigned = url;
    FUZZ_CHECK(Readings(assigned) == original);

    Url moved(std::move(url));
    FUZZ_CHECK(Readings(moved) == original);
    FUZZ_CHECK(Readings(url).empty());  // NOLINT(bugprone-use-after-move): defined as empty

    Url moveAssigned;
    moveAssigned = std::move(moved);
    FUZZ_CHECK(Readings(moveAssigned) == original);
    FUZZ_CHECK(Readings(moved).empty());  // NOLINT(bugprone-use-after-move)

    url = copy;  // an emptied object takes a copy again
    FUZZ_CHECK(Readings(url) == original);
}

// toString() is the text clients store: a URL that parses reads back from it unchanged.
void checkReadsBack(const Url& url) {
    const Readings original(url);
    if (original.text.empty()) {
        return;
    }
    FUZZ_CHECK(Readings(Url(original.text)) == original);
}

namespace reference = teskurl_reference;

// The readers give exactly what the same calls give directly on Qt, but for a host kept in its
// ASCII form where Qt's Unicode form of it does not encode back (literal tables cover which):
// there the text is Qt's with that one host in its place. On Qt 5 the library may also give
// what Qt reads from its own printed text, where Qt 5 reads that text as another host (a name
// whose dots are not '.'): the reading that reads back.
void compareWithQt(const Url& url, const QUrl& expected) {
    FUZZ_CHECK(url.getScheme() == reference::scheme(expected));
    const std::string host = url.getHost();
    const std::string text = url.toString();
    if (!reference::isAsciiFormOf(host, expected)) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        if (host != reference::host(expected)) {
            const QUrl reread = reference::parse(reference::text(expected));
            FUZZ_CHECK(host == reference::host(reread));
            FUZZ_CHECK(text == reference::text(reread));
            return;
        }
#endif
        FUZZ_CHECK(host == reference::host(expected));
        FUZZ_CHECK(text == reference::text(expected));
        return;
    }
    FUZZ_CHECK(reference::isQtTextWithAsciiHost(text, host, expected));
}

// What Qt's writers give on `held`: each of the library's either gives that or changes nothing.
bool writesAsQtOrNothing(const Url& schemed, const Url& queried, const QUrl& held,
                         const Readings& before) {
    QUrl qtSchemed = held;
    reference::setScheme(qtSchemed, "https");
    QUrl qtQueried = held;
    reference::setQueryParameter(qtQueried, "k", "v");
    return (schemed.toString() == reference::text(qtSchemed) ||
            (schemed.toString().empty() && schemed.getHost() == before.host)) &&
           (queried.toString() == reference::text(qtQueried) || Readings(queried) == before);
}

// A URL that Qt holds whole (valid, or empty) stays valid under a valid scheme and under a new
// query parameter. On one that is not, each writer either does what Qt's does or changes
// nothing; which of the two the literal tables say. Where Qt's printed text does not read back,
// the library holds no URL (a zone ID) or the one that text gives (a name), and its writers
// act on that.
void checkWriters(const std::string& text, const QUrl& parsed) {
    if (reference::startsWithByteOrderMark(text)) {
        return;
    }
    const Readings before{Url(text)};
    Url schemed(text);
    schemed.setScheme("https");
    Url queried(text);
    queried.setQueryParameter("k", "v");
    if (parsed.isValid() && before.text.empty()) {
        FUZZ_CHECK(!reference::printedTextReadsBack(parsed));
        const bool asOnNoUrl =
            !schemed.toString().empty() &&
            queried.decodeQueryParameters() == std::map<std::string, std::string>{{"k", "v"}};
        FUZZ_CHECK(asOnNoUrl ||
                   writesAsQtOrNothing(schemed, queried, reference::parse(reference::text(parsed)),
                                       before));
        return;
    }
    if (parsed.isValid() || parsed.isEmpty()) {
        FUZZ_CHECK(!schemed.toString().empty());
        FUZZ_CHECK(!queried.toString().empty());
        FUZZ_CHECK(queried.decodeQueryParameters().at("k") == "v");
        return;
    }
    FUZZ_CHECK(writesAsQtOrNothing(schemed, queried, parsed, before));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const QUrl parsed = reference::parse(text);
    // A leading U+FEFF is kept by the library and dropped by Qt's decoder: the literal tables
    // cover it.
    if (!reference::startsWithByteOrderMark(text)) {
        // The library may give an empty URL in place of Qt's only where Qt's printed text does
        // not read back: checkReadsBack holds the library's own text to that.
        const auto compare = [](const Url& url, const QUrl& expected) {
            if (Readings(url).empty() && !reference::text(expected).empty()) {
                FUZZ_CHECK(!reference::printedTextReadsBack(expected));
            } else {
                compareWithQt(url, expected);
            }
        };
        compare(Url(text), parsed);
        compare(Url::fromUserInput(text), reference::fromUserInput(text));
    }
    checkWriters(text, parsed);
    checkReadsBack(Url(text));
    checkReadsBack(Url::fromUserInput(text));

    exercise(Url(text));
    exercise(Url::fromUserInput(text));
    return 0;
}
