// The tables of docs/security.md as SecurityTests.cmake decoded them (SecurityTables.h): each
// row's cells are JSON, a string or an object of one value per Qt version, read here. A version
// key names the first version of its major that the value holds for: {"5": a, "6.4": b,
// "6.8": c} is a on every Qt 5, b on 6.4 to 6.7 and c from 6.8 on, and nothing on 6.0 to 6.3.
#pragma once

#include <cstddef>
#include <iostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SecurityTables.h"

namespace teskurl_security {

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool operator<(const Version& other) const {
        return std::tie(major, minor, patch) < std::tie(other.major, other.minor, other.patch);
    }
    bool operator==(const Version& other) const { return !(*this < other) && !(other < *this); }
};

// "6.8.2", "6.8" or "6".
inline Version parseVersion(const std::string& text) {
    Version version;
    int* const parts[] = {&version.major, &version.minor, &version.patch};
    std::size_t start = 0;
    for (int* part : parts) {
        const std::size_t end = text.find('.', start);
        *part = std::stoi(text.substr(start, end - start));
        if (end == std::string::npos) {
            return version;
        }
        start = end + 1;
    }
    throw std::invalid_argument("not a version: " + text);
}

inline std::string versionText(const Version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

// One cell: a value for every version, or values from the versions they name.
struct Cell {
    bool perVersion = false;
    std::string value;
    std::vector<std::pair<Version, std::string>> values;
};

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

// The JSON that SecurityTests.cmake writes: objects, arrays and strings only.
class JsonReader {
  public:
    explicit JsonReader(const char* text) : text_(text) {}

    std::string string() {
        expect('"');
        std::string result;
        while (text_[at_] != '"') {
            if (text_[at_] == '\0') {
                fail("an unterminated string");
            }
            if (text_[at_] != '\\') {
                result += text_[at_++];
                continue;
            }
            const char escaped = text_[++at_];
            ++at_;
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    result += escaped;
                    break;
                case 't':
                    result += '\t';
                    break;
                case 'u':
                    appendUtf8(result, codePoint());
                    break;
                default:
                    fail("an unknown escape");
            }
        }
        ++at_;
        return result;
    }

    // Calls `each` for every element of an array.
    template <typename Each>
    void array(Each each) {
        expect('[');
        if (peek() == ']') {
            ++at_;
            return;
        }
        do {
            each();
        } while (next(','));
        expect(']');
    }

    // Calls `each(key)` for every member of an object, positioned at its value.
    template <typename Each>
    void object(Each each) {
        expect('{');
        if (peek() == '}') {
            ++at_;
            return;
        }
        do {
            const std::string key = string();
            expect(':');
            each(key);
        } while (next(','));
        expect('}');
    }

    char peek() {
        while (text_[at_] == ' ' || text_[at_] == '\n') {
            ++at_;
        }
        return text_[at_];
    }

    void end() {
        if (peek() != '\0') {
            fail("text after the value");
        }
    }

  private:
    void expect(char c) {
        if (peek() != c) {
            fail(std::string("no '") + c + "'");
        }
        ++at_;
    }

    bool next(char c) {
        if (peek() != c) {
            return false;
        }
        ++at_;
        return true;
    }

    unsigned hex4() {
        static const std::string digits = "0123456789abcdef";
        unsigned value = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = text_[at_];
            const std::size_t digit = digits.find(c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c);
            if (c == '\0' || digit == std::string::npos) {
                fail("a bad \\u escape");
            }
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    }

    char32_t codePoint() {
        const unsigned first = hex4();
        if (first < 0xD800 || first > 0xDBFF) {
            return first;
        }
        if (text_[at_] != '\\' || text_[at_ + 1] != 'u') {
            fail("a lone surrogate");
        }
        at_ += 2;
        return 0x10000 + ((first - 0xD800) << 10) + (hex4() - 0xDC00);
    }

    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("SecurityTables.h: " + what + " at " + std::to_string(at_) +
                                 " of " + text_);
    }

    const char* text_;
    std::size_t at_ = 0;
};

// The table `name` ("table", "entries", "display"); throws if it is missing or has no rows.
inline Table table(const std::string& name) {
    for (const TableText& text : tableTexts) {
        if (name != text.name) {
            continue;
        }
        Table result;
        JsonReader columns(text.columns);
        columns.array([&] { result.columns.push_back(columns.string()); });
        columns.end();
        for (const char* rowText : text.rows) {
            JsonReader json(rowText);
            Row row;
            json.object([&](const std::string& key) {
                if (key == "name") {
                    row.name = json.string();
                    return;
                }
                json.array([&] {
                    Cell cell;
                    if (json.peek() == '"') {
                        cell.value = json.string();
                    } else {
                        cell.perVersion = true;
                        json.object([&](const std::string& version) {
                            cell.values.emplace_back(parseVersion(version), json.string());
                        });
                    }
                    row.cells.push_back(cell);
                });
            });
            json.end();
            if (row.cells.size() != result.columns.size()) {
                throw std::runtime_error("docs/security.md: " + row.name + " has " +
                                         std::to_string(row.cells.size()) + " cells, not " +
                                         std::to_string(result.columns.size()));
            }
            result.rows.push_back(row);
        }
        if (result.rows.empty()) {
            throw std::runtime_error("docs/security.md: the table \"" + name + "\" has no rows");
        }
        return result;
    }
    throw std::runtime_error("docs/security.md: no table \"" + name + "\"");
}

// The cell's value on Qt `version`; false if the cell does not say.
inline bool valueAt(const Cell& cell, const Version& version, std::string& result) {
    if (!cell.perVersion) {
        result = cell.value;
        return true;
    }
    const std::pair<Version, std::string>* best = nullptr;
    for (const auto& value : cell.values) {
        if (value.first.major == version.major && !(version < value.first) &&
            (!best || best->first < value.first)) {
            best = &value;
        }
    }
    if (best) {
        result = best->second;
    }
    return best != nullptr;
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
            add(value.first);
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
