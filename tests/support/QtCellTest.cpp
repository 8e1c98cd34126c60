// QtCell.h: a cell's value on a Qt version, as HACKING.md ("Adding a test") defines the cells.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "QtCell.h"

namespace {

using teskurl_test::parseQtCell;
using teskurl_test::parseQtRelease;
using teskurl_test::qtCellValue;

struct CellCase {
    const char* cell;
    const char* running;
    const char* value;  // null where the cell says nothing for that Qt
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << '"' << c.cell << "\" on Qt " << c.running;
}

class QtCellValue : public ::testing::TestWithParam<CellCase> {};

TEST_P(QtCellValue, IsTheLatestKeyOfTheRunningMajorNotPastIt) {
    const CellCase& c = GetParam();
    const std::optional<std::string> value =
        qtCellValue(parseQtCell(c.cell), parseQtRelease(c.running));
    if (c.value == nullptr) {
        EXPECT_FALSE(value.has_value()) << *value;
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
}

constexpr const char* threeKeys = "Qt 5: a<br>Qt 6.4: b<br>Qt 6.8: c";

INSTANTIATE_TEST_SUITE_P(
    Cases, QtCellValue,
    ::testing::Values(
        // Each key from its version to the next key of its major.
        CellCase{threeKeys, "5.0.0", "a"}, CellCase{threeKeys, "5.15.8", "a"},
        CellCase{threeKeys, "6.4.2", "b"}, CellCase{threeKeys, "6.7.3", "b"},
        CellCase{threeKeys, "6.8.0", "c"}, CellCase{threeKeys, "6.9.1", "c"},
        // Before the first key of the major: nothing.
        CellCase{threeKeys, "6.3.2", nullptr},
        // A key holds within its own major only: Qt 5's value is not Qt 6.4's.
        CellCase{"Qt 5: a<br>Qt 6.8: b", "6.4.2", nullptr},
        CellCase{"Qt 5: a<br>Qt 6.8: b", "6.8.2", "b"}, CellCase{"Qt 6: b", "5.15.15", nullptr},
        CellCase{"Qt 5: a", "6.8.2", nullptr},
        // The display table's joiner row: empty again from 6.8 on.
        CellCase{"Qt 5: empty<br>Qt 6: `x`<br>Qt 6.8: empty", "5.15.8", "empty"},
        CellCase{"Qt 5: empty<br>Qt 6: `x`<br>Qt 6.8: empty", "6.4.2", "`x`"},
        CellCase{"Qt 5: empty<br>Qt 6: `x`<br>Qt 6.8: empty", "6.8.2", "empty"},
        // Keys to the patch, in any order.
        CellCase{"Qt 5.15.15: y<br>Qt 5: x", "5.15.8", "x"},
        CellCase{"Qt 5.15.15: y<br>Qt 5: x", "5.15.15", "y"},
        // A value for every version, whatever it starts with.
        CellCase{"`x`", "5.15.8", "`x`"}, CellCase{"`x`", "6.8.2", "`x`"},
        CellCase{"Qt's host", "6.4.2", "Qt's host"},
        CellCase{"accept, curl: refuse 10", "6.4.2", "accept, curl: refuse 10"}));

TEST(QtCell, RefusesAPartThatIsNotAKeyAndAValue) {
    for (const char* cell : {"Qt 5: a<br>b", "Qt 5: a<br>Qt x: b", "Qt 5: a<br>Qt 6.: b",
                             "Qt 5: a<br>Qt 6.4.2.1: b", "Qt 5: a<br>Qt 6 b"}) {
        SCOPED_TRACE(cell);
        EXPECT_THROW(parseQtCell(cell), std::invalid_argument);
    }
}

TEST(QtCell, ReadsVersionsOfOneToThreeParts) {
    EXPECT_EQ(parseQtRelease("6"), (teskurl_test::QtRelease{6, 0, 0}));
    EXPECT_EQ(parseQtRelease("6.8"), (teskurl_test::QtRelease{6, 8, 0}));
    EXPECT_EQ(parseQtRelease("5.15.15"), (teskurl_test::QtRelease{5, 15, 15}));
    for (const char* text : {"", "6.", ".8", "6..8", "6.8.2.1", "6.x", "v6"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseQtRelease(text), std::invalid_argument);
    }
}

}  // namespace
