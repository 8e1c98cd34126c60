// SPDX-License-Identifier: MIT
// The table of inputs that could drive a terminal, and the check of what urlinfo made of them.
//
//   TerminalSafety --generate   writes one URL per line: every byte, and the ends of each run of
//                               characters beyond ASCII that hiddenFromPeople() finds (the C1
//                               and bidirectional controls, format characters, spaces...), raw
//                               and percent-encoded, in each part
//   TerminalSafety --check      reads urlinfo's output and fails, naming the line, where a line
//                               holds invalid UTF-8 or a character that hiddenFromPeople() finds
// The display table of docs/security.md checks the set itself, a character to a row.
#include <tesk/format/url/HandOff.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "Unicode.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using tesk::format::url::detail::utf8Sequence;
using tesk::format::url::handoff::hiddenFromPeople;

using teskurl_test::utf8;

std::string percentEncoded(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

int generate() {
    std::vector<std::string> pieces;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\n' && byte != '\r') {
            pieces.emplace_back(1, static_cast<char>(byte));
        }
    }
    pieces.emplace_back(1, '\0');
    // Every C1 control and bidirectional control, which drive a terminal; of the rest that
    // hiddenFromPeople() finds, the first and the last code point of each run (urlinfo asks the
    // same function, so the ends of the runs are where the two could part).
    std::vector<char32_t> characters;
    for (char32_t c = 0x80; c <= 0x9F; ++c) {
        characters.push_back(c);
    }
    for (const char32_t c : {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                             0x2067, 0x2068, 0x2069}) {
        characters.push_back(c);
    }
    for (char32_t c = 0xA0; c <= 0x10FFFF; ++c) {
        const bool end = !hiddenFromPeople(c - 1) || !hiddenFromPeople(c + 1);
        if (hiddenFromPeople(c) && end &&
            std::find(characters.begin(), characters.end(), c) == characters.end()) {
            characters.push_back(c);
        }
    }
    for (const char32_t c : characters) {
        pieces.push_back(utf8(c));
    }
    const std::size_t raw = pieces.size();
    for (std::size_t i = 0; i < raw; ++i) {
        pieces.push_back(percentEncoded(pieces[i]));
    }
    for (const std::string& piece : pieces) {
        // The path, a query key and value, and the fragment; then the host and user.
        std::cout << "http://h/a" << piece << "b?k" << piece << "=v" << piece << "#f" << piece
                  << "\n"
                  << "http://u" << piece << "@h" << piece << ".example/\n";
    }
    return 0;
}

int check() {
    std::string line;
    unsigned long number = 0;
    unsigned long lines = 0;
    int problems = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        ++lines;
        for (std::size_t at = 0; at < line.size();) {
            char32_t c = 0;
            const std::size_t length = utf8Sequence(line, at, c);
            if (length == 0 || hiddenFromPeople(c)) {
                std::cout << "line " << number << ", byte " << at << ": "
                          << (length == 0 ? "invalid UTF-8" : "a hidden character") << "\n";
                ++problems;
                break;
            }
            at += length;
        }
    }
    std::cout << lines << " lines checked, " << problems << " unsafe\n";
    return problems == 0 && lines > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Bytes as they are: text mode would end the input at 0x1A and add \r to the output.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode == "--generate") {
        return generate();
    }
    if (mode == "--check") {
        return check();
    }
    std::cerr << "usage: TerminalSafety --generate | --check\n";
    return 2;
}
