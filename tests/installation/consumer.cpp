// Builds against the public headers alone (Url.h and the hand-off rule's HandOff.h): no Qt header
// may be reachable from here.
#if __has_include(<QUrl>) || __has_include(<QtCore/QUrl>)
#error "Qt headers are on the client's include path"
#endif

#include <tesk/format/url/HandOff.h>
#include <tesk/format/url/Url.h>

#include <iostream>

// Exit status 1 means one of the two groups of checks failed, with the reason on stderr; 0 means
// both passed.
int main() {
    tesk::format::url::Url url("https://example.com/search?q=a");
    url.setQueryParameter("page", tesk::format::url::Url::percentEncode("2 of 3"));
    // The value goes in percent-encoded, yet toString() is expected to show its spaces bare; the
    // isWireForm(url) check below relies on that same text being refused.
    const std::string expected = "https://example.com/search?q=a&page=2 of 3";
    // The text is compared first, so at("page") is reached only once the parameter is known to be
    // in the URL.
    if (url.toString() != expected || url.decodeQueryParameters().at("page") != "2 of 3") {
        std::cerr << "unexpected: " << url.toString() << '\n';
        return 1;
    }
    // The rule decides as docs/security.md says, from the installed header.
    namespace handoff = tesk::format::url::handoff;
    using tesk::format::url::Url;
    const auto listed = handoff::listedHost("Example.COM");
    // `!listed` must stay first, since later operands dereference it. The bytes E2 80 AE are
    // U+202E, a bidirectional override, expected back as %E2%80%AE; forDisplay() must also turn
    // the host's two Cyrillic letters (U+043E) into its xn-- form.
    if (!listed || *listed != "example.com" || !handoff::mayOpen(url, {*listed}) ||
        handoff::mayOpen(Url("file:///etc/passwd"), {*listed}) ||
        handoff::listedHost("*.example.com") ||
        handoff::decideHandOff(Url("http:evil.com/")) != handoff::HandOff::emptyHost ||
        handoff::decideHandOff(Url("http://127.1./")) != handoff::HandOff::numberLikeHost ||
        handoff::isWireForm(url) || !handoff::isWireForm(Url("https://example.com/a")) ||
        handoff::escapeHidden("https://example.com/\xE2\x80\xAEx") !=
            "https://example.com/%E2%80%AEx" ||
        handoff::forDisplay(Url("https://g\xD0\xBE\xD0\xBEgle.com/\xE2\x80\xAEx")) !=
            "https://xn--ggle-55da.com/%E2%80%AEx") {
        std::cerr << "the hand-off rule decides otherwise than documented\n";
        return 1;
    }
    std::cout << url.toString() << '\n';
    return 0;
}
