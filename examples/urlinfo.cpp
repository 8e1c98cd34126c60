// urlinfo: shows what TeskUrl makes of URLs.
//
//   urlinfo [--user-input] [--scheme S] [--set KEY=VALUE]... URL...
//   urlinfo --encode TEXT
//
// With no URL, urlinfo reads one URL per line from standard input.
#include <tesk/format/url/Url.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tesk::format::url::Url;

constexpr int usageError = 2;

struct Options {
    bool userInput = false;
    bool hasScheme = false;
    std::string scheme;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::string> urls;
};

void printUsage(std::ostream& out) {
    out << "usage: urlinfo [--user-input] [--scheme S] [--set KEY=VALUE]... [URL...]\n"
        << "       urlinfo --encode TEXT\n"
        << "Prints the scheme, host, full text and query parameters of each URL, read\n"
        << "from standard input, one per line, when none is given.\n";
}

int usage(const std::string& problem) {
    std::cerr << "urlinfo: " << problem << "\n";
    printUsage(std::cerr);
    return usageError;
}

void describe(const std::string& text, const Options& options) {
    Url url = options.userInput ? Url::fromUserInput(text) : Url(text);
    if (options.hasScheme) {
        url.setScheme(options.scheme);
    }
    for (const auto& [key, value] : options.parameters) {
        url.setQueryParameter(key, value);
    }
    std::cout << "input:  " << text << "\n"
              << "scheme: " << url.getScheme() << "\n"
              << "host:   " << url.getHost() << "\n"
              << "url:    " << url.toString() << "\n"
              << "query:\n";
    for (const auto& [key, value] : url.decodeQueryParameters()) {
        std::cout << "  " << key << " = " << value << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--encode") {
        if (args.size() != 2) {
            return usage("--encode takes exactly one TEXT");
        }
        std::cout << Url::percentEncode(args[1]) << "\n";
        return 0;
    }

    Options options;
    bool endOfOptions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (endOfOptions || arg.empty() || arg[0] != '-' || arg == "-") {
            options.urls.push_back(arg);
        } else if (arg == "--") {
            endOfOptions = true;
        } else if (arg == "--user-input") {
            options.userInput = true;
        } else if (arg == "--scheme" && hasValue) {
            options.hasScheme = true;
            options.scheme = args[++i];
        } else if (arg == "--set" && hasValue) {
            const std::string& assignment = args[++i];
            const auto equals = assignment.find('=');
            if (equals == std::string::npos) {
                return usage("--set needs KEY=VALUE");
            }
            options.parameters.emplace_back(assignment.substr(0, equals),
                                            assignment.substr(equals + 1));
        } else if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return 0;
        } else {
            return usage("unknown or incomplete option: " + arg);
        }
    }

    if (options.urls.empty()) {
        std::string line;
        bool first = true;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            std::cout << (first ? "" : "\n");
            describe(line, options);
            first = false;
        }
        return 0;
    }
    for (std::size_t i = 0; i < options.urls.size(); ++i) {
        std::cout << (i == 0 ? "" : "\n");
        describe(options.urls[i], options);
    }
    return 0;
}
