// Generates URL texts built to confuse one parser with another (schemes special and not,
// slashes and backslashes, user info, ports, number-like and international labels, trailing
// dots, escaped delimiters, spaces and controls) and writes, for each, what the library reads
// and what the rule of docs/security.md decides, as one JSON object a line.
// Usage: security_confusion_inputs SEED COUNT
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "HandOffRule.h"

namespace {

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
const std::vector<const char*> labelSeparators = {".", ".", ".", ".", "。", "．", "%2E"};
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

struct Input {
    std::string text;
    std::set<std::string> classes;
};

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
            const Label& label = random.pick(labels);
            text += label.text;
            if (label.kind != nullptr) {
                input.classes.insert(label.kind);
            }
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: security_confusion_inputs SEED COUNT\n";
        return 2;
    }
    Random random(std::stoull(argv[1]));
    const unsigned long count = std::stoul(argv[2]);
    for (unsigned long i = 0; i < count; ++i) {
        const Input input = generate(random);
        // Inputs can repeat; each line stands for one draw.
        const Url url(input.text);
        std::string classes;
        for (const auto& name : input.classes) {
            classes += (classes.empty() ? "" : ",") + json(name);
        }
        std::cout << "{\"input\":" << json(input.text) << ",\"classes\":[" << classes
                  << "],\"scheme\":" << json(url.getScheme()) << ",\"host\":" << json(url.getHost())
                  << ",\"text\":" << json(url.toString())
                  << ",\"step\":" << static_cast<int>(decideHandOff(url))
                  << ",\"wire\":" << (isWireForm(url) ? "true" : "false") << "}\n";
    }
    return 0;
}
