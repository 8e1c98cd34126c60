// Every member of Url beside the same work written directly on Qt, with the same conversions
// at the boundary (the floor); growth with query size and URL length; Boost.URL for context.
//
// Names: "<member>/Url" and "<member>/Qt" run over the whole corpus per iteration;
// "growth/<member>/<n>" and "boost/<work>" likewise. bench/run.sh turns the output into
// docs/benchmarks.md.
#include <benchmark/benchmark.h>
#include <tesk/format/url/Url.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Corpus.h"

#if TESKURL_BENCH_BOOST_URL
#include <boost/url.hpp>
#endif

namespace {

using tesk::format::url::Url;
using Map = std::map<std::string, std::string>;

// The list is built on the first call and kept for the whole run. Both sides of a pair thus work
// on the same texts in the same order, and the reference stays valid for every caller.
const std::vector<std::string>& corpus() {
    static const std::vector<std::string> urls = teskurl_bench::urlCorpus();
    return urls;
}

// Each call parses the corpus anew and hands over a vector of its own, so a benchmark that changes
// its URLs leaves nothing behind for the next one.
std::vector<Url> parsedUrls() {
    std::vector<Url> urls;
    for (const auto& text : corpus()) {
        urls.emplace_back(text);
    }
    return urls;
}

// The Qt counterpart of parsedUrls(), in the same order. It parses with the same mode as the Qt
// side of the "Url(text)" pair in main().
std::vector<QUrl> parsedQUrls() {
    std::vector<QUrl> urls;
    for (const auto& text : corpus()) {
        QUrl url;
        url.setUrl(QString::fromStdString(text), QUrl::TolerantMode);
        urls.push_back(std::move(url));
    }
    return urls;
}

// The floor: what a caller holding a QUrl writes to get the same result directly from Qt.
namespace directQt {

// Keeps the first value of a repeated key: page=1&page=2 gives page -> 1. The Boost variant
// follows the same rule, so the maps are comparable.
Map decodeQueryParameters(const QUrl& url) {
    Map parameters;
    const QString query = url.query(QUrl::PrettyDecoded);
    if (query.isEmpty()) {
        return parameters;
    }
    for (const auto& item : QUrlQuery(query).queryItems(QUrl::PrettyDecoded)) {
        std::string key = item.first.toStdString();
        // One search serves both the test for a duplicate and the insertion: lower_bound() gives
        // the equal key if there is one, otherwise the place where the new key belongs. The value
        // is converted only when it is stored.
        const auto position = parameters.lower_bound(key);
        if (position == parameters.end() || position->first != key) {
            parameters.emplace_hint(position, std::move(key), item.second.toStdString());
        }
    }
    return parameters;
}

// Removes every item with the key before adding the new one, so the key ends up once, at the end:
// page=1&q=a&page=3 with page set to 42 becomes q=a&page=42. Without the removal, repeated passes
// would make the query longer and longer.
void setQueryParameter(QUrl& url, const std::string& key, const std::string& value) {
    const QString qtKey = QString::fromStdString(key);
    const QString qtValue = QString::fromStdString(value);
    QUrlQuery query(url.query(QUrl::PrettyDecoded));
    query.removeAllQueryItems(qtKey);
    query.addQueryItem(qtKey, qtValue);
    url.setQuery(query);
}

std::string percentEncode(const std::string& text) {
    // fromRawData() does not copy, so the bytes of text must outlive the QByteArray; here it is a
    // temporary that ends with this statement. A % already in the text is escaped again: a%20b
    // becomes a%2520b.
    return QByteArray::fromRawData(text.data(), static_cast<int>(text.size()))
        .toPercentEncoding(QByteArray(), QByteArray(), '%')
        .toStdString();
}

}  // namespace directQt

// Call it after the timed loop, when iterations() is final. It fits only loops that handle each
// corpus URL once per iteration: 1000 iterations over 400 URLs count as 400000 items. Time per
// iteration divided by the "urls" counter gives the time per URL.
void perUrl(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus().size()));
    state.counters["urls"] = static_cast<double>(corpus().size());
}

// ---- Through Url and directly on Qt, member by member.

// One piece of work on every corpus text per iteration; its result is kept from being optimised
// away.
template <typename Work>
void overTexts(benchmark::State& state, Work work) {
    for (auto _ : state) {
        for (const auto& text : corpus()) {
            // The result is a temporary, so its destruction is timed together with the work, on
            // both sides of a pair.
            benchmark::DoNotOptimize(work(text));
        }
    }
    perUrl(state);
}

// One reader on every parsed URL per iteration.
template <typename Object, typename Read>
void overUrls(benchmark::State& state, const std::vector<Object>& urls, Read read) {
    // The caller has parsed the URLs before this loop starts, so only the reads are timed.
    for (auto _ : state) {
        for (const auto& url : urls) {
            benchmark::DoNotOptimize(read(url));
        }
    }
    perUrl(state);
}

// Takes the vector by value because the writer changes it. Changes stay from one iteration to the
// next: from the second pass on, the writer meets URLs it has already written to.
template <typename Object, typename Write>
void write(benchmark::State& state, std::vector<Object> urls, Write change) {
    for (auto _ : state) {
        for (auto& url : urls) {
            change(url);
        }
        // The writers return nothing that could be handed to DoNotOptimize(), so this barrier
        // makes the compiler treat their stores as observed.
        benchmark::ClobberMemory();
    }
    perUrl(state);
}

// The arguments of the setters are built once here, so that the loops do not also time making
// strings from literals.
const std::string httpsScheme = "https";
const std::string wssScheme = "wss";
// This key is also one of the corpus keys, so in the first pass some URLs already have it and
// others do not.
const std::string key = "page";
const std::string value = "42";

void setSchemeUrl(benchmark::State& state) {
    // Captured by reference, so the state carries over from call to call: the first URL gets
    // https, the second wss, and so on.
    bool flip = false;
    write(state, parsedUrls(),
          [&](Url& url) { url.setScheme((flip = !flip) ? httpsScheme : wssScheme); });
}

// Alternates as setSchemeUrl() does. The conversion to QString stays inside the timed call, as it
// is part of the boundary cost that the Qt side has to bear too.
void setSchemeQt(benchmark::State& state) {
    bool flip = false;
    write(state, parsedQUrls(), [&](QUrl& url) {
        url.setScheme(QString::fromStdString((flip = !flip) ? httpsScheme : wssScheme));
    });
}

void setQueryParameterUrl(benchmark::State& state) {
    write(state, parsedUrls(), [](Url& url) { url.setQueryParameter(key, value); });
}

void setQueryParameterQt(benchmark::State& state) {
    write(state, parsedQUrls(), [](QUrl& url) { directQt::setQueryParameter(url, key, value); });
}

// Times the destruction of each copy along with its construction. QUrl is implicitly shared, so
// its side mostly counts references rather than copying text.
template <typename Object>
void copyConstruct(benchmark::State& state, const std::vector<Object>& urls) {
    for (auto _ : state) {
        for (const auto& url : urls) {
            Object copy(url);
            benchmark::DoNotOptimize(copy);
        }
    }
    perUrl(state);
}

// Each assignment also releases what the target held before, and that is part of the time. The
// target starts as a copy of the first URL, so the vector must not be empty.
template <typename Object>
void copyAssign(benchmark::State& state, const std::vector<Object>& urls) {
    Object target = urls.front();
    for (auto _ : state) {
        for (const auto& url : urls) {
            target = url;
            benchmark::DoNotOptimize(target);
        }
    }
    perUrl(state);
}

// Moves there and back, so that every object holds its URL again for the next iteration.
template <typename Object>
void moveConstruct(benchmark::State& state, std::vector<Object> urls) {
    for (auto _ : state) {
        for (auto& url : urls) {
            Object moved(std::move(url));
            benchmark::DoNotOptimize(moved);
            // One round is therefore a move construction, a move assignment and the destruction of
            // a moved-from object, not a single move.
            url = std::move(moved);
        }
    }
    perUrl(state);
}

// One round is two move assignments, out to the target and back. Without the second, later
// iterations would move from objects that are already moved from. The vector must not be empty, as
// front() supplies the first target.
template <typename Object>
void moveAssign(benchmark::State& state, std::vector<Object> urls) {
    Object target = urls.front();
    for (auto _ : state) {
        for (auto& url : urls) {
            target = std::move(url);
            benchmark::DoNotOptimize(target);
            url = std::move(target);
        }
    }
    perUrl(state);
}

// ---- Growth: cost per query item and per byte.

void growthDecode(benchmark::State& state) {
    // Parsed once before the loop, so the time is that of decoding alone. The benchmark's argument
    // is the number of query items.
    const Url url(teskurl_bench::urlWithQueryItems(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(url.decodeQueryParameters());
    }
    // Counts query items rather than calls: 1000 iterations over 100 items are 100000. A rate that
    // stays level as the argument grows means linear cost.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void growthSetQueryParameter(benchmark::State& state) {
    Url url(teskurl_bench::urlWithQueryItems(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        // This is the first pair that urlWithQueryItems() writes, so the key is present before the
        // first call and its value is the same.
        url.setQueryParameter("key0", "value0");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void growthParse(benchmark::State& state) {
    const std::string text = teskurl_bench::urlOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Url url(text);
        benchmark::DoNotOptimize(url);
    }
    // urlOfSize() returns exactly range(0) bytes, so this is the true amount of text parsed.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void growthToString(benchmark::State& state) {
    const Url url(teskurl_bench::urlOfSize(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(url.toString());
    }
    // Counts the bytes of the text that was parsed, whatever the length of the string that
    // toString() returns.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

#if TESKURL_BENCH_BOOST_URL
// ---- Boost.URL, for context: it follows RFC 3986 strictly where Qt is tolerant, so a few
// corpus URLs (those with raw UTF-8) do not parse there and are skipped by both loops.
std::vector<std::string> boostParsableCorpus() {
    std::vector<std::string> urls;
    for (const auto& text : corpus()) {
        if (boost::urls::parse_uri(text)) {
            urls.push_back(text);
        }
    }
    return urls;
}

// value() throws on a failed parse, which the filter in boostParsableCorpus() rules out. The parse
// result only views the text; each url built from it owns a copy and so outlives the temporary
// list.
std::vector<boost::urls::url> boostParsedUrls() {
    std::vector<boost::urls::url> urls;
    for (const auto& text : boostParsableCorpus()) {
        urls.emplace_back(boost::urls::parse_uri(text).value());
    }
    return urls;
}

std::vector<Url> teskUrlsOfBoostCorpus() {
    std::vector<Url> urls;
    for (const auto& text : boostParsableCorpus()) {
        urls.emplace_back(text);
    }
    return urls;
}

// Takes its own vector, so that work may change the URLs, and counts by that vector's size.
// perUrl() would count the whole corpus, which is larger than the list that Boost can parse.
template <typename Object, typename Work>
void overBoostCorpus(benchmark::State& state, std::vector<Object> urls, Work work) {
    for (auto _ : state) {
        for (auto& url : urls) {
            work(url);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * urls.size()));
    state.counters["urls"] = static_cast<double>(urls.size());
}

void boostParse(benchmark::State& state) {
    overBoostCorpus(state, boostParsableCorpus(), [](const std::string& text) {
        // Building a url from the parsed view copies the text, so the timed work ends with an
        // object that owns its URL.
        boost::urls::url url(boost::urls::parse_uri(text).value());
        benchmark::DoNotOptimize(url);
    });
}

void boostParseTeskUrl(benchmark::State& state) {
    overBoostCorpus(state, boostParsableCorpus(), [](const std::string& text) {
        Url url(text);
        benchmark::DoNotOptimize(url);
    });
}

void boostToString(benchmark::State& state) {
    overBoostCorpus(state, boostParsedUrls(), [](const boost::urls::url& url) {
        // buffer() is only a view into the url; the copy gives an owned string, as toString() does
        // on the other side.
        benchmark::DoNotOptimize(std::string(url.buffer()));
    });
}

void boostToStringTeskUrl(benchmark::State& state) {
    overBoostCorpus(state, teskUrlsOfBoostCorpus(),
                    [](const Url& url) { benchmark::DoNotOptimize(url.toString()); });
}

void boostDecodeQueryParameters(benchmark::State& state) {
    overBoostCorpus(state, boostParsedUrls(), [](const boost::urls::url& url) {
        Map parameters;
        for (const auto& param : boost::urls::url_view(url).params()) {
            parameters.emplace(param.key, param.value);  // first occurrence wins
        }
        benchmark::DoNotOptimize(parameters);
    });
}

void boostDecodeQueryParametersTeskUrl(benchmark::State& state) {
    overBoostCorpus(state, teskUrlsOfBoostCorpus(),
                    [](const Url& url) { benchmark::DoNotOptimize(url.decodeQueryParameters()); });
}

void boostSetQueryParameter(benchmark::State& state) {
    // params() on a non-const url writes through to it, so the lambda takes a plain reference and
    // the change stays for later passes.
    overBoostCorpus(state, boostParsedUrls(),
                    [](boost::urls::url& url) { url.params().set(key, value); });
}

void boostSetQueryParameterTeskUrl(benchmark::State& state) {
    overBoostCorpus(state, teskUrlsOfBoostCorpus(),
                    [](Url& url) { url.setQueryParameter(key, value); });
}
#endif

// Takes plain function pointers, so main() can pass functions or lambdas without captures. Work
// that must be captured goes through the two templates below.
void registerPair(const std::string& member, void (*throughUrl)(benchmark::State&),
                  void (*onQt)(benchmark::State&)) {
    benchmark::RegisterBenchmark((member + "/Url").c_str(), throughUrl);
    benchmark::RegisterBenchmark((member + "/Qt").c_str(), onQt);
}

// A pair whose two sides each do one piece of work on every corpus text.
template <typename UrlWork, typename QtWork>
void registerOverTexts(const std::string& member, UrlWork throughUrl, QtWork onQt) {
    // The work is captured by copy because the lambda runs only in RunSpecifiedBenchmarks(), long
    // after this function and its parameters are gone.
    benchmark::RegisterBenchmark((member + "/Url").c_str(),
                                 [=](benchmark::State& s) { overTexts(s, throughUrl); });
    benchmark::RegisterBenchmark((member + "/Qt").c_str(),
                                 [=](benchmark::State& s) { overTexts(s, onQt); });
}

// A pair whose two sides each read every parsed URL.
template <typename UrlRead, typename QtRead>
void registerOverUrls(const std::string& member, UrlRead throughUrl, QtRead onQt) {
    // The corpus is parsed when the benchmark runs, not at registration, so a benchmark left out
    // by a filter costs no parsing.
    benchmark::RegisterBenchmark((member + "/Url").c_str(), [=](benchmark::State& s) {
        overUrls(s, parsedUrls(), throughUrl);
    });
    benchmark::RegisterBenchmark((member + "/Qt").c_str(),
                                 [=](benchmark::State& s) { overUrls(s, parsedQUrls(), onQt); });
}

}  // namespace

int main(int argc, char** argv) {
    using Text = const std::string&;
    registerOverTexts(
        "Url(text)", [](Text text) { return Url(text); },
        [](Text text) {
            QUrl url;
            url.setUrl(QString::fromStdString(text), QUrl::TolerantMode);
            return url;
        });
    registerOverTexts(
        "fromUserInput", [](Text text) { return Url::fromUserInput(text); },
        [](Text text) { return QUrl::fromUserInput(QString::fromStdString(text)); });
    registerOverUrls(
        "getScheme", [](const Url& u) { return u.getScheme(); },
        [](const QUrl& u) { return u.scheme().toStdString(); });
    registerOverUrls(
        "getHost", [](const Url& u) { return u.getHost(); },
        [](const QUrl& u) { return u.host(QUrl::FullyDecoded).toStdString(); });
    registerOverUrls(
        "toString", [](const Url& u) { return u.toString(); },
        [](const QUrl& u) { return u.url(QUrl::PrettyDecoded).toStdString(); });
    registerOverUrls(
        "decodeQueryParameters", [](const Url& u) { return u.decodeQueryParameters(); },
        directQt::decodeQueryParameters);
    registerPair("setScheme", setSchemeUrl, setSchemeQt);
    registerPair("setQueryParameter", setQueryParameterUrl, setQueryParameterQt);
    // The input is each whole URL text, so at least its "://" has characters to escape.
    registerOverTexts(
        "percentEncode", [](Text text) { return Url::percentEncode(text); },
        directQt::percentEncode);
    registerPair(
        "copy construction", [](benchmark::State& s) { copyConstruct(s, parsedUrls()); },
        [](benchmark::State& s) { copyConstruct(s, parsedQUrls()); });
    registerPair(
        "copy assignment", [](benchmark::State& s) { copyAssign(s, parsedUrls()); },
        [](benchmark::State& s) { copyAssign(s, parsedQUrls()); });
    registerPair(
        "move construction", [](benchmark::State& s) { moveConstruct(s, parsedUrls()); },
        [](benchmark::State& s) { moveConstruct(s, parsedQUrls()); });
    registerPair(
        "move assignment", [](benchmark::State& s) { moveAssign(s, parsedUrls()); },
        [](benchmark::State& s) { moveAssign(s, parsedQUrls()); });

    // Runs with 10, 100, 1000, 10000 and 100000 query items.
    benchmark::RegisterBenchmark("growth/decodeQueryParameters", growthDecode)
        ->RangeMultiplier(10)
        ->Range(10, 100000);
    benchmark::RegisterBenchmark("growth/setQueryParameter", growthSetQueryParameter)
        ->RangeMultiplier(10)
        ->Range(10, 100000);
    // Runs with six sizes, from 100 bytes to 10 million, each ten times the one before.
    benchmark::RegisterBenchmark("growth/Url(text)", growthParse)
        ->RangeMultiplier(10)
        ->Range(100, 10000000);
    benchmark::RegisterBenchmark("growth/toString", growthToString)
        ->RangeMultiplier(10)
        ->Range(100, 10000000);

#if TESKURL_BENCH_BOOST_URL
    // The same work through Url on the same URLs, for a like-for-like row.
    benchmark::RegisterBenchmark("boost/parse/Boost", boostParse);
    benchmark::RegisterBenchmark("boost/parse/TeskUrl", boostParseTeskUrl);
    benchmark::RegisterBenchmark("boost/toString/Boost", boostToString);
    benchmark::RegisterBenchmark("boost/toString/TeskUrl", boostToStringTeskUrl);
    benchmark::RegisterBenchmark("boost/decodeQueryParameters/Boost", boostDecodeQueryParameters);
    benchmark::RegisterBenchmark("boost/decodeQueryParameters/TeskUrl",
                                 boostDecodeQueryParametersTeskUrl);
    benchmark::RegisterBenchmark("boost/setQueryParameter/Boost", boostSetQueryParameter);
    benchmark::RegisterBenchmark("boost/setQueryParameter/TeskUrl", boostSetQueryParameterTeskUrl);
#endif

    // Initialize() takes the flags it knows out of argv, so it must come before the check, which
    // reports whatever is left. An unknown argument ends the program with status 1 before anything
    // is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
