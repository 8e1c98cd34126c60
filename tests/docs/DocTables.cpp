// The README's tables, read when the test runs and every row checked: the examples, the
// platform table's column for this platform and the table of hosts by Qt major for the Qt the
// program runs on. A row that is not understood fails the test: none is passed over.
//   teskurl_doc_tables README.md examples|platforms|hosts
#include <tesk/format/url/Url.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocCheck.h"
#include "QtCell.h"
#include "QtVersion.h"

using tesk::format::url::Url;

namespace {

struct NotUnderstood : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw NotUnderstood("cannot read " + path);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

using Row = std::vector<std::string>;

// The cells of a row `| a | b |`: Markdown splits table cells at every '|'.
Row cells(const std::string& line) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') {
        throw NotUnderstood("not a table row: " + line);
    }
    Row row;
    std::size_t from = 1;
    for (std::size_t bar = line.find('|', from); bar != std::string::npos;
         bar = line.find('|', from)) {
        row.push_back(trim(line.substr(from, bar - from)));
        from = bar + 1;
    }
    return row;
}

// The rows of the first table headed `header` after the line `heading`: the lines after its
// separator row up to the first that is not a row.
std::vector<Row> tableRows(const std::vector<std::string>& lines, const std::string& heading,
                           const std::string& header, std::size_t columns) {
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != heading) {
        ++at;
    }
    while (at < lines.size() && lines[at] != header) {
        ++at;
    }
    const auto separator = [](const std::string& line) {
        return line.size() > 2 && line.front() == '|' && line.back() == '|' &&
               line.find_first_not_of("-| ") == std::string::npos;
    };
    if (at + 1 >= lines.size() || !separator(lines[at + 1])) {
        throw NotUnderstood("no table under \"" + heading + "\" headed " + header);
    }
    std::vector<Row> rows;
    for (at += 2; at < lines.size() && startsWith(lines[at], "|"); ++at) {
        Row row = cells(lines[at]);
        if (row.size() != columns) {
            throw NotUnderstood("row not understood: " + lines[at]);
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        throw NotUnderstood("the table under \"" + heading + "\" has no rows");
    }
    return rows;
}

// The text of a code span `text`.
std::string code(const std::string& cell) {
    if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`' ||
        cell.find('`', 1) != cell.size() - 1) {
        throw NotUnderstood("not one code span: " + cell);
    }
    return cell.substr(1, cell.size() - 2);
}

// A result cell: a code span, or `empty` for the empty string.
std::string result(const std::string& cell) { return cell == "empty" ? std::string() : code(cell); }

// The code spans of `text`, separated by ", ": `a`, `b`.
std::vector<std::string> codeList(const std::string& text) {
    std::vector<std::string> spans;
    std::size_t from = 0;
    while (true) {
        const auto end = text.find('`', from + 1);
        if (from >= text.size() || text[from] != '`' || end == std::string::npos) {
            throw NotUnderstood("not a list of code spans: " + text);
        }
        spans.push_back(text.substr(from + 1, end - from - 1));
        if (end + 1 == text.size()) {
            return spans;
        }
        if (text.compare(end + 1, 2, ", ") != 0) {
            throw NotUnderstood("not a list of code spans: " + text);
        }
        from = end + 3;
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The example table's escapes, as in a C++ string literal: \xHH is a byte, \\ and \" stand
// for themselves.
std::string unescape(const std::string& text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            bytes += text[at];
        } else if (at + 1 < text.size() && (text[at + 1] == '\\' || text[at + 1] == '"')) {
            bytes += text[++at];
        } else if (at + 3 < text.size() && text[at + 1] == 'x' && hexDigit(text[at + 2]) >= 0 &&
                   hexDigit(text[at + 3]) >= 0) {
            bytes += static_cast<char>(hexDigit(text[at + 2]) * 16 + hexDigit(text[at + 3]));
            at += 3;
        } else {
            throw NotUnderstood("an escape other than \\xHH, \\\\ or \\\": " + text);
        }
    }
    return bytes;
}

// <U+XXXX> in the hosts table's inputs is that character, in UTF-8.
std::string decodeCodePoints(const std::string& text) {
    std::string decoded;
    std::size_t from = 0;
    for (auto at = text.find("<U+"); at != std::string::npos; at = text.find("<U+", from)) {
        decoded += text.substr(from, at - from);
        unsigned long point = 0;
        for (std::size_t digit = at + 3; digit < at + 7; ++digit) {
            if (digit >= text.size() || hexDigit(text[digit]) < 0) {
                throw NotUnderstood("not <U+XXXX>: " + text);
            }
            point = point * 16 + static_cast<unsigned long>(hexDigit(text[digit]));
        }
        if (at + 7 >= text.size() || text[at + 7] != '>' || (point >= 0xD800 && point < 0xE000)) {
            throw NotUnderstood("not <U+XXXX>: " + text);
        }
        if (point < 0x80) {
            decoded += static_cast<char>(point);
        } else if (point < 0x800) {
            decoded += static_cast<char>(0xC0 | (point >> 6));
            decoded += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            decoded += static_cast<char>(0xE0 | (point >> 12));
            decoded += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            decoded += static_cast<char>(0x80 | (point & 0x3F));
        }
        from = at + 8;
    }
    return decoded + text.substr(from);
}

// A value already in the form the tables show it in.
struct Shown {
    std::string text;
};
std::string show(const Shown& shown) { return shown.text; }

// A member call of the example table, `name` or `name("argument", ...)`, made on the input.
// Its value as the table shows it: a string in double quotes, a map as {"key": "value", ...}.
Shown call(const std::string& input, const std::string& text) {
    const auto open = text.find('(');
    const std::string name = text.substr(0, open);
    std::vector<std::string> arguments;
    if (open != std::string::npos) {
        if (text.back() != ')') {
            throw NotUnderstood("call not understood: " + text);
        }
        const std::string list = text.substr(open + 1, text.size() - open - 2);
        for (std::size_t at = 0; at < list.size();) {
            if (list[at] != '"') {
                throw NotUnderstood("call not understood: " + text);
            }
            std::size_t end = at + 1;
            while (end < list.size() && list[end] != '"') {
                end += list[end] == '\\' ? 2 : 1;
            }
            if (end >= list.size()) {
                throw NotUnderstood("call not understood: " + text);
            }
            arguments.push_back(unescape(list.substr(at + 1, end - at - 1)));
            at = end + 1;
            if (at < list.size() && list.compare(at, 2, ", ") != 0) {
                throw NotUnderstood("call not understood: " + text);
            }
            at += at < list.size() ? 2 : 0;
        }
    }
    const auto takes = [&](std::size_t count, bool parentheses) {
        return arguments.size() == count && (open != std::string::npos) == parentheses;
    };
    using teskurl_doc::show;
    if (name == "fromUserInput" && takes(0, false)) {
        return Shown{show(Url::fromUserInput(input).toString())};
    }
    if (name == "percentEncode" && takes(0, false)) {
        return Shown{show(Url::percentEncode(input))};
    }
    if (name == "toString" && takes(0, true)) {
        return Shown{show(Url(input).toString())};
    }
    if (name == "getHost" && takes(0, true)) {
        return Shown{show(Url(input).getHost())};
    }
    if (name == "getScheme" && takes(0, true)) {
        return Shown{show(Url(input).getScheme())};
    }
    if (name == "decodeQueryParameters" && takes(0, true)) {
        return Shown{show(Url(input).decodeQueryParameters())};
    }
    Url url(input);
    if (name == "setScheme" && takes(1, true)) {
        url.setScheme(arguments[0]);
        return Shown{show(url.toString())};
    }
    if (name == "setQueryParameter" && takes(2, true)) {
        url.setQueryParameter(arguments[0], arguments[1]);
        return Shown{show(url.toString())};
    }
    throw NotUnderstood("call not understood: " + text);
}

// | `input` | `call` | `result` or empty | why |
int checkExamples(const std::vector<std::string>& readme) {
    const auto rows = tableRows(readme, "### What the members give, by example",
                                "| Input | Call | Result | Why |", 4);
    for (const Row& row : rows) {
        const std::string input = code(row[0]);
        const std::string member = code(row[1]);
        const std::string shown = result(row[2]);
        const std::string claim =
            member == "decodeQueryParameters()" ? shown : teskurl_doc::show(shown);
        teskurl_doc::check((input + " | " + member).c_str(), call(unescape(input), member), claim);
    }
    return static_cast<int>(rows.size());
}

// | `input` | `fromUserInput` | Linux | Windows |, each result `text` or empty. The column for
// the platform being built is checked; inputs are taken literally.
int checkPlatforms(const std::vector<std::string>& readme) {
    const auto rows =
        tableRows(readme, "### Platforms and Qt majors", "| Input | Call | Linux | Windows |", 4);
#ifdef _WIN32
    const std::size_t column = 3;
#else
    const std::size_t column = 2;
#endif
    for (const Row& row : rows) {
        const std::string input = code(row[0]);
        if (code(row[1]) != "fromUserInput") {
            throw NotUnderstood("platform row not understood: " + row[1]);
        }
        const std::string claim = teskurl_doc::show(result(row[column]));
        teskurl_doc::check((input + " | fromUserInput").c_str(),
                           Url::fromUserInput(input).toString(), claim);
    }
    return static_cast<int>(rows.size());
}

// The checks of one cell's results, `host`, ... or "empty, invalid URL", for the inputs: the
// host and whether the URL is valid, for each.
std::function<void()> hostChecks(const std::string& row, const std::vector<std::string>& inputs,
                                 const std::string& results) {
    std::vector<std::string> hosts;
    const bool invalid = results == "empty, invalid URL";
    if (invalid) {
        hosts.assign(inputs.size(), std::string());
    } else {
        hosts = codeList(results);
    }
    if (hosts.size() != inputs.size()) {
        throw NotUnderstood("host row: " + std::to_string(inputs.size()) + " inputs but results '" +
                            results + "'");
    }
    return [=] {
        for (std::size_t at = 0; at < inputs.size(); ++at) {
            const Url url(decodeCodePoints(inputs[at]));
            const std::string what = inputs[at] + " | getHost() (" + row + ")";
            teskurl_doc::check(what.c_str(), url.getHost(), teskurl_doc::show(hosts[at]));
            teskurl_doc::check(what.c_str(),
                               std::string(url.toString().empty() ? "invalid URL" : "valid URL"),
                               teskurl_doc::show(invalid ? "invalid URL" : "valid URL"));
        }
    };
}

// | `input`[, `input`] (note) | Qt 5 | Qt 6 |. A cell holds a result per input (`host`), or
// "empty, invalid URL" for every input; where the result changed within the major, such results
// keyed by the first version each applies to ("Qt 6.4: ...<br>Qt 6.8: ..."). The column of the
// Qt major being built is checked, the key chosen by the version of the Qt the program runs on.
int checkHosts(const std::vector<std::string>& readme) {
    const auto rows = tableRows(readme, "### Platforms and Qt majors",
                                "| Input | `getHost()` on Qt 5 | on Qt 6 |", 3);
    const int major = TESKURL_QT_MAJOR;
    const int running = teskurl_test::runtimeQtVersion();
    int claims = 0;
    for (const Row& row : rows) {
        // The inputs, then an optional note in parentheses.
        std::string inputsCell = row[0];
        const auto note = inputsCell.find(" (", inputsCell.rfind('`'));
        if (note != std::string::npos && inputsCell.back() == ')') {
            inputsCell.erase(note);
        }
        const auto inputs = codeList(inputsCell);
        const std::string cell = row[major == 6 ? 2 : 1];
        teskurl_test::QtCell parsed;
        try {
            parsed = teskurl_test::parseQtCell(cell);
        } catch (const std::invalid_argument& error) {
            throw NotUnderstood(std::string("host row: ") + error.what() + ": " + cell);
        }
        claims += 2 * static_cast<int>(inputs.size());
        if (!parsed.perVersion) {
            if (startsWith(cell, "Qt ") || cell.find("<br>") != std::string::npos) {
                throw NotUnderstood("host row: a result without its version key: " + cell);
            }
            hostChecks("Qt " + std::to_string(major), inputs, cell)();
            continue;
        }
        // Keyed within the major: "Qt 6.4: ...<br>Qt 6.8: ...", in order; every result is
        // read, the one for the running Qt checked (QtCell.h).
        std::vector<std::function<void()>> checks;
        for (const teskurl_test::QtCellValue& value : parsed.values) {
            const std::size_t dot = value.key.find('.');
            if (value.from.major != major || dot == std::string::npos ||
                value.key.find('.', dot + 1) != std::string::npos) {
                throw NotUnderstood(
                    "host row: a key that is not MAJOR.MINOR of the column's major, in the Qt " +
                    std::to_string(major) + " column: " + cell);
            }
            if (!checks.empty() && !(parsed.values[checks.size() - 1].from < value.from)) {
                throw NotUnderstood("host row: keys out of order: " + cell);
            }
            checks.push_back(hostChecks("Qt " + value.key, inputs, value.value));
        }
        const auto chosen = teskurl_test::qtCellChoice(parsed, teskurl_test::qtReleaseOf(running));
        if (chosen) {
            checks[*chosen]();
        } else {
            // A Qt older than every key: the row says nothing for it.
            teskurl_doc::check(row[0].c_str(), std::string("no result for this Qt"),
                               teskurl_doc::show("a result for this Qt"));
        }
    }
    return claims;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " README.md examples|platforms|hosts\n";
        return 2;
    }
    const std::string table = argv[2];
    try {
        const auto readme = readLines(argv[1]);
        int claims = 0;
        if (table == "examples") {
            claims = checkExamples(readme);
        } else if (table == "platforms") {
            claims = checkPlatforms(readme);
        } else if (table == "hosts") {
            claims = checkHosts(readme);
        } else {
            std::cerr << "no table named " << table << "\n";
            return 2;
        }
        return teskurl_doc::report(claims);
    } catch (const NotUnderstood& error) {
        std::cout << "README.md: " << error.what() << "\n";
        return 1;
    }
}
