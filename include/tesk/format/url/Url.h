// SPDX-License-Identifier: MIT
/**
 * @file Url.h
 * @brief The TeskUrl library's one class, tesk::format::url::Url.
 *
 * Only standard-library types cross this interface. Every string is UTF-8 text.
 */
#ifndef TESK_FORMAT_URL_URL_H
#define TESK_FORMAT_URL_URL_H

#include <map>
#include <string>

/// @cond INTERNAL
// Written by hand, not generated, so that the one installed header serves every platform:
// a static build defines TESKURL_STATIC (the CMake package does this for its clients), the
// DLL build defines TESKURL_EXPORTS, and everything else is a client of the shared library.
#if defined(TESKURL_STATIC)
#define TESKURL_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(TESKURL_EXPORTS)
#define TESKURL_API __declspec(dllexport)
#else
#define TESKURL_API __declspec(dllimport)
#endif
#else
#define TESKURL_API __attribute__((visibility("default")))
#endif
/// @endcond

/// @cond INTERNAL
// Declared where Qt declares it: in the namespace of a Qt built with -qtnamespace, which
// defines QT_NAMESPACE for the code that includes Qt's headers first (the library does), and
// globally otherwise. Clients never use the type; only the library's code dereferences it.
#if defined(QT_NAMESPACE)
namespace QT_NAMESPACE {
class QUrl;
}
#else
class QUrl;
#endif
/// @endcond

namespace tesk {
namespace format {
namespace url {

/**
 * @brief A URL held as a value, behind an interface of standard strings.
 *
 * A `Url` is parsed from text in tolerant mode: text that does not parse is not reported, the
 * object simply holds an invalid URL, and the readers then return what the parser made of it
 * (most often empty strings). `Url` logs nothing.
 *
 * An invalid URL is one of two kinds. Where the URL lost part of its text (an invalid host, port,
 * user name or IPv6 literal, or characters a component cannot hold, as in `http://a b.com/`), the
 * writers leave the URL as it is, since what is left would make a different URL; a new scheme still
 * replaces an invalid one. Where every part is held and only their combination is invalid (`1a:b`,
 * a relative path with `:` before any `/`), the writers act on it as on any URL: `Url("1a:b")`
 * given the scheme `x` is `x:1a:b`.
 *
 * Every text argument is UTF-8; invalid sequences become U+FFFD, and a leading U+FEFF is kept
 * like any other character.
 *
 * Limits: a text argument may hold at most 238,609,294 bytes ((2^31 - 1) / 9), and so may the
 * query that setQueryParameter() makes, as it is written, escapes included. Qt 5 counts in int and
 * may percent-encode text twice, tripling it each time; near that limit it does not fail cleanly,
 * so the library throws `std::length_error` itself beyond it. Within it, text that grows past what
 * one Qt 5 string holds (about 2^30 UTF-16 units) gives `std::bad_alloc` from Qt, even with memory
 * free. percentEncode() has no limit of its own. No other exception passes through any member:
 * `std::bad_alloc` when memory runs out and `std::length_error` when a string would be too long.
 *
 * Copies are independent values. A moved-from `Url` is valid and behaves as an empty URL: its
 * readers return empty text, and a writer or an assignment gives it a URL again.
 *
 * Separate objects may be used from separate threads at the same time; one object must not be
 * written from one thread while another thread uses it.
 *
 * @code
 * #include <tesk/format/url/Url.h>
 *
 * tesk::format::url::Url url("https://Bücher.de/suche?q=rust&lang=de");
 * url.setQueryParameter("page", "2");
 * url.getHost();                // "bücher.de"
 * url.toString();               // "https://bücher.de/suche?q=rust&lang=de&page=2"
 * url.decodeQueryParameters();  // {"lang": "de", "page": "2", "q": "rust"}
 * tesk::format::url::Url::percentEncode("a b&c");  // "a%20b%26c"
 * @endcode
 */
class TESKURL_API Url {
  public:
    /// @brief Makes an empty URL: every reader returns empty text.
    /// @throws std::bad_alloc
    Url();

    /**
     * @brief Parses URL text in tolerant mode, which corrects common mistakes such as spaces or
     *        stray characters by percent-encoding them.
     * @param text UTF-8 text; invalid UTF-8 sequences are replaced by U+FFFD before parsing.
     *        Text that cannot be parsed gives an invalid URL, not an error: toString() then
     *        returns empty text, and the parts that did parse can still be read. A URL that is
     *        otherwise valid and whose IPv6 host holds a zone ID (the text after its `%`) that
     *        does not read back is empty: Qt takes any text up to the literal's last `]` as the
     *        zone ID and prints it as it is, so that `http://[::1%Vz]x[::1].1]:/` would print
     *        as text that does not parse. An invalid one stays as it is, its parts readable
     *        (`http://[::1%Vz]x[::1].1]:99999/` has the scheme `http` and the host
     *        `::1%Vz]x[::1].1`). Zone IDs that read back stay (`http://[fe80::1%25eth0]/`).
     * @throws std::length_error for text longer than 238,609,294 bytes.
     * @throws std::bad_alloc
     */
    explicit Url(const std::string& text);

    /// @brief Makes an independent copy: changing one object never changes the other.
    /// @param other The URL to copy; a moved-from one gives an empty URL.
    /// @throws std::bad_alloc
    Url(const Url& other);

    /// @brief Takes over the other object's URL without copying or allocating.
    /// @param other The URL to take; it is left empty.
    Url(Url&& other) noexcept;

    /// @brief Replaces this URL with a copy of the other's, reusing this object's storage.
    /// @param other The URL to copy; a moved-from one makes this URL empty.
    /// @return This object.
    /// @throws std::bad_alloc only when this object was moved from and needs storage again.
    Url& operator=(const Url& other);

    /// @brief Takes over the other object's URL and frees this object's old one.
    /// @param other The URL to take; it is left empty. Moving an object into itself changes
    ///        nothing.
    /// @return This object.
    Url& operator=(Url&& other) noexcept;

    /// @brief Frees the URL.
    ~Url();

    /**
     * @brief Makes a URL from text that a user typed as an address.
     *
     * Text that is already a URL is parsed as one; an absolute local path such as `/tmp/a b`
     * becomes a `file:` URL (the file system is never consulted); other text is taken as a web
     * address, `http://` and the text, so that its first segment is the host: `example.com/x`,
     * `localhost:8080`, and also a relative path such as `docs/readme.txt`, which gives
     * `http://docs/readme.txt`. Such an address gets the `ftp` scheme instead when the text up
     * to its first `.`, or the whole text if it has none, is `ftp` in any case: `ftp.example.org`
     * and `ftp` do (`ftp://ftp`), `user@ftp.example.org` does not
     * (`http://user@ftp.example.org`). Leading and trailing spaces are ignored. What a file path
     * gives depends on the platform: only on Windows do `C:\x` and `\\server\share` become
     * `file:` URLs (the README's "Platforms and Qt majors" table).
     * @param text UTF-8 text as typed.
     * @return The URL; invalid when no URL can be made of the text: an empty string, or text
     *         whose first segment cannot be a host, such as the relative paths `./x`, `../x` and
     *         `~/x`. Empty when the text gives an IPv6 host whose zone ID does not read back, as
     *         with the constructor.
     * @throws std::bad_alloc, std::length_error. When an allocation fails inside this call, Qt
     *         itself (5.15 and 6.4) leaks the memory of the URL it was parsing: its parsing
     *         constructor, which QUrl::fromUserInput uses, does not free it on that path.
     */
    [[nodiscard]] static Url fromUserInput(const std::string& text);

    /// @brief Reads the scheme.
    /// @return The scheme in lower case without the colon (`"https"`), or empty text when there
    ///         is none.
    /// @throws std::bad_alloc
    [[nodiscard]] std::string getScheme() const;

    /**
     * @brief Sets the scheme; the rest of the URL stays as it is.
     * @param scheme Text such as `"https"`, without the colon. Upper-case letters are lowered;
     *        empty text removes the scheme. A scheme that is not valid (it must start with a
     *        letter and hold only letters, digits, `+`, `-` and `.`) makes the URL invalid until a
     *        valid one is set. On a URL that lost part of its text, nothing changes: a new
     *        scheme mends only the error of an invalid scheme. Removing the scheme and setting
     *        it again gives the URL back (`urn:isbn:1` through `isbn:1`, which is invalid).
     * @throws std::bad_alloc, std::length_error
     */
    void setScheme(const std::string& scheme);

    /**
     * @brief Reads the host, fully decoded.
     *
     * One of three forms, each of which `Url(url.toString()).getHost()` gives again: Qt's host;
     * on Qt 5, where Qt's printed text of the URL reads otherwise (a dot other than `.`, a name
     * that does not print back), Qt's host of that text, each label Qt's own or Qt's Unicode form
     * of a label it kept in ASCII form
     * (`https://XN--9-e8t.xn--9Ａ.com．/` gives `"9お.xn--9a.com."`, where Qt's host is
     * `"xn--9-e8t.xn--9a.com."`); or, where Qt 5 cannot give the name that an ASCII-compatible
     * (`xn--`) label of the text spells, the name's ASCII form, every label of it, in lower
     * case: `http://xn--b80i.jp/` (the name 𠁡.jp) gives `"xn--b80i.jp"` on Qt 5, where Qt reads
     * `"a.jp"`, and `"𠁡.jp"` on Qt 6. docs/host-readback.md lists each way Qt 5 fails (a code
     * point above U+FFFF, a leading `[`, surrogate halves, Punycode that is not the shortest or is
     * cut short, another dot, a label that the preparation empties), with an example and what
     * Qt 5 and Qt 6 give. A label that the name's preparation removes (U+200B alone) makes the
     * URL invalid on either major, but as the last label after a dot, which Qt 6 reads as the
     * name's final dot (`https://x.%E2%80%8B/` gives `"x."` there, as Qt 6 itself does, and is
     * invalid on Qt 5). Qt 5 follows IDNA 2003, which keeps 41 capitals that browsers
     * lower-case (U+04C0, U+10A0 to U+10C5, U+2132, U+2183):
     * the host then is Qt's (`https://xn--a-6zg.de/` gives `"aႠ.de"`), and the rule of
     * docs/security.md refuses it on Qt 5.
     * @return An international domain name in Unicode where its top-level domain allows that
     *         (`"bücher.de"`; others keep their `xn--` form), an IPv6 address without brackets
     *         (`"::1"`), or empty text when there is no host.
     * @throws std::bad_alloc
     */
    [[nodiscard]] std::string getHost() const;

    /**
     * @brief Prints the whole URL in its pretty-decoded form.
     *
     * Unicode and spaces are shown as themselves where that is unambiguous, and percent escapes
     * are kept where they are needed: `http://a.example/x%20y%25` gives
     * `"http://a.example/x y%25"`, because the escape of the percent sign itself (`%25`) always
     * stays encoded. The host is written as getHost() gives it, so that the ASCII form stands
     * where the Unicode form would name another host; an IPv6 address is in brackets, the `%`
     * of its zone ID as `%25` (getHost() `"fe80::1%eth0"`, `http://[fe80::1%25eth0]/`).
     * @return The URL text, or empty text for an empty or invalid URL.
     * @throws std::bad_alloc
     */
    [[nodiscard]] std::string toString() const;

    /**
     * @brief Reads every query parameter.
     *
     * Items are split at `&` and their key and value at the first `=`; an item without `=` has an
     * empty value, and an empty item (`?&`, or `&&` between two items) is an entry with an empty
     * key and value, while a single trailing `&` adds none. Keys and values are decoded further
     * than toString() decodes them: the escapes of `&`, `=`, `#`, the double quote, `<`, `>`, the
     * backslash, `^`, the backquote, `{`, `|` and `}`, which toString() keeps, become those
     * characters. As in toString(), the escapes of `!`, `$`, `%`, the apostrophe, `(`, `)`, `*`,
     * `+`, `,`, `/`, `:`, `;`, `?`, `@`, `[` and `]` stay (`%25`, `%2B`), and so do those of
     * the C0 control characters U+0000 to U+001F and DEL (`%0A`, `%7F`), of the 66 Unicode
     * noncharacters U+FDD0 to U+FDEF and the last two code points of every plane (U+FFFE and
     * U+FFFF, U+1FFFE and U+1FFFF, and so on to U+10FFFF: `%EF%BF%BF`), although they are valid
     * UTF-8, and of bytes that are not UTF-8. Every other escape is decoded, those of the C1
     * control characters U+0080 to U+009F too (`%C2%85` becomes U+0085). `+` stays a plus sign,
     * it is not read as a space.
     * @return One entry per distinct key; when a key stands more than once, its first occurrence
     *         wins. The map is ordered by the bytes of the keys, so keys are case-sensitive and
     *         `"B"` comes before `"a"`. A URL without a query, or with an empty one, gives an empty
     *         map.
     * @throws std::bad_alloc, std::length_error
     */
    [[nodiscard]] std::map<std::string, std::string> decodeQueryParameters() const;

    /**
     * @brief Sets one query parameter: removes every item with this key (compared
     *        case-sensitively) and appends `key=value` as the last item.
     *
     * The other items keep their order and their place, empty items too (`http://h/?&a=1` given
     * `c=3` is `http://h/?&a=1&c=3`). A URL without a query gets one holding just this pair;
     * a URL that lost part of its text is left as it is (see the class description).
     *
     * Key and value are taken as pretty-decoded text, Qt's form for them, and read back in that
     * form. The delimiters `&` and `#` (and `=` in the key) are escaped, so text without `%`
     * and control characters reads back exactly as given. Each `%` is taken on its own. A `%XX`
     * escape stays an escape: it reads back decoded where the map decodes it (`%41` as `A`;
     * `%3D`, `%26` and `%23` as `=`, `&` and `#`) and in upper case where it does not (`%2b` as
     * `%2B`). A `%` that starts no escape reads back as `%25` (`50%` as `50%25`, so a key
     * `100%` is `100%25` in the map; `%41%` as `A%25`), a C0 control character or DEL as its
     * escape (a newline as `%0A`), and a C1 control character (U+0080 to U+009F) as given
     * (`"a\u0085b"`).
     * @param key The parameter's name, UTF-8.
     * @param value The parameter's value, UTF-8.
     * @throws std::length_error when the query it makes, as it is written (the items that
     *         remain, then `key=value`, with their `&` and `=` and every escape: a `&` in the
     *         value is the three bytes `%26`, a `%` that starts no escape the three of `%25`),
     *         would exceed 238,609,294 UTF-8 bytes; the URL is then unchanged, and later calls
     *         work on it as before.
     * @throws std::bad_alloc
     */
    void setQueryParameter(const std::string& key, const std::string& value);

    /**
     * @brief Percent-encodes bytes for use anywhere inside a URL, for example as a query value.
     *
     * ASCII letters and digits and `-`, `.`, `_`, `~` stay as they are; every other byte becomes
     * `%` and two upper-case hexadecimal digits: the space is `%20` (never `+`) and `%` is `%25`.
     * @param text The bytes to encode. They are encoded as given: UTF-8 text comes out as one
     *        escape per byte of each non-ASCII character, and bytes that are not valid UTF-8 are
     *        encoded unchanged too.
     * @return The encoded text, plain ASCII. Input of any size is encoded.
     * @throws std::bad_alloc, std::length_error
     */
    [[nodiscard]] static std::string percentEncode(const std::string& text);

  private:
    /// The URL this object owns alone, or null once it has been moved from. A raw pointer rather
    /// than a smart one keeps standard templates out of the exported class layout.
#if defined(QT_NAMESPACE)
    ::QT_NAMESPACE::QUrl* url_;
#else
    ::QUrl* url_;
#endif
};

}  // namespace url
}  // namespace format
}  // namespace tesk

#endif  // TESK_FORMAT_URL_URL_H
