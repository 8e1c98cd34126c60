// Instructions for callgrind: COUNT parses of the benchmark corpus (Corpus.h) through Url or
// directly on Qt, or COUNT reads of a parsed URL's host or text. bench/cost.sh runs it.
//   teskurl_cost url|qt text|userinput|host|string bench|ascii COUNT
// "ascii" is the corpus with its international hosts written in ASCII.
#include <tesk/format/url/Url.h>

#include <QString>
#include <QUrl>
#include <cstdio>
#include <string>
#include <vector>

#include "Corpus.h"

using tesk::format::url::Url;

namespace {

std::vector<std::string> corpusOf(const std::string& kind) {
    std::vector<std::string> urls = teskurl_bench::urlCorpus();
    if (kind == "ascii") {
        const std::pair<std::string, std::string> replacements[] = {
            {"b\xc3\xbc"
             "cher.de",
             "buecher.de"},
            {"xn--mnchen-3ya.de", "muenchen.de"},
            {"\xe4\xbe\x8b\xe3\x81\x88.jp", "rei-e.jp"}};
        for (std::string& url : urls) {
            for (const auto& replacement : replacements) {
                const auto at = url.find(replacement.first);
                if (at != std::string::npos) {
                    url.replace(at, replacement.first.size(), replacement.second);
                }
            }
        }
    }
    return urls;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: teskurl_cost url|qt text|userinput|host|string bench|ascii COUNT\n");
        return 2;
    }
    const std::string side = argv[1];
    const std::string member = argv[2];
    const std::vector<std::string> urls = corpusOf(argv[3]);
    const unsigned long count = std::stoul(argv[4]);
    std::size_t sink = 0;
    // The readers read parsed URLs: the parses are made before, and so are part of the
    // start that a run with COUNT 0 measures.
    std::vector<Url> parsed;
    std::vector<QUrl> parsedQt;
    if (member == "host" || member == "string") {
        for (const auto& text : urls) {
            parsed.emplace_back(text);
            parsedQt.emplace_back(QString::fromStdString(text), QUrl::TolerantMode);
        }
    }
    for (unsigned long i = 0; i < count; ++i) {
        const std::string& text = urls[i % urls.size()];
        const std::size_t at = i % urls.size();
        if (side == "url") {
            if (member == "text") {
                const Url url(text);
                ++sink;
            } else if (member == "userinput") {
                const Url url = Url::fromUserInput(text);
                ++sink;
            } else if (member == "host") {
                sink += parsed[at].getHost().size();
            } else {
                sink += parsed[at].toString().size();
            }
        } else {
            if (member == "text") {
                QUrl url;
                url.setUrl(QString::fromStdString(text), QUrl::TolerantMode);
                ++sink;
            } else if (member == "userinput") {
                const QUrl url = QUrl::fromUserInput(QString::fromStdString(text));
                ++sink;
            } else if (member == "host") {
                sink += parsedQt[at].host(QUrl::FullyDecoded).toStdString().size();
            } else {
                sink += parsedQt[at].url(QUrl::PrettyDecoded).toStdString().size();
            }
        }
    }
    std::printf("%zu\n", sink);
    return 0;
}
