// The library's columns of docs/security.md's tables, the rule's decisions and the shown form
// of URLs, on the Qt version and the platform this runs on.
#include <tesk/format/url/HandOff.h>

#include <QtGlobal>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "SecurityTable.h"

namespace {

using tesk::format::url::Url;
using namespace tesk::format::url::handoff;

using namespace teskurl_security;

std::string decision(const Url& url) {
    const HandOff step = decideHandOff(url);
    if (step != HandOff::accepted) {
        return "refuse " + std::to_string(static_cast<int>(step));
    }
    return isWireForm(url) ? "accept" : "accept, curl: refuse 10";
}

// The cell of `row` under `title` on the running Qt, or a failed claim.
bool documented(Claims& claims, const Table& table, const Row& row, const std::string& title,
                const Version& version, std::string& value) {
    if (valueAt(row.cells[table.column(title)], version, value)) {
        return true;
    }
    claims.fail(row.name + ", " + title + ": no value for Qt " + versionText(version));
    return false;
}

void checkInputs(Claims& claims, const Version& version) {
    const Table inputs = table("table");
    for (const Row& row : inputs.rows) {
        std::string input;
        if (!documented(claims, inputs, row, "Input", version, input)) {
            continue;
        }
        const Url url(input);
        const struct {
            const char* title;
            std::string actual;
        } readings[] = {{"getScheme()", url.getScheme()},
                        {"getHost()", url.getHost()},
                        {"toString()", url.toString()},
                        {"Rule", decision(url)}};
        for (const auto& reading : readings) {
            std::string value;
            if (documented(claims, inputs, row, reading.title, version, value)) {
                claims.check(row.name, reading.title, value, reading.actual);
            }
        }
        // mayOpen is decideHandOff and the list: a list holding the host changes nothing else,
        // and a URL without a host matches no list, not even one holding the empty string.
        const bool accepted = decideHandOff(url) == HandOff::accepted;
        claims.check(row.name, "mayOpen() with its own host listed",
                     accepted && !url.getHost().empty() ? "true" : "false",
                     mayOpen(url, {url.getHost()}) ? "true" : "false");
        claims.check(row.name, "mayOpen() with another host listed", "false",
                     mayOpen(url, {url.getHost() + "x"}) ? "true" : "false");
    }
}

void checkEntries(Claims& claims, const Version& version) {
    const Table entries = table("entries");
    for (const Row& row : entries.rows) {
        std::string entry;
        std::string listed;
        if (!documented(claims, entries, row, "Entry", version, entry) ||
            !documented(claims, entries, row, "listedHost()", version, listed)) {
            continue;
        }
        const std::optional<std::string> made = listedHost(entry);
        claims.check(row.name, "listedHost()", listed, made ? *made : "refused");
        if (!made) {
            continue;
        }
        // What an entry lets through is a host with a name: never a local file or a share.
        for (const char* file : {"file:///etc/passwd", "file:////evil.com/share"}) {
            claims.check(row.name, std::string("mayOpen(") + file + ")", "false",
                         mayOpen(Url(file), {*made}) ? "true" : "false");
        }
        claims.check(row.name, "mayOpen() of https:// and the entry", "true",
                     mayOpen(Url("https://" + entry + "/"), {*made}) ? "true" : "false");
    }
}

// listedHost() refuses an entry longer than a name in DNS can be before it parses anything, so
// that no entry, however long, makes Url throw std::length_error.
void checkEntryLengths(Claims& claims) {
    const std::string label(63, 'a');
    const std::string longest = label + "." + label + "." + label + "." + std::string(61, 'b');
    const auto listed = [](const std::string& entry) {
        return listedHost(entry).value_or("refused");
    };
    claims.check("a name of 253 bytes", "listedHost()", longest, listed(longest));
    claims.check("a name of 253 bytes and a trailing dot", "listedHost()", longest + ".",
                 listed(longest + "."));
    claims.check("a name of 255 bytes", "listedHost()", "refused", listed(longest + ".b"));
    // 256 MiB: more than any Url takes, and than Qt 5 holds.
    claims.check("an entry of 256 MiB", "listedHost()", "refused",
                 listed(std::string(std::size_t{1} << 28, 'a')));
}

// The page's examples show a URL with forDisplay(url): no forDisplay takes a text, which would
// show the host as it is, without the policy of HostDisplay.h (escapeHidden does that, by name).
template <typename T, typename = void>
struct ForDisplayTakes : std::false_type {};
template <typename T>
struct ForDisplayTakes<T, std::void_t<decltype(forDisplay(std::declval<T>()))>> : std::true_type {};
static_assert(ForDisplayTakes<const Url&>::value && !ForDisplayTakes<const std::string&>::value &&
                  !ForDisplayTakes<const char*>::value,
              "forDisplay takes a Url, never a text");

void checkDisplay(Claims& claims, const Version& version) {
    const Table display = table("display");
    for (const Row& row : display.rows) {
        std::string input;
        std::string text;
        std::string shown;
        if (!documented(claims, display, row, "Input", version, input) ||
            !documented(claims, display, row, "toString()", version, text) ||
            !documented(claims, display, row, "Shown", version, shown)) {
            continue;
        }
        const Url url(input);
        claims.check(row.name, "toString()", text, url.toString());
        claims.check(row.name, "forDisplay()", shown, forDisplay(url));
        claims.check(row.name, "escapeHidden(toString())", shown, escapeHidden(url.toString()));
        // The shown text is the same URL: escaping hides nothing.
        claims.check(row.name, "toString() of the shown text", url.toString(),
                     Url(shown).toString());
    }
}

// `text` as a JSON string; throws where it is not UTF-8, which JSON cannot carry.
std::string jsonString(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = tesk::format::url::detail::utf8Sequence(text, at, c);
        if (length == 0) {
            throw std::runtime_error("docs/security.md: a cell that is not UTF-8: " + shown(text));
        }
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            json += "\\u00";
            json += digits[c >> 4];
            json += digits[c & 15];
        } else {
            json.append(text, at, length);
        }
        at += length;
    }
    return json + '"';
}

// The tables as the Node.js checks read them: {"table": {"columns": [...], "rows": [{"name":
// ..., "cells": [...]}]}, ...}, a cell a string or an object of one value per Qt version.
void writeTables() {
    std::string json = "{";
    for (const std::string& name : tableNames()) {
        const Table found = table(name);
        json += (json.size() > 1 ? ",\n" : "") + jsonString(name) + ": {\"columns\": [";
        for (std::size_t i = 0; i < found.columns.size(); ++i) {
            json += (i > 0 ? ", " : "") + jsonString(found.columns[i]);
        }
        json += "], \"rows\": [";
        for (std::size_t r = 0; r < found.rows.size(); ++r) {
            const Row& row = found.rows[r];
            json += std::string(r > 0 ? ",\n  " : "\n  ") + "{\"name\": " + jsonString(row.name) +
                    ", \"cells\": [";
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const Cell& cell = row.cells[c];
                json += c > 0 ? ", " : "";
                if (!cell.perVersion) {
                    json += jsonString(cell.value);
                    continue;
                }
                json += "{";
                for (std::size_t v = 0; v < cell.values.size(); ++v) {
                    json += (v > 0 ? ", " : "") + jsonString(cell.values[v].key) + ": " +
                            jsonString(cell.values[v].value);
                }
                json += "}";
            }
            json += "]}";
        }
        json += "]}";
    }
    std::cout << json << "}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--tables") {
        try {
            writeTables();
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
            return 1;
        }
        return std::cout.good() ? 0 : 1;
    }
    Claims claims;
    const Version version = parseVersion(qVersion());
    std::cout << "Qt " << versionText(version) << "\n";
    try {
        checkInputs(claims, version);
        checkEntries(claims, version);
        checkEntryLengths(claims);
        checkDisplay(claims, version);
    } catch (const std::exception& error) {
        claims.fail(error.what());
    }
    return claims.report();
}
