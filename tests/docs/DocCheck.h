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

// Fails unless every claim held and exactly `expected` ran: a document whose claims no longer
// read as claims (a comment reworded, a row cut) must not pass by checking less.
inline int report(int expected) {
    std::cout << checked << " claims checked, " << failed << " wrong\n";
    if (checked != expected) {
        std::cout << "expected " << expected << " claims\n";
        return 1;
    }
    return failed == 0 && checked > 0 ? 0 : 1;
}

}  // namespace teskurl_doc
