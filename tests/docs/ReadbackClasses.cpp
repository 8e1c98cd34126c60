// The classes of Qt 5's host read-back failures go by one set of names: the first column of
// docs/host-readback.md's table must name each enumerator of LabelClass (src/EncodedLabel.h)
// but `exact`, which is no failure, and each of HostTextMark (src/SecondReading.h), once and
// nothing else; and each name, capitalised, must be part of the name of a test or of a table of
// rows in tests/unit/HostReadbackTest.cpp.
//   teskurl_readback_classes SOURCE_DIR
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int failures = 0;

void fail(const std::string& what) {
    ++failures;
    std::cout << what << "\n";
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot read " + path.string());
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The enumerators of the enum whose declaration starts with `opening` ("enum class LabelClass"),
// comments left out.
std::vector<std::string> enumerators(const std::string& source, const std::string& opening,
                                     const std::string& file) {
    std::vector<std::string> names;
    const auto at = source.find(opening);
    const auto open = at == std::string::npos ? at : source.find('{', at);
    const auto close = open == std::string::npos ? open : source.find("};", open);
    if (close == std::string::npos) {
        fail(file + ": no `" + opening + " { ... };`");
        return names;
    }
    const std::string body =
        std::regex_replace(source.substr(open + 1, close - open - 1), std::regex("//[^\n]*"), "");
    const std::regex enumerator(R"(([A-Za-z_]\w*)\s*(=[^,]*)?(,|$))");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), enumerator);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    if (names.empty()) {
        fail(file + ": `" + opening + "` has no enumerators");
    }
    return names;
}

// The first column of the table whose header starts with "| Class |": each cell one name in
// backquotes.
std::vector<std::string> tableClasses(const std::string& document) {
    std::vector<std::string> names;
    bool inTable = false;
    std::size_t row = 0;
    std::size_t from = 0;
    while (from < document.size()) {
        auto end = document.find('\n', from);
        if (end == std::string::npos) {
            end = document.size();
        }
        const std::string line = document.substr(from, end - from);
        from = end + 1;
        if (!inTable) {
            inTable = line.rfind("| Class |", 0) == 0;
            continue;
        }
        if (line.empty() || line[0] != '|') {
            break;
        }
        if (++row == 1) {
            continue;  // the separator row
        }
        std::smatch cell;
        if (std::regex_search(line, cell, std::regex(R"(^\| `(\w+)` \|)"))) {
            names.push_back(cell[1]);
        } else {
            fail("docs/host-readback.md: a row whose first cell is no `name`: " + line);
        }
    }
    if (names.empty()) {
        fail("docs/host-readback.md: no table headed \"| Class |\" with rows");
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " SOURCE_DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> expected;
    for (const std::string& name : enumerators(read(root / "src/EncodedLabel.h"),
                                               "enum class LabelClass", "src/EncodedLabel.h")) {
        if (name != "exact") {
            expected.push_back(name);
        }
    }
    for (const std::string& name : enumerators(read(root / "src/SecondReading.h"),
                                               "enum HostTextMark", "src/SecondReading.h")) {
        expected.push_back(name);
    }
    const std::vector<std::string> documented = tableClasses(read(root / "docs/host-readback.md"));

    const std::set<std::string> expectedSet(expected.begin(), expected.end());
    std::set<std::string> seen;
    for (const std::string& name : documented) {
        if (!seen.insert(name).second) {
            fail("docs/host-readback.md names `" + name + "` twice");
        }
        if (expectedSet.count(name) == 0) {
            fail("docs/host-readback.md names `" + name +
                 "`, which neither LabelClass nor HostTextMark has");
        }
    }
    for (const std::string& name : expected) {
        if (seen.count(name) == 0) {
            fail("docs/host-readback.md lacks the class `" + name + "`");
        }
    }

    // The names of the tests and of the tables of rows.
    const std::string tests = read(root / "tests/unit/HostReadbackTest.cpp");
    std::vector<std::string> testNames;
    const std::regex declaration(R"((INSTANTIATE_TEST_SUITE_P|TEST_P|TEST)\(\s*(\w+))");
    for (auto it = std::sregex_iterator(tests.begin(), tests.end(), declaration);
         it != std::sregex_iterator(); ++it) {
        testNames.push_back((*it)[2]);
    }
    for (const std::string& name : expected) {
        std::string capitalised = name;
        capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        bool named = false;
        for (const std::string& testName : testNames) {
            named = named || testName.find(capitalised) != std::string::npos;
        }
        if (!named) {
            fail("tests/unit/HostReadbackTest.cpp has no test or rows named for `" + name + "`");
        }
    }

    std::cout << documented.size() << " classes in docs/host-readback.md, " << expected.size()
              << " in LabelClass and HostTextMark, " << testNames.size()
              << " tests and tables of rows; " << failures << " disagreements\n";
    return failures == 0 ? 0 : 1;
}
