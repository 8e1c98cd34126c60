// The rows of docs/security.md's table, read as the checks of its columns need them. A cell is
// `text` (\xHH in it stands for a byte), "empty", "rejects", a plain word or two ("accept",
// "refuse 5"), or one of those for each Qt major: "Qt 5: `a`<br>Qt 6: `b`".
#pragma once

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

namespace teskurl_security {

// The table's columns, in order.
enum Column : std::size_t {
    input,
    scheme,
    host,
    text,
    whatwgHostOfInput,
    whatwgHostOfText,
    curlHostOfText,
    rule,
    why,
    columnCount
};

inline std::string decodeByteEscapes(const std::string& cell) {
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string decoded;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell.compare(i, 2, "\\x") == 0 && i + 3 < cell.size() && hex(cell[i + 2]) &&
            hex(cell[i + 3])) {
            decoded += static_cast<char>(std::stoi(cell.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            decoded += cell[i];
        }
    }
    return decoded;
}

inline std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One value as the table writes it: `text` becomes its bytes, "empty" the empty string, any
// other word stays as it is.
inline std::string value(const std::string& written) {
    const std::string cell = trim(written);
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') {
        return decodeByteEscapes(cell.substr(1, cell.size() - 2));
    }
    if (cell == "empty") {
        return std::string();
    }
    return cell;
}

// The cell's value on Qt `major`; false if the cell does not say.
inline bool valueOnQtMajor(const std::string& cell, int major, std::string& result) {
    const std::string trimmed = trim(cell);
    if (trimmed.compare(0, 3, "Qt ") != 0) {
        result = value(trimmed);
        return true;
    }
    const std::string prefix = "Qt " + std::to_string(major) + ": ";
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        std::size_t end = trimmed.find("<br>", start);
        if (end == std::string::npos) {
            end = trimmed.size();
        }
        const std::string part = trimmed.substr(start, end - start);
        if (part.compare(0, prefix.size(), prefix) == 0) {
            result = value(part.substr(prefix.size()));
            return true;
        }
        start = end + 4;
    }
    return false;
}

// The cells of a row "| a | b |": split at each | outside backticks.
inline std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> found;
    std::string current;
    bool quoted = false;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const char c = row[i];
        if (c == '`') {
            quoted = !quoted;
        }
        if (c == '|' && !quoted) {
            found.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return found;
}

// Counts claims as the documentation checks do, and prints each one that fails.
class Claims {
  public:
    void check(const std::string& row, const char* column, const std::string& documented,
               const std::string& actual) {
        ++checked_;
        if (documented != actual) {
            ++wrong_;
            std::cout << "docs/security.md, " << row << ", " << column << ": documented \""
                      << documented << "\" but gives \"" << actual << "\"\n";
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
