// The host read-back scan: code points from U+0080 to U+10FFFF, alone and between ASCII
// letters, in Unicode and in ASCII-compatible (xn--) form, as a whole name and as a label, with
// each kind of dot between labels and at the end, through Url(text) and Url::fromUserInput; a
// character above U+FFFF also as its UTF-16 halves' Punycode after a leading delimiter.
// For each valid URL, getHost() must be Qt's host, Qt's host of the name with '.' for its dots,
// or the text's ASCII form, and Url(toString()) must give the same host and text again. The
// URLs that the rule of docs/security.md accepts are written to stdout ("host\ttext\tinput\tcode
// point" a line) for a WHATWG parser to read (scan.mjs); the counts go to stderr.
//
//   host_scan [--all | --seed=N --sample=K] [--shard=I/N]
//
// Without --all: every code point above U+FFFF whose low 16 bits are ASCII, the dots, those
// that Qt 5 and browsers map differently, and K code points drawn with the seed.
#include <tesk/format/url/HandOff.h>

#include <QString>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "Unicode.h"

namespace rule = tesk::format::url::handoff;

namespace {

using teskurl_test::utf8;

std::string punycode(const std::u32string& label) { return "xn--" + teskurl_test::punycode(label); }

std::string qtHost(const QUrl& url) { return url.host(QUrl::FullyDecoded).toStdString(); }

struct Counts {
    unsigned long long texts = 0;
    unsigned long long valid = 0;
    unsigned long long asQt = 0;
    unsigned long long asQtWithDots = 0;
    unsigned long long asAscii = 0;
    unsigned long long notReadBack = 0;
    unsigned long long accepted = 0;
};

Counts counts;
int reported = 0;
// What this code point's texts have written already: Url(text) and fromUserInput often print
// the same URL.
std::set<std::string> written;

void fail(const std::string& what, const std::string& text, const std::string& detail) {
    ++counts.notReadBack;
    if (++reported <= 20) {
        std::cerr << what << ": " << text << " -> " << detail << "\n";
    }
}

// One text through one way in. `ascii` is the text's ASCII form of the name; `dotted` the same
// text with '.' for each other dot.
void check(char32_t point, const std::string& text, const std::string& dotted,
           const std::string& ascii, bool userInput) {
    ++counts.texts;
    using tesk::format::url::Url;
    const Url url = userInput ? Url::fromUserInput(text) : Url(text);
    const std::string printed = url.toString();
    if (printed.empty()) {
        return;
    }
    ++counts.valid;
    const auto reference = [&](const std::string& t) {
        const QString converted = QString::fromStdString(t);
        return userInput ? QUrl::fromUserInput(converted) : QUrl(converted, QUrl::TolerantMode);
    };
    const std::string host = url.getHost();
    if (host == qtHost(reference(text))) {
        ++counts.asQt;
    } else if (host == qtHost(reference(dotted))) {
        ++counts.asQtWithDots;
    } else if (host == ascii) {
        ++counts.asAscii;
    } else {
        fail("neither Qt's host nor the ASCII form", text, host);
        return;
    }
    const Url reread(printed);
    if (reread.getHost() != host || reread.toString() != printed) {
        fail("does not read back", text, host + " | " + printed + " | " + reread.getHost());
        return;
    }
    if (rule::decideHandOff(url) == rule::HandOff::accepted) {
        ++counts.accepted;
        // The text as a browser would be given it: what fromUserInput reads as a name, after
        // the scheme it would take.
        const std::string given = userInput ? "http://" + text : text;
        if (written.insert(host + '\t' + printed + '\t' + given).second) {
            std::cout << host << '\t' << printed << '\t' << given << '\t'
                      << static_cast<unsigned long>(point) << '\n';
        }
    }
}

const char* const dots[] = {".", "\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBD\xA1"};

void scanCodePoint(char32_t c) {
    written.clear();
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    for (const std::u32string& label : {std::u32string{c}, std::u32string{U'a', c, U'b'}}) {
        const std::string ace = punycode(label);
        std::vector<std::pair<std::string, std::string>> forms;  // text form, ASCII form
        forms.emplace_back(ace, ace);
        if (!surrogate) {
            const std::string unicode = utf8(label);
            forms.emplace_back(unicode, QUrl::toAce(QString::fromStdString(unicode)).toStdString());
        }
        if (c > 0xFFFF && label.size() == 1) {
            // The UTF-16 halves' Punycode after a delimiter that no basic code point precedes:
            // RFC 3492's decoder refuses it, Qt 5's reads the halves, and so the character.
            const std::u32string halves{0xD800 + ((c - 0x10000) >> 10), 0xDC00 + (c & 0x3FF)};
            const std::string delimited = "xn---" + teskurl_test::punycode(halves);
            forms.emplace_back(delimited, delimited);
        }
        for (const auto& form : forms) {
            // name, the same with '.' for its dots, its ASCII form
            std::vector<std::string> names[3];
            const auto add = [&](const std::string& name, const std::string& dotted,
                                 const std::string& ascii) {
                names[0].push_back(name);
                names[1].push_back(dotted);
                names[2].push_back(ascii);
            };
            add(form.first, form.first, form.second);
            for (const char* dot : dots) {
                // The label alone before a dot: Qt 5 reads "[." of a lost label as brackets.
                add(form.first + dot, form.first + ".", form.second + ".");
                add(form.first + dot + "de", form.first + ".de", form.second + ".de");
                add(form.first + ".de" + dot, form.first + ".de.", form.second + ".de.");
            }
            for (std::size_t i = 0; i < names[0].size(); ++i) {
                if (i > 0 && names[0][i] == names[0][i - 1]) {
                    continue;
                }
                check(c, "http://" + names[0][i] + "/", "http://" + names[1][i] + "/", names[2][i],
                      false);
                check(c, names[0][i], names[1][i], names[2][i], true);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool all = false;
    unsigned long seed = 20261226;
    unsigned long sample = 2000;
    unsigned shard = 0;
    unsigned shards = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--all") {
            all = true;
        } else if (arg.rfind("--seed=", 0) == 0) {
            seed = std::stoul(arg.substr(7));
        } else if (arg.rfind("--sample=", 0) == 0) {
            sample = std::stoul(arg.substr(9));
        } else if (arg.rfind("--shard=", 0) == 0) {
            shard = static_cast<unsigned>(std::stoul(arg.substr(8)));
            shards = static_cast<unsigned>(std::stoul(arg.substr(arg.find('/') + 1)));
        } else {
            std::cerr << "usage: host_scan [--all | --seed=N --sample=K] [--shard=I/N]\n";
            return 2;
        }
    }
    std::set<char32_t> points;
    if (all) {
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            points.insert(c);
        }
    } else {
        for (char32_t plane = 1; plane <= 16; ++plane) {
            for (char32_t low = 0; low < 0x80; ++low) {
                points.insert(plane << 16 | low);
            }
        }
        points.insert({0x3002, 0xFF0E, 0xFF61});
        // Those that Qt 5's IDNA 2003 and browsers map differently (scan.mjs).
        points.insert({0xDF, 0x3C2, 0x200C, 0x200D, 0x4C0, 0x2132, 0x2183});
        for (char32_t c = 0x10A0; c <= 0x10C5; ++c) {
            points.insert(c);
        }
        std::uint64_t state = seed;
        for (unsigned long i = 0; i < sample; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            points.insert(0x80 + static_cast<char32_t>((state >> 33) % (0x110000 - 0x80)));
        }
    }
    std::ios::sync_with_stdio(false);
    unsigned index = 0;
    for (const char32_t c : points) {
        if (index++ % shards == shard) {
            scanCodePoint(c);
        }
    }
    std::cout.flush();
    std::fprintf(stderr,
                 "{\"codePoints\":%zu,\"texts\":%llu,\"valid\":%llu,\"asQt\":%llu,"
                 "\"asQtWithDots\":%llu,\"asAscii\":%llu,\"notReadBack\":%llu,\"accepted\":%llu}\n",
                 points.size() / shards + (shard < points.size() % shards ? 1 : 0), counts.texts,
                 counts.valid, counts.asQt, counts.asQtWithDots, counts.asAscii, counts.notReadBack,
                 counts.accepted);
    return counts.notReadBack == 0 ? 0 : 1;
}
