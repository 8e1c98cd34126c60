// A table cell whose value differs by Qt version, as the documents write it (HACKING.md,
// "Adding a test"): "Qt 5: a<br>Qt 6.4: b<br>Qt 6.8: c". A key names the first version of its
// own major that its value holds for: that cell is a on every Qt 5, b on 6.4 to 6.7, c from 6.8
// on, and says nothing for 6.0 to 6.3; a key never reaches into another major. Header-only and
// free of Qt's headers, so that a check that does not link Qt can read such cells too.
#ifndef TESKURL_TESTS_QT_CELL_H
#define TESKURL_TESTS_QT_CELL_H

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace teskurl_test {

struct QtRelease {
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool operator<(const QtRelease& other) const {
        return std::tie(major, minor, patch) < std::tie(other.major, other.minor, other.patch);
    }
    bool operator==(const QtRelease& other) const { return !(*this < other) && !(other < *this); }
};

// "6.8.2", "6.8" or "6"; throws std::invalid_argument for anything else.
inline QtRelease parseQtRelease(const std::string& text) {
    QtRelease release;
    int* const parts[] = {&release.major, &release.minor, &release.patch};
    std::size_t start = 0;
    for (int* part : parts) {
        const std::size_t end = std::min(text.find('.', start), text.size());
        if (end == start || end - start > 4 || text.find_first_not_of("0123456789", start) < end) {
            throw std::invalid_argument("not a Qt version: \"" + text + "\"");
        }
        *part = std::stoi(text.substr(start, end - start));
        if (end == text.size()) {
            return release;
        }
        start = end + 1;
    }
    throw std::invalid_argument("not a Qt version: \"" + text + "\"");
}

// As QT_VERSION_CHECK and teskurl_test::qtVersion() number it.
inline QtRelease qtReleaseOf(int number) {
    return {(number >> 16) & 0xff, (number >> 8) & 0xff, number & 0xff};
}

struct QtCellValue {
    std::string key;  // as written: "6.4"
    QtRelease from;
    std::string value;  // the text after "Qt KEY: ", as written
};

struct QtCell {
    bool perVersion = false;
    std::string value;                // the whole text, where it is not per version
    std::vector<QtCellValue> values;  // in the order written, where it is
};

// A cell is per version where it starts "Qt ", a version and ": "; then every part between
// "<br>"s must be "Qt VERSION: value", else std::invalid_argument names the part. Any other
// text is one value for every version.
inline QtCell parseQtCell(const std::string& text) {
    QtCell cell;
    const std::size_t keyEnd = text.find_first_not_of("0123456789.", 3);
    if (text.compare(0, 3, "Qt ") != 0 || keyEnd == 3 || keyEnd == std::string::npos ||
        text.compare(keyEnd, 2, ": ") != 0) {
        cell.value = text;
        return cell;
    }
    cell.perVersion = true;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("<br>", start), text.size());
        const std::string part = text.substr(start, end - start);
        const std::size_t colon = part.find(": ");
        if (part.compare(0, 3, "Qt ") != 0 || colon == std::string::npos) {
            throw std::invalid_argument("\"" + part + "\" is not \"Qt VERSION: value\"");
        }
        const std::string key = part.substr(3, colon - 3);
        cell.values.push_back({key, parseQtRelease(key), part.substr(colon + 2)});
        start = end + 4;
    }
    return cell;
}

// The index in cell.values of the value on Qt `running`: of the keys of its major, the latest
// one not past it. None where no key of its major reaches it; 0 where the cell is not per
// version.
inline std::optional<std::size_t> qtCellChoice(const QtCell& cell, const QtRelease& running) {
    if (!cell.perVersion) {
        return 0;
    }
    std::optional<std::size_t> best;
    for (std::size_t at = 0; at < cell.values.size(); ++at) {
        const QtRelease& from = cell.values[at].from;
        if (from.major == running.major && !(running < from) &&
            (!best || cell.values[*best].from < from)) {
            best = at;
        }
    }
    return best;
}

// The value on Qt `running`, or none where the cell says nothing for it.
inline std::optional<std::string> qtCellValue(const QtCell& cell, const QtRelease& running) {
    const std::optional<std::size_t> choice = qtCellChoice(cell, running);
    if (!choice) {
        return std::nullopt;
    }
    return cell.perVersion ? cell.values[*choice].value : cell.value;
}

}  // namespace teskurl_test

#endif  // TESKURL_TESTS_QT_CELL_H
