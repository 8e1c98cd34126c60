// SPDX-License-Identifier: MIT
// Qt 5 only: the URL read again from its printed text, where the host's text holds what Qt 5
// reads so that its printed text does not give the URL back (another dot, a label the
// preparation empties).
#ifndef TESKURL_SRC_SECONDREADING_H
#define TESKURL_SRC_SECONDREADING_H

// clang-format off
#include <QtGlobal>
// clang-format on

#include <cstddef>

#include "Holder.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
namespace tesk {
namespace format {
namespace url {
namespace internal {

// What in a host's text Qt 5 reads so that its printed text does not give the URL back.
enum HostTextMark : unsigned {
    // A dot other than '.' (U+3002, U+FF0E, U+FF61).
    otherDot = 1,
    // A character that the preparation maps to nothing: a label of those alone comes out empty
    // (http://x.\u200B.example/ has the host x..example), and Qt 5 reads the printed text of a
    // host with an empty label as no URL.
    mappedToNothing = 2,
};

// The marks of [from, to), in UTF-8 or escaped.
unsigned hostTextMarks(const char* data, std::size_t from, std::size_t to);

// The marks of the parts of typed text that fromUserInput may read a host from.
unsigned userInputHostTextMarks(const char* data, std::size_t size);

// Where the marks hold another dot, or a character that the preparation removes and Qt's host
// an empty label, reads the URL again from its printed text, keeping Qt's ASCII form of the
// host where it is one; whether it did.
bool readAgainWhereMarked(Holder& holder, unsigned marks);

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
#endif

#endif
