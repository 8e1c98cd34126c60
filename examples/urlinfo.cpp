// SPDX-License-Identifier: MIT
// urlinfo: shows what TeskUrl makes of URLs, as text for people or as JSON Lines for scripts.
//
//   urlinfo [--user-input] [--scheme S] [--set KEY=VALUE]... [--json] [--strict] [URL|-]...
//   urlinfo [--json] --encode TEXT
//   urlinfo --version | --help
//
// With no URL, or for each "-", urlinfo reads one URL per line from standard input. Arguments,
// input and output are UTF-8 on every platform. The text output is for people: it gives the host
// and the URL as HostDisplay.h shows them (a look-alike host in its ASCII form), and it cannot
// drive a terminal or hide a character: control characters (C0, DEL, C1), bidirectional controls
// and every character that HandOff.h's hiddenFromPeople() finds (format characters,
// default-ignorable ones, spaces other than U+0020) are shown as \u{HEX}, a backslash as \\, and
// each byte that is not UTF-8 as \xHH. The JSON output is for scripts: the library's readings as
// they are, escaped as JSON does, beside the display form and the hand-off rule's decision.
//
// Exit status: 0; 1 when output cannot be written or input cannot be read (the run stops
// there), memory runs out, or the library refused a text (reported with its place, and the run
// goes on); 2 for bad usage, also for options the synopsis does not combine; 3 with --strict when
// any URL was invalid.
#include <tesk/format/url/HandOff.h>
#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

namespace {

using tesk::format::url::Url;
using tesk::format::url::handoff::HandOff;
namespace handoff = tesk::format::url::handoff;
using Json = nlohmann::ordered_json;

constexpr int success = 0;
constexpr int failure = 1;
constexpr int usageError = 2;
constexpr int invalidUrl = 3;

struct Options {
    bool userInput = false;
    bool json = false;
    bool strict = false;
    bool hasScheme = false;
    std::string scheme;
    std::vector<std::pair<std::string, std::string>> parameters;
    bool encode = false;
    std::string encodeText;
    std::vector<std::string> urls;
};

// A failed write ends the run at once: there is nobody left to read what follows.
struct OutputLost {};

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

using tesk::format::url::detail::utf8Sequence;

// Characters that make a terminal do something, or make shown text read otherwise than it is:
// the controls, the bidirectional ones, and every character a person cannot see or takes for a
// space, as the library's display form finds them.
using tesk::format::url::handoff::hiddenFromPeople;

void appendHex(std::string& out, unsigned long value, int minimumDigits) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    while (value != 0 || static_cast<int>(hex.size()) < minimumDigits) {
        hex.insert(hex.begin(), digits[value & 0xFu]);
        value >>= 4;
    }
    out += hex;
}

// Text as it may go to a terminal, always valid UTF-8: what hiddenFromPeople() finds as \u{HEX}, a
// byte that is not UTF-8 as \xHH (one escape per byte, so that none hides another), and the
// backslash doubled, so that every escape reads one way.
std::string printable(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(text, at, c);
        if (length == 0) {
            shown += "\\x";
            appendHex(shown, static_cast<unsigned char>(text[at]), 2);
            ++at;
            continue;
        }
        if (c == '\\') {
            shown += "\\\\";
        } else if (hiddenFromPeople(c)) {
            shown += "\\u{";
            appendHex(shown, c, 1);
            shown += '}';
        } else {
            shown.append(text, at, length);
        }
        at += length;
    }
    return shown;
}

// Text in double quotes, for query keys and values: a key holding " = " cannot pass for a
// key and a value then.
std::string quoted(const std::string& text) {
    std::string shown = "\"";
    for (const char c : printable(text)) {
        shown += c == '"' ? "\\\"" : std::string(1, c);
    }
    return shown + '"';
}

// `text` as valid UTF-8, with U+FFFD in place of each byte that starts no UTF-8 sequence: one
// per byte, as printable() writes one \xHH per byte.
std::string replacedInvalid(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(text, at, c);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

// `value` with each string and each object key made valid UTF-8 by replacedInvalid().
Json validUtf8(const Json& value) {
    if (value.is_string()) {
        return replacedInvalid(value.get<std::string>());
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (auto item = value.begin(); item != value.end(); ++item) {
            object[replacedInvalid(item.key())] = validUtf8(item.value());
        }
        return object;
    }
    if (value.is_array()) {
        Json array = Json::array();
        for (const Json& item : value) {
            array.push_back(validUtf8(item));
        }
        return array;
    }
    return value;
}

// One JSON Lines record. JSON escapes the C0 controls; DEL, the C1 controls and the rest of what
// hiddenFromPeople() finds it leaves as they are, so the serialiser's output is walked once more
// and those become \uXXXX escapes too. They can stand only inside strings there, so the document
// stays the same. Text that is not UTF-8 shows U+FFFD in place of each byte that starts no UTF-8
// sequence (validUtf8()), so the serialiser meets none.
std::string jsonLine(const Json& record) {
    const std::string dumped =
        validUtf8(record).dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string line;
    line.reserve(dumped.size() + 1);
    for (std::size_t at = 0; at < dumped.size();) {
        char32_t c = 0;
        // The serialiser writes UTF-8 only (it replaced what was not); should a byte start no
        // sequence, it is copied as it is.
        const std::size_t length = utf8Sequence(dumped, at, c);
        if (length == 0) {
            line += dumped[at];
            ++at;
            continue;
        }
        if (hiddenFromPeople(c) && c > 0xFFFF) {
            // JSON escapes a code point beyond the BMP as its UTF-16 surrogate pair.
            line += "\\u";
            appendHex(line, 0xD800 + ((c - 0x10000) >> 10), 4);
            line += "\\u";
            appendHex(line, 0xDC00 + ((c - 0x10000) & 0x3FF), 4);
        } else if (hiddenFromPeople(c)) {
            line += "\\u";
            appendHex(line, c, 4);
        } else {
            line.append(dumped, at, length);
        }
        at += length;
    }
    return line + '\n';
}

// The hand-off rule's decision as --json names it: the step that refuses the URL, or "accepted".
// Scripts compare these names, so they never change; a new step gets a new name.
const char* handOffName(HandOff decision) {
    switch (decision) {
        case HandOff::accepted:
            return "accepted";
        case HandOff::invalid:
            return "invalid";
        case HandOff::schemeNotListed:
            return "scheme-not-listed";
        case HandOff::hostOnFile:
            return "host-on-file";
        case HandOff::emptyHost:
            return "empty-host";
        case HandOff::numberLikeHost:
            return "number-like-host";
        case HandOff::hostNotItself:
            return "host-not-itself";
    }
    throw std::logic_error("a hand-off decision that urlinfo has no name for");
}

void write(const std::string& text) {
    std::cout << text;
    if (!std::cout) {
        throw OutputLost{};
    }
}

void printUsage(std::ostream& out) {
    out << "usage: urlinfo [--user-input] [--scheme S] [--set KEY=VALUE]... [--json] [--strict]\n"
        << "               [URL|-]...\n"
        << "       urlinfo [--json] --encode TEXT\n"
        << "       urlinfo --version | --help\n"
        << "Prints the scheme, host, full text and query parameters of each URL; reads one URL\n"
        << "per line from standard input for '-' or when no URL is given. The host and the URL\n"
        << "are shown as a person should see them: a host that could pass for another in its\n"
        << "ASCII (xn--) form, invisible characters percent-encoded. --json writes one JSON\n"
        << "object per URL and line: the library's readings, the forms shown, and the hand-off\n"
        << "rule's decision; --strict ends with status 3 when a URL is invalid.\n";
}

int usage(const std::string& problem) {
    std::cerr << "urlinfo: " << printable(problem) << "\n";
    printUsage(std::cerr);
    return usageError;
}

class Describer {
  public:
    explicit Describer(const Options& options) : options_(options) {}

    // Describes one URL; `place` names it in a message if the library refuses the text.
    void describe(const std::string& text, const std::string& place) {
        try {
            Url url = options_.userInput ? Url::fromUserInput(text) : Url(text);
            if (options_.hasScheme) {
                url.setScheme(options_.scheme);
            }
            for (const auto& [key, value] : options_.parameters) {
                url.setQueryParameter(key, value);
            }
            print(text, url);
        } catch (const std::length_error& error) {
            std::cerr << "urlinfo: " << place << ": " << error.what() << "\n";
            refused_ = true;
        }
    }

    int status() const {
        if (refused_) {
            return failure;
        }
        return options_.strict && sawInvalid_ ? invalidUrl : success;
    }

  private:
    void print(const std::string& text, const Url& url) {
        const std::string shown = url.toString();
        // The library has no validity query; this much it can honestly tell.
        const bool valid = text.empty() || !shown.empty();
        sawInvalid_ = sawInvalid_ || !valid;
        const auto parameters = url.decodeQueryParameters();
        if (options_.json) {
            Json query = Json::object();
            for (const auto& [key, value] : parameters) {
                query[key] = value;
            }
            // The library's readings first, as scripts have read them; then what a person is
            // shown, and the rule's decision for a script to act on.
            write(jsonLine(Json{{"input", text},
                                {"valid", valid},
                                {"scheme", url.getScheme()},
                                {"host", url.getHost()},
                                {"url", shown},
                                {"query", query},
                                {"displayHost", handoff::displayHost(url.getHost())},
                                {"displayUrl", handoff::forDisplay(url)},
                                {"handOff", handOffName(handoff::decideHandOff(url))}}));
            return;
        }
        // A person reads the host and the URL as HostDisplay.h shows them: a host that could pass
        // for another (Cyrillic letters spelling a Latin name) in its ASCII form, which is the
        // same host to the library and a browser.
        std::string record = first_ ? "" : "\n";
        record += "input:  " + printable(text) + "\n" + "valid:  " + (valid ? "yes" : "no") + "\n" +
                  "scheme: " + printable(url.getScheme()) + "\n" +
                  "host:   " + printable(handoff::displayHost(url.getHost())) + "\n" +
                  "url:    " + printable(handoff::forDisplay(url)) + "\n" + "query:\n";
        for (const auto& [key, value] : parameters) {
            record += "  " + quoted(key) + " = " + quoted(value) + "\n";
        }
        write(record);
        first_ = false;
    }

    const Options& options_;
    bool first_ = true;
    bool sawInvalid_ = false;
    bool refused_ = false;
};

// Standard input could not be read: unlike its end, a failed read ends the run.
struct InputLost {
    int error;
};

// Lines of standard input, with \r\n taken as a line end too. Read with getc, whose error
// indicator tells a failed read (of a directory, or of a closed descriptor) from the end of the
// input, where std::getline ends alike on both; a line is described as soon as it ends. Out of
// memory passes as std::bad_alloc.
void describeStandardInput(Describer& describer) {
    std::string line;
    unsigned long number = 0;
    const auto describeLine = [&] {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        describer.describe(line, "line " + std::to_string(++number));
        line.clear();
    };
    for (int c = std::getc(stdin); c != EOF; c = std::getc(stdin)) {
        if (c == '\n') {
            describeLine();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (std::ferror(stdin)) {
        throw InputLost{errno};
    }
    // The last line may end without a line end.
    if (!line.empty()) {
        describeLine();
    }
}

// Reads the options; a status when urlinfo is to end at once (usage, --version, --help). Only
// the synopsis's combinations are taken: --encode beside no option but --json, and --version or
// --help alone.
std::optional<int> parse(const std::vector<std::string>& args, Options& options) {
    bool endOfOptions = false;
    // The last option seen that only describing URLs takes.
    std::string describingOption;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (endOfOptions || arg.empty() || arg[0] != '-' || arg == "-") {
            options.urls.push_back(arg);
        } else if (arg == "--") {
            endOfOptions = true;
        } else if (arg == "--user-input") {
            options.userInput = true;
            describingOption = arg;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--strict") {
            options.strict = true;
            describingOption = arg;
        } else if (arg == "--scheme" && hasValue) {
            options.hasScheme = true;
            options.scheme = args[++i];
            describingOption = arg;
        } else if (arg == "--set" && hasValue) {
            const std::string& assignment = args[++i];
            const auto equals = assignment.find('=');
            if (equals == std::string::npos) {
                return usage("--set needs KEY=VALUE");
            }
            options.parameters.emplace_back(assignment.substr(0, equals),
                                            assignment.substr(equals + 1));
            describingOption = arg;
        } else if (arg == "--encode" && hasValue && !options.encode) {
            options.encode = true;
            options.encodeText = args[++i];
        } else if (arg == "--encode") {
            return usage("--encode takes exactly one TEXT");
        } else if (arg == "--version" || arg == "--help" || arg == "-h") {
            if (args.size() != 1) {
                return usage(arg + " takes no other argument");
            }
            if (arg == "--version") {
                write(std::string("urlinfo ") + TESKURL_VERSION + "\n");
            } else {
                printUsage(std::cout);
            }
            return success;
        } else {
            return usage("unknown or incomplete option: " + arg);
        }
    }
    if (options.encode && !options.urls.empty()) {
        return usage("--encode takes exactly one TEXT");
    }
    if (options.encode && !describingOption.empty()) {
        return usage("--encode takes no " + describingOption);
    }
    return std::nullopt;
}

int run(const std::vector<std::string>& args) {
    Options options;
    if (const auto status = parse(args, options)) {
        return *status;
    }
    if (options.encode) {
        const std::string encoded = Url::percentEncode(options.encodeText);
        write(options.json ? jsonLine(Json{{"input", options.encodeText}, {"encoded", encoded}})
                           : encoded + "\n");
        return success;
    }
    Describer describer(options);
    if (options.urls.empty()) {
        describeStandardInput(describer);
    }
    for (std::size_t i = 0; i < options.urls.size(); ++i) {
        if (options.urls[i] == "-") {
            describeStandardInput(describer);
        } else {
            describer.describe(options.urls[i], "argument " + std::to_string(i + 1));
        }
    }
    return describer.status();
}

#ifdef _WIN32
// A console shows the UTF-8 output as text and passes typed input as UTF-8; the user's own code
// pages come back when urlinfo ends. Standard input and output are binary: in text mode a byte
// 0x1A would end the input, and the output would gain \r.
class WindowsConsole {
  public:
    WindowsConsole() : input_(GetConsoleCP()), output_(GetConsoleOutputCP()) {
        if (output_ != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
        if (input_ != 0) {
            SetConsoleCP(CP_UTF8);
        }
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
    }
    ~WindowsConsole() {
        if (output_ != 0) {
            SetConsoleOutputCP(output_);
        }
        if (input_ != 0) {
            SetConsoleCP(input_);
        }
    }
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

  private:
    UINT input_;
    UINT output_;
};
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    const WindowsConsole console;
#endif
#ifdef SIGPIPE
    // A closed pipe is reported as a failed write rather than ending the program silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    int status = failure;
    try {
        status = run(utf8Arguments(argc, argv));
        std::cout.flush();
        if (!std::cout) {
            throw OutputLost{};
        }
    } catch (const OutputLost&) {
        std::cerr << "urlinfo: cannot write standard output\n";
        return failure;
    } catch (const std::bad_alloc&) {
        std::cerr << "urlinfo: out of memory\n";
        return failure;
    } catch (const InputLost& lost) {
        std::cerr << "urlinfo: cannot read standard input: " << std::strerror(lost.error) << "\n";
        return failure;
    } catch (const std::exception& error) {
        std::cerr << "urlinfo: " << error.what() << "\n";
        return failure;
    }
    return status;
}
