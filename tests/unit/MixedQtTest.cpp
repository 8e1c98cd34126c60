// A client that links the other Qt major itself and uses QByteArray::toStdString, which Qt 5
// inlines into the client and Qt 6 exports. Exporting its own symbols (as a program with plugins
// does), the client would capture a call from a library built on the other Qt that went through
// that function, and the library's readers would return text read with the wrong data layout.
// Every reader must still return what it returns in any other process.
#include <gtest/gtest.h>
#include <tesk/format/url/Url.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <string>

namespace {

using tesk::format::url::Url;

TEST(MixedQtProcess, ClientsOwnQtCallsStillWork) {
    const QByteArray bytes("client");
    EXPECT_EQ(bytes.toStdString(), "client");
    EXPECT_EQ(QString::fromStdString("b\xc3\xbc").toStdString(), "b\xc3\xbc");
}

TEST(MixedQtProcess, EveryReaderReturnsItsText) {
    Url url("https://Example.COM/a%20b?k=v&x=%C3%A4#f");
    url.setQueryParameter("page", "2");
    EXPECT_EQ(url.getScheme(), "https");
    EXPECT_EQ(url.getHost(), "example.com");
    EXPECT_EQ(url.toString(), "https://example.com/a b?k=v&x=\xc3\xa4&page=2#f");
    const std::map<std::string, std::string> expected = {
        {"k", "v"}, {"page", "2"}, {"x", "\xc3\xa4"}};
    EXPECT_EQ(url.decodeQueryParameters(), expected);
    EXPECT_EQ(Url::fromUserInput("example.org/x").toString(), "http://example.org/x");
    EXPECT_EQ(Url::percentEncode("a b/\xc3\xa4"), "a%20b%2F%C3%A4");
}

}  // namespace
