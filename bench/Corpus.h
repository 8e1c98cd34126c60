// A deterministic corpus of realistic URLs for the benchmarks: hosts of several kinds, paths of
// 0 to 6 segments, queries of 0 to 20 items, some fragments and escapes.
#ifndef TESKURL_BENCH_CORPUS_H
#define TESKURL_BENCH_CORPUS_H

#include <cstdint>
#include <string>
#include <vector>

namespace teskurl_bench {

// Builds the texts that the benchmarks measure: a mixed list of URLs, and single URLs grown to a
// chosen number of query items or bytes. The mixed list picks its parts from fixed tables through
// a small generator with a constant seed, so equal counts give equal texts in each run. The
// generator needs a bound above zero, because it takes a remainder by it, and returns 0 to bound -
// 1.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next(std::uint32_t bound) {
        // The state wraps modulo 2^64. The result uses its top 31 bits, since the low bits of such
        // a generator repeat after short cycles.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % bound;
    }

  private:
    std::uint64_t state_;
};

inline std::vector<std::string> urlCorpus(std::size_t count = 400) {
    static const char* const schemes[] = {"http", "https", "https", "ftp", "ws"};
    // One host is split into two literals because the c after \xbc is a hex digit and would join
    // the escape. Cost.cpp finds three of these hosts by their exact bytes, so a new spelling here
    // is needed there too.
    static const char* const hosts[] = {"example.com",
                                        "www.example.org",
                                        "api.service.example.net",
                                        "cdn-7.assets.example.io",
                                        "b\xc3\xbc"
                                        "cher.de",
                                        "xn--mnchen-3ya.de",
                                        "\xe4\xbe\x8b\xe3\x81\x88.jp",
                                        "192.0.2.10",
                                        "198.51.100.200:8080",
                                        "[2001:db8::7]",
                                        "[::1]:8443",
                                        "user:secret@login.example.com",
                                        "localhost:3000"};
    static const char* const segments[] = {"api",       "v2",     "users",       "12345",
                                           "profile",   "a%20b",  "caf\xc3\xa9", "index.html",
                                           "%E2%82%AC", "search", "docs",        "2026"};
    static const char* const keys[] = {"q",          "page",   "lang", "sort",  "id",
                                       "utm_source", "filter", "Q",    "token", "redirect"};
    static const char* const values[] = {"1",
                                         "de",
                                         "rust+lang",
                                         "a%20b",
                                         "%26amp",
                                         "x%3Dy",
                                         "\xc3\xa4\xc3\xb6",
                                         "https%3A%2F%2Fexample.com%2F",
                                         "0123456789abcdef",
                                         ""};

    // The order of draws is part of the result: one draw more or less shifts all that follow. A
    // larger count only appends URLs.
    Random random(20261223);
    std::vector<std::string> corpus;
    corpus.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string url = schemes[random.next(5)];
        url += "://";
        url += hosts[random.next(sizeof hosts / sizeof *hosts)];
        const std::uint32_t depth = random.next(7);
        for (std::uint32_t s = 0; s < depth; ++s) {
            url += '/';
            url += segments[random.next(sizeof segments / sizeof *segments)];
        }
        // Up to 20 items share 10 keys, so a key can repeat within one query.
        const std::uint32_t items = random.next(21);
        for (std::uint32_t q = 0; q < items; ++q) {
            url += q == 0 ? '?' : '&';
            url += keys[random.next(sizeof keys / sizeof *keys)];
            url += '=';
            url += values[random.next(sizeof values / sizeof *values)];
        }
        if (random.next(4) == 0) {
            url += "#section-";
            url += std::to_string(random.next(100));
        }
        corpus.push_back(std::move(url));
    }
    return corpus;
}

// A URL whose query has `items` items.
inline std::string urlWithQueryItems(std::size_t items) {
    std::string url = "https://example.com/search?";
    for (std::size_t i = 0; i < items; ++i) {
        url += (i == 0 ? "" : "&");
        url += "key" + std::to_string(i) + "=value" + std::to_string(i);
    }
    return url;
}

// A URL of about `bytes` bytes, most of them path.
inline std::string urlOfSize(std::size_t bytes) {
    std::string url = "https://example.com/";
    const std::string segment = "segment%20";
    // Above 20 bytes the loop stops with 1 to 11 bytes missing, so resize() pads and cuts no %20
    // in half. For 100 bytes, seven rounds give 20 + 7 * 11 = 97 and three x follow. Below 20
    // bytes resize() shortens the base URL itself.
    while (url.size() + segment.size() + 1 < bytes) {
        url += segment;
        url += '/';
    }
    url.resize(bytes, 'x');
    return url;
}

}  // namespace teskurl_bench

#endif  // TESKURL_BENCH_CORPUS_H
