// The library's columns of docs/security.md's tables, and the rule's decisions, on the Qt major
// and the platform this is built for.
#include <string>

#include "HandOffRule.h"
#include "SecurityTable.h"
#include "SecurityTableRows.h"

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
        const std::string name = trim(found[Column::input]);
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
        // mayOpen is decideHandOff and the list: a list holding the host changes nothing else.
        const bool listed = mayOpen(url, {url.getHost()});
        claims.check(name, "mayOpen() with its own host listed",
                     decideHandOff(url) == HandOff::accepted ? "true" : "false",
                     listed ? "true" : "false");
        claims.check(name, "mayOpen() with another host listed", "false",
                     mayOpen(url, {url.getHost() + "x"}) ? "true" : "false");
    }
    for (const char* row : entryRows) {
        const auto found = cells(row);
        std::string documented;
        if (found.size() != 5 || !valueOnQtMajor(found[1], TESKURL_TEST_QT_MAJOR, documented)) {
            claims.fail(std::string("an allow-list row not understood: ") + row);
            continue;
        }
        claims.check(trim(found[0]), "listedHost()", documented, listedHost(value(found[0])));
    }
    return claims.report();
}
