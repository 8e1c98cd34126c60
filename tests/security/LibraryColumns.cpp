// The library's columns of docs/security.md's table, and the rule's decision, on the Qt major
// and the platform this is built for.
#include "HandOffRule.h"
#include "SecurityTable.h"
#include "SecurityTableRows.h"

#include <string>

namespace {

std::string decision(const Url& url) {
    const HandOff step = decideHandOff(url);
    if (step != HandOff::accepted) {
        return "refuse " + std::to_string(static_cast<int>(step));
    }
    return isWireForm(url) ? "accept" : "accept, curl: refuse 9";
}

}  // namespace

int main() {
    using namespace teskurl_security;
    Claims claims;
    for (const char* row : tableRows) {
        const auto found = cells(row);
        if (found.size() != columnCount) {
            claims.fail(std::string("a row without ") + std::to_string(columnCount) +
                        " cells: " + row);
            continue;
        }
        const std::string input = value(found[Column::input]);
        const std::string name = found[Column::input];
        const Url url(input);
        const struct {
            Column column;
            const char* title;
            std::string actual;
        } readings[] = {{Column::scheme, "getScheme()", url.getScheme()},
                        {Column::host, "getHost()", url.getHost()},
                        {Column::text, "toString()", url.toString()},
                        {Column::rule, "the rule", decision(url)}};
        for (const auto& reading : readings) {
            std::string documented;
            if (!valueOnQtMajor(found[reading.column], TESKURL_TEST_QT_MAJOR, documented)) {
                claims.fail(name + ", " + reading.title + ": no value for Qt " +
                            std::to_string(TESKURL_TEST_QT_MAJOR));
                continue;
            }
            claims.check(name, reading.title, documented, reading.actual);
        }
    }
    return claims.report();
}
