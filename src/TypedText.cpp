// SPDX-License-Identifier: MIT
#include "TypedText.h"

#include <cstring>

#include "EncodedLabel.h"
#include "HostScan.h"

namespace tesk {
namespace format {
namespace url {
namespace internal {

namespace {

// The length of the space that QString::trimmed() removes at the start or the end of
// [begin, end), else 0.
std::size_t spaceLength(const std::string& text, std::size_t begin, std::size_t end, bool atEnd) {
    const char c = atEnd ? text[end - 1] : text[begin];
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    static const char* const spaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    if (static_cast<unsigned char>(c) < 0x80) {
        return 0;
    }
    for (const char* space : spaces) {
        const std::size_t length = std::strlen(space);
        if (end - begin >= length &&
            text.compare(atEnd ? end - length : begin, length, space) == 0) {
            return length;
        }
    }
    return 0;
}

}  // namespace

TextRange trimmedTypedText(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    for (std::size_t length = 0;
         begin < end && (length = spaceLength(text, begin, end, false)) > 0;) {
        begin += length;
    }
    for (std::size_t length = 0;
         end > begin && (length = spaceLength(text, begin, end, true)) > 0;) {
        end -= length;
    }
    return {begin, end};
}

bool typedHostsMayHoldEncodedLabel(const std::string& text, TextRange trimmed) {
    if (trimmed.begin == trimmed.end) {
        return false;
    }
    if (std::memchr(text.data(), '\\', text.size()) != nullptr) {
        return true;
    }
    const char* data = text.data() + trimmed.begin;
    const std::size_t size = trimmed.end - trimmed.begin;
    // Every candidate host lies in the text up to the end of the authority after the first '/'
    // and the byte after it, or in the authority at the start.
    const void* first = std::memchr(data, '/', size);
    const std::size_t slash =
        first ? static_cast<std::size_t>(static_cast<const char*>(first) - data) : size;
    if (!authorityMayHoldEncodedLabel(data, size, 0) &&
        !(slash + 2 < size && authorityMayHoldEncodedLabel(data, size, slash + 2))) {
        return false;
    }
    const HostSpan asUrl = urlHost(data, size);
    if (asUrl.found && hostMayHoldEncodedLabel(data, asUrl)) {
        return true;
    }
    if (hostMayHoldEncodedLabel(data, authorityHost(data, size, 0))) {
        return true;
    }
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (size > 2 && separator(data[0]) && separator(data[1])) {
        std::size_t to = 2;
        while (to < size && !separator(data[to])) {
            ++to;
        }
        return hostMayHoldEncodedLabel(data, HostSpan{2, to, true});
    }
    return false;
}

}  // namespace internal
}  // namespace url
}  // namespace format
}  // namespace tesk
