// The value operations: copies, moves, assignment, and a moved-from object in every member.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <string>
#include <type_traits>
#include <utility>

namespace {

using tesk::format::url::Url;

// Checks that Url objects share no visible state by writing through one object and reading the
// other with toString(). Compile-time assertions come first, so a lost guarantee stops the build
// before a test can run. The next tests copy, assign and move URLs that start out live. The
// fixture then hands each of its tests a fresh pair, one object already moved from and one holding
// its URL, to read, write and copy between.
static_assert(!std::is_convertible_v<std::string, Url>, "the text constructor is explicit");
// std::vector moves its elements when it grows only if this holds; otherwise it copies a copyable
// type.
static_assert(std::is_nothrow_move_constructible_v<Url>);
static_assert(std::is_nothrow_move_assignable_v<Url>);
static_assert(std::is_nothrow_destructible_v<Url>);

TEST(ValueSemantics, CopyIsIndependentOfItsSource) {
    Url source("http://example.com/p?q=1");
    Url copy(source);
    copy.setScheme("https");
    EXPECT_EQ(source.toString(), "http://example.com/p?q=1");
    EXPECT_EQ(copy.toString(), "https://example.com/p?q=1");
    // The second write goes the other way: the copy must keep q=1 while the source takes q=2.
    source.setQueryParameter("q", "2");
    EXPECT_EQ(copy.toString(), "https://example.com/p?q=1");
}

TEST(ValueSemantics, CopyAssignmentIsIndependentOfItsSource) {
    Url source("http://example.com/");
    Url target("ftp://other.example/");
    target = source;
    EXPECT_EQ(target.toString(), "http://example.com/");
    target.setScheme("https");
    EXPECT_EQ(source.toString(), "http://example.com/");
    source.setScheme("ws");
    EXPECT_EQ(target.toString(), "https://example.com/");
}

TEST(ValueSemantics, SelfAssignmentChangesNothing) {
    Url url("http://example.com/p?a=1");
    const Url& alias = url;
    url = alias;
    EXPECT_EQ(url.toString(), "http://example.com/p?a=1");
    Url& same = url;
    // Source and target are one object, so an assignment that dropped the target's URL before
    // taking the source's would leave nothing to read back.
    url = std::move(same);
    EXPECT_EQ(url.toString(), "http://example.com/p?a=1");
}

TEST(ValueSemantics, MoveConstructionTakesTheUrlAndEmptiesTheSource) {
    Url source("http://example.com/p?a=1");
    Url moved(std::move(source));
    EXPECT_EQ(moved.toString(), "http://example.com/p?a=1");
    source = Url("http://again.example/");  // an emptied object takes a URL again
    EXPECT_EQ(source.toString(), "http://again.example/");
}

TEST(ValueSemantics, MoveAssignmentReplacesTheTarget) {
    Url source("http://example.com/");
    Url target("ftp://other.example/");
    target = std::move(source);
    EXPECT_EQ(target.toString(), "http://example.com/");
    Url emptied(std::move(target));
    target = std::move(source);  // both emptied: the null is passed on, nothing else happens
    EXPECT_EQ(target.toString(), "");
}

// A moved-from object behaves as an empty URL in every member, and writers and copies give it
// a URL of its own again.
class MovedFrom : public ::testing::Test {
  protected:
    MovedFrom() : holder(std::move(emptied)) {}
    // Must stay declared before holder: members are initialised in declaration order, and holder's
    // initialiser moves from this one.
    Url emptied{"http://example.com/p?a=1"};
    Url holder;
};

TEST_F(MovedFrom, ReadersGiveEmptyResults) {
    EXPECT_EQ(emptied.getScheme(), "");
    EXPECT_EQ(emptied.getHost(), "");
    EXPECT_EQ(emptied.toString(), "");
    EXPECT_TRUE(emptied.decodeQueryParameters().empty());
}

TEST_F(MovedFrom, SetSchemeStartsFromAnEmptyUrl) {
    emptied.setScheme("https");
    EXPECT_EQ(emptied.getScheme(), "https");
    // No host or path exists yet, so the text is the scheme and its colon, without slashes.
    EXPECT_EQ(emptied.toString(), "https:");
}

TEST_F(MovedFrom, SetQueryParameterStartsFromAnEmptyUrl) {
    emptied.setQueryParameter("k", "v");
    EXPECT_EQ(emptied.toString(), "?k=v");
}

TEST_F(MovedFrom, CopyOfItIsAnIndependentEmptyUrl) {
    Url copy(emptied);
    EXPECT_EQ(copy.toString(), "");
    // If copies of an emptied object shared one empty URL, this write would show up in emptied
    // below.
    copy.setScheme("http");
    EXPECT_EQ(copy.getScheme(), "http");
    EXPECT_EQ(emptied.getScheme(), "");
}

TEST_F(MovedFrom, CopyAssignmentFromItEmptiesTheTarget) {
    Url target("http://target.example/");
    target = emptied;
    EXPECT_EQ(target.toString(), "");
    target.setScheme("ftp");
    EXPECT_EQ(target.toString(), "ftp:");
}

TEST_F(MovedFrom, CopyAssignmentIntoItGivesItACopy) {
    // holder took this URL from emptied in the constructor, so the copy brings the original text
    // back while holder keeps its own.
    emptied = holder;
    EXPECT_EQ(emptied.toString(), "http://example.com/p?a=1");
    emptied.setScheme("https");
    EXPECT_EQ(holder.toString(), "http://example.com/p?a=1");
}

}  // namespace
