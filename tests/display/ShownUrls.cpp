// SPDX-License-Identifier: MIT
// Prints, for each URL, toString() and forDisplay() separated by a tab, one URL a line: those
// read from standard input (one a line), or with --generated those of the generated hosts of
// SpoofingHosts.h. display-readback.mjs reads them as a browser does.
#include <tesk/format/url/HostDisplay.h>
#include <tesk/format/url/Url.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "SpoofingHosts.h"

namespace {

void print(const std::string& text) {
    const tesk::format::url::Url parsed(text);
    const std::string shown = tesk::format::url::handoff::forDisplay(parsed);
    std::cout << parsed.toString() << '\t' << shown << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc > 1 && std::strcmp(argv[1], "--generated") == 0) {
        for (const std::string& host : spoofing::singleCodePointHosts()) {
            print("https://" + host + "/");
        }
        for (const std::string& host : spoofing::spoofedHosts(20261226, 20000)) {
            print("https://u@" + host + ":8080/p?q#f");
        }
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        print(line);
    }
    return 0;
}
