// The text limit is defined once, in the library; every other place that writes it down must
// give the number the library gives. The documents, the sources and the tests are searched for
// the phrases that name a byte count as the limit ("longer than N bytes", "at most N bytes",
// "exceed N UTF-8 bytes", a shell "limit=N") and for the formula the documents give for it, a
// ninth of 2^31 - 1; each must agree with the limit the library names. The change log is left out:
// its entries tell what each release did, in the numbers of their day.
//   teskurl_limit_mentions SOURCE_DIR
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TextLimit.h"

namespace fs = std::filesystem;

namespace {

std::size_t parseNumber(const std::string& text) {
    std::size_t number = 0;
    for (const char c : text) {
        if (c != ',') {
            number = number * 10 + static_cast<std::size_t>(c - '0');
        }
    }
    return number;
}

std::size_t lineOf(const std::string& text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " SOURCE_DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    const std::size_t limit = teskurl_test::textLimit();
    std::cout << "the library's limit: " << limit << " bytes\n";

    std::vector<fs::path> files = {root / "README.md", root / "HACKING.md", root / "BUILDING.md"};
    const std::set<std::string> extensions = {".h", ".cpp", ".md", ".cmake", ".sh", ".txt"};
    for (const char* folder : {"include", "src", "docs", "tests", "examples", "fuzz", "bench"}) {
        if (!fs::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && extensions.count(entry.path().extension().string())) {
                files.push_back(entry.path());
            }
        }
    }
    // Where the limit must be found: a phrase that stops matching would otherwise pass unseen.
    std::set<fs::path> mustMention = {root / "README.md", root / "include/tesk/format/url/Url.h",
                                      root / "tests/example/UrlinfoTests.cmake",
                                      root / "tests/example/urlinfo-failure.sh"};

    // Words may be parted by a line break and a comment's leader. Only numbers in the limit's
    // order of magnitude (hundreds of millions) are its mentions: "at most 253 bytes" is a DNS
    // name's length, another fact.
    const std::string gap = R"((?:\s|\*|//|#)+)";
    const std::regex phrase("(?:longer" + gap + "than|at" + gap + "most|exceeds?)" + gap +
                            "([0-9]{1,3}(?:,[0-9]{3}){2,}|[0-9]{7,})" + gap + "(?:UTF-8" + gap +
                            ")?bytes|\\blimit=([0-9]+)");
    const std::regex formula(R"(\(2\^31 - 1\) / 9)");
    const std::size_t formulaValue = ((std::size_t{1} << 31) - 1) / 9;

    int mentions = 0;
    int wrong = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::string name = fs::relative(file, root).generic_string();
        for (std::sregex_iterator match(text.begin(), text.end(), phrase), end; match != end;
             ++match) {
            const std::string number = (*match)[1].matched ? (*match)[1] : (*match)[2];
            ++mentions;
            mustMention.erase(file);
            if (parseNumber(number) != limit) {
                ++wrong;
                std::cout << name << ":"
                          << lineOf(text, static_cast<std::size_t>(match->position())) << ": \""
                          << match->str() << "\" is not the library's limit\n";
            }
        }
        std::smatch found;
        if (std::regex_search(text, found, formula)) {
            ++mentions;
            if (formulaValue != limit) {
                ++wrong;
                std::cout << name << ":" << lineOf(text, static_cast<std::size_t>(found.position()))
                          << ": (2^31 - 1) / 9 is " << formulaValue
                          << ", not the library's limit\n";
            }
        }
    }
    for (const fs::path& file : mustMention) {
        ++wrong;
        std::cout << fs::relative(file, root).generic_string() << ": names the limit nowhere\n";
    }
    std::cout << mentions << " mentions of the limit checked, " << wrong << " wrong\n";
    return wrong == 0 && mentions > 0 ? 0 : 1;
}
