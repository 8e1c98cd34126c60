// The libcurl column of docs/security.md's table: the host curl_url() reads from each
// toString() the table gives, on either Qt major, with the flags libcurl's transfers use for
// the URL they are given (CURLU_NON_SUPPORT_SCHEME, CURLU_GUESS_SCHEME). With the argument -,
// it reads one URL a line from standard input instead and writes the host of each, for the
// differential check.
#include <curl/curl.h>

#include <iostream>
#include <string>

#include "SecurityTable.h"
#include "SecurityTableRows.h"

namespace {

// "rejects" when libcurl refuses the URL, "empty" spelled as the table does when it has no
// host, the host otherwise.
std::string curlHost(const std::string& text) {
    CURLU* handle = curl_url();
    if (!handle) {
        return "curl_url() failed";
    }
    std::string result = "rejects";
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        const CURLUcode got = curl_url_get(handle, CURLUPART_HOST, &host, 0);
        result = got == CURLUE_OK ? std::string(host) : std::string();
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace teskurl_security;
    if (argc == 2 && std::string(argv[1]) == "-") {
        std::string line;
        while (std::getline(std::cin, line)) {
            const std::string host = curlHost(line);
            std::cout << (host.empty() ? "empty" : host) << '\n';
        }
        return std::cout.good() ? 0 : 1;
    }
    Claims claims;
    for (const char* row : tableRows) {
        const auto found = cells(row);
        if (found.size() != columnCount) {
            claims.fail(std::string("a row not understood: ") + row);
            continue;
        }
        for (const int major : {5, 6}) {
            std::string text;
            std::string documented;
            if (!valueOnQtMajor(found[Column::text], major, text) ||
                !valueOnQtMajor(found[Column::curlHostOfText], major, documented)) {
                claims.fail(trim(found[Column::input]) +
                            ": no toString() or libcurl value for Qt " + std::to_string(major));
                continue;
            }
            claims.check(trim(found[Column::input]) + " on Qt " + std::to_string(major),
                         "libcurl's host of toString()", documented, curlHost(text));
        }
    }
    return claims.report();
}
