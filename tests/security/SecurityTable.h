// The tables of docs/security.md, read from the page: each row's cells are a value, or one value
// per Qt version. A version key names the first version of its major that the value holds for:
// {"5": a, "6.4": b, "6.8": c} is a on every Qt 5, b on 6.4 to 6.7 and c from 6.8 on, and
// nothing on 6.0 to 6.3. The Node.js checks read the same tables as JSON, written by
// security_library_columns --tables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QtCell.h"
#include "SecurityDoc.h"

namespace teskurl_security {

using Version = teskurl_test::QtRelease;

// "6.8.2", "6.8" or "6".
inline Version parseVersion(const std::string& text) { return teskurl_test::parseQtRelease(text); }

inline std::string versionText(const Version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

// One cell: a value for every version, or values from the versions they name (QtCell.h), each
// value as valueOf() reads it.
using Cell = teskurl_test::QtCell;

struct Row {
    std::string name;
    std::vector<Cell> cells;
};

struct Table {
    std::vector<std::string> columns;
    std::vector<Row> rows;
    // The index of the column titled `title`; throws if there is none.
    std::size_t column(const std::string& title) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == title) {
                return i;
            }
        }
        throw std::invalid_argument("docs/security.md: no column \"" + title + "\"");
    }
};

// docs/security.md's tables, read from the page itself (SecurityDoc.h holds its text): the
// table under a "## " heading is the "| ... |" line before the first "|---" line, the column
// titles, and each following line that starts with "| `" or "| empty |", a row. Cells are split
// at each '|' outside backticks. A cell is `text` (\xHH in it stands for a byte), "empty" (the
// empty string), a plain word ("rejects", "refuse 5"), or one of those per Qt version: "Qt 5:
// `a`<br>Qt 6.4: `b`", where a key names the first version of its major that the value holds for.
class MarkdownTables {
  public:
    explicit MarkdownTables(const std::string& text) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    // The table under the heading `heading` ("## The table"); throws if it has no rows.
    Table table(const std::string& heading) const {
        Table result;
        bool inSection = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string& line = lines_[i];
            if (line.compare(0, 3, "## ") == 0) {
                if (inSection) {
                    break;
                }
                inSection = line == heading;
                continue;
            }
            if (!inSection) {
                continue;
            }
            if (line.compare(0, 4, "|---") == 0 && i > 0 && result.columns.empty()) {
                for (std::string title : cellsOf(lines_[i - 1])) {
                    title.erase(std::remove(title.begin(), title.end(), '`'), title.end());
                    result.columns.push_back(title);
                }
            } else if (!result.columns.empty() &&
                       (line.compare(0, 3, "| `") == 0 || line.compare(0, 9, "| empty |") == 0)) {
                Row row;
                const std::vector<std::string> cells = cellsOf(line);
                row.name = cells.front();
                for (const std::string& cell : cells) {
                    row.cells.push_back(cellOf(cell, row.name));
                }
                if (row.cells.size() != result.columns.size()) {
                    throw std::runtime_error("docs/security.md: " + row.name + " has " +
                                             std::to_string(row.cells.size()) + " cells, not " +
                                             std::to_string(result.columns.size()));
                }
                result.rows.push_back(row);
            }
        }
        if (result.rows.empty()) {
            throw std::runtime_error("docs/security.md: no table with rows under \"" + heading +
                                     "\"");
        }
        return result;
    }

  private:
    static std::string trimmed(const std::string& text) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) {
            return "";
        }
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // "| a | `b|c` |" as {"a", "`b|c`"}.
    static std::vector<std::string> cellsOf(const std::string& line) {
        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;
        for (std::size_t at = 1; at < line.size(); ++at) {
            const char c = line[at];
            if (c == '|' && !quoted) {
                cells.push_back(trimmed(cell));
                cell.clear();
                continue;
            }
            quoted = c == '`' ? !quoted : quoted;
            cell += c;
        }
        if (!trimmed(cell).empty() || quoted) {
            throw std::runtime_error("docs/security.md: a row that does not end in '|': " + line);
        }
        return cells;
    }

    // One value: `text` as its bytes, "empty" as the empty string, any other word as it is.
    static std::string valueOf(const std::string& written) {
        if (written == "empty") {
            return "";
        }
        if (written.size() < 2 || written.front() != '`' || written.back() != '`') {
            return written;
        }
        static const std::string digits = "0123456789abcdef";
        std::string value;
        for (std::size_t at = 1; at + 1 < written.size(); ++at) {
            if (written.compare(at, 2, "\\x") == 0 && at + 4 < written.size()) {
                const auto digit = [&](char c) {
                    return digits.find(c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c);
                };
                const std::size_t high = digit(written[at + 2]);
                const std::size_t low = digit(written[at + 3]);
                if (high != std::string::npos && low != std::string::npos) {
                    value += static_cast<char>(high * 16 + low);
                    at += 3;
                    continue;
                }
            }
            value += written[at];
        }
        return value;
    }

    static Cell cellOf(const std::string& written, const std::string& row) {
        Cell cell;
        try {
            cell = teskurl_test::parseQtCell(written);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error("docs/security.md, " + row + ": " + error.what());
        }
        cell.value = valueOf(cell.value);
        for (teskurl_test::QtCellValue& value : cell.values) {
            value.value = valueOf(value.value);
        }
        return cell;
    }

    std::vector<std::string> lines_;
};

// The table `name` ("table", "entries", "display") of docs/security.md; throws if it is missing
// or has no rows.
inline Table table(const std::string& name) {
    static const MarkdownTables page(securityDocText());
    static const std::pair<const char*, const char*> headings[] = {
        {"table", "## The table"},
        {"entries", "## Allow-list entries"},
        {"display", "## Showing a URL to a person"}};
    for (const auto& heading : headings) {
        if (name == heading.first) {
            return page.table(heading.second);
        }
    }
    throw std::runtime_error("docs/security.md: no table \"" + name + "\"");
}

// The names table() knows.
inline std::vector<std::string> tableNames() { return {"table", "entries", "display"}; }

// The cell's value on Qt `version`; false if the cell does not say.
inline bool valueAt(const Cell& cell, const Version& version, std::string& result) {
    const std::optional<std::string> value = teskurl_test::qtCellValue(cell, version);
    if (value) {
        result = *value;
    }
    return value.has_value();
}

// The versions a row's cells tell apart: each one a key names, and each Qt major that no key
// names, so that a reader of every Qt checks each value at least once.
inline std::vector<Version> versionsOf(const Row& row) {
    std::vector<Version> versions;
    const auto add = [&](const Version& version) {
        for (const Version& known : versions) {
            if (known == version) {
                return;
            }
        }
        versions.push_back(version);
    };
    for (const Cell& cell : row.cells) {
        for (const auto& value : cell.values) {
            add(value.from);
        }
    }
    for (const int major : {5, 6}) {
        bool named = false;
        for (const Version& version : versions) {
            named = named || version.major == major;
        }
        if (!named) {
            add(Version{major, 0, 0});
        }
    }
    return versions;
}

// Bytes as the table writes them: \xHH for a control character and DEL, so that a message
// shows what it compares.
inline std::string shown(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            result += "\\x";
            result += digits[byte >> 4];
            result += digits[byte & 15];
        } else {
            result += c;
        }
    }
    return result;
}

// Counts claims as the documentation checks do, and prints each one that fails.
class Claims {
  public:
    void check(const std::string& row, const std::string& column, const std::string& documented,
               const std::string& actual) {
        ++checked_;
        if (documented != actual) {
            ++wrong_;
            std::cout << "docs/security.md, " << row << ", " << column << ": documented \""
                      << shown(documented) << "\" but gives \"" << shown(actual) << "\"\n";
        }
    }
    void fail(const std::string& what) {
        ++checked_;
        ++wrong_;
        std::cout << "docs/security.md: " << what << "\n";
    }
    int report() const {
        std::cout << checked_ << " claims checked, " << wrong_ << " wrong\n";
        return checked_ > 0 && wrong_ == 0 ? 0 : 1;
    }

  private:
    int checked_ = 0;
    int wrong_ = 0;
};

}  // namespace teskurl_security
