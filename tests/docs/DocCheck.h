// Checks for code taken from the documentation: a value must show as the text the document
// claims for it.
#include <iostream>
#include <map>
#include <string>

namespace teskurl_doc {

inline int checked = 0;
inline int failed = 0;

inline std::string show(const std::string& text) { return '"' + text + '"'; }

inline std::string show(const std::map<std::string, std::string>& map) {
    std::string shown = "{";
    for (const auto& [key, value] : map) {
        shown += (shown.size() > 1 ? ", " : "") + show(key) + ": " + show(value);
    }
    return shown + "}";
}

template <typename Value>
void check(const char* what, const Value& value, const std::string& claim) {
    ++checked;
    const std::string shown = show(value);
    if (shown != claim) {
        ++failed;
        std::cout << "documented: " << what << "  // " << claim << "\n    but gives " << shown
                  << "\n";
    }
}

inline int report() {
    std::cout << checked << " claims checked, " << failed << " wrong\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace teskurl_doc
