// Builds against the public header alone: no Qt header may be reachable from here.
#if __has_include(<QUrl>) || __has_include(<QtCore/QUrl>)
#error "Qt headers are on the client's include path"
#endif

#include <tesk/format/url/Url.h>

#include <iostream>

int main() {
    tesk::format::url::Url url("https://example.com/search?q=a");
    url.setQueryParameter("page", tesk::format::url::Url::percentEncode("2 of 3"));
    const std::string expected = "https://example.com/search?q=a&page=2 of 3";
    if (url.toString() != expected || url.decodeQueryParameters().at("page") != "2 of 3") {
        std::cerr << "unexpected: " << url.toString() << '\n';
        return 1;
    }
    std::cout << url.toString() << '\n';
    return 0;
}
