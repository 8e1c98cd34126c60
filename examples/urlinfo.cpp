// SPDX-License-Identifier: MIT
// urlinfo: shows what TeskUrl makes of URLs.
//
//   urlinfo [--user-input] [--scheme S] [--set KEY=VALUE]... URL...
//   urlinfo --encode TEXT
//
// With no URL, urlinfo reads one URL per line from standard input. Arguments, input and output
// are UTF-8 on every platform. Control characters are shown escaped (\x1B) and a backslash as
// \\, so that a URL cannot drive the terminal. Exit status: 0 on success, 1 when output cannot
// be written or the library fails (out of memory, text too long), 2 for bad usage.
#include <tesk/format/url/Url.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

namespace {

using tesk::format::url::Url;

constexpr int failure = 1;
constexpr int usageError = 2;

struct Options {
    bool userInput = false;
    bool hasScheme = false;
    std::string scheme;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::string> urls;
};

// The arguments as UTF-8. Windows passes main() the ANSI code page's version of them, which
// loses every character outside it, so the wide command line is converted instead.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        throw std::runtime_error("cannot read the command line");
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

// Text as it may go to a terminal: C0 controls and DEL as \xHH, the backslash doubled.
std::string printable(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xF];
        } else if (c == '\\') {
            shown += "\\\\";
        } else {
            shown += c;
        }
    }
    return shown;
}

void printUsage(std::ostream& out) {
    out << "usage: urlinfo [--user-input] [--scheme S] [--set KEY=VALUE]... [URL...]\n"
        << "       urlinfo --encode TEXT\n"
        << "Prints the scheme, host, full text and query parameters of each URL, read\n"
        << "from standard input, one per line, when none is given.\n";
}

int usage(const std::string& problem) {
    std::cerr << "urlinfo: " << printable(problem) << "\n";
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
    std::cout << "input:  " << printable(text) << "\n"
              << "scheme: " << printable(url.getScheme()) << "\n"
              << "host:   " << printable(url.getHost()) << "\n"
              << "url:    " << printable(url.toString()) << "\n"
              << "query:\n";
    for (const auto& [key, value] : url.decodeQueryParameters()) {
        std::cout << "  " << printable(key) << " = " << printable(value) << "\n";
    }
}

int run(const std::vector<std::string>& args) {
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
        } else if (arg == "--version") {
            std::cout << "urlinfo " << TESKURL_VERSION << "\n";
            return 0;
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
        if (std::cin.bad()) {
            std::cerr << "urlinfo: cannot read standard input\n";
            return failure;
        }
        return 0;
    }
    for (std::size_t i = 0; i < options.urls.size(); ++i) {
        std::cout << (i == 0 ? "" : "\n");
        describe(options.urls[i], options);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // A console shows the UTF-8 output as text and passes typed input as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
#endif
#ifdef SIGPIPE
    // A closed pipe is reported as a failed write below rather than ending the program silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    int status = failure;
    try {
        status = run(utf8Arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        std::cerr << "urlinfo: out of memory (std::bad_alloc)\n";
        return failure;
    } catch (const std::length_error& error) {
        std::cerr << "urlinfo: text too long (std::length_error: " << error.what() << ")\n";
        return failure;
    } catch (const std::exception& error) {
        std::cerr << "urlinfo: " << error.what() << "\n";
        return failure;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "urlinfo: cannot write standard output\n";
        return failure;
    }
    return status;
}
