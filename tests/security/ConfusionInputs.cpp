// Generates texts built to confuse one parser with another and writes, for each, what the
// library reads and what the rule of docs/security.md decides, as one JSON object a line.
// - urls: URL texts (schemes special and not, slashes and backslashes, user info, ports,
//   number-like labels in every notation, international labels, ASCII-form labels of any code
//   point, dots that are mapped or decoded, trailing dots, escaped delimiters, spaces and
//   controls, under top-level domains on Qt's list and off it);
// - entries: allow-list entries (names and addresses as above, with stray spaces, controls,
//   wildcards, empty labels and ASCII-form labels that a browser refuses), with what listedHost()
//   makes of each and whether mayOpen() then lets a file: URL with no host, or a share, through;
// - mutations: the inputs of docs/security.md's table with characters of the confusable set
//   inserted, deleted or swapped in, written as urls are.
// - labels: every code point alone as an ASCII-form label, written where the library decodes it.
// Usage: security_confusion_inputs urls|entries|mutations SEED COUNT
//        security_confusion_inputs labels
#include <tesk/format/url/HandOff.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SecurityTable.h"
#include "Unicode.h"

namespace {

using tesk::format::url::Url;
using namespace tesk::format::url::handoff;

// SplitMix64: the same sequence from a seed on every platform and standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename Item>
    const Item& pick(const std::vector<Item>& items) {
        return items[below(items.size())];
    }

  private:
    std::uint64_t state_;
};

// A label and its class of input; a plain name has none.
struct Label {
    const char* text;
    const char* kind;
};

const std::vector<const char*> schemes = {"http", "https", "HTTP", "hTtPs",   "ws",         "wss",
                                          "ftp",  "file",  "sc",   "foo+bar", "javascript", ""};
const std::vector<const char*> userInfos = {"user@",
                                            "user:pass@",
                                            "good.example@",
                                            "good.example\\@",
                                            "good.example:443@",
                                            "good.example%40@",
                                            "a@b@",
                                            "@",
                                            "good.example%5C@",
                                            "good.example%2F@",
                                            "good.example#@",
                                            "good.example?@",
                                            "good.example/@",
                                            "u%3Ap@",
                                            ":@",
                                            "user:@",
                                            "good.example%23@",
                                            "good.example%3F@",
                                            "good.example%2f@",
                                            "a b@"};
const std::vector<Label> labels = {{"good", nullptr},
                                   {"example", nullptr},
                                   {"evil", nullptr},
                                   {"com", nullptr},
                                   {"de", nullptr},
                                   {"localhost", nullptr},
                                   {"a-b", nullptr},
                                   {"GOOD", nullptr},
                                   {"xn--fa-hia", nullptr},
                                   {"xn--bcher-kva", nullptr},
                                   {"xn--", nullptr},
                                   {"0", "number"},
                                   {"1", "number"},
                                   {"127", "number"},
                                   {"255", "number"},
                                   {"256", "number"},
                                   {"0x7f", "number"},
                                   {"0X7F", "number"},
                                   {"0x", "number"},
                                   {"0x100000000", "number"},
                                   {"017", "number"},
                                   {"08", "number"},
                                   {"4294967295", "number"},
                                   {"4294967296", "number"},
                                   {"1e1", "number"},
                                   {"0xg", "number"},
                                   {"0b1", "number-binary-plus"},
                                   {"0B11", "number-binary-plus"},
                                   {"0b11111111", "number-binary-plus"},
                                   {"+1", "number-binary-plus"},
                                   {"+0x7f", "number-binary-plus"},
                                   {"+0", "number-binary-plus"},
                                   {"0b", "number-binary-plus"},
                                   {"0o7", "number-binary-plus"},
                                   {"a\u3002b", "dot-like"},
                                   {"a\uFF0Eb", "dot-like"},
                                   {"a\uFF61b", "dot-like"},
                                   {"a%E3%80%82b", "dot-like"},
                                   {"a%EF%BC%8Eb", "dot-like"},
                                   {"bücher", "international"},
                                   {"faß", "international"},
                                   {"straße", "international"},
                                   {"ΐ", "international"},
                                   {"ｇｏｏｄ", "international"},
                                   {"a\u200Db", "international"},
                                   {"a\u200Cb", "international"},
                                   {"\u00ADsoft", "international"},
                                   {"İ", "international"},
                                   {"ǅ", "international"},
                                   {"😀", "international"},
                                   {"א1", "international"},
                                   {"١٢٧", "international"},
                                   {"１２７", "international"},
                                   {"ⓖood", "international"},
                                   {"ſ", "international"},
                                   {"Ⅸ", "international"},
                                   {"a\u0301", "international"},
                                   {"%67ood", "escape"},
                                   {"%41", "escape"},
                                   {"a%2Fb", "escape"},
                                   {"a%5Cb", "escape"},
                                   {"a%40b", "escape"},
                                   {"a%3Ab", "escape"},
                                   {"a%23b", "escape"},
                                   {"a%3Fb", "escape"},
                                   {"%25", "escape"},
                                   {"%00", "escape"},
                                   {"a%20b", "escape"},
                                   {"a%2Eb", "escape"},
                                   {"%C3%BC", "escape"},
                                   {"%31%32%37", "escape"}};
const std::vector<const char*> labelSeparators = {".", ".", ".", ".", "。", "．", "｡", "%2E"};
// Top-level domains on Qt's list of those with safe registration rules, where Qt shows a
// name's Unicode form, and off it, where Qt keeps the ASCII form.
const std::vector<const char*> listedDomains = {"de", "com", "org", "jp"};
const std::vector<const char*> unlistedDomains = {"example", "test", "evil", "xyz"};

// The low 16 bits of the code points in generated ASCII-form labels: a decoder that keeps only
// those (Qt 5's) turns a code point above U+FFFF into one of these, delimiters among them.
const std::vector<char32_t> lowBits = {
    'a',    'b',    'e',    'g',    'o',    'd',    '0',    '1',    '.',    '/',    '@',
    ':',    '#',    '?',    '\\',   '%',    ' ',    '[',    ']',    0,      0x3002, 0xFF0E,
    0xFF61, 0x0301, 0x00DF, 0x200D, 0xFEFF, 0x00AD, 0x2044, 0xFF0F, 0x0130, 0x212A};
// Code points below U+10000 in generated ASCII-form labels: letters, and characters that a
// mapping turns into a dot, a letter or nothing.
const std::vector<char32_t> plainCodePoints = {'a',    'b',    'e',    'x',    '-',    '1',
                                               0x00E9, 0x00FC, 0x00DF, 0x3002, 0xFF0E, 0xFF61,
                                               0x0301, 0x200D, 0x2665, 0x03C2, 0xFB01};
// Code points above U+FFFF that are letters or symbols in their own right.
const std::vector<char32_t> astralCodePoints = {0x10040, 0x20061, 0x1F600, 0x1D400,
                                                0x1D7CE, 0x1F16A, 0x2F800, 0xE0041};
const std::vector<const char*> ipv6Hosts = {
    "[::1]", "[::ffff:127.0.0.1]", "[0:0::1]",       "[::127.0.0.1]", "[v1.x]",
    "[]",    "[::1%25eth0]",       "[::FFFF:7F00:1]"};
const std::vector<const char*> ports = {":80", ":443",   ":8080",  ":",
                                        ":0",  ":65535", ":65536", ":0x50",
                                        ":-1", ": 80",   ":80:80", ":80@evil.example",
                                        ":1e2"};
const std::vector<const char*> tails = {"",
                                        "/",
                                        "/p",
                                        "/a b",
                                        "/p?q=1#f",
                                        "?q",
                                        "#f",
                                        "/\\evil.example/",
                                        "\\evil.example",
                                        "?@evil.example",
                                        "#@evil.example",
                                        "/%2e%2e/",
                                        "/..%2f",
                                        "/%5Cevil.example"};
const std::vector<const char*> blanks = {" ",    "\t",   "\n",     "\r",     "\x01",
                                         "\x7F", "\x0B", "\u00A0", "\u3000", "\uFEFF"};

// What may stand in a host or in front of one and be read otherwise by another parser:
// delimiters, their escapes and look-alikes, dots that are mapped, spaces, controls and
// invisible characters, number prefixes, letters that a mapping changes, a code point above
// U+FFFF. The table's rows are mutated with these.
const std::vector<const char*> confusables = {
    "/",      "\\",     "@",      ":",      "#",      "?",      "%",      ".",    "。",   "．",
    "｡",      "[",      "]",      " ",      "\t",     "\r",     "\n",     "\x01", "\x7F", "\u00A0",
    "\u3000", "\uFEFF", "\u200B", "\u200C", "\u200D", "\u00AD", "\u202E", "%2E",  "%40",  "%2F",
    "%5C",    "%23",    "%3F",    "%00",    "%25",    "0x",     "0b",     "+",    "ß",    "ｇ",
    "Ａ",     "İ",      "ſ",      "\u0301", "𐁀",      "xn--",   "０",     "1",    "*"};

struct Input {
    std::string text;
    std::set<std::string> classes;
};

// The ASCII form ("xn--" and Punycode, RFC 3492) of a label, whatever its code points.
std::string punycode(const std::u32string& label) { return "xn--" + teskurl_test::punycode(label); }

// An ASCII-form label: either a word with code points above U+FFFF put in, or a few code
// points of all kinds. Its classes: "ace-astral" with a code point above U+FFFF, "ace"
// without, and "dot-like" with a dot that a mapping or a decoder makes.
std::string aceLabel(Random& random, std::set<std::string>& classes) {
    static const std::vector<const char*> words = {"evil", "good", "evilcom", "127001",
                                                   "ab",   "a",    "e",       "com"};
    const auto astral = [&random] {
        return static_cast<char32_t>(0x10000 * (1 + random.below(16)) + random.pick(lowBits));
    };
    std::u32string points;
    if (random.chance(40)) {
        for (const char* c = random.pick(words); *c != 0; ++c) {
            points += static_cast<char32_t>(*c);
        }
        const std::size_t count = 1 + random.below(2);
        for (std::size_t i = 0; i < count; ++i) {
            points.insert(random.below(points.size() + 1), 1, astral());
        }
    } else {
        const std::size_t count = 1 + random.below(5);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t which = random.below(10);
            points += which < 4   ? astral()
                      : which < 5 ? random.pick(astralCodePoints)
                                  : random.pick(plainCodePoints);
        }
    }
    bool aboveBmp = false;
    for (const char32_t c : points) {
        aboveBmp = aboveBmp || c > 0xFFFF;
        if (c == 0x3002 || c == 0xFF0E || c == 0xFF61) {
            classes.insert("dot-like");
        }
    }
    classes.insert(aboveBmp ? "ace-astral" : "ace");
    return punycode(points);
}

// A label that IDNA 2003 (Qt 5) decodes and a browser refuses: one that starts with a combining
// mark (of any block of Unicode 3.2), a Georgian capital, U+04C0, Arabic-Indic digits of both
// sets, or a pair of surrogates (which Qt 5 alone joins into one code point). Class
// "ace-refused".
std::string refusedAceLabel(Random& random, std::set<std::string>& classes) {
    static const std::vector<std::pair<char32_t, char32_t>> combiningMarks = {
        {0x0300, 0x034F},   {0x0360, 0x036F},   {0x0483, 0x0486},   {0x0488, 0x0489},
        {0x0591, 0x05A1},   {0x05A3, 0x05B9},   {0x05BB, 0x05BD},   {0x05BF, 0x05BF},
        {0x05C1, 0x05C2},   {0x05C4, 0x05C4},   {0x064B, 0x0655},   {0x0670, 0x0670},
        {0x06D6, 0x06DC},   {0x06DE, 0x06E4},   {0x06E7, 0x06E8},   {0x06EA, 0x06ED},
        {0x0711, 0x0711},   {0x0730, 0x074A},   {0x07A6, 0x07B0},   {0x0901, 0x0903},
        {0x093C, 0x093C},   {0x093E, 0x094D},   {0x0951, 0x0954},   {0x0962, 0x0963},
        {0x0981, 0x0983},   {0x09BC, 0x09BC},   {0x09BE, 0x09C4},   {0x09C7, 0x09C8},
        {0x09CB, 0x09CD},   {0x09D7, 0x09D7},   {0x09E2, 0x09E3},   {0x0A02, 0x0A02},
        {0x0A3C, 0x0A3C},   {0x0A3E, 0x0A42},   {0x0A47, 0x0A48},   {0x0A4B, 0x0A4D},
        {0x0A70, 0x0A71},   {0x0A81, 0x0A83},   {0x0ABC, 0x0ABC},   {0x0ABE, 0x0AC5},
        {0x0AC7, 0x0AC9},   {0x0ACB, 0x0ACD},   {0x0B01, 0x0B03},   {0x0B3C, 0x0B3C},
        {0x0B3E, 0x0B43},   {0x0B47, 0x0B48},   {0x0B4B, 0x0B4D},   {0x0B56, 0x0B57},
        {0x0B82, 0x0B82},   {0x0BBE, 0x0BC2},   {0x0BC6, 0x0BC8},   {0x0BCA, 0x0BCD},
        {0x0BD7, 0x0BD7},   {0x0C01, 0x0C03},   {0x0C3E, 0x0C44},   {0x0C46, 0x0C48},
        {0x0C4A, 0x0C4D},   {0x0C55, 0x0C56},   {0x0C82, 0x0C83},   {0x0CBE, 0x0CC4},
        {0x0CC6, 0x0CC8},   {0x0CCA, 0x0CCD},   {0x0CD5, 0x0CD6},   {0x0D02, 0x0D03},
        {0x0D3E, 0x0D43},   {0x0D46, 0x0D48},   {0x0D4A, 0x0D4D},   {0x0D57, 0x0D57},
        {0x0D82, 0x0D83},   {0x0DCA, 0x0DCA},   {0x0DCF, 0x0DD4},   {0x0DD6, 0x0DD6},
        {0x0DD8, 0x0DDF},   {0x0DF2, 0x0DF3},   {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},
        {0x0E47, 0x0E4E},   {0x0EB1, 0x0EB1},   {0x0EB4, 0x0EB9},   {0x0EBB, 0x0EBC},
        {0x0EC8, 0x0ECD},   {0x0F18, 0x0F19},   {0x0F35, 0x0F35},   {0x0F37, 0x0F37},
        {0x0F39, 0x0F39},   {0x0F3E, 0x0F3F},   {0x0F71, 0x0F84},   {0x0F86, 0x0F87},
        {0x0F90, 0x0F97},   {0x0F99, 0x0FBC},   {0x0FC6, 0x0FC6},   {0x102C, 0x1032},
        {0x1036, 0x1039},   {0x1056, 0x1059},   {0x1712, 0x1714},   {0x1732, 0x1734},
        {0x1752, 0x1753},   {0x1772, 0x1773},   {0x17B4, 0x17D3},   {0x180B, 0x180D},
        {0x18A9, 0x18A9},   {0x20D0, 0x20EA},   {0x302A, 0x302F},   {0x3099, 0x309A},
        {0xFB1E, 0xFB1E},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE23},   {0x1D165, 0x1D169},
        {0x1D16D, 0x1D172}, {0x1D17B, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD}};
    std::u32string points;
    const std::size_t which = random.below(5);
    if (which == 0) {
        const auto& range = random.pick(combiningMarks);
        points += static_cast<char32_t>(range.first + random.below(range.second - range.first + 1));
        points += U"ab";
    } else if (which == 1) {
        points += U'a';
        points += static_cast<char32_t>(0x10A0 + random.below(0x26));
    } else if (which == 2) {
        points += U"a\u04C0";
    } else if (which == 3) {
        points += static_cast<char32_t>(0x0660 + random.below(10));
        points += static_cast<char32_t>(0x06F0 + random.below(10));
    } else {
        points += static_cast<char32_t>(0xD800 + random.below(0x400));
        points += static_cast<char32_t>(0xDC00 + random.below(0x400));
    }
    classes.insert("ace-refused");
    return punycode(points);
}

// A top-level domain, on Qt's list or off it, after a dot.
std::string domain(Random& random, std::set<std::string>& classes) {
    if (random.chance(60)) {
        classes.insert("domain-listed");
        return std::string(".") + random.pick(listedDomains);
    }
    classes.insert("domain-unlisted");
    return std::string(".") + random.pick(unlistedDomains);
}

Input generate(Random& random) {
    Input input;
    std::string scheme = random.pick(schemes);
    if (scheme == "file") {
        input.classes.insert("file");
    } else if (scheme == "sc" || scheme == "foo+bar" || scheme == "javascript") {
        input.classes.insert("scheme-not-special");
    }
    // Half of them with the two slashes of an authority, so that many get as far as a host.
    std::string slashes = "//";
    if (random.chance(50)) {
        slashes.clear();
        const std::size_t slashCount = random.below(5);
        for (std::size_t i = 0; i < slashCount; ++i) {
            slashes += random.chance(75) ? '/' : '\\';
        }
    }
    if (slashes.find('\\') != std::string::npos) {
        input.classes.insert("backslash");
    }
    if (slashes != "//") {
        input.classes.insert("slashes");
    }
    std::string text = scheme.empty() ? slashes : scheme + ":" + slashes;
    if (random.chance(30)) {
        const std::string userInfo = random.pick(userInfos);
        text += userInfo;
        input.classes.insert("userinfo");
        if (userInfo.find('\\') != std::string::npos) {
            input.classes.insert("backslash");
        }
        if (userInfo.find('%') != std::string::npos) {
            input.classes.insert("escape");
        }
    }
    if (random.chance(5)) {
        text += random.pick(ipv6Hosts);
        input.classes.insert("ipv6");
    } else {
        const std::size_t labelCount = 1 + random.below(4);
        for (std::size_t i = 0; i < labelCount; ++i) {
            if (i > 0) {
                const std::string separator = random.pick(labelSeparators);
                text += separator;
                if (separator != ".") {
                    input.classes.insert(separator[0] == '%' ? "escape" : "international");
                }
            }
            if (random.chance(8)) {
                text += aceLabel(random, input.classes);
                continue;
            }
            const Label& label = random.pick(labels);
            text += label.text;
            if (label.kind != nullptr) {
                input.classes.insert(label.kind);
            }
        }
        if (random.chance(30)) {
            text += domain(random, input.classes);
        }
        if (random.chance(15)) {
            text += random.chance(80) ? "." : "..";
            input.classes.insert("trailing-dot");
        }
    }
    if (random.chance(25)) {
        text += random.pick(ports);
        input.classes.insert("port");
    }
    text += random.pick(tails);
    if (random.chance(20)) {
        const std::string blank = random.pick(blanks);
        const std::size_t where = random.below(3);
        if (where == 0) {
            text = blank + text;
        } else if (where == 1) {
            text += blank;
        } else {
            text.insert(random.below(text.size() + 1), blank);
        }
        input.classes.insert("space-control");
    }
    input.text = text;
    return input;
}

std::string json(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// An allow-list entry as a configuration file may hold it: a name or an address, sometimes with
// a stray space or control character, a wildcard, an empty label or a delimiter.
Input generateEntry(Random& random) {
    static const std::vector<const char*> written = {"good.com",
                                                     "GOOD.com",
                                                     "good.com.",
                                                     "faß.de",
                                                     "xn--fa-hia.de",
                                                     "bücher.de",
                                                     "xn--bcher-kva.de",
                                                     "faß.example",
                                                     "ｇｏｏｄ.com",
                                                     "good。com",
                                                     "a\u200Db.de",
                                                     "xn--b80i.jp",
                                                     "xn--e80ifaya.com",
                                                     "xn--ab-6l4n.de",
                                                     "xn--he9bs6i.com",
                                                     "xn--m3a.de",
                                                     "xn--a-6zg.de",
                                                     "xn--8hb20a.de",
                                                     "%67ood.com",
                                                     "localhost",
                                                     "127.0.0.1",
                                                     "127.1.",
                                                     "0x7f.1",
                                                     "1.2.3.4.5",
                                                     "256.1.1.1",
                                                     "::1",
                                                     "[::1]",
                                                     "0b1",
                                                     "+1",
                                                     "0b1.0b1.0b1.0b1",
                                                     "+0x7f.1",
                                                     "xn--"};
    static const std::vector<const char*> strays = {" ",  "\u00A0", "\u3000", "\r",  "\t",
                                                    "\n", "\x0B",   "\x7F",   "\x01"};
    static const std::vector<const char*> delimiters = {":443", "a@", "/x", "\\x", "#x", "?x"};
    Input input;
    std::string text;
    if (random.chance(60)) {
        text = random.pick(written);
    } else {
        const std::size_t labelCount = 1 + random.below(3);
        for (std::size_t i = 0; i < labelCount; ++i) {
            if (i > 0) {
                text += '.';
            }
            if (random.chance(15)) {
                text += refusedAceLabel(random, input.classes);
            } else if (random.chance(30)) {
                text += aceLabel(random, input.classes);
            } else {
                const Label& label = random.pick(labels);
                text += label.text;
                if (label.kind != nullptr) {
                    input.classes.insert(label.kind);
                }
            }
        }
        text += domain(random, input.classes);
    }
    if (random.chance(15)) {
        const std::string stray = random.pick(strays);
        const std::size_t where = random.below(3);
        text.insert(where == 0   ? 0
                    : where == 1 ? text.size()
                                 : random.below(text.size() + 1),
                    stray);
        input.classes.insert("space-control");
    }
    if (random.chance(10)) {
        const std::size_t where = random.below(3);
        text = where == 0 ? "*." + text : where == 1 ? text + ".*" : std::string("*");
        input.classes.insert("wildcard");
    }
    if (random.chance(10)) {
        const std::size_t where = random.below(4);
        const std::size_t dot = text.find('.');
        if (where == 0) {
            text = "." + text;
        } else if (where == 1 && dot != std::string::npos) {
            text.insert(dot, ".");
        } else if (where == 2) {
            text += "..";
        } else {
            text.clear();
        }
        input.classes.insert("empty-label");
    }
    if (random.chance(5)) {
        text += random.pick(delimiters);
        input.classes.insert("delimiter");
    }
    input.text = text;
    return input;
}

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string> codePoints(const std::string& text) {
    std::vector<std::string> points;
    for (const char c : text) {
        if (points.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            points.emplace_back();
        }
        points.back() += c;
    }
    return points;
}

// One of the table's inputs with one to three characters of the confusable set inserted, one
// of its characters deleted, or one swapped for a confusable.
Input mutate(Random& random, const std::vector<std::string>& rows) {
    Input input;
    std::vector<std::string> points = codePoints(random.pick(rows));
    const std::size_t edits = 1 + random.below(3);
    for (std::size_t i = 0; i < edits; ++i) {
        const std::size_t kind = points.empty() ? 0 : random.below(3);
        if (kind == 0) {
            points.insert(
                points.begin() + static_cast<std::ptrdiff_t>(random.below(points.size() + 1)),
                random.pick(confusables));
        } else if (kind == 1) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(random.below(points.size())));
        } else {
            points[random.below(points.size())] = random.pick(confusables);
        }
    }
    for (const auto& point : points) {
        input.text += point;
    }
    input.classes.insert("mutation");
    return input;
}

std::string classList(const Input& input) {
    std::string classes;
    for (const auto& name : input.classes) {
        classes += (classes.empty() ? "" : ",") + json(name);
    }
    return "[" + classes + "]";
}

void writeUrl(const Input& input) {
    const Url url(input.text);
    std::cout << "{\"input\":" << json(input.text) << ",\"classes\":" << classList(input)
              << ",\"scheme\":" << json(url.getScheme()) << ",\"host\":" << json(url.getHost())
              << ",\"text\":" << json(url.toString())
              << ",\"step\":" << static_cast<int>(decideHandOff(url))
              << ",\"wire\":" << (isWireForm(url) ? "true" : "false") << "}\n";
}

// What listedHost() makes of the entry (null when it refuses it), and whether mayOpen() with
// that on the list opens a file: URL with no host, or a Windows share.
void writeEntry(const Input& input) {
    // listedHost() throws nothing but std::bad_alloc: anything else ends the run, and the check.
    const std::optional<std::string> listed = listedHost(input.text);
    bool opensFile = false;
    bool opensShare = false;
    if (listed) {
        const std::set<std::string> list = {*listed};
        opensFile = mayOpen(Url("file:///etc/passwd"), list);
        opensShare = mayOpen(Url("file:////evil.com/share"), list);
    }
    std::cout << "{\"entry\":" << json(input.text) << ",\"classes\":" << classList(input)
              << ",\"listed\":" << (listed ? json(*listed) : std::string("null"))
              << ",\"opensFile\":" << (opensFile ? "true" : "false")
              << ",\"opensShare\":" << (opensShare ? "true" : "false") << "}\n";
}

// The ASCII form of a label of one code point c >= 0x80, by RFC 3492: no basic code points, so
// one delta, c - 128, written as a generalized variable-length integer from the initial bias.
std::string punycodeLabel(char32_t c) {
    const auto digit = [](unsigned d) {
        return static_cast<char>(d < 26 ? 'a' + d : '0' + d - 26);
    };
    std::string label = "xn--";
    unsigned long q = c - 0x80;
    for (unsigned k = 36;; k += 36) {
        const unsigned t = k <= 72 ? 1 : k >= 72 + 26 ? 26 : k - 72;
        if (q < t) {
            label += digit(static_cast<unsigned>(q));
            return label;
        }
        label += digit(static_cast<unsigned>(t + (q - t) % (36 - t)));
        q = (q - t) / (36 - t);
    }
}

// Every code point from U+0080 to U+10FFFF (surrogates too: an ASCII-form label can spell them)
// as the one character of an ASCII-form label below ".de": one line for each label that the
// library decodes, with its code point, whether it passes listedHost()'s label check and whether
// listedHost() lists it, and a last line with the number scanned.
void writeLabels() {
    unsigned long scanned = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c, ++scanned) {
        const std::string label = punycodeLabel(c);
        const Url url("https://" + label + ".de/");
        if (url.getHost().empty() || url.getHost() == label + ".de") {
            continue;
        }
        std::cout << "{\"codePoint\":" << static_cast<unsigned long>(c)
                  << ",\"label\":" << json(label) << ",\"host\":" << json(url.getHost())
                  << ",\"labelCheck\":" << (internal::decodesExactly(label) ? "true" : "false")
                  << ",\"listed\":" << (listedHost(label + ".de") ? "true" : "false") << "}\n";
    }
    std::cout << "{\"scanned\":" << scanned << "}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "labels") {
        writeLabels();
        return std::cout.good() ? 0 : 1;
    }
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "urls" && mode != "entries" && mode != "mutations") {
        std::cerr << "usage: security_confusion_inputs urls|entries|mutations SEED COUNT\n";
        return 2;
    }
    Random random(std::stoull(argv[2]));
    const unsigned long count = std::stoul(argv[3]);
    std::vector<std::string> rows;
    const teskurl_security::Table inputs = teskurl_security::table("table");
    for (const teskurl_security::Row& row : inputs.rows) {
        rows.push_back(row.cells[inputs.column("Input")].value);
    }
    // Inputs can repeat; each line stands for one draw.
    for (unsigned long i = 0; i < count; ++i) {
        if (mode == "urls") {
            writeUrl(generate(random));
        } else if (mode == "entries") {
            writeEntry(generateEntry(random));
        } else {
            writeUrl(mutate(random, rows));
        }
    }
    return std::cout.good() ? 0 : 1;
}
