// SPDX-License-Identifier: MIT
// Text that fromUserInput reads, as Qt reads it: trimmed, then a path, a URL or a web address.
#ifndef TESKURL_SRC_TYPEDTEXT_H
#define TESKURL_SRC_TYPEDTEXT_H

#include <cstddef>
#include <string>

namespace tesk {
namespace format {
namespace url {
namespace internal {

// [begin, end) of a text.
struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The text without the space that QString::trimmed() removes around it (QChar::isSpace:
// ASCII's, U+0085 and the separators of Unicode).
TextRange trimmedTypedText(const std::string& text);

// Whether any host that fromUserInput may read from the trimmed text may hold an
// ASCII-compatible label: the URL's host, the host of an authority at the start, or a share's
// host after two slashes or backslashes. Text with a backslash anywhere takes the full look.
bool typedHostsMayHoldEncodedLabel(const std::string& text, TextRange trimmed);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk

#endif
