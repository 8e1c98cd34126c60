// SPDX-License-Identifier: MIT
// The table of inputs that could drive a terminal, and the check of what urlinfo made of them.
//
//   TerminalSafety --generate   writes one URL per line: every byte, every C1 control and every
//                               bidirectional control, raw and percent-encoded, in each part
//   TerminalSafety --check      reads urlinfo's output and fails, naming the line, where a line
//                               holds invalid UTF-8, a C0 or C1 control, DEL or a bidi control
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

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
    std::vector<char32_t> controls;
    for (char32_t c = 0x80; c <= 0x9F; ++c) {
        controls.push_back(c);
    }
    for (const char32_t c : {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                             0x2067, 0x2068, 0x2069}) {
        controls.push_back(c);
    }
    for (const char32_t c : controls) {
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

bool forbidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The code point of the UTF-8 sequence at `at` and its length, or length 0 where it is invalid.
// Written apart from urlinfo's own decoder on purpose: a check that shared it would share its
// faults.
std::size_t decode(const std::string& s, std::size_t at, char32_t& c) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    std::size_t length = 0;
    char32_t minimum = 0;
    if (b(0) < 0x80) {
        c = b(0);
        return 1;
    }
    if (b(0) >= 0xC2 && b(0) <= 0xDF) {
        length = 2, minimum = 0x80, c = b(0) & 0x1Fu;
    } else if (b(0) >= 0xE0 && b(0) <= 0xEF) {
        length = 3, minimum = 0x800, c = b(0) & 0x0Fu;
    } else if (b(0) >= 0xF0 && b(0) <= 0xF4) {
        length = 4, minimum = 0x10000, c = b(0) & 0x07u;
    } else {
        return 0;
    }
    if (at + length > s.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        c = (c << 6) | (b(i) & 0x3Fu);
    }
    return c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? 0 : length;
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
            const std::size_t length = decode(line, at, c);
            if (length == 0 || forbidden(c)) {
                std::cout << "line " << number << ", byte " << at << ": "
                          << (length == 0 ? "invalid UTF-8" : "a control character") << "\n";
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
